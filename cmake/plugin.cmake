# The plugin: its code as a static library (the unit tests link parts of
# it) and the module the host loads, which exports nothing.
file(GLOB_RECURSE TARNHUD_PLUGIN_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/plugin/*.cpp)
list(REMOVE_ITEM TARNHUD_PLUGIN_SOURCES ${CMAKE_SOURCE_DIR}/plugin/core/module.cpp)

# The platform layer for this build's target: POSIX.
set(TARNHUD_PLATFORM_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/events.cpp
  ${CMAKE_SOURCE_DIR}/platform/host_access.cpp
  ${CMAKE_SOURCE_DIR}/platform/posix/code_patch.cpp
  ${CMAKE_SOURCE_DIR}/platform/posix/file_read.cpp)

add_library(tarnhud_plugin_code STATIC ${TARNHUD_PLUGIN_SOURCES} ${TARNHUD_PLATFORM_SOURCES})
target_include_directories(tarnhud_plugin_code PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(tarnhud_plugin_code PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# GCC marks some inline statics STB_GNU_UNIQUE, which would keep the module
# mapped after dlclose; clang never does, and knows no such flag.
set(TARNHUD_NO_GNU_UNIQUE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
target_compile_options(tarnhud_plugin_code PRIVATE ${TARNHUD_NO_GNU_UNIQUE})

add_library(tarnhud_plugin MODULE ${CMAKE_SOURCE_DIR}/plugin/core/module.cpp)
target_link_libraries(tarnhud_plugin PRIVATE tarnhud_plugin_code)
set_target_properties(tarnhud_plugin PROPERTIES
  PREFIX "" OUTPUT_NAME "tarnhud-plugin"
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/plugin.exports)
target_compile_options(tarnhud_plugin PRIVATE ${TARNHUD_NO_GNU_UNIQUE})
# No symbol of the plugin's own is exported; tarnhost_link comes from the host.
target_link_options(tarnhud_plugin PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin.exports)

# The plugin's code compiled for a 32-bit target too (objects only, never
# linked), so that nothing in it comes to rely on 64-bit pointers or sizes.
if(NOT TARNHUD_SANITIZE)
  add_library(tarnhud_plugin_code_32bit OBJECT ${TARNHUD_PLUGIN_SOURCES}
    ${CMAKE_SOURCE_DIR}/plugin/core/module.cpp)
  target_include_directories(tarnhud_plugin_code_32bit PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(tarnhud_plugin_code_32bit PRIVATE -m32 -Wconversion -Wsign-conversion)
endif()
