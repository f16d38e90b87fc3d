# The command line: tarnhud trace | preview | check | txd | install.
if(WIN32)
  # The Windows build has trace alone; the other commands tell the user so.
  # Each system reads its arguments in its own way (tools/posix, tools/windows).
  file(GLOB TARNHUD_TOOL_SYSTEM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/windows/*.cpp)
  set(TARNHUD_TOOL_SOURCES ${CMAKE_SOURCE_DIR}/tools/main.cpp ${CMAKE_SOURCE_DIR}/tools/cli.cpp
    ${CMAKE_SOURCE_DIR}/tools/cmd_trace.cpp ${TARNHUD_TOOL_SYSTEM_SOURCES})
  add_executable(tarnhud ${TARNHUD_TOOL_SOURCES})
  target_include_directories(tarnhud PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(tarnhud PRIVATE TARNHUD_VERSION="${PROJECT_VERSION}")
  tarnhud_host_executable(tarnhud)
  target_link_libraries(tarnhud PRIVATE shell32)  # the UTF-16 command line split into arguments
  return()
endif()
find_package(CLI11 CONFIG REQUIRED)

# The check's findings as a library, for the command line and for any tool
# that shows them.
file(GLOB TARNHUD_CHECK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/check/*.cpp)
add_library(tarnhud_check STATIC ${TARNHUD_CHECK_SOURCES})
target_include_directories(tarnhud_check PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_check PUBLIC tarnhud_plugin_code tarnhost)

file(GLOB TARNHUD_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp ${CMAKE_SOURCE_DIR}/tools/posix/*.cpp)
add_executable(tarnhud ${TARNHUD_TOOL_SOURCES})
target_include_directories(tarnhud PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud PRIVATE tarnhud_check CLI11::CLI11)
target_compile_definitions(tarnhud PRIVATE TARNHUD_VERSION="${PROJECT_VERSION}")
tarnhud_host_executable(tarnhud)

# tarnhud serve: the live preview page, on Debian's cpp-httplib.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Threads REQUIRED)
file(GLOB TARNHUD_SERVE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/serve/*.cpp)
add_library(tarnhud_serve STATIC ${TARNHUD_SERVE_SOURCES})
include(${CMAKE_SOURCE_DIR}/cmake/serve_page.cmake)
tarnhud_embed_page(tarnhud_serve)
target_include_directories(tarnhud_serve PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_serve PUBLIC tarnhud_check tarnhost tarnhud_plugin_code PkgConfig::HTTPLIB Threads::Threads)
target_compile_definitions(tarnhud PRIVATE TARNHUD_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/docs/examples")
target_link_libraries(tarnhud PRIVATE tarnhud_serve)
