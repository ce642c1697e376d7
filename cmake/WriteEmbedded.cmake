# cmake -DOUTPUT=file.cpp -DFILES=a|b -DDOUBLE_SIZE_FILES=c|d -DDOUBLE_SIZES=picture>double|...
#   -DSECTION=name -P WriteEmbedded.cmake
# Writes the table of the files by name; the assembler puts their bytes into the read-only data
# straight from the files, so a changed picture costs a small assembly, not a compile of its
# bytes. The double-size files follow the others from a page boundary. DOUBLE_SIZES pairs each
# picture with the file of its double size. Lists are separated by '|', which survives the
# command line.
cmake_minimum_required(VERSION 3.25) # the policies of the project, in script mode too
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" DOUBLE_SIZE_FILES "${DOUBLE_SIZE_FILES}")
string(REPLACE "|" ";" DOUBLE_SIZES "${DOUBLE_SIZES}")
set(assembly "")
set(declarations "")
set(entries "")
set(index 0)
foreach(path IN LISTS FILES DOUBLE_SIZE_FILES)
  if(path IN_LIST DOUBLE_SIZE_FILES AND NOT on_own_page)
    string(APPEND assembly "    \".balign 4096\\n\"\n")
    set(on_own_page TRUE)
  endif()
  get_filename_component(name "${path}" NAME)
  file(SIZE "${path}" size)
  # The path as the assembler reads it, inside a C++ string literal.
  string(REPLACE "\\" "\\\\\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\\\\\"" quoted "${quoted}")
  set(symbol "quorian_embedded_${index}")
  string(APPEND assembly "    \".balign 4\\n${symbol}:\\n.incbin \\\"${quoted}\\\"\\n\"\n")
  # Named for the assembler as it is labelled there, whatever prefix the system gives C names.
  string(APPEND declarations "extern const std::uint8_t ${symbol}[] __asm__(\"${symbol}\");\n")
  string(APPEND entries "        { \"${name}\", { ${symbol}, ${size} } },\n")
  math(EXPR index "${index} + 1")
endforeach()
set(pairs "")
set(pair_count 0)
foreach(pair IN LISTS DOUBLE_SIZES)
  string(REPLACE ">" "\", \"" pair "${pair}")
  string(APPEND pairs "        { \"${pair}\" },\n")
  math(EXPR pair_count "${pair_count} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by the build; do not edit.
#include \"platform/readers/embedded.h\"

#include <array>

__asm__(\".section ${SECTION}\\n\"
${assembly}    \".text\\n\");

${declarations}
std::span<const EmbeddedFileEntry> EmbeddedFiles()
{
    static constexpr EmbeddedFileEntry kFiles[] = {
${entries}    };
    return kFiles;
}

std::span<const EmbeddedDoubleSizeEntry> EmbeddedDoubleSizes()
{
    static constexpr std::array<EmbeddedDoubleSizeEntry, ${pair_count}> kDoubleSizes { {
${pairs}    } };
    return kDoubleSizes;
}
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
