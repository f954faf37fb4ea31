# 32-bit Windows, the workstations' platform: mingw-w64 (POSIX threads variant, so std::mutex and
# std::thread are there) with the C and C++ runtimes linked statically, so a plug-in DLL imports
# only system DLLs. Tests run through Wine.
set(KELM_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
