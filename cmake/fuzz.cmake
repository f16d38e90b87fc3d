# Fuzz targets (libFuzzer, clang only), built beside the tests of the clang
# sanitizer build. Every library of that build carries the fuzzer's coverage
# instrumentation (set in CMakeLists.txt), so the targets see the edges of
# the code they drive; scripts/fuzz.sh runs them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TARNHUD_FUZZ needs clang (libFuzzer): use the clang preset")
endif()

include(cmake/fuzz_checks.cmake)

# tarnhud_fuzz_target(NAME SOURCES...): a libFuzzer executable out/fuzz/NAME
# from the sources, which define LLVMFuzzerTestOneInput; it may use the
# project's libraries and the checks above.
function(tarnhud_fuzz_target name)
  add_executable(fuzz_${name} ${ARGN})
  target_link_libraries(fuzz_${name} PRIVATE tarnhud_fuzz_checks)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${TARNHUD_OUT}/fuzz)
endfunction()

# The project's own targets: each runs one check of tests/fuzz/fuzz_checks.h.
foreach(check settings dictionary scenario png)
  string(SUBSTRING ${check} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${check} 1 -1 rest)
  tarnhud_fuzz_target(${check} ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_target.cpp)
  target_compile_definitions(fuzz_${check} PRIVATE TARNHUD_FUZZ_CHECK=check${first}${rest})
endforeach()
