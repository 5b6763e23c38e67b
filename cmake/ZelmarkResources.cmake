# The resource compiler (a host tool built here) and the rules that run it.
add_executable(zelmark_rc ${CMAKE_SOURCE_DIR}/platform/resources/rc/main.cpp)
target_link_libraries(zelmark_rc PRIVATE platform_resources)

# zm_resources(TARGET SCRIPTS a.rc [b.rc...] SYMBOL ns::function [NAME name]): compiles the
# module's resource scripts into one module and adds the embedded resources to TARGET;
# `ns::function()` returns them as a const platform::resources::ResourceModule&.
function(zm_resources target)
  cmake_parse_arguments(ZM "" "SYMBOL;NAME" "SCRIPTS" ${ARGN})
  if(NOT ZM_NAME)
    set(ZM_NAME ${target})
  endif()
  set(dir ${CMAKE_BINARY_DIR}/resources)
  file(MAKE_DIRECTORY ${dir})
  set(out_cpp ${dir}/${target}_resources.cpp)
  set(out_res ${dir}/${ZM_NAME}.res)
  list(TRANSFORM ZM_SCRIPTS PREPEND ${CMAKE_SOURCE_DIR}/)
  add_custom_command(OUTPUT ${out_cpp} ${out_res}
    COMMAND zelmark_rc ${ZM_SCRIPTS} -o ${out_res} --cpp ${out_cpp}
            --symbol ${ZM_SYMBOL} --name ${ZM_NAME} --depfile ${out_cpp}.d
    DEPENDS zelmark_rc ${ZM_SCRIPTS}
    DEPFILE ${out_cpp}.d
    COMMENT "Compiling resources of ${ZM_NAME}")
  target_sources(${target} PRIVATE ${out_cpp})
endfunction()

# zm_resource_library(NAME SCRIPTS a.rc... SYMBOL ns::function): the same as a
# static library of its own, for resources that several modules build dialogs from.
function(zm_resource_library lib)
  cmake_parse_arguments(ZR "" "SYMBOL" "SCRIPTS" ${ARGN})
  set(stub ${CMAKE_BINARY_DIR}/stubs/${lib}_empty.cpp)
  file(WRITE ${stub} "namespace { [[maybe_unused]] int zm_empty_module = 0; }\n")
  add_library(${lib} STATIC ${stub})
  target_link_libraries(${lib} PUBLIC zmplatform)
  zm_resources(${lib} SCRIPTS ${ZR_SCRIPTS} SYMBOL ${ZR_SYMBOL} NAME ${lib})
endfunction()

# zm_resource_file(NAME SCRIPTS a.rc... OUTPUT file): a run-time resource module file in bin/,
# built by the custom target NAME.
function(zm_resource_file name)
  cmake_parse_arguments(ZM "" "OUTPUT" "SCRIPTS" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/bin/${ZM_OUTPUT})
  list(TRANSFORM ZM_SCRIPTS PREPEND ${CMAKE_SOURCE_DIR}/)
  add_custom_command(OUTPUT ${out}
    COMMAND zelmark_rc ${ZM_SCRIPTS} -o ${out} --depfile ${out}.d
    DEPENDS zelmark_rc ${ZM_SCRIPTS}
    DEPFILE ${out}.d
    COMMENT "Compiling resource module ${ZM_OUTPUT}")
  add_custom_target(${name} ALL DEPENDS ${out})
endfunction()
