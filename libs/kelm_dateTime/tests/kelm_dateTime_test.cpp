#include "kelm_dateTime.h"

#include "kelm_wine_skip.h"

#include <gtest/gtest.h>

#include <string>

namespace {

kelm_dateTime at(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0, WORD ms = 0) {
    const SYSTEMTIME fields{year, month, 0, day, hour, minute, second, ms};
    return kelm_dateTime(&fields);
}

std::string text(kelm_dateTime value) { return value.format(); }

// A valid starting value, well away from the edges of a day and a month.
kelm_dateTime sample() { return at(2023, 6, 10, 14, 25, 36, 789); }

}  // namespace

TEST(DateTime, ClearedValuesAreTheEarliestTime) {
    const kelm_dateTime cleared;
    const kelm_dateTime alsoCleared = at(2024, 2, 30);
    const kelm_dateTime valid = sample();
    EXPECT_FALSE(cleared.isValid());
    EXPECT_FALSE(alsoCleared.isValid());
    EXPECT_TRUE(cleared <= alsoCleared);
    EXPECT_TRUE(cleared >= alsoCleared);
    EXPECT_FALSE(cleared > alsoCleared);
    EXPECT_TRUE(cleared <= valid);
    EXPECT_FALSE(cleared > valid);
    EXPECT_TRUE(valid > cleared);
    EXPECT_EQ(text(cleared), "");
    // The first instant of the count is 0, and 0 is never a valid value.
    EXPECT_FALSE(at(1601, 1, 1).isValid());
    EXPECT_TRUE(at(1601, 1, 1, 0, 0, 0, 1).isValid());
}

TEST(DateTime, ComparesTimesInOrder) {
    const kelm_dateTime earlier = at(2024, 12, 15, 10, 0);
    const kelm_dateTime later = at(2024, 12, 15, 10, 0, 0, 1);
    EXPECT_TRUE(earlier <= later);
    EXPECT_FALSE(earlier > later);
    EXPECT_FALSE(earlier >= later);
    EXPECT_TRUE(later > earlier);
    EXPECT_TRUE(later >= later);
    EXPECT_TRUE(later <= later);
    EXPECT_FALSE(later > later);
}

struct TextCase {
    const char* text;
    const char* result;  // "" when the value ends cleared
};

TEST(DateTime, SetDateReadsDayMonthAndYear) {
    const TextCase cases[] = {
        {"15 Dec 2024", "2024-12-15 14:25:36.789"},
        {"15 dec 24", "2024-12-15 14:25:36.789"},
        {"15 DECEMBER 2024", "2024-12-15 14:25:36.789"},
        {"15", "2023-06-15 14:25:36.789"},               // month and year unchanged
        {"Jan", "2023-01-10 14:25:36.789"},              // only the month
        {"3 Jun 0", "2000-06-03 14:25:36.789"},          // a small year is this century's
        {"3 Jun 1599", "3599-06-03 14:25:36.789"},
        {"3 Jun 1600", ""},                              // year 1600 is before the count
        {"Dec 2024", ""},                                // 2024 is read as the day
        {"31 Feb 2024", ""},
        {"29 Feb 2024", "2024-02-29 14:25:36.789"},
        {"1 may 2024 4 jan", "2004-01-01 14:25:36.789"}, // jan is looked for first; the year is the last run
        {"12 5", "2005-06-12 14:25:36.789"},
        {"99999999999 Jan 2024", ""},                    // a day too big for any field
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        kelm_dateTime value = sample();
        const bool cleared = value.setDate(c.text);
        EXPECT_EQ(text(value), c.result);
        EXPECT_EQ(cleared, std::string(c.result).empty());
    }
}

TEST(DateTime, SetDateRefusesFebruary29OutsideLeapYears) {
    KELM_SKIP_ON_WINE("its SystemTimeToFileTime (8.0) takes 29 February of any year");
    kelm_dateTime value = sample();
    EXPECT_TRUE(value.setDate("29 Feb 2023"));
    EXPECT_EQ(text(value), "");
}

TEST(DateTime, SetTimeReadsTheTimeOfDay) {
    const TextCase cases[] = {
        {"0930", "2023-06-10 09:30:00.000"},
        {"093045", "2023-06-10 09:30:45.000"},
        {"12:30", "2023-06-10 12:30:00.000"},
        {"12:30:45:500", "2023-06-10 12:30:45.500"},
        {"9:30", "2023-06-10 09:30:00.000"},     // four characters: read as HHMM
        {"12:3", "2023-06-10 12:00:00.000"},     // ":3" reads as 0
        {"10 AM", "2023-06-10 00:00:00.000"},    // the field must end in digits
        {"at 10", "2023-06-10 10:00:00.000"},
        {"T10", "2023-06-10 10:00:00.000"},
        {"7", "2023-06-10 07:00:00.000"},
        {"::8::15:", "2023-06-10 08:15:00.000"}, // empty fields do not count
        {":::", "2023-06-10 14:25:36.789"},      // only colons: nothing changes
        {"1:2:3:4:5", "2023-06-10 01:02:03.004"},
        {"25:00", ""},
        {"12:60", ""},
        {"12:-5", ""},                            // -5 in a 16-bit field is far too large
        {"2400", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        kelm_dateTime value = sample();
        const bool cleared = value.setTime(c.text);
        EXPECT_EQ(text(value), c.result);
        EXPECT_EQ(cleared, std::string(c.result).empty());
    }
}

TEST(DateTime, EmptyTextsChangeNothing) {
    kelm_dateTime value = sample();
    EXPECT_TRUE(value.setDate(""));
    EXPECT_TRUE(value.setDate(nullptr));
    EXPECT_TRUE(value.setTime(""));
    EXPECT_TRUE(value.setTime(nullptr));
    EXPECT_EQ(text(value), "2023-06-10 14:25:36.789");
}

TEST(DateTime, ClearedValuesStartFromTheBeginningOfTheCount) {
    kelm_dateTime value;
    EXPECT_FALSE(value.setTime("1200"));
    EXPECT_EQ(text(value), "1601-01-01 12:00:00.000");

    kelm_dateTime midnight;
    EXPECT_TRUE(midnight.setTime("0000"));  // 0 again: still cleared
    EXPECT_FALSE(midnight.isValid());

    kelm_dateTime date;
    EXPECT_FALSE(date.setDate("15 Dec 2024"));
    EXPECT_EQ(text(date), "2024-12-15 00:00:00.000");
}

TEST(DateTime, AddsSecondsAndMinutes) {
    kelm_dateTime value = at(2024, 12, 15, 23, 0);
    EXPECT_FALSE(value.addMinutes(90));
    EXPECT_EQ(text(value), "2024-12-16 00:30:00.000");
    EXPECT_FALSE(value.addSeconds(-31 * 60));
    EXPECT_EQ(text(value), "2024-12-15 23:59:00.000");
    EXPECT_FALSE(value.addMinutes(60 * 24 * 17));
    EXPECT_EQ(text(value), "2025-01-01 23:59:00.000");

    kelm_dateTime cleared;
    EXPECT_TRUE(cleared.addMinutes(-90));
    EXPECT_FALSE(cleared.isValid());
    EXPECT_FALSE(cleared.addMinutes(90));  // 1601-01-01 01:30 is a valid time
    EXPECT_EQ(text(cleared), "1601-01-01 01:30:00.000");

    kelm_dateTime early = at(1601, 1, 1, 0, 0, 30);
    EXPECT_TRUE(early.addSeconds(-30));  // lands on 0
    EXPECT_FALSE(early.isValid());
}

TEST(DateTime, SumsPastTheEndOfTheCountClearTheValue) {
    kelm_dateTime last = at(30827, 12, 31, 23, 59, 59, 999);
    ASSERT_TRUE(last.isValid());
    for (int step = 0; step < 200 && last.isValid(); ++step) last.addSeconds(2147483647);
    EXPECT_FALSE(last.isValid());
    EXPECT_EQ(text(last), "");

    // The minutes are multiplied in 32 bits: one minute more than 35791394 wraps to a step back.
    kelm_dateTime below = at(2024, 1, 1);
    EXPECT_FALSE(below.addMinutes(35791394));
    EXPECT_EQ(text(below), "2092-01-19 03:14:00.000");
    kelm_dateTime wrapped = at(2024, 1, 1);
    EXPECT_FALSE(wrapped.addMinutes(35791395));
    EXPECT_EQ(text(wrapped), "1955-12-13 20:46:44.000");
}

TEST(DateTime, NowIsTheLocalClock) {
    kelm_win32::setLocalClock([](SYSTEMTIME* time) { *time = SYSTEMTIME{2024, 12, 0, 15, 11, 29, 59, 250}; });
    EXPECT_EQ(text(kelm_dateTime::now()), "2024-12-15 11:29:59.250");
    kelm_win32::setLocalClock({});
    EXPECT_TRUE(kelm_dateTime::now().isValid());
}
