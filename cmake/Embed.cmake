# Embeds a window design, the pictures it names (looked up in PICTURE_DIR) and any further files
# given after it into an object library. A picture the design names but that does not exist
# fails the configuration with the design's line.
function(embed_design target design picture_dir)
  file(STRINGS "${design}" lines)
  set(files "${design}" ${ARGN})
  set(line_number 0)
  get_filename_component(design_name "${design}" NAME)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    if(line MATCHES "^[ \t]*Picture[ \t]*=[ \t]*'([^']*)'")
      set(picture "${picture_dir}/${CMAKE_MATCH_1}")
      if(NOT EXISTS "${picture}")
        message(FATAL_ERROR "${design_name}:${line_number}: picture '${CMAKE_MATCH_1}' not found in ${picture_dir}")
      endif()
      list(APPEND files "${picture}")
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
