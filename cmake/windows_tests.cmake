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
