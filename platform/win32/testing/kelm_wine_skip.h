// For tests of the Windows build that meet a call where Wine differs from Windows: such a test
// is skipped under Wine with the reason, never rewritten to pass. The skip message begins with
// "differs on Wine:", so the run's output lists every one of them.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelm_win32::testing {

inline bool runningUnderWine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

}  // namespace kelm_win32::testing

#define KELM_SKIP_ON_WINE(reason) \
    if (::kelm_win32::testing::runningUnderWine()) GTEST_SKIP() << "differs on Wine: " << reason
