# Tests of the log, trace, preference store, command line and scripted input.
# Included from tests/CMakeLists.txt; paths are relative to this file so it works from anywhere.
find_package(GTest REQUIRED)
include(GoogleTest)
add_executable(platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/engine/LogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/PreferenceStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine/TraceTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/CommandLineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/ScriptedInputTest.cpp)
target_link_libraries(platform_tests PRIVATE siptoss_app GTest::gtest_main)
siptoss_warnings(platform_tests)
gtest_discover_tests(platform_tests)
