# nlohmann-json from Debian, for the layers that read JSON (taxcalc's
# schedule files, the engine's requests). Emscripten finds nothing outside
# its own root, and /usr/include must not reach its compiler: Debian's JSON
# headers are given alone.
if(EMSCRIPTEN)
  find_path(TAX_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(json_root ${CMAKE_BINARY_DIR}/include-roots/nlohmann_json)
  if(NOT EXISTS ${json_root}/nlohmann)
    file(MAKE_DIRECTORY ${json_root})
    file(CREATE_LINK ${TAX_NLOHMANN_JSON_DIR}/nlohmann ${json_root}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${json_root})
else()
  find_package(nlohmann_json 3.10 REQUIRED GLOBAL)
endif()
