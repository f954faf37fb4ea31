#include "../booking_state.h"

#include <gtest/gtest.h>

namespace {

kelm_dateTime at(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0, WORD ms = 0) {
    const SYSTEMTIME fields{year, month, 0, day, hour, minute, second, ms};
    return kelm_dateTime(&fields);
}

TEST(BookingState, ReadsTheEndOntoTodayAndAllowsNinetyMinutes) {
    const struct {
        kelm_dateTime now;
        const char* record;
        BookingState state;
    } cases[] = {
        {at(2024, 12, 15, 10, 0), "T|C|S|D|B|09:00|10:00|15-Dec-2024", BookingState::current},
        {at(2024, 12, 15, 10, 0, 0, 1), "T|C|S|D|B|09:00|10:00|15-Dec-2024", BookingState::ended},
        {at(2024, 12, 15, 11, 29, 59, 999), "T|C|S|D|B|09:00|10:00|15 Dec 2024", BookingState::ended},
        {at(2024, 12, 15, 11, 30), "T|C|S|D|B|09:00|1000|15-dec-24", BookingState::past},
        {at(2024, 12, 14, 23, 0), "T|C|S|D|B|09:00|10:00|15-Dec-2024", BookingState::current},
        // An empty end date is today; an empty end time keeps the time of day (so never after).
        {at(2024, 12, 15, 10, 30), "T|C|S|D|B|09:00|10:00|", BookingState::ended},
        {at(2024, 12, 15, 23, 59), "T|C|S|D|B|09:00||", BookingState::current},
        {at(2024, 12, 15, 10, 30), "T|C|S|D|B", BookingState::current},
        // An end past midnight on the next day's date.
        {at(2024, 12, 16, 0, 45), "T|C|S|D|B|23:00|0030|16-Dec-2024", BookingState::ended},
        // An end date that is no date clears the end: the earliest time, long past.
        {at(2024, 12, 15, 9, 0), "T|C|S|D|B|09:00|10:00|31-Feb-2024", BookingState::past},
        // An end time that is no time, with a good date: midnight of that date.
        {at(2024, 12, 15, 1, 29), "T|C|S|D|B|09:00|25:00|15-Dec-2024", BookingState::ended},
        {at(2024, 12, 14, 23, 59), "T|C|S|D|B|09:00|25:00|15-Dec-2024", BookingState::current},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        kelm_dateTime now = c.now;
        SCOPED_TRACE(now.format());
        EXPECT_EQ(bookingStateAt(c.now, PackageTitleRecord(c.record)), c.state);
    }
}

}  // namespace
