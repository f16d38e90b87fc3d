# The properties the fuzz targets check, as a library: the fuzz targets run
# them on generated inputs, the tests on the inputs kept in
# tests/fuzz/regressions.
include_guard(GLOBAL)
file(GLOB TARNHUD_FUZZ_CHECK_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/fuzz/check_*.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/broken.cpp)
add_library(tarnhud_fuzz_checks STATIC ${TARNHUD_FUZZ_CHECK_SOURCES})
target_include_directories(tarnhud_fuzz_checks PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_fuzz_checks PUBLIC tarnhost tarnhud_plugin_code tarnhud_check)
# The checks are the oracle, not code under test: their own branches (and
# the containers they instantiate) would only add coverage the fuzzer pays
# for on every input without telling it anything about the readers.
if(TARNHUD_FUZZ)
  target_compile_options(tarnhud_fuzz_checks PRIVATE -fno-sanitize=fuzzer-no-link)
endif()
