/*
 * Checks the conversions between calendar fields and 64-bit FILETIME counts in both directions,
 * the limits at which each direction refuses its input, and the replaceable clock behind
 * localTime. The small helpers build a SYSTEMTIME from plain numbers and join or split the two
 * halves of a count, so the tests can state expected values as single integers. The installed
 * clock is state that outlives a call, so the last test takes its own clock out again.
 */
#include "kelm_win32_time.h"

#include "kelm_wine_skip.h"

#include <gtest/gtest.h>

namespace {

// The 0 in third place is wDayOfWeek, which SYSTEMTIME keeps between month and day;
// SystemTimeToFileTime ignores it.
SYSTEMTIME at(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0) {
    return SYSTEMTIME{year, month, 0, day, hour, minute, second, ms};
}

uint64_t countOf(const FILETIME& fileTime) {
    // Widened before the shift, because shifting a 32-bit DWORD by 32 is undefined.
    return (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

FILETIME fileTimeOf(uint64_t count) {
    // The low half comes first in FILETIME, and the cast keeps just the low 32 bits.
    return FILETIME{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
}

}  // namespace

TEST(Win32Time, ConvertsCalendarFieldsToCountsAndBack) {
    struct Case {
        SYSTEMTIME time;
        uint64_t count;
        WORD dayOfWeek;
    };
    // Counts are 100 ns steps from 1601-01-01: 1970 lies 134774 days later, times 864000000000
    // steps a day. The 999 ms case ends in 9990000.
    const Case cases[] = {
        {at(1601, 1, 1), 0, 1},
        {at(1970, 1, 1), 116444736000000000ULL, 4},
        {at(2000, 2, 29, 23, 59, 59, 999), 125963423999990000ULL, 2},
        {at(2024, 12, 15, 9, 30, 45, 500), 133787286455000000ULL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        FILETIME fileTime{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime));
        EXPECT_EQ(countOf(fileTime), c.count);

        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
        // Compared with the table's own weekday (0 is Sunday), since c.time holds 0 there.
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
    }
}

TEST(Win32Time, RefusesFieldsOutsideTheCalendar) {
    // Each entry puts a single field just past its limit, such as hour 24 or 30 February in a leap
    // year.
    const SYSTEMTIME refused[] = {
        at(1600, 12, 31), at(2024, 0, 1),  at(2024, 13, 1),     at(2024, 1, 0),
        at(2024, 2, 30),  at(2024, 4, 31), at(2024, 1, 1, 24),
        at(2024, 1, 1, 0, 60), at(2024, 1, 1, 0, 0, 60), at(2024, 1, 1, 0, 0, 0, 1000),
    };
    for (const SYSTEMTIME& time : refused) {
        SCOPED_TRACE(testing::Message() << time.wYear << "-" << time.wMonth << "-" << time.wDay << " " << time.wHour
                                        << ":" << time.wMinute << ":" << time.wSecond << "." << time.wMilliseconds);
        FILETIME fileTime{7, 7};
        EXPECT_FALSE(SystemTimeToFileTime(&time, &fileTime));
    }
    const SYSTEMTIME leapDay = at(2024, 2, 29);
    FILETIME fileTime{};
    EXPECT_TRUE(SystemTimeToFileTime(&leapDay, &fileTime));
#ifndef _WIN32
    // The stand-in's own promise; the real calls do not check their pointers.
    EXPECT_FALSE(SystemTimeToFileTime(nullptr, &fileTime));
    EXPECT_FALSE(SystemTimeToFileTime(&leapDay, nullptr));
#endif
}

TEST(Win32Time, RefusesFebruary29OutsideLeapYearsAndYearsPast30827) {
    KELM_SKIP_ON_WINE("its SystemTimeToFileTime (8.0) takes 29 February of any year and the year 30828");
    // 1900 divides by 100 but not by 400, so it is no leap year, unlike 2000 above.
    for (const SYSTEMTIME& time : {at(2023, 2, 29), at(1900, 2, 29), at(30828, 1, 1)}) {
        SCOPED_TRACE(testing::Message() << time.wYear << "-" << time.wMonth << "-" << time.wDay);
        FILETIME fileTime{7, 7};
        EXPECT_FALSE(SystemTimeToFileTime(&time, &fileTime));
    }
}

TEST(Win32Time, CountsWithTheTopBitSetHaveNoCalendarTime) {
    SYSTEMTIME time{};
    const FILETIME negative = fileTimeOf(1ULL << 63);
    EXPECT_FALSE(FileTimeToSystemTime(&negative, &time));
    // High half 0x7FFFFFFF, low half 0xFFFFFFFF: the last count accepted. It falls within 30828, a
    // year the opposite conversion refuses.
    const FILETIME largest = fileTimeOf((1ULL << 63) - 1);
    ASSERT_TRUE(FileTimeToSystemTime(&largest, &time));
    EXPECT_EQ(time.wYear, 30828);
#ifndef _WIN32
    EXPECT_FALSE(FileTimeToSystemTime(nullptr, &time));
#endif
}

TEST(Win32Time, LocalTimeComesFromTheInstalledClock) {
    kelm_win32::setLocalClock([](SYSTEMTIME* time) { *time = at(2024, 12, 15, 10, 0); });
    SYSTEMTIME time{};
    kelm_win32::localTime(&time);
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wHour, 10);

    // An empty function removes the fixed clock.
    kelm_win32::setLocalClock({});
    kelm_win32::localTime(&time);
    FILETIME fileTime{};
    EXPECT_TRUE(SystemTimeToFileTime(&time, &fileTime));  // the machine's clock, a real date
    EXPECT_GE(time.wYear, 2024);
}
