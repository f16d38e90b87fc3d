# The command line: tarnhud trace | preview | txd | install. The Windows
# build has trace alone; the others tell the user so.
file(GLOB TARNHUD_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
if(WIN32)
  list(FILTER TARNHUD_TOOL_SOURCES INCLUDE REGEX "/tools/(main|cmd_trace)\\.cpp$")
  list(APPEND TARNHUD_TOOL_SOURCES ${CMAKE_SOURCE_DIR}/tools/windows/linux_only_commands.cpp)
endif()
add_executable(tarnhud ${TARNHUD_TOOL_SOURCES})
target_include_directories(tarnhud PRIVATE ${CMAKE_SOURCE_DIR})
tarnhud_host_executable(tarnhud)
