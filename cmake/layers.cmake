# The build keeps the layers. Every layer is a library whose include root is a
# folder in the build tree holding links to its own source folders and to those of
# the layers below it, and to nothing else: an #include of a folder above it names
# a file that is not there, so it does not compile. The #include lines stay the
# plain "engine/scene/scene.hpp" / "game/level/tile.hpp" paths from the project root.
#
# Layers are declared bottom to top; each one sees the folders of those declared
# before it (the global property CRANKY_LAYER_FOLDERS).

# cranky_include_root(<target> <folder>...): the folders are relative to the
# project root (engine/core, game/ui/widgets, ...).
function(cranky_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  # A folder dropped from the list since the last configure must not stay reachable.
  # (REMOVE_RECURSE removes links without following them.)
  file(REMOVE_RECURSE ${root})
  foreach(folder ${ARGN})
    # A folder inside another listed folder is reached through that one's link.
    set(covered FALSE)
    foreach(other ${ARGN})
      string(FIND "${folder}" "${other}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# cranky_layer(<target> <folder>... [LINK <libraries>...]): a layer of these
# folders above every layer declared so far. Its sources are the .cpp files directly
# in its folders (a sub-folder that is a layer of its own, like game/ui/widgets, is
# not part of its parent's layer).
function(cranky_layer target)
  cmake_parse_arguments(L "" "" "LINK" ${ARGN})
  set(sources "")
  foreach(folder ${L_UNPARSED_ARGUMENTS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  get_property(below GLOBAL PROPERTY CRANKY_LAYER_FOLDERS)
  add_library(${target} STATIC ${sources})
  cranky_include_root(${target} ${below} ${L_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PUBLIC ${L_LINK})
  set_property(GLOBAL APPEND PROPERTY CRANKY_LAYER_FOLDERS ${L_UNPARSED_ARGUMENTS})
endfunction()

# cranky_sees_all_layers(<target> [<folder>...]): programs on top (the game, tools,
# benchmarks, the game's tests) see every layer, and the extra folders given.
function(cranky_sees_all_layers target)
  get_property(all GLOBAL PROPERTY CRANKY_LAYER_FOLDERS)
  cranky_include_root(${target} ${all} ${ARGN})
endfunction()
