# The default texture dictionaries: drawn by the asset generator at build
# time into the default game folder. The Windows build takes them, as game
# files are the same for every system, from the Linux build beside it.
if(WIN32)
  set(TARNHUD_DICTIONARY_DIR ${TARNHUD_GAMEFILES}/tarn_hud_zarvel)
  set(TARNHUD_NATIVE_DICTIONARIES ${TARNHUD_NATIVE_BUILD}/out/gamefiles/tarn_hud_zarvel)
  set(TARNHUD_DICTIONARIES)
  foreach(name tarnhud weaps radio phone)
    add_custom_command(OUTPUT ${TARNHUD_DICTIONARY_DIR}/${name}.txd
      COMMAND ${CMAKE_COMMAND} -E copy ${TARNHUD_NATIVE_DICTIONARIES}/${name}.txd ${TARNHUD_DICTIONARY_DIR}/${name}.txd
      DEPENDS ${TARNHUD_NATIVE_DICTIONARIES}/${name}.txd)
    list(APPEND TARNHUD_DICTIONARIES ${TARNHUD_DICTIONARY_DIR}/${name}.txd)
  endforeach()
  add_custom_target(tarnhud_dictionaries DEPENDS ${TARNHUD_DICTIONARIES})
  add_dependencies(tarnhud_gamefiles tarnhud_dictionaries)
  return()
endif()

file(GLOB TARNHUD_ASSETGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assetgen/*.cpp)
add_executable(tarnhud_assetgen ${TARNHUD_ASSETGEN_SOURCES})
target_include_directories(tarnhud_assetgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tarnhud_assetgen PRIVATE tarnhost)

set(TARNHUD_DICTIONARY_DIR ${TARNHUD_GAMEFILES}/tarn_hud_zarvel)
set(TARNHUD_DICTIONARIES
  ${TARNHUD_DICTIONARY_DIR}/tarnhud.txd
  ${TARNHUD_DICTIONARY_DIR}/weaps.txd
  ${TARNHUD_DICTIONARY_DIR}/radio.txd
  ${TARNHUD_DICTIONARY_DIR}/phone.txd)
add_custom_command(OUTPUT ${TARNHUD_DICTIONARIES}
  COMMAND tarnhud_assetgen ${TARNHUD_DICTIONARY_DIR}
  DEPENDS tarnhud_assetgen
  COMMENT "Drawing the default texture dictionaries")
add_custom_target(tarnhud_dictionaries DEPENDS ${TARNHUD_DICTIONARIES})
add_dependencies(tarnhud_gamefiles tarnhud_dictionaries)
