# Flags for the builds that ship.
#
# Linux: the hardening Debian builds its own packages with, asked of dpkg-buildflags (stack
# protector, _FORTIFY_SOURCE, relro with immediate binding; PIE is the compiler's default) for
# the architecture built for, which a cross-build's compiler takes and the build machine's may
# not, and
# the stack clash protection that Debian 13's dpkg adds to them. (Its control-flow protection is
# left out: Debian 12's C start files carry no CET marks, so no program linked here gets them.)
# The optimisation and debug levels stay the build type's. Sanitizer builds are left alone: they are for finding faults, not for shipping.
#
# Both platforms: the folders of the source and of the build are written into the program as "."
# so that two builds of one commit in different folders give the same bytes.
function(use_release_flags)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
  if(WIN32)
    # The link time stays out of the PE header. The stack protector is left out: mingw's libssp
    # would add advapi32.dll to the program's imports.
    add_link_options(-Wl,--no-insert-timestamp)
    # Sections lie on page boundaries in the file as in memory, so that the loader can map the
    # program's pages from the file as they are first read. Wine reads a program whose sections
    # are not so aligned into memory whole, the pictures for every screen density with it.
    add_link_options(-Wl,--file-alignment,4096)
  elseif(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
         AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      debian_build_flags(${kind} flags)
      if(kind STREQUAL "LDFLAGS")
        add_link_options(${flags})
      else()
        add_compile_options(${flags})
      endif()
    endforeach()
    add_compile_options(-fstack-clash-protection)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/DebianArchitecture.cmake)

function(debian_build_flags kind result)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  debian_architecture(architecture)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all" DEB_HOST_ARCH=${architecture}
      "DEB_${kind}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()
