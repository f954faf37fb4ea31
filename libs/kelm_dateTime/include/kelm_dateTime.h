// A calendar date and time of day, held as a Windows file-time count (100-nanosecond intervals
// since 1 January 1601 00:00) of the workstation's local time.
//
// A value is either valid or cleared: every operation that converts sets the valid flag from the
// conversion, and a failed conversion (or a count of 0) clears the value, so a valid value is
// never 0 and a cleared one always is. Comparisons do not look at the flag: a cleared value is
// the earliest time there is.
//
// The changing operations return false when the value is valid afterwards, and true when it was
// cleared by the change or the text was null or empty (the value is then left as it was).
#pragma once

#include "kelm_win32_time.h"

class kelm_dateTime {
public:
    kelm_dateTime();
    // The time given by the calendar fields; cleared when they are no calendar time (or null).
    explicit kelm_dateTime(const SYSTEMTIME* time);
    virtual ~kelm_dateTime();

    // The workstation's local time.
    static kelm_dateTime now();

    // Order of the counts; the valid flag is not consulted.
    bool operator<=(const kelm_dateTime& other) const;
    bool operator>(const kelm_dateTime& other) const;
    bool operator>=(const kelm_dateTime& other) const;

    bool addSeconds(int seconds);
    // addSeconds of minutes * 60, the product wrapping in 32 bits.
    bool addMinutes(int minutes);
    // Replaces the date from a text such as "15 Dec 2024" or "15 dec 24": the month is the first
    // of jan..dec found anywhere (any case), the day the first number, the year the last number
    // that begins at the third character or later (below 1600: 2000 is added). A part that is
    // not found stays as it was; so does the time of day.
    bool setDate(const char* text);
    // Replaces the time of day from "HHMM", "HHMMSS" or "H[:M[:S[:ms]]]"; the date stays.
    bool setTime(const char* text);

    bool isValid() const { return valid; }
    // The value as "YYYY-MM-DD HH:MM:SS.mmm" in the text buffer; empty while cleared.
    const char* format();

private:
    void clear();
    // The calendar fields of the count (1 January 1601 00:00 for a cleared value).
    SYSTEMTIME calendarFields() const;
    // Takes the fields back into the count and sets the valid flag; returns !valid.
    bool store(const SYSTEMTIME& fields);
    bool settle(BOOL converted);

    FILETIME fileTime;
    char textBuffer[64];
    bool valid;
};
