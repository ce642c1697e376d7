# The product's pages that the packages name are plain https addresses: a host, and a path of
# letters, digits and - . _ ~ / %, so that no setting can break the installer's script or the
# metainfo they are written into.
function(check_web_address setting address)
  set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
  if(NOT address MATCHES "^https://(${label}\\.)*${label}(/[A-Za-z0-9._~/%-]*)?$")
    message(FATAL_ERROR
      "${setting} '${address}' is not a plain https address (https://, a host name, then at most "
      "a path of letters, digits and - . _ ~ / %)")
  endif()
endfunction()

function(check_homepage_url address)
  check_web_address(HOMEPAGE_URL "${address}")
endfunction()

function(check_help_url address)
  check_web_address(HELP_URL "${address}")
endfunction()
