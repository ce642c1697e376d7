# The file of a picture drawn at twice the size, which lies beside the one a design names:
# "background.bmp" gives "background@2x.bmp". The one place that says so.
function(double_size_name out picture)
  string(REGEX MATCH "\\.[^.]*$" extension "${picture}")
  string(REGEX REPLACE "\\.[^.]*$" "" stem "${picture}")
  set(${out} "${stem}@2x${extension}" PARENT_SCOPE)
endfunction()

# Embeds a window design, the pictures it names (looked up in PICTURE_DIR) and any further files
# given after it into an object library. A picture the design names but that does not exist
# fails the configuration with the design's line. Each picture's double-size file beside it comes
# along where there is one, for screens scaled above 1, and the table pairs the two. The double
# sizes come last, from a page of their own: a screen of one density then reads its own pictures
# as one run of pages, and of the others only their headers.
function(embed_design target design picture_dir)
  file(STRINGS "${design}" lines)
  set(files "${design}" ${ARGN})
  set(double_sizes "")
  set(double_size_files "")
  set(line_number 0)
  get_filename_component(design_name "${design}" NAME)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*Picture[ \t]*=[ \t]*'([^']*)'")
      set(name "${CMAKE_MATCH_1}")
      if(NOT EXISTS "${picture_dir}/${name}")
        message(FATAL_ERROR "${design_name}:${line_number}: picture '${name}' not found in ${picture_dir}")
      endif()
      list(APPEND files "${picture_dir}/${name}")
      double_size_name(double_size "${name}")
      if(EXISTS "${picture_dir}/${double_size}")
        list(APPEND double_size_files "${picture_dir}/${double_size}")
        list(APPEND double_sizes "${name}>${double_size}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(REMOVE_DUPLICATES double_size_files)
  list(REMOVE_DUPLICATES double_sizes)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${design}")

  # The assembler takes the bytes from the files; the table only needs their names and sizes.
  # On Windows the linker puts the .rdata$ sections after .rdata itself, sorted by name: under this
  # name the files come after the program's other constants, which then lie beside its code in
  # pages the start reads anyway.
  if(WIN32)
    set(section ".rdata$zzzz,\\\"dr\\\"")
  else()
    set(section ".rodata")
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  string(REPLACE ";" "|" file_list "${files}")
  string(REPLACE ";" "|" double_size_file_list "${double_size_files}")
  string(REPLACE ";" "|" double_size_list "${double_sizes}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DFILES=${file_list}"
      "-DDOUBLE_SIZE_FILES=${double_size_file_list}" "-DDOUBLE_SIZES=${double_size_list}"
      "-DSECTION=${section}" -P "${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake"
    DEPENDS ${files} ${double_size_files} "${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake"
    COMMENT "Embedding ${design_name} and its pictures"
    VERBATIM)
  add_library(${target} OBJECT "${output}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
