// The Linux stand-in of the Windows time calls: the machine's local time and the calendar
// conversions with the Windows rules.
#include "kelm_win32_time.h"

#include <ctime>
#include <utility>

namespace {

// A tick is the 100-nanosecond unit of FILETIME, so a millisecond holds 10000.
constexpr int64_t ticksPerMillisecond = 10000;
constexpr int64_t ticksPerDay = 24LL * 60 * 60 * 1000 * ticksPerMillisecond;

// Days from 1 March of year 0 in the proleptic Gregorian calendar, shifted so that the leap day
// is the last day of the counting year.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day) {
    // January and February count as months 10 and 11 of the year before, which puts 29 February
    // last.
    year -= month <= 2;
    // Division truncates toward zero, so a negative year is moved down first: year -1 belongs to
    // era -1, not 0.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months counted from March have a cumulative length that integer division reproduces: for 1
    // May the month is 2, and (153 * 2 + 2) / 5 = 61, the days of March and April.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra);
}

// The inverse of daysFromCivil, with the same day zero and the same 400-year eras of 146097 days.
void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The leap days are taken out before dividing by 365. The last term matters on an era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2);
}

// Subtracted or added to move between the March-based day count and FILETIME's start.
const int64_t firstDay = daysFromCivil(1601, 1, 1);

bool isLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table.
unsigned daysInMonth(unsigned year, unsigned month) {
    static const unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

}  // namespace

namespace kelm_win32 {

// Seconds and milliseconds come from one clock reading, so they cannot straddle a second. The
// callers have already rejected a null pointer.
void machineLocalTime(SYSTEMTIME* time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    time->wYear = static_cast<WORD>(local.tm_year + 1900);
    time->wMonth = static_cast<WORD>(local.tm_mon + 1);
    time->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time->wDay = static_cast<WORD>(local.tm_mday);
    time->wHour = static_cast<WORD>(local.tm_hour);
    time->wMinute = static_cast<WORD>(local.tm_min);
    time->wSecond = static_cast<WORD>(local.tm_sec);
    time->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

}  // namespace kelm_win32

void GetLocalTime(SYSTEMTIME* time) { kelm_win32::localTime(time); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime) {
    if (!time || !fileTime) return 0;
    // The month is tested before daysInMonth uses it. The upper year also keeps the tick count
    // within a signed 64-bit number.
    if (time->wYear < 1601 || time->wYear > 30827 || time->wMonth < 1 || time->wMonth > 12 || time->wDay < 1 ||
        time->wDay > daysInMonth(time->wYear, time->wMonth) || time->wHour > 23 || time->wMinute > 59 ||
        time->wSecond > 59 || time->wMilliseconds > 999) {
        return 0;
    }
    const int64_t days = daysFromCivil(time->wYear, time->wMonth, time->wDay) - firstDay;
    const int64_t milliseconds =
        ((time->wHour * 60LL + time->wMinute) * 60 + time->wSecond) * 1000 + time->wMilliseconds;
    // One millisecond past midnight on 2 January 1601 is 1 day and 1 ms: 864000000000 + 10000
    // ticks.
    const uint64_t count = static_cast<uint64_t>(days * ticksPerDay + milliseconds * ticksPerMillisecond);
    fileTime->dwLowDateTime = static_cast<DWORD>(count);
    fileTime->dwHighDateTime = static_cast<DWORD>(count >> 32);
    return 1;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time) {
    if (!fileTime || !time) return 0;
    const uint64_t count = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // With the top bit clear, the signed divisions and remainders below cannot go negative.
    if (count >> 63) return 0;
    const int64_t days = static_cast<int64_t>(count) / ticksPerDay;
    // Ticks short of a whole millisecond are dropped: 19999 ticks become 1 ms.
    int64_t milliseconds = (static_cast<int64_t>(count) % ticksPerDay) / ticksPerMillisecond;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days + firstDay, year, month, day);
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(day);
    time->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1 January 1601 was a Monday
    // Each step keeps a remainder and passes the quotient on: 3723004 ms leaves 4 ms, 3 seconds, 2
    // minutes and 1 hour.
    time->wMilliseconds = static_cast<WORD>(milliseconds % 1000);
    milliseconds /= 1000;
    time->wSecond = static_cast<WORD>(milliseconds % 60);
    milliseconds /= 60;
    time->wMinute = static_cast<WORD>(milliseconds % 60);
    time->wHour = static_cast<WORD>(milliseconds / 60);
    return 1;
}
