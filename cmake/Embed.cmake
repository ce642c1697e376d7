# Embeds a window design, the pictures it names (looked up in PICTURE_DIR) and any further files
# given after it into an object library. A picture the design names but that does not exist
# fails the configuration with the design's line. With DOUBLE_SIZE true, each picture's double-size
# file beside it (background@2x.bmp for background.bmp) comes along where there is one.
function(embed_design target design picture_dir)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "DOUBLE_SIZE" "")
  file(STRINGS "${design}" lines)
  set(files "${design}" ${arg_UNPARSED_ARGUMENTS})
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
      string(REGEX MATCH "\\.[^.]*$" extension "${name}")
      string(REGEX REPLACE "\\.[^.]*$" "" stem "${name}")
      set(double_size "${picture_dir}/${stem}@2x${extension}")
      if(arg_DOUBLE_SIZE AND EXISTS "${double_size}")
        list(APPEND files "${double_size}")
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${design}")

  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  string(REPLACE ";" "|" file_list "${files}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DFILES=${file_list}" -P "${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake"
    DEPENDS ${files} "${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake"
    COMMENT "Embedding ${design_name} and its pictures"
    VERBATIM)
  add_library(${target} OBJECT "${output}")
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
