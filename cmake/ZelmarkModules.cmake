# zm_module(NAME DIR [LIBS ...] [EXPORT_OF deliverable])
# Builds every .cpp directly in DIR as one static PIC library, and every .cpp in DIR/tests as one
# test executable NAME_tests run by CTest. Sources are globbed, so adding a file needs no edit here.
# EXPORT_OF names the shared deliverable whose exported API this module's code carries.
set(ZM_SOURCE_DATA "${CMAKE_SOURCE_DIR}/data")

function(zm_module name dir)
  cmake_parse_arguments(ZM "" "EXPORT_OF" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int zm_empty_module = 0; }\n")
    list(APPEND srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/exports)
  target_link_libraries(${name} PUBLIC ${ZM_LIBS})
  if(ZM_EXPORT_OF)
    # Code of a shared deliverable is compiled as that library's own, so its exported classes
    # get default visibility.
    target_compile_definitions(${name} PRIVATE ${ZM_EXPORT_OF}_EXPORTS)
    zm_export_header(${ZM_EXPORT_OF})
  endif()
  if(ZELMARK_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/${dir}/tests)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/tests/*.cpp)
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs})
      set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
      target_link_libraries(${name}_tests PRIVATE ${name} zm_testmain)
      target_compile_definitions(${name}_tests PRIVATE
        ZM_TEST_DATA="${CMAKE_SOURCE_DIR}/${dir}/tests/data"
        ZM_SOURCE_DATA="${ZM_SOURCE_DATA}")
      # Leaks the ODBC drivers keep are suppressed by naming the driver libraries.
      gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION
                   "LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-odbc-drivers.supp")
    endif()
  endif()
endfunction()

# The export header of a shared deliverable: ZELFEED_EXPORT, GLYPHCAST_EXPORT, PRINTALK_EXPORT.
function(zm_export_header lib)
  string(TOUPPER ${lib} up)
  set(out ${CMAKE_BINARY_DIR}/exports/${lib}_export.h)
  if(NOT EXISTS ${out})
    file(WRITE ${out}
"#pragma once
#define ${up}_EXPORT __attribute__((visibility(\"default\")))
#define ${up}_NO_EXPORT __attribute__((visibility(\"hidden\")))
")
  endif()
endfunction()

# zm_shared_library(NAME MODULES m...): one deliverable made of whole modules.
function(zm_shared_library name)
  cmake_parse_arguments(ZM "" "" "MODULES" ${ARGN})
  zm_export_header(${name})
  set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_lib.cpp)
  file(WRITE ${stub} "namespace { [[maybe_unused]] int zm_lib = 0; }\n")
  add_library(${name} SHARED ${stub})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/exports)
  set(files)
  foreach(m IN LISTS ZM_MODULES)
    list(APPEND files $<TARGET_FILE:${m}>)
    add_dependencies(${name} ${m})
  endforeach()
  target_link_libraries(${name} PRIVATE -Wl,--whole-archive ${files} -Wl,--no-whole-archive)
  foreach(m IN LISTS ZM_MODULES)
    # The modules' own dependencies (Qt, ODBC, the platform layer, other deliverables).
    target_link_libraries(${name} PRIVATE $<TARGET_PROPERTY:${m},INTERFACE_LINK_LIBRARIES>)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${m},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
