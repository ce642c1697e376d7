# cmake -P double_size_test.cmake: the file a double-size picture lies in, beside the one a design
# names; fails naming the first name that comes out otherwise.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Embed.cmake)
foreach(case IN ITEMS "background.bmp>background@2x.bmp" "pressed-button.bmp>pressed-button@2x.bmp"
                      "v1.2.bmp>v1.2@2x.bmp" "picture>picture@2x")
  string(REPLACE ">" ";" case "${case}")
  list(GET case 0 picture)
  list(GET case 1 expected)
  double_size_name(found "${picture}")
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "the double size of '${picture}' is '${found}', not '${expected}'")
  endif()
endforeach()
