# All tests in one binary; each runs in a normal build and under the sanitizers.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB TARNHUD_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
add_executable(tarnhud_tests ${TARNHUD_TEST_SOURCES})
target_include_directories(tarnhud_tests PRIVATE ${CMAKE_SOURCE_DIR})
include(cmake/fuzz_checks.cmake)
target_link_libraries(tarnhud_tests PRIVATE GTest::gtest GTest::gtest_main tarnhud_plugin_code tarnhud_check tarnhud_fuzz_checks)
tarnhud_host_executable(tarnhud_tests)
target_compile_definitions(tarnhud_tests PRIVATE
  TARNHUD_MODULE_PATH="$<TARGET_FILE:tarnhud_plugin>"
  TARNHUD_GAMEFILES_DIR="${TARNHUD_GAMEFILES}"
  TARNHUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TARNHUD_CLI_PATH="$<TARGET_FILE:tarnhud>")
add_dependencies(tarnhud_tests tarnhud)
target_link_libraries(tarnhud_tests PRIVATE tarnhud_serve)
gtest_discover_tests(tarnhud_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The plugin's heap allocations, counted by a replaced operator new: a binary
# of its own, so that the replacement reaches nothing else.
add_executable(tarnhud_alloc_tests
  ${CMAKE_SOURCE_DIR}/tests/alloc/plugin_allocations_test.cpp ${CMAKE_SOURCE_DIR}/tests/host_fixture.cpp)
target_include_directories(tarnhud_alloc_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_alloc_tests PRIVATE GTest::gtest GTest::gtest_main)
tarnhud_host_executable(tarnhud_alloc_tests)
target_compile_definitions(tarnhud_alloc_tests PRIVATE
  TARNHUD_MODULE_PATH="$<TARGET_FILE:tarnhud_plugin>"
  TARNHUD_GAMEFILES_DIR="${TARNHUD_GAMEFILES}"
  TARNHUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tarnhud_alloc_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The preview page in a real browser, headless Chromium driven by a Python
# script; in the normal build only, to keep the sanitizer runs lean.
if(NOT TARNHUD_SANITIZE)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME ServePage.InChromium
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/browser/serve_page.py
              $<TARGET_FILE:tarnhud> ${TARNHUD_GAMEFILES})
    set_tests_properties(ServePage.InChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endif()
endif()
