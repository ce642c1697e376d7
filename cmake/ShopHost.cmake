# The customer's key is sent to the shop host; it must be a plain host name, so that the build
# setting cannot change the scheme, path or query of the page address.
function(check_shop_host host)
  set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
  if(NOT host MATCHES "^(${label}\\.)*${label}$")
    message(FATAL_ERROR
      "SHOP_HOST '${host}' is not a plain host name (letters, digits, dots and hyphens, "
      "labels neither starting nor ending with a hyphen or dot)")
  endif()
endfunction()
