# The installed programs run from a copy of the prefix, away from the build tree:
# cmake -DPREFIX=<prefix> -DSCRATCH=<folder> -DPROBE=<probe program> -DLV2=<test plug-ins> -P RunFromCopy.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

# A fresh copy in another folder: the copy reaches no file of the build tree or of the first prefix
# through a relative path.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/home ${SCRATCH}/runtime)
file(CHMOD ${SCRATCH}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(COPY ${PREFIX}/ DESTINATION ${SCRATCH}/moved USE_SOURCE_PERMISSIONS)
set(moved ${SCRATCH}/moved)
if(NOT EXISTS ${moved}/bin/VellumtideManager)
  vt_fail("copy" ${moved}/bin/VellumtideManager "missing after copying ${PREFIX}")
endif()

vt_expect_command_lines("command line" ${moved})

# The application offscreen until its first window shows, with a home of its own.
set(user_environment
  HOME=${SCRATCH}/home XDG_CONFIG_HOME=${SCRATCH}/home/.config XDG_DATA_HOME=${SCRATCH}/home/.local/share
  XDG_CACHE_HOME=${SCRATCH}/home/.cache XDG_RUNTIME_DIR=${SCRATCH}/runtime)
set(app ${moved}/bin/VellumtideManager)
vt_run(STEP "first window" FILE ${app} OUTPUT text TIMEOUT 240
       COMMAND ${CMAKE_COMMAND} -E env ${user_environment} QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
               VELLUMTIDE_QUIT_AFTER_FIRST_WINDOW=1 ${app})
vt_expect_match(STEP "first window" FILE ${app} TEXT_OF text REGEX "First window shown: [^\n]*\n")
string(REGEX MATCH "Resources: ([^\n]*)" found "${text}")
if(NOT CMAKE_MATCH_1 STREQUAL "${moved}/share/vellumtide")
  vt_fail("first window" ${app} "resources read from \"${CMAKE_MATCH_1}\", not ${moved}/share/vellumtide:\n${text}")
endif()

# The worker, found by the application's own lookup from the copy's bin/ folder, runs a job.
file(COPY ${PROBE} DESTINATION ${moved}/bin USE_SOURCE_PERMISSIONS)
get_filename_component(probe_name ${PROBE} NAME)
set(probe ${moved}/bin/${probe_name})
vt_run(STEP "worker" FILE ${moved}/libexec/vellumtide/VellumtideAudioPluginWorker OUTPUT text TIMEOUT 60
       COMMAND ${CMAKE_COMMAND} -E env ${user_environment} LV2_PATH=${LV2} ${probe})
vt_expect_match(STEP "worker" FILE ${moved}/libexec/vellumtide/VellumtideAudioPluginWorker TEXT_OF text
                REGEX "Worker: ${moved}/libexec/vellumtide/VellumtideAudioPluginWorker\n" "Inspected: Test gain")

file(REMOVE_RECURSE ${SCRATCH})
