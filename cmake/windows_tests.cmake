# The Windows build's own checks, beside the tests under wine: the DLL's
# imports and exports, bad input to the Windows host, paths outside ASCII on
# its command line, and every example's trace the same as the Linux build's.
set(TARNHUD_WINDOWS_TESTS ${CMAKE_SOURCE_DIR}/tests/windows)

# A process that is no host, for the bad-input checks (with the module that
# is no plugin of tests.cmake).
add_executable(tarnhud_no_link_host ${TARNHUD_WINDOWS_TESTS}/programs/no_link_host.cpp)
target_link_options(tarnhud_no_link_host PRIVATE -static -municode)
add_dependencies(tarnhud_tests tarnhud_no_link_host)

add_test(NAME windows_dll_imports_and_exports
  COMMAND bash ${TARNHUD_WINDOWS_TESTS}/check_dll.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:tarnhud_plugin>)
add_test(NAME windows_bad_input
  COMMAND bash ${TARNHUD_WINDOWS_TESTS}/bad_input.sh ${TARNHUD_WINE} $<TARGET_FILE:tarnhud>
    $<TARGET_FILE:tarnhud_not_a_plugin> $<TARGET_FILE:tarnhud_no_link_host> $<TARGET_FILE:tarnhud_plugin>
    ${CMAKE_SOURCE_DIR}/docs/examples/spine.json)

add_test(NAME windows_unicode_paths
  COMMAND bash ${TARNHUD_WINDOWS_TESTS}/unicode_paths.sh ${TARNHUD_NATIVE_BUILD}/out/tarnhud ${TARNHUD_WINE}
    $<TARGET_FILE:tarnhud> ${CMAKE_SOURCE_DIR}/docs/examples/spine.json $<TARGET_FILE:tarnhud_plugin> ${TARNHUD_GAMEFILES})

file(GLOB TARNHUD_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/examples/*.json)
foreach(example ${TARNHUD_EXAMPLES})
  get_filename_component(name ${example} NAME_WE)
  add_test(NAME windows_same_trace_${name}
    COMMAND bash ${TARNHUD_WINDOWS_TESTS}/compare_traces.sh ${TARNHUD_NATIVE_BUILD}/out/tarnhud ${TARNHUD_WINE}
      $<TARGET_FILE:tarnhud> ${example})
endforeach()

# Every test here runs in the build's own wine prefix, made once before any
# of them: several wine processes making a prefix at the same time fail
# ("could not load kernel32.dll"). wineboot's output goes nowhere, or ctest
# would wait for the services it leaves running, which hold that output
# open. No Mono or Gecko: nothing here needs them and wine would ask for
# them. Deferred to the end of the folder, so that tests added anywhere
# after this file require the prefix too.
get_filename_component(wine_dir ${TARNHUD_WINE} DIRECTORY)
find_program(TARNHUD_WINEBOOT wineboot HINTS ${wine_dir} REQUIRED)
set(TARNHUD_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
add_test(NAME windows_wine_prefix
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${TARNHUD_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    sh -c "exec \"$0\" -i >/dev/null 2>&1" ${TARNHUD_WINEBOOT})
set_tests_properties(windows_wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
function(tarnhud_wine_tests_require_prefix)
  get_property(tests DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY TESTS)
  list(REMOVE_ITEM tests windows_wine_prefix)
  set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED wine_prefix)
  set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT WINEPREFIX=${TARNHUD_WINE_PREFIX})
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarnhud_wine_tests_require_prefix)

# Every other command's output the same as the Linux build's, byte for byte:
# the pictures of preview, txd's files, check's findings, install's tree,
# and the same through paths outside ASCII. One test a group, so that ctest
# spreads them over the cores.
foreach(group preview-examples preview-options txd check install unicode-paths)
  add_test(NAME windows_same_output_${group}
    COMMAND bash ${TARNHUD_WINDOWS_TESTS}/compare_outputs.sh ${TARNHUD_NATIVE_BUILD}/out/tarnhud ${TARNHUD_WINE}
      $<TARGET_FILE:tarnhud> ${CMAKE_SOURCE_DIR} ${group})
endforeach()

# tarnhud.exe under wine as one program, for the scripts that start tarnhud
# with its arguments and signal it: wine becomes the Windows process, so a
# SIGINT sent to it reaches the console's Ctrl-C handler.
set(TARNHUD_UNDER_WINE ${CMAKE_BINARY_DIR}/tarnhud-under-wine)
file(GENERATE OUTPUT ${TARNHUD_UNDER_WINE}
  CONTENT "#!/bin/sh\nWINEDEBUG=-all exec \"${TARNHUD_WINE}\" \"$<TARGET_FILE:tarnhud>\" \"$@\"\n"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
find_program(TARNHUD_PYTHON python3 REQUIRED)

# The live page with the server under wine and Debian's Chromium outside it:
# the first picture, an edit through the page, the redraw after an outside
# edit, and a clean stop on Ctrl-C.
add_test(NAME windows_serve_page_in_chromium
  COMMAND ${TARNHUD_PYTHON} ${CMAKE_SOURCE_DIR}/tests/browser/serve_page.py ${TARNHUD_UNDER_WINE} ${TARNHUD_GAMEFILES})
set_tests_properties(windows_serve_page_in_chromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# 2000 updates in one serve process, each a load of the plugin DLL: seven
# to eight minutes under wine, so only when asked for.
option(TARNHUD_LONG_TESTS "Also run the long Windows tests (2000 updates of one serve process)" OFF)
if(TARNHUD_LONG_TESTS)
  add_test(NAME windows_serve_2000_updates
    COMMAND ${TARNHUD_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/serve_soak.py ${TARNHUD_UNDER_WINE} ${TARNHUD_GAMEFILES}
      --updates 2000 --step 250)
  set_tests_properties(windows_serve_2000_updates PROPERTIES TIMEOUT 1800)
endif()

# The same sources give the same DLL: linked a second time, in a folder of
# its own, byte for byte the one in out/ (no time stamp, no build path).
tarnhud_plugin_module(tarnhud_plugin_again)
set_target_properties(tarnhud_plugin_again PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${TARNHUD_TEST_OUT}/again)
add_dependencies(tarnhud_tests tarnhud_plugin_again)
add_test(NAME windows_dll_reproducible
  COMMAND ${CMAKE_COMMAND} -E compare_files $<TARGET_FILE:tarnhud_plugin> $<TARGET_FILE:tarnhud_plugin_again>)
