# Fails when a file of ui/widgets or ui/platform includes the main window's header
# (window/MainWindow.h), by any path. Run as: cmake -DROOT=<ui folder> -P CheckUiRooms.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckUiRooms.cmake: ROOT (the ui folder) is not set")
endif()

file(GLOB_RECURSE room_files LIST_DIRECTORIES false
  ${ROOT}/widgets/*.h ${ROOT}/widgets/*.cpp ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
if(NOT room_files)
  message(FATAL_ERROR "CheckUiRooms.cmake: no sources found under ${ROOT}/widgets or ${ROOT}/platform")
endif()

set(offenders)
foreach(file IN LISTS room_files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?MainWindow\\.h[\">]")
  if(lines)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    list(APPEND offenders "ui/${shown}")
  endif()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " shown)
  message(FATAL_ERROR "These files below the main window include its header ui/window/MainWindow.h:\n  ${shown}")
endif()
list(LENGTH room_files checked)
message(STATUS "ui/widgets and ui/platform: ${checked} files, none includes ui/window/MainWindow.h")
