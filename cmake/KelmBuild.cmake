# Build helpers shared by every directory of the tree.

# Adds every immediate subdirectory of the current source directory that holds a CMakeLists.txt,
# in name order, so a new library or plug-in only has to create its own folder.
function(kelm_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt
       AND NOT child STREQUAL "tests"
       AND NOT child IN_LIST KELM_WINDOWS_LINUX_ONLY)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Properties every test of the build carries: on Windows the Wine fixture (KelmWindows.cmake),
# so the prefix and the server are there before the first test that runs under Wine.
function(kelm_test_properties)
  if(KELM_TEST_FIXTURES)
    set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED "${KELM_TEST_FIXTURES}")
  endif()
endfunction()

# kelm_add_gtest(NAME <target> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# One GoogleTest executable, its cases registered with CTest one by one.
# Test programs are GoogleTest and GoogleMock templates for the most part: they are compiled
# without optimisation in every build type (optimising them doubled the build's time and bought
# nothing, the code under test keeps its build type's optimisation in the libraries and
# plug-ins they link and load), and those two headers are precompiled once for all of them
# (kelm_add_test_headers).
function(kelm_add_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT KELM_BUILD_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # KELM_SKIP_ON_WINE (kelm_wine_skip.h) for tests that meet a call where Wine differs from Windows.
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/platform/win32/testing)
  kelm_test_program_options(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY KELM_TEST_PROGRAMS ${ARG_NAME})
  if(WIN32)
    # Under Wine each process start costs far more than a test case: one test a program.
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
    kelm_test_properties(${ARG_NAME})
  else()
    include(GoogleTest)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Compile options of every test program, and of kelm_test_headers, whose precompiled headers
# they can only use when they are compiled alike.
function(kelm_test_program_options target)
  target_compile_options(${target} PRIVATE -O0)
  if(WIN32)
    # Unoptimised objects of the larger test sources pass the section limit of the plain format.
    target_compile_options(${target} PRIVATE -Wa,-mbig-obj)
  endif()
endfunction()

# On Windows the few POSIX calls of the test fixtures come ahead of each test source, in the
# precompiled headers or, for a program without them, included first.
set(KELM_POSIX_ON_WINDOWS ${PROJECT_SOURCE_DIR}/platform/win32/testing/posix_on_windows.h)

# The GoogleTest and GoogleMock headers, precompiled once by the (empty) test program
# kelm_test_headers. At the end of the configuration (kelm_share_test_headers) every test
# program that is compiled exactly as that one takes them over; one whose libraries bring
# compile flags of their own (the window library's) parses the headers itself, since a
# precompiled header made under other flags would be refused.
function(kelm_add_test_headers)
  set(source ${CMAKE_BINARY_DIR}/kelm_test_headers.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// The program that precompiles the headers of the test programs.\n")
  endif()
  add_executable(kelm_test_headers ${source})
  target_link_libraries(kelm_test_headers PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(kelm_test_headers PRIVATE ${PROJECT_SOURCE_DIR}/platform/win32/testing)
  kelm_test_program_options(kelm_test_headers)
  set(headers <gmock/gmock.h> <gtest/gtest.h>)
  if(WIN32)
    list(PREPEND headers ${KELM_POSIX_ON_WINDOWS})
  endif()
  target_precompile_headers(kelm_test_headers PRIVATE ${headers})
  kelm_cache_precompiled_headers(kelm_test_headers)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kelm_share_test_headers)
endfunction()

function(kelm_share_test_headers)
  kelm_compile_flags_of(kelm_test_headers reference)
  get_property(programs GLOBAL PROPERTY KELM_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    kelm_compile_flags_of(${program} flags)
    if(flags STREQUAL reference)
      set_target_properties(${program} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM kelm_test_headers)
      kelm_cache_precompiled_headers(${program})
    elseif(WIN32)
      target_compile_options(${program} PRIVATE -include ${KELM_POSIX_ON_WINDOWS})
    endif()
  endforeach()
endfunction()

# ccache caches a compilation that uses precompiled headers only when it is told not to check
# the macros and the time macros of the headers (they are the same for every test program).
function(kelm_cache_precompiled_headers target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# The compile options of a target and the compile options and definitions that its libraries
# pass on to it (what decides whether a precompiled header fits); not its own definitions, which
# the headers never read.
function(kelm_compile_flags_of target out)
  get_target_property(flags ${target} COMPILE_OPTIONS)
  if(NOT flags)
    set(flags "")
  endif()
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending library)
    # Only targets pass flags on; $<LINK_ONLY:...> (a static library's own links) passes none.
    if(NOT TARGET "${library}" OR library IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${library})
    foreach(property IN ITEMS INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${library} ${property})
      if(NOT values)
        continue()
      endif()
      if(property STREQUAL "INTERFACE_LINK_LIBRARIES")
        list(APPEND pending ${values})
      else()
        list(APPEND flags ${values})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES flags)
  list(SORT flags)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# kelm_add_plugin(NAME <plug-in> SOURCES <files...> [LIBS <targets...>] [TESTS <test files...>] [TEST_LIBS <targets...>])
# The shared object of a plug-in (on Windows <plug-in>.dll), built on the component library, whose
# only visible symbol is the export load_kelm_client_script.
function(kelm_add_plugin_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE kelm_script_helper)
  if(WIN32)
    # <plug-in>.dll, exporting only what is marked dllexport (the export macro), under its plain
    # name: no stdcall decoration, no import library.
    set_target_properties(${name} PROPERTIES PREFIX "")
    target_link_options(${name} PRIVATE -Wl,--exclude-all-symbols -Wl,--kill-at)
  else()
    set_target_properties(${name} PROPERTIES PREFIX "lib")
    # Each plug-in carries its own copy of the library; keep those copies out of the dynamic
    # symbol table so two plug-ins in one host never bind to each other's code.
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
endfunction()

# A panel-host plug-in: a shared object (on Windows <plug-in>.dll) whose only visible symbol
# (export) is load_kelm_client_script.
# Its tests (if any) drive the built object through the panel-host simulator; the plug-in's
# path is passed to them as KELM_PLUGIN_PATH. Every plug-in also goes through the checks of
# kelm_add_plugin_checks.
function(kelm_add_plugin)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;TESTS;TEST_LIBS" ${ARGN})
  kelm_add_plugin_module(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY KELM_PLUGINS ${ARG_NAME})
  if(NOT KELM_BUILD_TESTS)
    return()
  endif()
  if(ARG_TESTS)
    # The tests link what the plug-in links, for the pieces of it they build in themselves.
    kelm_add_gtest(NAME ${ARG_NAME}_tests SOURCES ${ARG_TESTS}
      LIBS panel_host_testing kelm_script_helper ${ARG_TEST_LIBS} LABELS plugin)
    add_dependencies(${ARG_NAME}_tests ${ARG_NAME})
    target_compile_definitions(${ARG_NAME}_tests PRIVATE
      KELM_PLUGIN_PATH="$<TARGET_FILE:${ARG_NAME}>"
      KELM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
  kelm_add_plugin_checks(${ARG_NAME})
endfunction()

# A plug-in that the simulator's tests load to show how it treats one that misbehaves: built as
# every plug-in is, but not one of the build's plug-ins (no conformance check, not in scenarios).
function(kelm_add_test_plugin)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES" ${ARGN})
  kelm_add_plugin_module(${ARG_NAME} ${ARG_SOURCES})
endfunction()

# The checks every plug-in of the build goes through:
#   validate.<plug-in>.seed<N>  the simulator's conformance check, once for each seed of
#                               KELM_VALIDATE_SEEDS (the seed is in the name, so a failure replays
#                               with kelm_panel_host validate <plug-in file> --seed <N>);
#   interface.<plug-in>         driven by a host laid out exactly as the binary interface gives it;
#   exports.<plug-in>           on Windows, the DLL's export table.
function(kelm_add_plugin_checks plugin)
  foreach(seed IN LISTS KELM_VALIDATE_SEEDS)
    add_test(NAME validate.${plugin}.seed${seed}
      COMMAND kelm_panel_host validate $<TARGET_FILE:${plugin}> --seed ${seed})
    # A run takes seconds even under the sanitizers; a plug-in that loops is ended by validate's
    # own limit on each check (120 s), which fails that check and goes on to the next. Under Wine
    # every process start (each check's own, each driver process's) and every message between
    # processes costs far more, and far more again while other tests share the machine and Wine's
    # server: there the whole run gets room for several slow checks.
    if(WIN32)
      set(timeout 300)
    else()
      set(timeout 120)
    endif()
    set_tests_properties(validate.${plugin}.seed${seed} PROPERTIES LABELS validate TIMEOUT ${timeout})
    kelm_test_properties(validate.${plugin}.seed${seed})
  endforeach()
  add_test(NAME interface.${plugin}
    COMMAND plugin_interface_tests --gtest_filter=BareHost.APluginFollowsTheInterface)
  set_tests_properties(interface.${plugin} PROPERTIES
    LABELS interface
    ENVIRONMENT "KELM_INTERFACE_PLUGIN=$<TARGET_FILE:${plugin}>")
  kelm_test_properties(interface.${plugin})
  if(WIN32)
    add_test(NAME exports.${plugin}
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:${plugin}>
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckDllExports.cmake)
    set_tests_properties(exports.${plugin} PROPERTIES LABELS exports)
  endif()
endfunction()

# kelm_add_scenario(NAME <scenario> PLUGINS <plug-ins...>)
# Registers sites/sample/scenarios/<scenario>.scenario, played by the panel-host simulator, as
# the tests scenario.<scenario> and scenario.<scenario>.nested (the other delivery mode). PLUGINS
# names the plug-ins it places, each a plug-in of the build (so a renamed or removed plug-in
# cannot leave a scenario behind unnoticed).
function(kelm_add_scenario)
  cmake_parse_arguments(ARG "" "NAME" "PLUGINS" ${ARGN})
  set(file ${PROJECT_SOURCE_DIR}/sites/sample/scenarios/${ARG_NAME}.scenario)
  if(NOT EXISTS ${file})
    message(SEND_ERROR "kelm_add_scenario: there is no ${file}")
  endif()
  if(NOT ARG_PLUGINS)
    message(SEND_ERROR "kelm_add_scenario: name the plug-ins that ${ARG_NAME}.scenario places")
  endif()
  get_property(plugins GLOBAL PROPERTY KELM_PLUGINS)
  foreach(plugin IN LISTS ARG_PLUGINS)
    if(NOT plugin IN_LIST plugins)
      message(SEND_ERROR "kelm_add_scenario: ${ARG_NAME}.scenario places ${plugin}, which is no plug-in of the build")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KELM_SCENARIOS ${ARG_NAME})
  if(NOT KELM_BUILD_TESTS)
    return()
  endif()
  add_test(NAME scenario.${ARG_NAME} COMMAND kelm_panel_host run ${file} --quiet)
  add_test(NAME scenario.${ARG_NAME}.nested COMMAND kelm_panel_host run ${file} --quiet --nested)
  set_tests_properties(scenario.${ARG_NAME} scenario.${ARG_NAME}.nested PROPERTIES LABELS scenario)
  kelm_test_properties(scenario.${ARG_NAME} scenario.${ARG_NAME}.nested)
endfunction()

# Fails the configuration when a sample scenario has no kelm_add_scenario: every file of
# sites/sample/scenarios is played by the tests.
function(kelm_check_scenarios)
  file(GLOB files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sites/sample/scenarios/*.scenario)
  get_property(declared GLOBAL PROPERTY KELM_SCENARIOS)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    if(NOT name IN_LIST declared)
      message(SEND_ERROR "${file} has no test: declare it with kelm_add_scenario in "
                         "sites/sample/scenarios/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
