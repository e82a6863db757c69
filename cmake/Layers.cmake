# Each layer is included as "<folder>/<header>.h" through an include root of
# its own, a directory in the build tree holding only a link to that folder.
# A target sees its own root and the roots of what it links, so a layer that
# includes a header of a layer above it (calc/ of forms/, say) fails to build
# instead of relying on habit.
function(tax_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
