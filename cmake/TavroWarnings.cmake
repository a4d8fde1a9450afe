# One set of warnings for every target of the tree; fatal when TAVRO_WERROR is on (CI turns it on).
set(TAVRO_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough -Wmissing-declarations)
if(TAVRO_WERROR)
  list(APPEND TAVRO_WARNINGS -Werror)
endif()

# Number results must not depend on the optimiser: no contraction into fused multiply-adds and
# no fast-math anywhere.
add_compile_options(-ffp-contract=off -fno-fast-math)

function(tavro_target_warnings target)
  target_compile_options(${target} PRIVATE ${TAVRO_WARNINGS})
endfunction()

# GCC 12 at -O3 takes the string concatenations and the tables of cases of tests and benchmarks
# for overlapping copies and unset members, which they are not; there those two stay warnings.
# The plugin, the engine and the generated code keep them fatal.
function(tavro_target_test_warnings target)
  tavro_target_warnings(${target})
  if(TAVRO_WERROR AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict -Wno-error=maybe-uninitialized>)
  endif()
endfunction()

# A test executable of one module: every .cpp of the folder, one CTest entry per test case.
function(tavro_add_test_folder name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  tavro_target_test_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
