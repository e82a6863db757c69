# find_package(TaxLaw 2): the imported target TaxLaw::taxlaw.
include(${CMAKE_CURRENT_LIST_DIR}/TaxLawTargets.cmake)
