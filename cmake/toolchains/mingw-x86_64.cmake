# 64-bit Windows build of the same sources, for running the Windows tests under Wine on machines
# whose kernel runs no 32-bit code (Wine's 32-bit loader is then refused with ENOEXEC).
set(KELM_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
