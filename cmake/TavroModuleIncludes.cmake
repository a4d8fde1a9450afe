# tavro_check_module_includes(<target>): before the target's sources compile, the includes of the
# engine-side module in the current folder are checked by CheckModuleIncludes.cmake: no cycle among
# the module's files, and nothing of the engine stand-in beyond the engine's public headers. The
# check runs again whenever a file of the module or the check itself changes.
function(tavro_check_module_includes target)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_CURRENT_SOURCE_DIR} -DENGINE=${PROJECT_SOURCE_DIR}/Engine
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake
    COMMENT "Checking that the includes of ${target} form no cycle and reach only the engine's public headers"
    VERBATIM)
  add_custom_target(${target}IncludeCheck DEPENDS ${stamp})
  add_dependencies(${target} ${target}IncludeCheck)
endfunction()
