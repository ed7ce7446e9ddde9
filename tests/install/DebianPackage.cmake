# cpack -G DEB from the build tree, and the package it makes:
# cmake -DBUILD=<tree> -DSOURCE=<sources> -DCPACK=<cpack> -DSCRATCH=<folder> -DAPP_ID=<id> -P DebianPackage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
vt_run(STEP "cpack -G DEB" FILE ${BUILD}/CPackConfig.cmake OUTPUT text TIMEOUT 400
       COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${SCRATCH})
file(GLOB packages ${SCRATCH}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  vt_fail("cpack -G DEB" ${SCRATCH} "${count} packages made, not one:\n${text}")
endif()
set(package ${packages})

vt_run(STEP "dpkg-deb --info" FILE ${package} OUTPUT info COMMAND dpkg-deb --info ${package})
# Depends read from the linked libraries: the C library and Qt's among them.
vt_expect_match(STEP "dpkg-deb --info" FILE ${package} TEXT_OF info
                REGEX "\n Architecture: amd64\n" "\n Depends: [^\n]*libc6 \\(>= [^\n]*\n"
                      "\n Depends: [^\n]*libqt6widgets6[^\n]*\n" "\n Depends: [^\n]*libqt6webenginecore6[^\n]*\n"
                      "\n Package: vellumtide-manager\n")

vt_run(STEP "dpkg-deb --contents" FILE ${package} OUTPUT contents COMMAND dpkg-deb --contents ${package})
vt_expect_match(STEP "dpkg-deb --contents" FILE ${package} TEXT_OF contents
                REGEX " \\./usr/bin/VellumtideManager\n" " \\./usr/libexec/vellumtide/VellumtideAudioPluginWorker\n"
                      " \\./usr/share/vellumtide/Legal/desktop-legal\\.json\n"
                      " \\./usr/share/vellumtide/CreatorFonts/NOTICE\n" " \\./usr/share/vellumtide/models/NOTICE\n"
                      " \\./usr/share/applications/${APP_ID}\\.desktop\n"
                      " \\./usr/share/metainfo/${APP_ID}\\.metainfo\\.xml\n"
                      " \\./usr/share/icons/hicolor/scalable/apps/${APP_ID}\\.svg\n"
                      " \\./usr/share/icons/hicolor/256x256/apps/${APP_ID}\\.png\n")
if(contents MATCHES " \\./usr/local/| \\./usr/bin/VellumtideAudioPluginWorker")
  vt_fail("dpkg-deb --contents" ${package} "files outside the package's layout:\n${contents}")
endif()

set(root ${SCRATCH}/root)
vt_run(STEP "dpkg-deb --extract" FILE ${package} COMMAND dpkg-deb --extract ${package} ${root})
set(app ${root}/usr/bin/VellumtideManager)
# The packaged programs name no folder of the build or the sources: what they read, they find from
# their own location.
foreach(tree BUILD SOURCE)
  string(REGEX REPLACE "([.+*?^$()|])" "\\\\\\1" ${tree}_pattern "${${tree}}")
endforeach()
foreach(program ${app} ${root}/usr/libexec/vellumtide/VellumtideAudioPluginWorker)
  file(STRINGS ${program} named REGEX "${BUILD_pattern}|${SOURCE_pattern}" LIMIT_COUNT 3)
  if(named)
    vt_fail("build paths" ${program} "names the build or source tree: ${named}")
  endif()
endforeach()
vt_run(STEP "--version of the unpacked package" FILE ${app} OUTPUT text COMMAND ${vt_no_display} ${app} --version)
vt_expect_match(STEP "--version of the unpacked package" FILE ${app} TEXT_OF text
                REGEX "^Vellumtide Content Manager [0-9.]+\n$")

file(REMOVE_RECURSE ${SCRATCH})
