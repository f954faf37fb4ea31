#include "booking_state.h"

BookingState bookingStateAt(const kelm_dateTime& now, const PackageTitleRecord& record) {
    kelm_dateTime end = now;
    end.setTime(record.endTime());
    end.setDate(record.endDateWithBlanks());
    // An end that gives no time is cleared, the earliest time there is: such a booking is past.
    kelm_dateTime grace = end;
    grace.addMinutes(bookingGraceMinutes);
    if (now >= grace) {
        return BookingState::past;
    }
    return now > end ? BookingState::ended : BookingState::current;
}
