# Reflection for engine-style modules. ReflectionGenerator reads the UCLASS/USTRUCT/UENUM/
# UPROPERTY/UFUNCTION/dynamic-delegate markup of a module's headers and writes, per header,
# X.generated.h (found through an include folder of the target) and X.gen.cpp (compiled into the
# target), plus the module's registration list. A declaration it does not understand fails the
# build with "<header>:<line>: error: ...".
#
#   tavro_generate_reflection(<target> [MODULE <Name>] [API <MACRO>] [PACKAGE </Script/Name>]
#                             [HEADERS <header>...])
#
# MODULE defaults to the target's name; the types are registered in the package /Script/<MODULE>.
# API defaults to <MODULE in upper case>_API and is defined empty for the target and its users.
# HEADERS defaults to every header under the folder's Public/, Private/ and Classes/.
function(tavro_generate_reflection target)
  cmake_parse_arguments(ARG "" "MODULE;API;PACKAGE" "HEADERS" ${ARGN})
  if(NOT ARG_MODULE)
    set(ARG_MODULE ${target})
  endif()
  if(NOT ARG_API)
    string(TOUPPER ${ARG_MODULE} module_upper)
    set(ARG_API ${module_upper}_API)
  endif()
  if(NOT ARG_PACKAGE)
    set(ARG_PACKAGE /Script/${ARG_MODULE})
  endif()
  if(NOT ARG_HEADERS)
    file(GLOB_RECURSE ARG_HEADERS CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/Public/*.h
      ${CMAKE_CURRENT_SOURCE_DIR}/Private/*.h
      ${CMAKE_CURRENT_SOURCE_DIR}/Classes/*.h)
  endif()
  list(SORT ARG_HEADERS)

  set(gen_root ${CMAKE_CURRENT_BINARY_DIR}/Generated/${ARG_MODULE})
  set(inc_dir ${gen_root}/Inc)
  set(src_dir ${gen_root}/Src)
  set(stamp ${gen_root}/reflection.stamp)
  set(outputs)
  set(sources ${src_dir}/${ARG_MODULE}.init.gen.cpp)
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(base ${header} NAME_WLE)
    list(APPEND outputs ${inc_dir}/${base}.generated.h)
    list(APPEND sources ${src_dir}/${base}.gen.cpp)
  endforeach()

  # The header list goes through a file so that long modules keep a short command line; it is
  # rewritten only when the list changes.
  set(list_file ${gen_root}/headers.txt)
  string(REPLACE ";" "\n" list_text "${ARG_HEADERS}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${list_text}\n" @ONLY)

  add_custom_command(
    OUTPUT ${stamp} ${outputs} ${sources}
    COMMAND ReflectionGenerator --module ${ARG_MODULE} --package ${ARG_PACKAGE} --api ${ARG_API}
            --include-dir ${inc_dir} --source-dir ${src_dir} --stamp ${stamp}
            --headers-file ${list_file}
    DEPENDS ReflectionGenerator ${ARG_HEADERS} ${list_file}
    COMMENT "Generating reflection code for ${ARG_MODULE}"
    VERBATIM)

  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PUBLIC ${inc_dir})
  target_compile_definitions(${target} PUBLIC ${ARG_API}=)
  if(NOT target STREQUAL CoreUObject)
    target_link_libraries(${target} PUBLIC CoreUObject)
  endif()
  # Static libraries drop objects nobody references; this keeps the registration list (and the
  # types it names) in every program that links the module, so classes found only by path exist.
  target_link_options(${target} INTERFACE "LINKER:--undefined=TavroReflectionModule_${ARG_MODULE}")
endfunction()
