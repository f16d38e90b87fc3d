# The command line: tarnhud trace | preview | check | txd | install | serve,
# the same commands on every system.
if(NOT WIN32)
  find_package(CLI11 CONFIG REQUIRED)
endif()

# What the tools ask of the operating system, each system's answer in
# tools/posix or tools/windows: the arguments, the stop signal, the
# machine's addresses, file stamps, replacing a settings file.
file(GLOB TARNHUD_TOOL_SYSTEM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/${TARNHUD_SYSTEM}/*.cpp)
add_library(tarnhud_tool_system STATIC ${TARNHUD_TOOL_SYSTEM_SOURCES})
target_include_directories(tarnhud_tool_system PUBLIC ${CMAKE_SOURCE_DIR})
if(WIN32)
  # The UTF-16 command line split into arguments (shell32), the adapters'
  # addresses (iphlpapi) and host name (ws2_32).
  target_compile_definitions(tarnhud_tool_system PRIVATE _WIN32_WINNT=0x0601)
  target_link_libraries(tarnhud_tool_system PUBLIC shell32 iphlpapi ws2_32)
endif()
target_link_libraries(tarnhud_tool_system PUBLIC tarnhost)

# The check's findings as a library, for the command line and for any tool
# that shows them.
file(GLOB TARNHUD_CHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/check/*.cpp)
add_library(tarnhud_check STATIC ${TARNHUD_CHECK_SOURCES})
target_include_directories(tarnhud_check PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_check PUBLIC tarnhud_plugin_code tarnhost)

file(GLOB TARNHUD_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
add_executable(tarnhud ${TARNHUD_TOOL_SOURCES})
target_include_directories(tarnhud PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud PRIVATE tarnhud_check tarnhud_tool_system CLI11::CLI11)
target_compile_definitions(tarnhud PRIVATE TARNHUD_VERSION="${PROJECT_VERSION}")
tarnhud_host_executable(tarnhud)

# tarnhud serve: the live preview page, on Debian's cpp-httplib (on
# Windows its header-only form, from its source package).
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(tarnhud_httplib INTERFACE)
  target_link_libraries(tarnhud_httplib INTERFACE PkgConfig::HTTPLIB)
endif()
find_package(Threads REQUIRED)
file(GLOB TARNHUD_SERVE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/serve/*.cpp)
add_library(tarnhud_serve STATIC ${TARNHUD_SERVE_SOURCES})
include(${CMAKE_SOURCE_DIR}/cmake/serve_page.cmake)
tarnhud_embed_page(tarnhud_serve)
target_include_directories(tarnhud_serve PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_serve PUBLIC tarnhud_check tarnhost tarnhud_plugin_code tarnhud_tool_system
  tarnhud_httplib Threads::Threads)
# The example scenarios the page offers ship beside the executable, in
# out/examples.
file(GLOB TARNHUD_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/examples/*.json)
set(TARNHUD_EXAMPLE_OUTPUTS)
foreach(example ${TARNHUD_EXAMPLES})
  get_filename_component(name ${example} NAME)
  add_custom_command(OUTPUT ${TARNHUD_OUT}/examples/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${example} ${TARNHUD_OUT}/examples/${name}
    DEPENDS ${example})
  list(APPEND TARNHUD_EXAMPLE_OUTPUTS ${TARNHUD_OUT}/examples/${name})
endforeach()
add_custom_target(tarnhud_examples ALL DEPENDS ${TARNHUD_EXAMPLE_OUTPUTS})
add_dependencies(tarnhud tarnhud_examples)
target_link_libraries(tarnhud PRIVATE tarnhud_serve)
