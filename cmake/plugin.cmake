# The plugin: its code as a static library (the unit tests link parts of
# it) and the module the host loads, which exports nothing.
file(GLOB_RECURSE TARNHUD_PLUGIN_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/plugin/*.cpp)
list(REMOVE_ITEM TARNHUD_PLUGIN_SOURCES ${CMAKE_SOURCE_DIR}/plugin/core/module.cpp)

# The platform layer: the shared files and this build's system's folder
# (platform/posix or platform/windows). The DLL's own pieces (its entry, the
# runtime's thread calls and unwind tables, platform/windows/dll_*.cpp) go
# into the modules alone.
file(GLOB TARNHUD_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/${TARNHUD_SYSTEM}/*.cpp)
file(GLOB TARNHUD_DLL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/windows/dll_*.cpp)
list(REMOVE_ITEM TARNHUD_PLATFORM_SOURCES ${TARNHUD_DLL_SOURCES})

# A module for the game's process on Windows: the runtime linked in (each
# module has its own; it imports system DLLs only), nothing exported, the
# entry point checking for a host before the runtime starts the plugin; the
# runtime's thread calls on the system's primitives and its unwind tables
# registered with its own unwinder (platform/windows/dll_frames.cpp). The
# same sources give the same bytes: no time stamp, and a preferred base of
# our choosing (the linker's own hashes the output's path).
function(tarnhud_windows_module target)
  target_sources(${target} PRIVATE ${TARNHUD_DLL_SOURCES})
  target_link_options(${target} PRIVATE -static -Wl,--exclude-all-symbols -Wl,--entry,_tarnDllEntry@12
    -Wl,--wrap=__gcc_register_frame "-Wl,--defsym,_tarn_eh_frame_start=ADDR(.eh_frame)"
    -Wl,--no-insert-timestamp -Wl,--image-base,0x6a400000)
endfunction()

add_library(tarnhud_plugin_code STATIC ${TARNHUD_PLUGIN_SOURCES} ${TARNHUD_PLATFORM_SOURCES})
target_include_directories(tarnhud_plugin_code PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(tarnhud_plugin_code PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# GCC marks some inline statics STB_GNU_UNIQUE, which would keep the module
# mapped after dlclose; clang never does, and knows no such flag, nor does PE.
set(TARNHUD_NO_GNU_UNIQUE $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<BOOL:${WIN32}>>>:-fno-gnu-unique>)
target_compile_options(tarnhud_plugin_code PRIVATE ${TARNHUD_NO_GNU_UNIQUE})

# The plugin module: tarnhud-plugin.so or .dll. A function, so that the
# Windows tests can link the DLL a second time and compare the bytes.
if(WIN32)
  enable_language(RC)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/plugin_version.rc.in ${CMAKE_BINARY_DIR}/plugin_version.rc @ONLY)
endif()
function(tarnhud_plugin_module target)
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/plugin/core/module.cpp)
  target_link_libraries(${target} PRIVATE tarnhud_plugin_code)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "tarnhud-plugin"
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE ${TARNHUD_NO_GNU_UNIQUE})
  if(WIN32)
    # PE ignores visibility (see tarnhud_windows_module). The DLL ships
    # stripped, with a version resource (the file's properties name it and
    # give the project's version).
    tarnhud_windows_module(${target})
    target_link_options(${target} PRIVATE -s)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/plugin_version.rc)
  else()
    # No symbol of the plugin's own is exported; tarnhost_link comes from the host.
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/plugin.exports)
    target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/plugin.exports)
  endif()
endfunction()
tarnhud_plugin_module(tarnhud_plugin)

# The plugin's code compiled for a 32-bit target too (objects only, never
# linked), so that nothing in it comes to rely on 64-bit pointers or sizes;
# with SSE2 arithmetic, as every 32-bit build (see CMakeLists.txt). A 32-bit
# build is that target already.
if(NOT TARNHUD_SANITIZE AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_library(tarnhud_plugin_code_32bit OBJECT ${TARNHUD_PLUGIN_SOURCES}
    ${CMAKE_SOURCE_DIR}/plugin/core/module.cpp)
  target_include_directories(tarnhud_plugin_code_32bit PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(tarnhud_plugin_code_32bit PRIVATE -m32 ${TARNHUD_SSE2_FLAGS} -Wconversion -Wsign-conversion)
endif()
