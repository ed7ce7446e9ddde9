# Installs the build tree into a fresh prefix: cmake -DBUILD=<tree> -DPREFIX=<folder> -P InstallPrefix.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

file(REMOVE_RECURSE ${PREFIX})
vt_run(STEP "install" FILE ${PREFIX} TIMEOUT 300 COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX})
