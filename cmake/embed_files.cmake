# Writes OUT, a C++ source defining tarn::serve::pageFiles(): every file of the
# folder DIR as bytes, in name order. Run as a script (cmake -P), so that a
# cross build embeds the same bytes without a program built for the machine.
file(GLOB names RELATIVE ${DIR} ${DIR}/*)
list(SORT names)
# 24 bytes a line (CMake's expressions have no counted repetition).
string(REPEAT "0x..," 24 line)
set(arrays "")
set(rows "")
set(i 0)
foreach(name IN LISTS names)
  file(READ ${DIR}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
  # A zero after the bytes, so that an empty file still makes an array.
  string(APPEND arrays "const unsigned char f${i}[] = {\n${hex}0};\n")
  string(APPEND rows "    {\"${name}\", {reinterpret_cast<const char*>(f${i}), sizeof f${i} - 1}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT}.tmp "// Made by cmake/embed_files.cmake from the page folder: do not edit.
#include \"tools/serve/page.h\"

namespace tarn::serve {

namespace {

${arrays}
const PageFile kFiles[] = {
${rows}};

}  // namespace

std::span<const PageFile> pageFiles() { return kFiles; }

}  // namespace tarn::serve
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
