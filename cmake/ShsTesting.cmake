# shs_add_test(NAME name SOURCES ... LIBRARIES ... [GUI])
# Builds one GoogleTest executable into build/tests and registers its tests with CTest.
# GUI tests run under the offscreen platform with a fixed locale and a timeout, since a
# modal dialog that nobody answers would otherwise hang the run.
find_package(GTest REQUIRED)
include(GoogleTest)

function(shs_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} shs_test_support GTest::gtest GTest::gmock)
  if(NOT T_GUI)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env "LC_ALL=C.UTF-8" "SHS_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "SHS_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
