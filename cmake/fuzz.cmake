# Fuzz targets (libFuzzer, clang only): each tests/fuzz/NAME.cpp is a binary
# of its own that runs for a bounded time as a test of the clang build.
# Every library of that build carries the fuzzer's coverage (CMakeLists.txt),
# so a target sees the edges of all the code it drives. scripts/fuzz.sh runs
# them for longer, from the list written to fuzz-targets.txt.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TARNHUD_FUZZ needs clang (libFuzzer): use the clang preset")
endif()
set(TARNHUD_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs as a test")
include(cmake/fuzz_checks.cmake)

set(TARNHUD_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${TARNHUD_FUZZ_LIST} "")

# tarnhud_fuzz_target(NAME [CODE sources...] [LIBS libraries...]
#                     [ARGS libFuzzer options...] [SEEDS folders...])
# CODE is compiled into the target, LIBS linked; the corpus grows in
# fuzz-corpus/NAME of the build, read together with the SEEDS folders.
function(tarnhud_fuzz_target name)
  cmake_parse_arguments(F "" "" "CODE;LIBS;ARGS;SEEDS" ${ARGN})
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.cpp ${F_CODE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${TARNHUD_FUZZ_SECONDS} -print_final_stats=0 ${F_ARGS} ${corpus} ${F_SEEDS})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
  string(REPLACE ";" " " args "${F_ARGS}")
  string(REPLACE ";" " " seeds "${F_SEEDS}")
  file(APPEND ${TARNHUD_FUZZ_LIST} "${name}\t${TARNHUD_OUT}/${name}\t${args}\t${corpus} ${seeds}\n")
endfunction()

# The scenario keys and host variable names, from the tables of the scenario
# document (which the tests keep in step with the registry).
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/scenario.md key_lines REGEX "^\\| `[a-z_0-9]+`")
set(dict "")
foreach(line ${key_lines})
  string(REGEX REPLACE "^\\| `([a-z_0-9]+)`.*" "\\1" key "${line}")
  string(APPEND dict "\"\\\"${key}\\\"\"\n")
endforeach()
set(TARNHUD_SCENARIO_DICT ${CMAKE_BINARY_DIR}/fuzz-scenario.dict)
# The timeline entry's keys and the words of its values, which the document
# gives in its text rather than in a table.
foreach(word frame keys_down renderer restart ready same_as nan inf -inf)
  string(APPEND dict "\"\\\"${word}\\\"\"\n")
endforeach()
file(WRITE ${TARNHUD_SCENARIO_DICT} "${dict}")

# The settings keys, from the tables of the settings document (which a test
# keeps equal to the plugin's rows), with the bytes the reader treats apart.
file(STRINGS ${CMAKE_SOURCE_DIR}/docs/settings.md key_lines REGEX "^\\| `[A-Z_0-9]+`")
set(dict "")
foreach(line ${key_lines})
  string(REGEX REPLACE "^\\| `([A-Z_0-9]+)`.*" "\\1" key "${line}")
  string(APPEND dict "\"${key}\"\n")
endforeach()
foreach(word " = " "#" ";" "\\x0d\\x0a" "\\xef\\xbb\\xbf" "false" "FALSE" "no" "NO" "Off" "1e40" "0x74")
  string(APPEND dict "\"${word}\"\n")
endforeach()
set(TARNHUD_SETTINGS_DICT ${CMAKE_BINARY_DIR}/fuzz-settings.dict)
file(WRITE ${TARNHUD_SETTINGS_DICT} "${dict}")

set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds)
tarnhud_fuzz_target(settings_numbers_fuzz LIBS tarnhud_fuzz_checks ARGS -max_len=64)
# A settings file's lines are read one by one, so a few dozen of them show
# whatever a longer file would.
tarnhud_fuzz_target(settings_fuzz LIBS tarnhud_fuzz_checks
  ARGS -max_len=512 -dict=${TARNHUD_SETTINGS_DICT} SEEDS ${CMAKE_SOURCE_DIR}/gamefiles)
tarnhud_fuzz_target(findings_fuzz LIBS tarnhud_fuzz_checks
  ARGS -max_len=512 -dict=${TARNHUD_SETTINGS_DICT} SEEDS ${CMAKE_SOURCE_DIR}/gamefiles)
tarnhud_fuzz_target(dictionary_fuzz LIBS tarnhud_fuzz_checks ARGS -max_len=8192 SEEDS ${seeds}/dictionary)
tarnhud_fuzz_target(scenario_fuzz LIBS tarnhud_fuzz_checks
  ARGS -max_len=8192 -dict=${TARNHUD_SCENARIO_DICT} SEEDS ${CMAKE_SOURCE_DIR}/docs/examples)
# The PNG readers allocate no more than a file of -max_len bytes can hold
# (about 270 MB of pixels at most, from one-bit grey): a larger allocation
# is a finding.
tarnhud_fuzz_target(png_fuzz LIBS tarnhud_fuzz_checks ARGS -max_len=8192 -malloc_limit_mb=512 SEEDS ${seeds}/png)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/scenario.md)
