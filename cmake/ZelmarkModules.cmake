# zm_module(NAME DIR [LIBS ...] [TEST_LIBS ...] [PCH name] [EXPORT_OF deliverable] [TEST_THROUGH_EXPORT])
# Builds every .cpp directly in DIR as one static PIC library, and every .cpp in DIR/tests as one
# test executable NAME_tests run by CTest. Sources are globbed, so adding a file needs no edit here;
# a missing DIR, or one without a .cpp, is an error (declare a module when its folder exists).
# EXPORT_OF names the shared library whose exported API this module's code carries. The modules
# of the platform layer (EXPORT_OF zmplatform) are used through that library only, their tests
# included; LIBS of a platform module name the other platform modules it needs and its outside
# libraries. TEST_LIBS are what the tests need besides. PCH names precompiled headers made by
# zm_shared_pch, for modules whose files spend most of their time reading them.
# TEST_THROUGH_EXPORT: the tests link the EXPORT_OF shared library alone and so reach only its
# exported API, as its users do.
set(ZM_SOURCE_DATA "${CMAKE_SOURCE_DIR}/data")
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (ZELMARK_SANITIZE OR ZELMARK_FUZZ))
  set(ZM_NO_UNDEFINED "")
else()
  set(ZM_NO_UNDEFINED -Wl,--no-undefined)
endif()

# Test programs that use a server of the live tests, started once per test run by the CTest
# fixture of that name (tests/common/CMakeLists.txt); its facts file is in ZM_TEST_SERVERS_DIR.
# Tests on the shared CUPS server change its queues, so they hold it alone.
set(ZM_TEST_SERVERS_DIR ${CMAKE_BINARY_DIR}/test-servers)
set(ZM_TEST_SERVERS_zelfeed_database_tests postgres mariadb)
set(ZM_TEST_SERVERS_zelmark_datasource_ui_tests postgres mariadb)
set(ZM_TEST_SERVERS_platform_printing_tests cups)
set(ZM_TEST_SERVERS_zelmark_export_tests cups)
set(ZM_TEST_SERVERS_zelmark_print_tests cups)
set(ZM_TEST_SERVERS_printalk_core_tests cups)
# Test programs that run long are split into this many shards run side by side.
# set(ZM_TEST_SHARDS_<name>_tests 2)
# Test programs that run longest, with their seconds on 2 cores: CTest starts the costliest tests
# first (a fresh build folder has no timings of its own), so that no long test starts last and
# runs alone. The X-server tests set their COST where they are declared.
set(ZM_TEST_COST_zelfeed_database_tests 375)
set(ZM_TEST_COST_zelmark_properties_tests 330)
set(ZM_TEST_COST_zelmark_datasource_ui_tests 310)
set(ZM_TEST_COST_glyphcast_core_tests 180)
set(ZM_TEST_COST_zelmark_barcode_controllers_tests 95)
set(ZM_TEST_COST_zelmark_canvas_tests 65)
set(ZM_TEST_COST_zelmark_cross_tests 60)
set(ZM_TEST_COST_zelmark_print_tests 80)
set(ZM_TEST_COST_platform_pdf_tests 45)
set(ZM_TEST_COST_zelmark_shell_tests 45)
set(ZM_TEST_COST_zelmark_export_tests 40)

# zm_add_test(EXE): runs a whole test program as one test (or its shards), with the servers it uses.
function(zm_add_test exe)
  set(env "QT_QPA_PLATFORM=offscreen")
  set(fixtures)
  set(locks)
  foreach(kind IN LISTS ZM_TEST_SERVERS_${exe})
    string(TOUPPER ${kind} up)
    list(APPEND env "ZELMARK_TEST_${up}=${ZM_TEST_SERVERS_DIR}/${kind}.facts")
    list(APPEND fixtures ${kind})
    if(kind STREQUAL "cups")
      list(APPEND locks cups)
    endif()
  endforeach()
  set(shards 1)
  if(ZM_TEST_SHARDS_${exe})
    set(shards ${ZM_TEST_SHARDS_${exe}})
  endif()
  set(tests)
  if(shards GREATER 1)
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${exe}.${i} COMMAND ${exe})
      set_tests_properties(${exe}.${i} PROPERTIES ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
      list(APPEND tests ${exe}.${i})
    endforeach()
  else()
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES ENVIRONMENT "${env}")
    set(tests ${exe})
  endif()
  # Leaks the ODBC drivers keep are suppressed by naming the driver libraries.
  set_tests_properties(${tests} PROPERTIES ENVIRONMENT_MODIFICATION
    "LSAN_OPTIONS=string_append::suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-odbc-drivers.supp")
  if(fixtures)
    set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED "${fixtures}")
  endif()
  if(locks)
    set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
  if(ZM_TEST_COST_${exe})
    set_tests_properties(${tests} PROPERTIES COST ${ZM_TEST_COST_${exe}})
  endif()
endfunction()

set(ZM_MODULE_UNITY_BATCH 8 CACHE STRING "Library sources compiled as one unit")
function(zm_module name dir)
  cmake_parse_arguments(ZM "TEST_THROUGH_EXPORT" "EXPORT_OF;PCH" "LIBS;TEST_LIBS" ${ARGN})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "zm_module(${name}): folder ${dir} does not exist")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    message(FATAL_ERROR "zm_module(${name}): folder ${dir} has no source file")
  endif()
  add_library(${name} STATIC ${srcs})
  zm_automoc(${name} ${srcs})
  # Most of a file's compile is reading the headers it shares with its neighbours: the files of
  # a module are compiled a few at a time as one unit.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZM_MODULE_UNITY_BATCH})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/exports)
  target_link_libraries(${name} PUBLIC ${ZM_LIBS})
  if(ZM_PCH)
    target_precompile_headers(${name} REUSE_FROM zm_pch_${ZM_PCH})
    target_compile_options(${name} PRIVATE ${ZM_PCH_OPTIONS})
  endif()
  if(ZM_EXPORT_OF)
    # Code of a shared deliverable is compiled as that library's own, so its exported classes
    # get default visibility.
    target_compile_definitions(${name} PRIVATE ${ZM_EXPORT_OF}_EXPORTS)
    zm_export_header(${ZM_EXPORT_OF})
  endif()
  if(ZELMARK_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/${dir}/tests)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/tests/*.cpp)
    file(GLOB thdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/tests/*.h)
    if(tsrcs)
      add_executable(${name}_tests ${tsrcs} ${thdrs})
      zm_automoc(${name}_tests ${tsrcs} ${thdrs})
      if(ZM_EXPORT_OF STREQUAL "zmplatform")
        # One copy of the platform layer in a process: the shared library, plus what the
        # module needs from outside.
        set(under_test zmplatform ${ZM_LIBS})
        list(FILTER under_test EXCLUDE REGEX "^platform_")
      elseif(ZM_TEST_THROUGH_EXPORT)
        set(under_test ${ZM_EXPORT_OF})
        target_compile_definitions(${name}_tests PRIVATE ZM_EXPORT_LIBRARY="$<TARGET_FILE:${ZM_EXPORT_OF}>")
      else()
        set(under_test ${name})
      endif()
      # The test-support library first: the modules its helpers call come after it.
      target_link_libraries(${name}_tests PRIVATE zm_testmain ${under_test} ${ZM_TEST_LIBS})
      zm_module_classes(${name}_tests program)
      zm_test_target(${name}_tests)
      target_compile_definitions(${name}_tests PRIVATE
        ZM_TEST_DATA="${CMAKE_SOURCE_DIR}/${dir}/tests/data"
        ZM_SOURCE_DATA="${ZM_SOURCE_DATA}")
      zm_add_test(${name}_tests)
    endif()
  endif()
endfunction()

# zm_automoc(TARGET files...): runs moc for TARGET only when one of its files declares a Qt meta
# object. A moc step makes the target wait for everything it links, so the others go without.
# The files are scanned when CMake runs: a file that gains Q_OBJECT needs a new `cmake` run.
function(zm_automoc target)
  foreach(f IN LISTS ARGN)
    file(STRINGS ${f} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(hit)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# zm_module_classes(TARGET KIND): the run-time class registry of one binary (program, extension
# or regular; see platform/archive/ClassRegistry.h).
function(zm_module_classes target kind)
  set(src ${CMAKE_BINARY_DIR}/stubs/${target}_classes.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT
    "#include \"platform/archive/ClassRegistry.h\"\n\nZM_DEFINE_MODULE_CLASSES(${kind})\n")
  target_sources(${target} PRIVATE ${src})
endfunction()

# The export header of a shared library: ZMPLATFORM_EXPORT, ZELFEED_EXPORT, GLYPHCAST_EXPORT,
# PRINTALK_EXPORT.
function(zm_export_header lib)
  string(TOUPPER ${lib} up)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/exports/${lib}_export.h CONTENT
"#pragma once
#define ${up}_EXPORT __attribute__((visibility(\"default\")))
#define ${up}_NO_EXPORT __attribute__((visibility(\"hidden\")))
")
endfunction()

# zm_shared_library(NAME MODULES m... [CLASSES kind] [PUBLIC_LIBS l...] [VERSION_SCRIPT file]): one
# shared library made of whole modules. CLASSES gives it a class registry of that kind;
# PUBLIC_LIBS are what its users get with it (the libraries its headers include); VERSION_SCRIPT
# names the only symbols it exports (the static libraries it builds in keep theirs to itself).
function(zm_shared_library name)
  cmake_parse_arguments(ZM "" "CLASSES;VERSION_SCRIPT" "MODULES;PUBLIC_LIBS" ${ARGN})
  zm_export_header(${name})
  set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_lib.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "namespace { [[maybe_unused]] int zm_lib = 0; }\n")
  add_library(${name} SHARED ${stub})
  if(ZM_CLASSES)
    zm_module_classes(${name} ${ZM_CLASSES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/exports)
  target_link_libraries(${name} PUBLIC ${ZM_PUBLIC_LIBS})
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
  # Every symbol a library needs is defined by it or by what it links (clang's sanitizer
  # runtimes live in the executable, so its sanitized libraries leave those symbols open).
  target_link_options(${name} PRIVATE ${ZM_NO_UNDEFINED})
  # Calls inside a library to its own exported functions bind at link time, not by the loader.
  target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
  if(ZM_VERSION_SCRIPT)
    target_link_options(${name} PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/${ZM_VERSION_SCRIPT})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/${ZM_VERSION_SCRIPT})
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# zm_test_target(TARGET): what every test executable shares. Test files are compiled up to 16 at
# a time as one unit: they share the GoogleTest and Qt code they instantiate, which each unit
# parses and generates again (a test program's files as one unit take 30 % less time than in units
# of 4). Under the sanitizers the test files themselves are compiled without optimization, which
# takes a third less time than -O1 and checks as much; the code under test keeps -O1. (A
# precompiled GoogleTest and Qt header saves nothing measurable and makes g++ 12 report false
# -Warray-bounds warnings from the standard library at -O2.)
set(ZM_TEST_UNITY_BATCH 16 CACHE STRING "Test sources compiled as one unit")
function(zm_test_target target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZM_TEST_UNITY_BATCH})
  # Fixtures in unnamed namespaces are fine in a unit made of several test files.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  if(ZELMARK_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# Options of files that use a precompiled header: a header that cannot be used is an error, and
# ccache can cache such files (with CCACHE_SLOPPINESS=pch_defines,time_macros, set by scripts/build).
set(ZM_PCH_OPTIONS -Winvalid-pch $<$<BOOL:${CCACHE_PROGRAM}>:-fpch-preprocess>)

# zm_shared_pch(NAME LIBS l... HEADERS h...): precompiled headers that modules reuse (PCH NAME).
# The modules are static PIC libraries like the owner, so one compiled header serves them all.
function(zm_shared_pch name)
  cmake_parse_arguments(ZM "" "" "LIBS;HEADERS" ${ARGN})
  set(stub ${CMAKE_BINARY_DIR}/stubs/zm_pch_${name}.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "namespace { [[maybe_unused]] int zm_pch = 0; }\n")
  add_library(zm_pch_${name} OBJECT ${stub})
  set_target_properties(zm_pch_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(zm_pch_${name} PRIVATE ${ZM_LIBS})
  target_precompile_headers(zm_pch_${name} PRIVATE ${ZM_HEADERS})
  target_compile_options(zm_pch_${name} PRIVATE ${ZM_PCH_OPTIONS})
endfunction()
