# All tests in one binary; each runs in a normal build and under the sanitizers.
# The Windows build runs the plugin's, the platform's and the host's under wine.
if(WIN32)
  # GoogleTest built for the target from Debian's sources.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

if(WIN32)
  # The Windows build's out/ holds what ships (the DLL, tarnhud.exe, the
  # asset folder, the fonts); every program and module built from here on
  # lands in tests-out/, what they look for beside themselves linked there.
  set(TARNHUD_TEST_OUT ${CMAKE_BINARY_DIR}/tests-out)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${TARNHUD_TEST_OUT})
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${TARNHUD_TEST_OUT})
  file(MAKE_DIRECTORY ${TARNHUD_TEST_OUT})
  foreach(shipped fonts gamefiles tarnhud-plugin.dll)
    file(CREATE_LINK ${TARNHUD_OUT}/${shipped} ${TARNHUD_TEST_OUT}/${shipped} SYMBOLIC)
  endforeach()
endif()

# The tests mirror the source folders (tests/plugin, tests/platform,
# tests/simhost, tests/tools), their shared fixtures in tests/support.
file(GLOB_RECURSE TARNHUD_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/plugin/*.cpp ${CMAKE_SOURCE_DIR}/tests/platform/*.cpp ${CMAKE_SOURCE_DIR}/tests/simhost/*.cpp
  ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
list(APPEND TARNHUD_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz_regressions_test.cpp)
# Each system's own helpers (tests/posix or tests/windows).
file(GLOB TARNHUD_TEST_SYSTEM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${TARNHUD_SYSTEM}/*.cpp)
list(APPEND TARNHUD_TEST_SOURCES ${TARNHUD_TEST_SYSTEM_SOURCES})
if(WIN32)
  # On Windows: every test but those that start tarnhud through a POSIX
  # shell or fork (the Windows tarnhud's output is compared with the Linux
  # one's, command by command, in windows_tests.cmake), and the safe
  # writer's, which make their files with POSIX calls.
  list(FILTER TARNHUD_TEST_SOURCES EXCLUDE REGEX
    "/tests/(tools/(main|txd_command|install_command|trace_command)_test|simhost/render/preview_test|tools/serve/http_test|plugin/hud/overlays/radio_test)\\.cpp$")
endif()
# A module that loads but is no plugin, for the host to refuse.
add_library(tarnhud_not_a_plugin MODULE ${CMAKE_SOURCE_DIR}/tests/programs/not_a_plugin.cpp)
set_target_properties(tarnhud_not_a_plugin PROPERTIES PREFIX "")
# A plugin module whose handlers throw, for the host to outlive; on Windows
# with its own runtime, as the plugin DLL.
add_library(tarnhud_throwing_plugin MODULE ${CMAKE_SOURCE_DIR}/tests/programs/throwing_plugin.cpp)
target_link_libraries(tarnhud_throwing_plugin PRIVATE tarnhud_plugin_code)
set_target_properties(tarnhud_throwing_plugin PROPERTIES PREFIX "")
if(WIN32)
  target_link_options(tarnhud_not_a_plugin PRIVATE -static)
  tarnhud_windows_module(tarnhud_throwing_plugin)
endif()

add_executable(tarnhud_tests ${TARNHUD_TEST_SOURCES})
target_include_directories(tarnhud_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_tests PRIVATE GTest::gtest GTest::gtest_main tarnhud_plugin_code)
tarnhud_host_executable(tarnhud_tests)
target_compile_definitions(tarnhud_tests PRIVATE
  TARNHUD_MODULE_PATH="$<TARGET_FILE:tarnhud_plugin>"
  TARNHUD_GAMEFILES_DIR="${TARNHUD_GAMEFILES}"
  TARNHUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TARNHUD_CLI_PATH="$<TARGET_FILE:tarnhud>"
  TARNHUD_NOT_A_PLUGIN_PATH="$<TARGET_FILE:tarnhud_not_a_plugin>"
  TARNHUD_THROWING_PLUGIN_PATH="$<TARGET_FILE:tarnhud_throwing_plugin>")
add_dependencies(tarnhud_tests tarnhud tarnhud_not_a_plugin tarnhud_throwing_plugin)
if(WIN32)
  # The test program's own files at -O1: they are half of this build's
  # compiling, a quarter quicker so, and what they test (the plugin, the
  # platform and the host, in their libraries and the DLL) stays at the
  # build type's level.
  target_compile_options(tarnhud_tests PRIVATE -O1)
  # Another mod's runtime for the DLL's tests: mingw's shared libgcc and
  # the thread library it imports, from the compiler's own folders.
  foreach(dll libgcc_s_dw2-1 libwinpthread-1)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}.dll
      OUTPUT_VARIABLE shared_runtime_${dll} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  target_compile_definitions(tarnhud_tests PRIVATE
    TARNHUD_SHARED_LIBGCC_PATH=L"${shared_runtime_libgcc_s_dw2-1}"
    TARNHUD_SHARED_WINPTHREAD_PATH=L"${shared_runtime_libwinpthread-1}"
    TARNHUD_MODULE_PATH_W=L"$<TARGET_FILE:tarnhud_plugin>" TARNHUD_VERSION="${PROJECT_VERSION}")
  target_link_libraries(tarnhud_tests PRIVATE version)  # the DLL's version resource read back
  # A few processes, not one per test: wine's start costs more than most
  # tests. Four shards of the one binary let ctest -j spread them over the
  # cores.
  set(TARNHUD_WINDOWS_SHARDS 4)
  math(EXPR last "${TARNHUD_WINDOWS_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME windows_tests_${shard} COMMAND tarnhud_tests)
    set_tests_properties(windows_tests_${shard} PROPERTIES TIMEOUT 600
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${TARNHUD_WINDOWS_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
  include(cmake/windows_tests.cmake)
else()
  # The race of edits against outside saves runs alone: the writer gives a
  # save already under way a moment to show itself, which a machine kept
  # busy by the other tests stretches past.
  gtest_discover_tests(tarnhud_tests DISCOVERY_TIMEOUT 60 TEST_FILTER -SafeWriteRace.* PROPERTIES TIMEOUT 300)
  add_test(NAME SafeWriteRace COMMAND tarnhud_tests --gtest_filter=SafeWriteRace.*)
  set_tests_properties(SafeWriteRace PROPERTIES RUN_SERIAL ON TIMEOUT 300)
endif()
include(cmake/fuzz_checks.cmake)
target_link_libraries(tarnhud_tests PRIVATE tarnhud_check tarnhud_serve tarnhud_fuzz_checks)

# Linux's alone from here: in the Windows build the plugin DLL has its own
# runtime, which a replaced operator new in the test program cannot reach,
# and the preview page is Linux's.
if(WIN32)
  return()
endif()

# The plugin's heap allocations, counted by a replaced operator new: a binary
# of its own, so that the replacement reaches nothing else.
add_executable(tarnhud_alloc_tests
  ${CMAKE_SOURCE_DIR}/tests/alloc/plugin_allocations_test.cpp ${CMAKE_SOURCE_DIR}/tests/alloc/alloc_count.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/host_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/support/folder_support.cpp)
target_include_directories(tarnhud_alloc_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_alloc_tests PRIVATE GTest::gtest GTest::gtest_main)
tarnhud_host_executable(tarnhud_alloc_tests)
target_compile_definitions(tarnhud_alloc_tests PRIVATE
  TARNHUD_MODULE_PATH="$<TARGET_FILE:tarnhud_plugin>"
  TARNHUD_GAMEFILES_DIR="${TARNHUD_GAMEFILES}"
  TARNHUD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(tarnhud_alloc_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The preview page in a real browser, headless Chromium driven by a Python
# script; in the normal build only, to keep the sanitizer runs lean. Python
# is required, so the test is never left out unseen; it skips only where
# chromium is missing outside CI.
if(NOT TARNHUD_SANITIZE)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME ServePage.InChromium
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/browser/serve_page.py
            $<TARGET_FILE:tarnhud> ${TARNHUD_GAMEFILES})
  set_tests_properties(ServePage.InChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  # The page as an editor, one script a part of it.
  foreach(part edits select moment texture tabs)
    add_test(NAME ServePage.${part}
      COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tests/browser/serve_${part}.py
              $<TARGET_FILE:tarnhud> ${TARNHUD_GAMEFILES})
    set_tests_properties(ServePage.${part} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  endforeach()
endif()

# Host-state stress: random valid scenarios from the registry, each run in
# a child process. A bounded slice runs as a test of the sanitizer builds;
# scripts/stress.sh runs it for longer.
add_executable(tarnhud_stress ${CMAKE_SOURCE_DIR}/tests/stress/host_state_stress.cpp ${CMAKE_SOURCE_DIR}/tools/cli.cpp)
target_include_directories(tarnhud_stress PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_stress PRIVATE CLI11::CLI11)
tarnhud_host_executable(tarnhud_stress)
set(TARNHUD_STRESS_SECONDS 30 CACHE STRING "How long the stress test runs in a sanitizer build")
if(TARNHUD_SANITIZE)
  add_test(NAME stress COMMAND tarnhud_stress --seconds ${TARNHUD_STRESS_SECONDS}
    --plugin $<TARGET_FILE:tarnhud_plugin> --game-dir ${TARNHUD_GAMEFILES})
  set_tests_properties(stress PROPERTIES TIMEOUT 400)
endif()
