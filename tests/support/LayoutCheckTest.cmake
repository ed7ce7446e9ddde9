# Runs LayoutCheck.cmake on small trees written under SCRATCH and checks what it says:
#   cmake -DCHECK=<LayoutCheck.cmake> -DSCRATCH=<folder> -P LayoutCheckTest.cmake
cmake_minimum_required(VERSION 3.25)

# Writes a tree of headers from pairs "<file> <included header>", then runs the check on it.
function(layout_check_run name pairs result_out output_out)
  set(src "${SCRATCH}/${name}/src")
  file(REMOVE_RECURSE "${SCRATCH}/${name}")
  foreach(pair IN LISTS pairs)
    string(REPLACE " " ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 header)
    file(APPEND "${src}/${file}" "#include \"${header}\"\n")
    if(NOT EXISTS "${src}/${header}")
      file(WRITE "${src}/${header}" "#pragma once\n")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${src} -P ${CHECK} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  set(${result_out} "${result}" PARENT_SCOPE)
  set(${output_out} "${output}" PARENT_SCOPE)
endfunction()

# Fails unless each text occurs in the output, in the given order.
function(expect_in_order output)
  set(from 0)
  foreach(text IN LISTS ARGN)
    string(SUBSTRING "${output}" ${from} -1 tail)
    string(FIND "${tail}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "Expected, after what came before it:\n  ${text}\nin:\n${output}")
    endif()
    string(LENGTH "${text}" length)
    math(EXPR from "${from} + ${at} + ${length}")
  endforeach()
endfunction()

# Floors a above x above b above c, and d above e, each edge made by two includes; one include
# from c up to a closes a circle of three (and a longer one through x), one from e up to d a
# circle of two.
set(floors
    "a/A1.h b/B1.h" "a/A2.h b/B2.h"
    "a/A1.h x/X1.h" "a/A2.h x/X2.h"
    "x/X1.h b/B1.h" "x/X2.h b/B2.h"
    "b/B1.h c/C1.h" "b/B2.h c/C2.h"
    "d/D1.h e/E1.h" "d/D2.h e/E2.h")
layout_check_run(floors "${floors}" result output)
if(NOT result EQUAL 0 OR NOT output MATCHES "the layout holds")
  message(FATAL_ERROR "Floors without a circle failed the check:\n${output}")
endif()

layout_check_run(circles "${floors};c/C2.cpp a/A1.h;e/E1.cpp d/D2.h;b/ui/View.cpp b/B1.h" result output)
if(result EQUAL 0)
  message(FATAL_ERROR "Two circles passed the check:\n${output}")
endif()
# Each group's shortest circle first, ending on the one include that closes it; then the rest.
expect_in_order("${output}"
                "a -> b -> c -> a"
                "closed by c -> a:"
                "src/c/C2.cpp includes \"a/A1.h\""
                "d -> e -> d"
                "closed by e -> d:"
                "src/e/E1.cpp includes \"d/D2.h\""
                "The other edges"
                "a -> b:"
                "src/a/A1.h includes \"b/B1.h\""
                "a -> x:"
                "d -> e:")
string(FIND "${output}" "The other edges" rest)
string(SUBSTRING "${output}" ${rest} -1 rest)
foreach(named IN ITEMS "C2.cpp" "E1.cpp" "b/ui")
  if(rest MATCHES "${named}")
    message(FATAL_ERROR "The rest repeats a closing include or names an edge off the circles (${named}):\n${output}")
  endif()
endforeach()
message(STATUS "LayoutCheck names each group's shortest circle first")
