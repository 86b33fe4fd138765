# shs_add_test(NAME name SOURCES ... LIBRARIES ... [GUI] [SLOW])
# Builds one GoogleTest executable into build/tests and registers its tests with CTest.
# GUI tests run under the offscreen platform with a fixed locale and a timeout, since a
# modal dialog that nobody answers would otherwise hang the run.
# Every test carries the label "fast" or "slow": `make check` runs the fast ones, `make test` all.
# SLOW labels every test of the executable "slow".
find_package(GTest REQUIRED)
include(GoogleTest)

function(shs_add_test)
  cmake_parse_arguments(T "GUI;SLOW" "NAME" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} shs_test_support GTest::gtest GTest::gmock)
  if(NOT T_GUI)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The environment is one variable: the discovered tests' properties take no list. The window
  # tests choose the offscreen platform in their own main, the programs' paths are compiled in.
  set(env "LC_ALL=C.UTF-8")
  # Labels: "fast" for the inner loop (make check), "slow" for the tests that derive a key at
  # the program's own cost (their names say "OwnCost") and for every test of a SLOW executable.
  if(T_SLOW)
    gtest_discover_tests(${T_NAME}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 LABELS slow)
    return()
  endif()
  gtest_discover_tests(${T_NAME}
    TEST_FILTER "-*OwnCost*"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120 LABELS fast)
  gtest_discover_tests(${T_NAME}
    TEST_FILTER "*OwnCost*"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 LABELS slow)
endfunction()
