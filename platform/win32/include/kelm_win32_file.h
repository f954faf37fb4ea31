// Opening a file named from outside (an ini file, a site file, a scenario, a layout, the studio
// program's model and seed files) to read it, on Linux. A pipe opened to read waits for a writer,
// for ever if none comes, and a look at the path before the open does not keep one out: a link can
// turn from a file into a pipe between the look and the open. So the open never waits, and what
// was opened is what is judged. Windows has no pipes among its files, and its readers open as they
// always have.
#pragma once

#ifndef _WIN32

namespace kelm_win32 {

// A file opened for reading, or why it was not.
struct OpenedFile {
    int descriptor = -1;      // owned by the caller from here; -1 when nothing was opened
    bool notRegular = false;  // it is no regular file: a pipe, a device, a folder
    int error = 0;            // the system's error number of a look or an open that failed
};

// Opens path for reading when what it names is a regular file. The open does not wait (a pipe
// opens at once, and is closed again), and the descriptor's own file is judged, so a pipe that
// took the file's place a moment before is never read. A device named outright is not opened at
// all (some act when opened). The descriptor is close-on-exec and its reads wait as a file's do.
OpenedFile openRegularFile(const char* path);

}  // namespace kelm_win32

#endif
