# The resource compiler (a host tool built here) and the rules that run it.
add_executable(zelmark_rc ${CMAKE_SOURCE_DIR}/platform/resources/rc/main.cpp)
target_link_libraries(zelmark_rc PRIVATE platform_resources)

# zm_resources(TARGET SCRIPT script.rc SYMBOL ns::function [NAME name]): compiles the module's
# resource script and adds the embedded resources to TARGET; `ns::function()` returns them as a
# const platform::resources::ResourceModule&.
function(zm_resources target)
  cmake_parse_arguments(ZM "" "SCRIPT;SYMBOL;NAME" "" ${ARGN})
  if(NOT ZM_NAME)
    set(ZM_NAME ${target})
  endif()
  set(dir ${CMAKE_BINARY_DIR}/resources)
  file(MAKE_DIRECTORY ${dir})
  set(out_cpp ${dir}/${target}_resources.cpp)
  set(out_res ${dir}/${ZM_NAME}.res)
  add_custom_command(OUTPUT ${out_cpp} ${out_res}
    COMMAND zelmark_rc ${CMAKE_SOURCE_DIR}/${ZM_SCRIPT} -o ${out_res} --cpp ${out_cpp}
            --symbol ${ZM_SYMBOL} --name ${ZM_NAME} --depfile ${out_cpp}.d
    DEPENDS zelmark_rc ${CMAKE_SOURCE_DIR}/${ZM_SCRIPT}
    DEPFILE ${out_cpp}.d
    COMMENT "Compiling resources ${ZM_SCRIPT}")
  target_sources(${target} PRIVATE ${out_cpp})
endfunction()

# zm_resource_file(NAME SCRIPT script.rc OUTPUT file): a run-time resource module file in bin/,
# built by the custom target NAME.
function(zm_resource_file name)
  cmake_parse_arguments(ZM "" "SCRIPT;OUTPUT" "" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/bin/${ZM_OUTPUT})
  add_custom_command(OUTPUT ${out}
    COMMAND zelmark_rc ${CMAKE_SOURCE_DIR}/${ZM_SCRIPT} -o ${out} --depfile ${out}.d
    DEPENDS zelmark_rc ${CMAKE_SOURCE_DIR}/${ZM_SCRIPT}
    DEPFILE ${out}.d
    COMMENT "Compiling resource module ${ZM_OUTPUT}")
  add_custom_target(${name} ALL DEPENDS ${out})
endfunction()
