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

# A test executable of one module: every .cpp of the folder, one CTest entry per test case.
function(tavro_add_test_folder name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  tavro_target_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()
