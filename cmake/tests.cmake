# All tests in one binary; each runs in a normal build and under the sanitizers.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB TARNHUD_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
add_executable(tarnhud_tests ${TARNHUD_TEST_SOURCES})
target_include_directories(tarnhud_tests PRIVATE ${CMAKE_SOURCE_DIR})
include(cmake/fuzz_checks.cmake)
target_link_libraries(tarnhud_tests PRIVATE GTest::gtest GTest::gtest_main tarnhud_plugin_code tarnhud_fuzz_checks)
tarnhud_host_executable(tarnhud_tests)
target_compile_definitions(tarnhud_tests PRIVATE
  TARNHUD_MODULE_PATH="$<TARGET_FILE:tarnhud_plugin>"
  TARNHUD_GAMEFILES_DIR="${TARNHUD_GAMEFILES}"
  TARNHUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TARNHUD_CLI_PATH="$<TARGET_FILE:tarnhud>")
add_dependencies(tarnhud_tests tarnhud)
gtest_discover_tests(tarnhud_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
target_link_libraries(tarnhud_tests PRIVATE tarnhud_serve)
