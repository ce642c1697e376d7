# The desktop tests written once for both programs: add_desktop_suite(PREFIX DRIVER ENVIRONMENT ...
# PROPERTIES ...) registers each test_*.py of this folder as PREFIX.test_..., run against the
# driver module DRIVER with the caller's environment and test properties.
function(add_desktop_suite prefix driver)
  cmake_parse_arguments(PARSE_ARGV 2 suite "" "" "ENVIRONMENT;PROPERTIES")
  set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(GLOB modules CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/test_*.py)
  foreach(file ${modules})
    string(REPLACE ".py" "" module ${file})
    add_test(NAME ${prefix}.${module} COMMAND Python3::Interpreter -m unittest -v ${module} WORKING_DIRECTORY ${folder})
    set_tests_properties(${prefix}.${module} PROPERTIES
      ENVIRONMENT "${suite_ENVIRONMENT};DESKTOP_DRIVER=${driver}" ${suite_PROPERTIES})
  endforeach()
endfunction()
