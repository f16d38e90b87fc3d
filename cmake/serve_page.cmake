# The serve page's files (tools/serve/page/: its HTML, style and scripts)
# built into `target` as a generated source of bytes.
function(tarnhud_embed_page target)
  set(dir ${CMAKE_SOURCE_DIR}/tools/serve/page)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*)
  set(out ${CMAKE_BINARY_DIR}/generated/serve_page_files.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/embed_files.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/embed_files.cmake
    COMMENT "Embedding the serve page" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
