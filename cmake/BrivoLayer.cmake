# One static library per layer folder. A layer's headers are reachable only
# as "<layer>/<file>.h" through a folder of the build tree that holds that
# layer alone, and a library sees the folders of the layers it links: an
# include of a layer above fails to build.
set(BRIVO_LAYER_INCLUDES ${CMAKE_BINARY_DIR}/layers)

function(brivo_expose name source_dir)
  set(dir ${BRIVO_LAYER_INCLUDES}/${name})
  file(MAKE_DIRECTORY ${dir})
  if(NOT EXISTS ${dir}/${name})
    file(CREATE_LINK ${source_dir} ${dir}/${name} SYMBOLIC)
  endif()
  set(BRIVO_EXPOSED_DIR ${dir} PARENT_SCOPE)
endfunction()

# brivo_layer(NAME [DEPENDS lower layer names...]) in the layer's folder.
function(brivo_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(brivo_${name} STATIC ${sources})
  brivo_expose(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(brivo_${name} PUBLIC ${BRIVO_EXPOSED_DIR})
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(brivo_${name} PUBLIC brivo_${dep})
  endforeach()
endfunction()
