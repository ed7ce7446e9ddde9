# The installed tree's layout: cmake -DBUILD=<tree> -DPREFIX=<prefix> -DAPP_ID=<id> [-DSANITIZE=ON]
# -P InstallLayout.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

set(share ${PREFIX}/share/vellumtide)
set(programs ${PREFIX}/bin/VellumtideManager ${PREFIX}/libexec/vellumtide/VellumtideAudioPluginWorker)
foreach(program IN LISTS programs)
  if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
    vt_fail("layout: programs" ${program} "missing")
  endif()
  file(READ ${program} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    vt_fail("layout: programs" ${program} "not an ELF program")
  endif()
endforeach()
# The worker is the application's helper, off the PATH.
if(EXISTS ${PREFIX}/bin/VellumtideAudioPluginWorker)
  vt_fail("layout: programs" ${PREFIX}/bin/VellumtideAudioPluginWorker "the worker belongs in libexec/vellumtide")
endif()

# Resources, the fonts with their licences and notice, the fetched assets with theirs.
set(files
  ${share}/Legal/desktop-legal.json
  ${share}/UserGuide/index.html
  ${share}/Marketing/Brand/Vellumtide-official-logo.png
  ${share}/icons/LICENSE
  ${share}/icons/NOTICE
  ${share}/CreatorFonts/NOTICE
  ${share}/models/NOTICE
  ${share}/models/LICENSE-Apache-2.0.txt
  ${PREFIX}/share/applications/${APP_ID}.desktop
  ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml
  ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(file IN LISTS files)
  if(NOT EXISTS ${file})
    vt_fail("layout: files" ${file} "missing")
  endif()
endforeach()
foreach(kind "icons/outline/*.svg" "icons/filled/*.svg" "CreatorFonts/*.ttf" "CreatorFonts/*-OFL.txt" "models/*.onnx")
  file(GLOB found ${share}/${kind})
  if(NOT found)
    vt_fail("layout: files" ${share}/${kind} "none installed")
  endif()
endforeach()
# The build tree's share folder, file for file.
file(GLOB_RECURSE built RELATIVE ${BUILD}/share/vellumtide ${BUILD}/share/vellumtide/*)
foreach(file IN LISTS built)
  if(NOT EXISTS ${share}/${file})
    vt_fail("layout: resources" ${share}/${file} "built into ${BUILD}/share/vellumtide but not installed")
  endif()
endforeach()
if(EXISTS ${share}/desktop)
  vt_fail("layout: resources" ${share}/desktop "the desktop files install into share/, not among the resources")
endif()

# The entry starts the installed program with the files it is given and shows the installed icon;
# the metadata launches the entry.
set(entry ${PREFIX}/share/applications/${APP_ID}.desktop)
file(READ ${entry} text)
vt_expect_match(STEP "layout: desktop entry" FILE ${entry} TEXT_OF text
                REGEX "\nExec=VellumtideManager %F\n" "\nIcon=${APP_ID}\n" "\nStartupWMClass=VellumtideManager\n")
set(metainfo ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
file(READ ${metainfo} text)
vt_expect_match(STEP "layout: metadata" FILE ${metainfo} TEXT_OF text
                REGEX "<id>${APP_ID}</id>" "<launchable type=.desktop-id.>${APP_ID}[.]desktop</launchable>"
                      "<screenshot type=.default.>")

# The icon PNGs, each square at its size (the width and height words of the PNG header).
foreach(size 48 64 128 256)
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${png})
    vt_fail("layout: icons" ${png} "missing")
  endif()
  file(READ ${png} header LIMIT 24 HEX)
  math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" expected "${expected}")
  string(LENGTH "${expected}" length)
  math(EXPR pad "8 - ${length}")
  string(REPEAT "0" ${pad} zeros)
  set(word "${zeros}${expected}")
  if(NOT header MATCHES "^89504e470d0a1a0a" OR NOT header MATCHES "49484452${word}${word}$")
    vt_fail("layout: icons" ${png} "not a ${size} by ${size} PNG (header ${header})")
  endif()
endforeach()

# No installed program or library looks in the build tree for its libraries.
find_program(readelf readelf)
if(readelf)
  file(GLOB libraries ${PREFIX}/lib/vellumtide/*.so)
  foreach(binary IN LISTS programs libraries)
    vt_run(STEP "layout: library paths" FILE ${binary} OUTPUT dynamic COMMAND ${readelf} -d ${binary})
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" paths "${dynamic}")
    foreach(path IN LISTS paths)
      if(path MATCHES "\\[/")
        vt_fail("layout: library paths" ${binary} "an absolute library path: ${path}")
      endif()
    endforeach()
  endforeach()
endif()
if(SANITIZE)
  file(GLOB libraries ${PREFIX}/lib/vellumtide/libvt_*.so)
  if(NOT libraries)
    vt_fail("layout: libraries" ${PREFIX}/lib/vellumtide "the sanitized tree's shared libraries are missing")
  endif()
endif()
