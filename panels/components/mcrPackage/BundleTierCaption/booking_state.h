// Whether a package's booking has run past its end: the end is the end time and end date of its
// title record, read onto today's date (an empty time keeps the time of day, an empty date keeps
// today), and the booking counts as past 90 minutes after that end.
#pragma once

#include "kelm_dateTime.h"
#include "kelm_package_formats.h"

enum class BookingState {
    current,  // now at or before the end
    ended,    // after the end, within the grace time
    past,     // at or after the end plus the grace time
};

constexpr int bookingGraceMinutes = 90;

BookingState bookingStateAt(const kelm_dateTime& now, const PackageTitleRecord& record);
