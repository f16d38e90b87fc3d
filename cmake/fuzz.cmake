# Fuzz targets (libFuzzer, clang only): each tests/fuzz/NAME_fuzz.cpp is a
# binary of its own, built with the code it exercises instrumented, and runs
# for a bounded time as a test.
set(TARNHUD_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs as a test")

# The plugin sources each fuzz target exercises, compiled into it.
set(TARNHUD_FUZZ_CODE_settings_numbers_fuzz ${CMAKE_SOURCE_DIR}/plugin/settings/value_read.cpp)

file(GLOB TARNHUD_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
foreach(source ${TARNHUD_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source} ${TARNHUD_FUZZ_CODE_${name}})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${TARNHUD_FUZZ_SECONDS} -max_len=64 -print_final_stats=0)
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
endforeach()
