# The Windows build (presets windows and windows64, mingw-w64 toolchains under cmake/toolchains):
# the third-party libraries built from Debian's sources into the build tree, Wine as the
# emulator that runs the tests, and what stays Linux-only.

if(NOT CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "The Windows build is a cross build: configure it with a preset (windows, windows64)")
endif()

set(KELM_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/third_party)
execute_process(
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows-deps.sh ${CMAKE_TOOLCHAIN_FILE} ${KELM_WINDOWS_DEPS}
  RESULT_VARIABLE deps_result)
if(NOT deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/windows-deps.sh failed: GoogleTest and tinyxml2 could not be built")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${KELM_WINDOWS_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${KELM_WINDOWS_DEPS})

# Every test program (and validate, and the scenarios) runs under Wine with a prefix of its own in
# the build tree. The 32-bit loader runs 32-bit programs, the 64-bit one 64-bit programs.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KELM_WINE_LOADER /usr/lib/wine/wine)
else()
  set(KELM_WINE_LOADER /usr/lib/wine/wine64)
endif()
set(KELM_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${KELM_WINE_PREFIX} ${KELM_WINE_LOADER})

# Every test that runs under Wine (all but the export-table checks) requires the CTest fixture
# "wine" (kelm_test_properties): wine.start makes the prefix, or fails the run with the reason,
# and starts the server before the first of them; wine.stop ends the server after the last.
set(KELM_TEST_FIXTURES wine)
function(kelm_add_wine_fixture)
  add_test(NAME wine.start
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh start ${KELM_WINE_PREFIX} ${KELM_WINE_LOADER})
  add_test(NAME wine.stop COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/wine-prefix.sh stop ${KELM_WINE_PREFIX})
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine LABELS wine)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine LABELS wine)
endfunction()

# Tarnmoor and its layers (qvcore, qvradiopel, vantry) need their window library built for Windows first:
# they stay Linux-only.
set(KELM_BUILD_GUI OFF CACHE BOOL "" FORCE)
set(KELM_WINDOWS_LINUX_ONLY qvcore qvradiopel vantry)

# Every program and DLL in one folder, as installed on a workstation: a program finds the
# simulated driver program and the look-up libraries beside it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Unicode off: the code calls the ANSI forms (OutputDebugStringA, GetPrivateProfileStringA).
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
