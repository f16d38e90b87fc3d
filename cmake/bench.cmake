# Benchmarks (Google Benchmark): bench/*.cpp into one binary, out/tarnhud_bench.
find_package(benchmark REQUIRED)
# inih (Debian's libinih-dev): the benchmarks' yardstick for settings parsing.
find_library(TARNHUD_INIH_LIBRARY inih REQUIRED)
find_path(TARNHUD_INIH_INCLUDE ini.h REQUIRED)

file(GLOB TARNHUD_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
add_executable(tarnhud_bench ${TARNHUD_BENCH_SOURCES} ${CMAKE_SOURCE_DIR}/tests/alloc/alloc_count.cpp)
target_include_directories(tarnhud_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(tarnhud_bench SYSTEM PRIVATE ${TARNHUD_INIH_INCLUDE})
target_link_libraries(tarnhud_bench PRIVATE benchmark::benchmark tarnhud_plugin_code tarnhud_serve ${TARNHUD_INIH_LIBRARY})
tarnhud_host_executable(tarnhud_bench)
target_compile_definitions(tarnhud_bench PRIVATE
  TARNHUD_MODULE_PATH="$<TARGET_FILE:tarnhud_plugin>"
  TARNHUD_GAMEFILES_DIR="${TARNHUD_GAMEFILES}")
