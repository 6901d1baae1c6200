# The target "everything": every program, library and custom target of the project, those
# left out of the default build (the tests, the tools, the benchmarks) included. The test
# command builds it before it runs the suite. Collected from the folders, so a target added
# anywhere is in it without being named here.

function(ravolin_targets_below folder result)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subfolders})
    ravolin_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

add_custom_target(everything)
ravolin_targets_below(${CMAKE_SOURCE_DIR} targets)
foreach(target ${targets})
  get_target_property(type ${target} TYPE)
  if(NOT target STREQUAL "everything" AND NOT type STREQUAL "INTERFACE_LIBRARY")
    add_dependencies(everything ${target})
  endif()
endforeach()
unset(targets)
