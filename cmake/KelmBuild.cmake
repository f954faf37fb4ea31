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

# kelm_add_gtest(NAME <target> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>])
# One GoogleTest executable, its cases registered with CTest one by one.
function(kelm_add_gtest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT KELM_BUILD_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # KELM_SKIP_ON_WINE (kelm_wine_skip.h) for tests that meet a call where Wine differs from Windows.
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/platform/win32/testing)
  if(WIN32)
    target_compile_options(${ARG_NAME} PRIVATE -include ${PROJECT_SOURCE_DIR}/platform/win32/testing/posix_on_windows.h)
  endif()
  if(WIN32)
    # Under Wine each process start costs far more than a test case: one test a program.
    add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${ARG_LABELS}")
  else()
    include(GoogleTest)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# kelm_add_plugin(NAME <plug-in> SOURCES <files...> [LIBS <targets...>] [TESTS <test files...>] [TEST_LIBS <targets...>])
# A panel-host plug-in: a shared object (on Windows <plug-in>.dll) whose only visible symbol
# (export) is load_kelm_client_script.
# Its tests (if any) drive the built object through the panel-host simulator; the plug-in's
# path is passed to them as KELM_PLUGIN_PATH, and it is registered for the simulator's
# conformance check.
function(kelm_add_plugin)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;TESTS;TEST_LIBS" ${ARGN})
  add_library(${ARG_NAME} MODULE ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${ARG_NAME} PRIVATE kelm_script_helper ${ARG_LIBS})
  if(WIN32)
    # <plug-in>.dll, exporting only what is marked dllexport (the export macro), under its plain
    # name: no stdcall decoration, no import library.
    set_target_properties(${ARG_NAME} PROPERTIES PREFIX "")
    target_link_options(${ARG_NAME} PRIVATE -Wl,--exclude-all-symbols -Wl,--kill-at)
  else()
    set_target_properties(${ARG_NAME} PROPERTIES PREFIX "lib")
    # Each plug-in carries its own copy of the library; keep those copies out of the dynamic
    # symbol table so two plug-ins in one host never bind to each other's code.
    target_link_options(${ARG_NAME} PRIVATE -Wl,--exclude-libs,ALL)
  endif()
  set_property(GLOBAL APPEND PROPERTY KELM_PLUGINS ${ARG_NAME})
  if(ARG_TESTS AND KELM_BUILD_TESTS)
    # The tests link what the plug-in links, for the pieces of it they build in themselves.
    kelm_add_gtest(NAME ${ARG_NAME}_tests SOURCES ${ARG_TESTS}
      LIBS panel_host_testing kelm_script_helper ${ARG_TEST_LIBS} LABELS plugin)
    add_dependencies(${ARG_NAME}_tests ${ARG_NAME})
    target_compile_definitions(${ARG_NAME}_tests PRIVATE
      KELM_PLUGIN_PATH="$<TARGET_FILE:${ARG_NAME}>"
      KELM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# kelm_add_scenario(NAME <scenario> [NESTED])
# Registers sites/sample/scenarios/<scenario>.scenario, played by the panel-host simulator, as
# the test scenario.<scenario>; with NESTED also as scenario.<scenario>.nested in the other
# delivery mode.
function(kelm_add_scenario)
  cmake_parse_arguments(ARG "NESTED" "NAME" "" ${ARGN})
  if(NOT KELM_BUILD_TESTS OR NOT TARGET kelm_panel_host)
    return()
  endif()
  set(file ${CMAKE_SOURCE_DIR}/sites/sample/scenarios/${ARG_NAME}.scenario)
  add_test(NAME scenario.${ARG_NAME} COMMAND kelm_panel_host run ${file} --quiet)
  set_tests_properties(scenario.${ARG_NAME} PROPERTIES LABELS scenario)
  if(ARG_NESTED)
    add_test(NAME scenario.${ARG_NAME}.nested COMMAND kelm_panel_host run ${file} --quiet --nested)
    set_tests_properties(scenario.${ARG_NAME}.nested PROPERTIES LABELS scenario)
  endif()
endfunction()
