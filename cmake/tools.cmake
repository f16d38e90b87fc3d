# The command line: tarnhud trace | preview | txd | install.
file(GLOB TARNHUD_TOOL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
add_executable(tarnhud ${TARNHUD_TOOL_SOURCES})
target_include_directories(tarnhud PRIVATE ${CMAKE_SOURCE_DIR})
tarnhud_host_executable(tarnhud)

# tarnhud serve: the live preview page, on Debian's cpp-httplib.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Threads REQUIRED)
file(GLOB TARNHUD_SERVE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/serve/*.cpp)
add_library(tarnhud_serve STATIC ${TARNHUD_SERVE_SOURCES})
target_include_directories(tarnhud_serve PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_serve PUBLIC tarnhost tarnhud_plugin_code PkgConfig::HTTPLIB Threads::Threads)
target_compile_definitions(tarnhud_serve PRIVATE TARNHUD_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/docs/examples")
target_link_libraries(tarnhud PRIVATE tarnhud_serve)
