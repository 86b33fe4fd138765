# cmake -DROOT=<source folder> -DFORBIDDEN=<regex> [-DALLOWED_UNDER=<folder>] [-DSCAN_UNDER=<folders>]
#       -P CheckIncludes.cmake
# Fails, naming each file and line, when a C++ source or header includes a path that matches
# FORBIDDEN. SCAN_UNDER lists the folders (relative to ROOT) to look in; without it, every
# folder of ROOT but build trees and hidden ones. Files under ALLOWED_UNDER (a folder, or a
# regular expression of folders such as "(a|b/c)") may include it.
cmake_minimum_required(VERSION 3.25)

foreach(required ROOT FORBIDDEN)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CheckIncludes.cmake needs -D${required}=...")
  endif()
endforeach()

if(NOT DEFINED SCAN_UNDER)
  set(SCAN_UNDER "")
  file(GLOB children RELATIVE "${ROOT}" "${ROOT}/*")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${ROOT}/${child}" AND NOT child MATCHES "^\\."
       AND NOT EXISTS "${ROOT}/${child}/CMakeCache.txt")
      list(APPEND SCAN_UNDER "${child}")
    endif()
  endforeach()
endif()

set(violations "")
foreach(folder IN LISTS SCAN_UNDER)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp"
       "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.cc")
  foreach(source IN LISTS sources)
    if(DEFINED ALLOWED_UNDER AND source MATCHES "^${ALLOWED_UNDER}/")
      continue()
    endif()
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" included "${line}")
      if(included MATCHES "${FORBIDDEN}")
        string(APPEND violations "\n  ${source}: #include \"${included}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Included where it must not be (${FORBIDDEN}):${violations}")
endif()
message(STATUS "No file includes a path matching ${FORBIDDEN} where it must not")
