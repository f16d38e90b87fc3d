# The simulated host game and the workbench around it: the host, its trace,
# the renderer and PNG files, on every system.
file(GLOB_RECURSE TARNHOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/simhost/*.cpp)
# The host's pieces that talk to the operating system: this build's system only.
list(FILTER TARNHOST_SOURCES EXCLUDE REGEX "/simhost/(posix|windows)/")
file(GLOB TARNHOST_SYSTEM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/simhost/${TARNHUD_SYSTEM}/*.cpp)
list(APPEND TARNHOST_SOURCES ${TARNHOST_SYSTEM_SOURCES})
add_library(tarnhost STATIC ${TARNHOST_SOURCES})
target_include_directories(tarnhost PUBLIC ${CMAKE_SOURCE_DIR})

if(WIN32)
  include(cmake/windows_libraries.cmake)
  target_compile_definitions(tarnhost PUBLIC "TARNHOST_EXPORT=__declspec(dllexport)")
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(PNG REQUIRED)
  find_package(Freetype REQUIRED)
  target_compile_definitions(tarnhost PUBLIC "TARNHOST_EXPORT=__attribute__((visibility(\"default\")))")
endif()
target_link_libraries(tarnhost PUBLIC nlohmann_json::nlohmann_json PNG::PNG Freetype::Freetype ${CMAKE_DL_LIBS})
# PNG encoding's deflate: Debian's libdeflate, which has no CMake package.
if(WIN32)
  target_link_libraries(tarnhost PRIVATE libdeflate::libdeflate_static)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
  target_link_libraries(tarnhost PRIVATE PkgConfig::LIBDEFLATE)
endif()

# The built-in demo: the scenario file docs/demo.json as the text of
# demoScenarioText(), read again whenever the file changes.
set(TARNHUD_DEMO_SCENARIO ${CMAKE_SOURCE_DIR}/docs/demo.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARNHUD_DEMO_SCENARIO})
file(READ ${TARNHUD_DEMO_SCENARIO} TARNHUD_DEMO_TEXT)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/demo_scenario.cpp CONTENT
"// Made by cmake/simhost.cmake from docs/demo.json: do not edit.
#include \"simhost/scenario/demo.h\"

std::string_view tarn::simhost::demoScenarioText() {
    return R\"demo(@TARNHUD_DEMO_TEXT@)demo\";
}
" @ONLY)
target_sources(tarnhost PRIVATE ${CMAKE_BINARY_DIR}/generated/demo_scenario.cpp)

# The renderer's fonts ship beside the executables, in out/fonts: Debian's
# DejaVu files, the same bytes on every system.
set(TARNHUD_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "The DejaVu fonts copied beside the executables")
set(TARNHUD_FONT_OUTPUTS)
foreach(font DejaVuSerif-Bold.ttf DejaVuSans-Bold.ttf DejaVuSansMono-Bold.ttf)
  add_custom_command(OUTPUT ${TARNHUD_OUT}/fonts/${font}
    COMMAND ${CMAKE_COMMAND} -E copy ${TARNHUD_FONT_SOURCE_DIR}/${font} ${TARNHUD_OUT}/fonts/${font}
    DEPENDS ${TARNHUD_FONT_SOURCE_DIR}/${font})
  list(APPEND TARNHUD_FONT_OUTPUTS ${TARNHUD_OUT}/fonts/${font})
endforeach()
add_custom_target(tarnhud_fonts ALL DEPENDS ${TARNHUD_FONT_OUTPUTS})

# An executable that hosts the plugin exports the host link, and only that.
# On Windows it links its runtime in, as the DLL does.
function(tarnhud_host_executable target)
  target_link_libraries(${target} PRIVATE tarnhost)
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
  else()
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=tarnhost_link)
  endif()
  add_dependencies(${target} tarnhud_plugin tarnhud_gamefiles tarnhud_fonts)
endfunction()

# The default game folder: the text files from the source tree, with the
# generated texture dictionaries added by the asset build.
set(TARNHUD_GAMEFILES ${TARNHUD_OUT}/gamefiles)
file(GLOB_RECURSE TARNHUD_GAMEFILE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/gamefiles/*)
set(TARNHUD_GAMEFILE_OUTPUTS)
foreach(f ${TARNHUD_GAMEFILE_SOURCES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/gamefiles ${f})
  add_custom_command(OUTPUT ${TARNHUD_GAMEFILES}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${TARNHUD_GAMEFILES}/${rel}
    DEPENDS ${f})
  list(APPEND TARNHUD_GAMEFILE_OUTPUTS ${TARNHUD_GAMEFILES}/${rel})
endforeach()
add_custom_target(tarnhud_gamefiles ALL DEPENDS ${TARNHUD_GAMEFILE_OUTPUTS})
