// The Windows time calls of the date-time library: the workstation's local time (GetLocalTime)
// and the conversions between calendar fields (SYSTEMTIME) and 100-nanosecond counts since
// 1 January 1601 (FILETIME), with the Windows rules for what each conversion accepts. On Windows
// they are the real calls; on Linux this layer's own.
//
// The local time can be driven from outside: a host program (the panel-host simulator) installs
// its own clock, so that components read the host's virtual time; the library reads it through
// kelm_win32::localTime. As with the debug output, each plug-in carries its own copy of this
// layer, and a copy with no clock of its own asks the copy in the host program when that program
// exports kelm_win32_process_local_time.
#pragma once

#include <cstdint>
#include <functional>

#ifdef _WIN32
#include <windows.h>
#else

typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int BOOL;

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1 to 12
    WORD wDayOfWeek;  // 0 Sunday to 6 Saturday; ignored by SystemTimeToFileTime
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// The local time: the installed clock's, or the machine's.
void GetLocalTime(SYSTEMTIME* time);

// Non-zero on success. Fails for a null argument and for fields outside the calendar: year 1601
// to 30827, month 1 to 12, day 1 to the month's length (Gregorian leap years), hour 0 to 23,
// minute and second 0 to 59, millisecond 0 to 999.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime);

// Non-zero on success. Fails for a null argument and for a count with its top bit set (negative
// as a signed 64-bit number). Fills the day of the week.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time);
#endif

namespace kelm_win32 {

// The local time the library reads: the installed clock's, else the host program's, else
// GetLocalTime's.
void localTime(SYSTEMTIME* time);

// Fills the local time for GetLocalTime.
using LocalClock = std::function<void(SYSTEMTIME* time)>;

// Installs clock for this copy of the layer (an empty function restores the machine's clock, or
// the host program's when it exports one).
void setLocalClock(LocalClock clock);

}  // namespace kelm_win32

extern "C" {
// The process-wide entry that plug-in copies ask for the local time (see the top of this file).
void kelm_win32_process_local_time(SYSTEMTIME* time);
}
