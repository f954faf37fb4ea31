// The few POSIX calls the tests use to set up their fixtures (environment variables, temporary
// folders, the process id), for the Windows build. Included ahead of every test source there
// (kelm_add_gtest), so the tests stay one source for both platforms. Under Wine a path such as
// "/tmp/x" names the Linux folder through drive Z:, where the tests run.
#pragma once

#ifdef _WIN32

#include <direct.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name)) return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

inline char* mkdtemp(char* pattern) {
    if (_mktemp_s(pattern, strlen(pattern) + 1) != 0) return nullptr;
    return _mkdir(pattern) == 0 ? pattern : nullptr;
}

#endif
