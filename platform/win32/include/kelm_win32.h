// The Windows calls the component script library makes: the debug output, private-profile (ini)
// reads and the file search of the layout lists. On Windows they are the real calls; on Linux
// this layer is a small stand-in of its own. On both, the library goes through the entries of
// the namespace below, which keep the hooks that tests and the panel-host simulator use (the debug
// sink, the path rule) in front of the calls.
//
// Windows paths given to these calls are mapped by one rule (mapWindowsPath). On Linux every '\'
// becomes '/', and a leading drive ("C:") is replaced by the environment variable KELM_DRIVE_ROOT,
// or dropped when that variable is unset or empty: with KELM_DRIVE_ROOT=/srv
// "C:\root\sys\dev_007.ini" is read as "/srv/root/sys/dev_007.ini". On Windows the path stays a
// Windows path; only a set KELM_DRIVE_ROOT replaces the drive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
// Writes text to the process's debug sink, unchanged (no line end is added).
void OutputDebugStringA(const char* text);

// Reads key of section from the ini file (path mapped as above). Section and key compare
// without case, as on Windows. Copies the value, or def when the file, section or key is
// missing, into out (at most size - 1 characters, always NUL-terminated when size > 0) and
// returns the number of characters copied.
unsigned long GetPrivateProfileStringA(const char* section, const char* key, const char* def,
                                       char* out, unsigned long size, const char* file);
#endif

namespace kelm_win32 {

// The library's debug output: the installed sink, else the host program's (see DebugSink), else
// the platform's: OutputDebugStringA on Windows, stderr on Linux. Text is written unchanged.
void debugOutput(const char* text);

// GetPrivateProfileStringA of the file mapped by the path rule above.
unsigned long readProfileString(const char* section, const char* key, const char* def, char* out,
                                unsigned long size, const char* file);

// Receives every debug text. One sink serves the whole process: each plug-in carries its own
// copy of this layer, and those copies hand their lines to the copy in the host program when
// that program exports kelm_win32_process_debug_output (link it with ENABLE_EXPORTS ON).
using DebugSink = std::function<void(const char* text)>;

// Installs sink (an empty function restores the default, the platform's debug output).
void setDebugSink(DebugSink sink);

// Collects the debug lines written while it lives; the sink in place before is restored after.
class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;
    // Every text written so far, one entry per debugOutput call.
    const std::vector<std::string>& lines() const { return lines_; }
    // The texts joined.
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    DebugSink previous_;
};

// The Windows path rule above.
std::string mapWindowsPath(const std::string& windowsPath);

// The names (without folder) of the files matching pattern, a folder and a file pattern with
// '*' and '?' in the last part only ("components/x/layouts/*.kelm_ui"); the folder is mapped
// as above (on Windows the search is FindFirstFileA/FindNextFileA). Sorted by name, so that
// lists built from them do not depend on the file system.
std::vector<std::string> findFiles(const std::string& pattern);

}  // namespace kelm_win32

extern "C" {
// The process-wide entry that plug-in copies forward their debug texts to (see DebugSink).
void kelm_win32_process_debug_output(const char* text);
}
