# Shared by the install tests (cmake -P scripts): every failure names its step and the file.

function(vt_fail step file text)
  message(FATAL_ERROR "Step \"${step}\" failed at ${file}:\n${text}")
endfunction()

# vt_run(STEP <step> FILE <file> [OUTPUT <var>] [TIMEOUT <seconds>] COMMAND <command...>): runs the
# command; a non-zero status or a timeout fails the step with the command's output. OUTPUT gets
# standard output and standard error together.
function(vt_run)
  cmake_parse_arguments(ARG "" "STEP;FILE;OUTPUT;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  execute_process(COMMAND ${ARG_COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output
                  TIMEOUT ${ARG_TIMEOUT})
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " command "${ARG_COMMAND}")
    vt_fail("${ARG_STEP}" "${ARG_FILE}" "${command}\nended with ${status}:\n${output}")
  endif()
  if(ARG_OUTPUT)
    set(${ARG_OUTPUT} "${output}" PARENT_SCOPE)
  endif()
endfunction()

# vt_expect_match(STEP <step> FILE <file> TEXT_OF <variable> REGEX <regex>...): each expression must
# match the variable's text (passed by name: a text's semicolons would split it into arguments).
function(vt_expect_match)
  cmake_parse_arguments(ARG "" "STEP;FILE;TEXT_OF" "REGEX" ${ARGN})
  set(text "${${ARG_TEXT_OF}}")
  foreach(expression IN LISTS ARG_REGEX)
    if(NOT text MATCHES "${expression}")
      vt_fail("${ARG_STEP}" "${ARG_FILE}" "no match for \"${expression}\" in:\n${text}")
    endif()
  endforeach()
endfunction()

# The environment of an installed program started without any display: a windowed Qt application
# would fail to start in it.
set(vt_no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)

# --version and --help of both programs of a tree: status 0, and the answer, without a display.
function(vt_expect_command_lines step prefix)
  set(app ${prefix}/bin/VellumtideManager)
  set(worker ${prefix}/libexec/vellumtide/VellumtideAudioPluginWorker)
  vt_run(STEP "${step}: --version" FILE ${app} OUTPUT text COMMAND ${vt_no_display} ${app} --version)
  vt_expect_match(STEP "${step}: --version" FILE ${app} TEXT_OF text REGEX "^Vellumtide Content Manager [0-9.]+\n$")
  vt_run(STEP "${step}: --help" FILE ${app} OUTPUT text COMMAND ${vt_no_display} ${app} --help)
  vt_expect_match(STEP "${step}: --help" FILE ${app} TEXT_OF text
                  REGEX "Usage: [^\n]*/VellumtideManager \\[options\\]" "--help" "--version" "--local-service")
  vt_run(STEP "${step}: --version" FILE ${worker} OUTPUT text COMMAND ${vt_no_display} ${worker} --version)
  vt_expect_match(STEP "${step}: --version" FILE ${worker} TEXT_OF text
                  REGEX "^Vellumtide Audio Plug-in Worker [0-9.]+\n$")
  vt_run(STEP "${step}: --help" FILE ${worker} OUTPUT text COMMAND ${vt_no_display} ${worker} --help)
  vt_expect_match(STEP "${step}: --help" FILE ${worker} TEXT_OF text
                  REGEX "Usage: [^\n]*/VellumtideAudioPluginWorker \\[options\\] request result" "--version")
endfunction()
