# The Debian architecture of the machines the program is built for: the compiler's target's,
# never the build machine's, so that a cross-built program gets its own hardening and its
# package says what it holds.
function(debian_architecture result)
  if(NOT CMAKE_LIBRARY_ARCHITECTURE)
    message(FATAL_ERROR "The compiler ${CMAKE_CXX_COMPILER} names no multiarch target to package for")
  endif()
  find_program(DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
  execute_process(COMMAND ${DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${result} ${architecture} PARENT_SCOPE)
endfunction()
