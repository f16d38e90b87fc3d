# The command line: tarnhud trace | preview | txd | install.
file(GLOB TARNHUD_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
add_executable(tarnhud ${TARNHUD_TOOL_SOURCES})
target_include_directories(tarnhud PRIVATE ${CMAKE_SOURCE_DIR})
tarnhud_host_executable(tarnhud)
