# Installs the build tree into a fresh prefix, or with CLEAN=ON removes it again:
# cmake -DBUILD=<tree> -DPREFIX=<folder> [-DCLEAN=ON -DCOPY=<the copy's folder>] -P InstallPrefix.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallSteps.cmake)

file(REMOVE_RECURSE ${PREFIX})
if(CLEAN)
  file(REMOVE_RECURSE ${COPY})
  return()
endif()
# Stripped, as the package is: the debug sections would only fill the disk, here and in the copy.
vt_run(STEP "install" FILE ${PREFIX} TIMEOUT 300 COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} --strip)
