# The application ID names the desktop entry, the icon, the metainfo and the window, so that
# desktops can match them up; it must be a reverse-DNS name that all of those accept (the rules
# of a D-Bus name: two or more dot-separated elements of letters, digits and underscores, none
# starting with a digit, 255 characters at most).
function(check_app_id id)
  set(element "[A-Za-z_][A-Za-z0-9_]*")
  string(LENGTH "${id}" length)
  if(NOT id MATCHES "^${element}(\\.${element})+$" OR length GREATER 255)
    message(FATAL_ERROR
      "APP_ID '${id}' is not a reverse-DNS application ID (two or more dot-separated elements of "
      "letters, digits and underscores, none starting with a digit, 255 characters at most)")
  endif()
endfunction()
