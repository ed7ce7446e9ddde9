# The installed desktop entry and AppStream metadata pass their validators:
# cmake -DPREFIX=<prefix> -DAPP_ID=<id> -P ValidateDesktopFiles.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

set(entry ${PREFIX}/share/applications/${APP_ID}.desktop)
set(metainfo ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
find_program(desktop_file_validate desktop-file-validate)
find_program(appstreamcli appstreamcli)
set(missing)
if(NOT desktop_file_validate)
  list(APPEND missing "desktop-file-validate (Debian package desktop-file-utils)")
endif()
if(NOT appstreamcli)
  list(APPEND missing "appstreamcli (Debian package appstream)")
endif()

if(desktop_file_validate)
  vt_run(STEP "desktop-file-validate" FILE ${entry} OUTPUT text COMMAND ${desktop_file_validate} ${entry})
  # Hints are advice; warnings and errors fail.
  if(text MATCHES "(error|warning):")
    vt_fail("desktop-file-validate" ${entry} "${text}")
  endif()
endif()
if(appstreamcli)
  vt_run(STEP "appstreamcli validate" FILE ${metainfo} OUTPUT text
         COMMAND ${appstreamcli} validate --no-net --pedantic --explain ${metainfo})
endif()
if(missing)
  list(JOIN missing " and " missing)
  # The test's SKIP_REGULAR_EXPRESSION.
  message("Skipped: ${missing} not installed (tools/deps --test installs it).")
endif()
