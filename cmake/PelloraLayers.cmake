# Layers the build enforces. Each application library gets an include folder of its own in the
# build tree that holds only its own sources' folder (as a link); a library sees the headers of
# the libraries it links and nothing else. A lower layer that includes a higher layer's header
# therefore fails to compile instead of quietly growing a dependency.

set(PELLORA_LAYER_INCLUDE_DIR ${CMAKE_BINARY_DIR}/layers)

# pellora_layer_folder(TARGET NAME FOLDER): FOLDER's headers become "NAME/x.h" for TARGET and for
# whatever links TARGET. NAME may hold a slash ("device/worker").
function(pellora_layer_folder target name folder)
  set(root ${PELLORA_LAYER_INCLUDE_DIR}/${target})
  get_filename_component(parent ${root}/${name} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()

# pellora_layer_headers(TARGET NAME FOLDER): like pellora_layer_folder, but only the headers that
# lie directly in FOLDER, not its sub-folders (which belong to higher layers).
function(pellora_layer_headers target name folder)
  set(root ${PELLORA_LAYER_INCLUDE_DIR}/${target})
  file(MAKE_DIRECTORY ${root}/${name})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${name}/${file} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
