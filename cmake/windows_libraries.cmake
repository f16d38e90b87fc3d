# The Windows kind's libraries, as imported targets under the names the
# Linux kind's packages give them: FreeType, libpng, libdeflate and
# httplib.h built from Debian's source packages by scripts/windows_deps.sh,
# zlib from libz-mingw-w64-dev (the static archive: no zlib1.dll to ship),
# and the header-only libraries of the build machine.
set(TARNHUD_WINDOWS_DEPS ${CMAKE_SOURCE_DIR}/build-windows-deps CACHE PATH
  "The folder scripts/windows_deps.sh built the Windows kind's libraries in")
if(NOT EXISTS ${TARNHUD_WINDOWS_DEPS}/deps.cmake)
  message(FATAL_ERROR "${TARNHUD_WINDOWS_DEPS}/deps.cmake not found: run scripts/windows_deps.sh (scripts/build.sh windows does)")
endif()
include(${TARNHUD_WINDOWS_DEPS}/deps.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARNHUD_WINDOWS_DEPS}/deps.cmake)

# A static library of the prefixes, $1 the target, $2 the archive's name.
function(tarnhud_windows_library target archive)
  foreach(prefix ${TARNHUD_WINDOWS_DEP_PREFIXES})
    if(EXISTS ${prefix}/lib/${archive})
      add_library(${target} STATIC IMPORTED GLOBAL)
      set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${prefix}/lib/${archive})
      target_include_directories(${target} SYSTEM INTERFACE ${prefix}/include ${ARGN})
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${archive} not among the Windows kind's libraries in ${TARNHUD_WINDOWS_DEPS}")
endfunction()

add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION ${TARNHUD_WINDOWS_ZLIB})
tarnhud_windows_library(PNG::PNG libpng16.a)
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)
foreach(prefix ${TARNHUD_WINDOWS_DEP_PREFIXES})
  if(EXISTS ${prefix}/include/freetype2)
    tarnhud_windows_library(Freetype::Freetype libfreetype.a ${prefix}/include/freetype2)
  endif()
endforeach()
tarnhud_windows_library(libdeflate::libdeflate_static libdeflate.a)
foreach(prefix ${TARNHUD_WINDOWS_DEP_PREFIXES})
  if(EXISTS ${prefix}/include/httplib.h)
    add_library(tarnhud_httplib INTERFACE)
    target_include_directories(tarnhud_httplib SYSTEM INTERFACE ${prefix}/include)
    # Sockets from Winsock; inet_pton and friends need Windows Vista's declarations.
    target_compile_definitions(tarnhud_httplib INTERFACE _WIN32_WINNT=0x0601)
    target_link_libraries(tarnhud_httplib INTERFACE ws2_32)
  endif()
endforeach()

# nlohmann's JSON and CLI11 are headers alone: the build machine's, seen
# through a folder of their own so that no other header of it is.
set(TARNHUD_HEADER_LIBRARIES ${CMAKE_BINARY_DIR}/header-libraries)
file(MAKE_DIRECTORY ${TARNHUD_HEADER_LIBRARIES})
foreach(library nlohmann CLI)
  file(CREATE_LINK /usr/include/${library} ${TARNHUD_HEADER_LIBRARIES}/${library} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TARNHUD_HEADER_LIBRARIES})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${TARNHUD_HEADER_LIBRARIES})
