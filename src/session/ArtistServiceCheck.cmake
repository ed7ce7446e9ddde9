# Checks the service configuration of the build. Included by the session's CMakeLists.txt and run
# as a script by the tests: cmake -DVT_ARTIST_ORIGIN=... [-D...] -P ArtistServiceCheck.cmake
function(vt_check_artist_service origin https_port payment_hosts challenge_host)
  if(NOT https_port MATCHES "^[1-9][0-9]*$" OR https_port GREATER 65535)
    message(FATAL_ERROR "VT_ARTIST_HTTPS_PORT \"${https_port}\" is not a port number.")
  endif()
  set(host_pattern "[a-z0-9]([a-z0-9-]*[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]*[a-z0-9])?)*")
  # An https origin: scheme and host, an optional port, an empty path.
  if(NOT origin MATCHES "^https://(${host_pattern})(:([0-9]+))?$")
    message(FATAL_ERROR
      "VT_ARTIST_ORIGIN \"${origin}\" is not an https URL of a lower-case host with an empty path.")
  endif()
  if(CMAKE_MATCH_6 AND NOT CMAKE_MATCH_6 EQUAL https_port)
    message(FATAL_ERROR "VT_ARTIST_ORIGIN \"${origin}\" names a port other than VT_ARTIST_HTTPS_PORT (${https_port}).")
  endif()
  list(LENGTH payment_hosts count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "VT_ARTIST_PAYMENT_HOSTS must name 4 hosts, not ${count}.")
  endif()
  foreach(host IN LISTS payment_hosts challenge_host)
    if(NOT host MATCHES "^${host_pattern}$")
      message(FATAL_ERROR "\"${host}\" is not a lower-case host name.")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vt_check_artist_service("${VT_ARTIST_ORIGIN}" "${VT_ARTIST_HTTPS_PORT}" "${VT_ARTIST_PAYMENT_HOSTS}"
                          "${VT_ARTIST_CHALLENGE_HOST}")
endif()
