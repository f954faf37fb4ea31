# qv_add_gui_test(NAME <target> SOURCES <files...> [LIBS <targets...>] [ENVIRONMENT <VAR=value...>])
# A GoogleTest program that needs a display. It runs as one CTest test under its own Xvfb server
# (label "gui"); the gui tests take turns, since servers started at the same moment can pick the
# same display number.
# The toolkit's own leaks, ignored by the sanitizer build's leak check (see the file).
set(QV_GUI_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/../testing/lsan-gui.supp CACHE INTERNAL "")

function(qv_add_gui_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT KELM_BUILD_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE qvcore_gui_test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  # Compiled as every test program (without optimisation); the widgets and the window under test
  # keep the build's optimisation in the libraries.
  kelm_test_program_options(${ARG_NAME})
  add_test(NAME ${ARG_NAME}
    COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${ARG_NAME}>)
  set_tests_properties(${ARG_NAME} PROPERTIES
    LABELS gui
    RESOURCE_LOCK xvfb
    TIMEOUT 300
    ENVIRONMENT "LC_ALL=C;LSAN_OPTIONS=suppressions=${QV_GUI_LSAN_SUPPRESSIONS}:print_suppressions=0;${ARG_ENVIRONMENT}")
endfunction()
