# The rooms of the source tree and who may see them.
#
# Each room is one library: engine/ (its public headers in engine/include), cli/, ui/exchange,
# ui/widgets, ui/platform, ui/window, tests/support. The project's root folder is on no one's
# include path. A library publishes its own folder under its own path ("ui/widgets/MessageDlg.h")
# through a link in the build tree, so a header is found only by the sources of a library that
# links its room: an include against the rooms' direction does not compile.
#
#   shs_room(<target> <folder>)   <folder> relative to the project's root, for example ui/widgets
function(shs_room target folder)
  set(root "${PROJECT_BINARY_DIR}/rooms/${target}")
  set(link "${root}/${folder}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${link}" SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
