#include "kelm_dateTime.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The library's identification text, kept in the binary for the site's inventory tools.
extern "C" __attribute__((used)) const char kelm_dateTime_signature[] =
    "KELM_SIG,name=kelm_dateTime,type=LIB,version=1.0.9.0,date=22/02/2018,author=KELM operator side";

namespace {

constexpr int64_t ticksPerSecond = 10000000;

uint64_t countOf(const FILETIME& fileTime) {
    return (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

FILETIME fileTimeOf(uint64_t count) {
    return FILETIME{static_cast<DWORD>(count), static_cast<DWORD>(count >> 32)};
}

int64_t signedCount(const FILETIME& fileTime) {
    // The high word as a signed number, the low word unsigned: the count as a signed 64-bit value.
    return static_cast<int64_t>(static_cast<int32_t>(fileTime.dwHighDateTime)) * (int64_t(1) << 32) +
           fileTime.dwLowDateTime;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Decimal digits from the start of text up to the first non-digit, as atoi reads them. A number
// too long for an int reads as the largest one, as the C runtime's reading does.
int digitsValue(const char* text, bool negative) {
    long long value = 0;
    for (; isDigit(*text); ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// The C runtime's atoi: leading blanks, an optional sign, digits; 0 when no digit follows.
int readNumber(const std::string& text) {
    const char* at = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*at))) ++at;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    return digitsValue(at, negative);
}

// A calendar field keeps the low 16 bits of the number read into it.
WORD field(int number) { return static_cast<WORD>(number); }

const char* const monthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};

std::vector<std::string> colonFields(const std::string& text) {
    std::vector<std::string> fields;
    std::string current;
    for (char c : text) {
        if (c == ':') {
            if (!current.empty()) fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) fields.push_back(current);
    return fields;
}

// The run of digits that ends text, read as a number; 0 when text does not end in a digit.
int trailingNumber(const std::string& text) {
    size_t start = text.size();
    while (start > 0 && isDigit(text[start - 1])) --start;
    return digitsValue(text.c_str() + start, false);
}

}  // namespace

kelm_dateTime::kelm_dateTime() { clear(); }

kelm_dateTime::kelm_dateTime(const SYSTEMTIME* time) {
    clear();
    if (time) {
        settle(SystemTimeToFileTime(time, &fileTime));
    }
}

kelm_dateTime::~kelm_dateTime() = default;

kelm_dateTime kelm_dateTime::now() {
    SYSTEMTIME local{};
    kelm_win32::localTime(&local);
    return kelm_dateTime(&local);
}

bool kelm_dateTime::operator<=(const kelm_dateTime& other) const {
    return signedCount(fileTime) <= signedCount(other.fileTime);
}

bool kelm_dateTime::operator>(const kelm_dateTime& other) const { return !(*this <= other); }

bool kelm_dateTime::operator>=(const kelm_dateTime& other) const {
    return signedCount(fileTime) >= signedCount(other.fileTime);
}

bool kelm_dateTime::addSeconds(int seconds) {
    // Unsigned arithmetic wraps where the signed sum would overflow; the conversion then refuses
    // the count (top bit set), as it refuses any sum below zero.
    const uint64_t sum = countOf(fileTime) + static_cast<uint64_t>(static_cast<int64_t>(seconds) * ticksPerSecond);
    fileTime = fileTimeOf(sum);
    SYSTEMTIME fields{};
    return settle(FileTimeToSystemTime(&fileTime, &fields));
}

bool kelm_dateTime::addMinutes(int minutes) {
    return addSeconds(static_cast<int32_t>(static_cast<uint32_t>(minutes) * 60u));
}

bool kelm_dateTime::setDate(const char* text) {
    if (!text || !*text) return true;
    const std::string date(text);
    SYSTEMTIME fields = calendarFields();

    std::string lower(date);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int month = 0; month < 12; ++month) {
        if (lower.find(monthNames[month]) != std::string::npos) {
            fields.wMonth = field(month + 1);
            break;
        }
    }

    const size_t firstDigit = date.find_first_of("0123456789");
    if (firstDigit != std::string::npos) {
        fields.wDay = field(digitsValue(date.c_str() + firstDigit, false));
    }

    // The last run of digits with a non-digit before it, looking back no further than the
    // second character: a year never begins the text.
    for (size_t i = date.size() - 1; i >= 1; --i) {
        if (!isDigit(date[i]) && i + 1 < date.size() && isDigit(date[i + 1])) {
            WORD year = field(digitsValue(date.c_str() + i + 1, false));
            if (year < 1600) year = static_cast<WORD>(year + 2000);
            fields.wYear = year;
            break;
        }
    }
    return store(fields);
}

bool kelm_dateTime::setTime(const char* text) {
    if (!text || !*text) return true;
    const std::string time(text);
    SYSTEMTIME fields = calendarFields();

    if (time.size() == 4 || time.size() == 6) {
        fields.wHour = field(readNumber(time.substr(0, 2)));
        fields.wMinute = field(readNumber(time.substr(2, 2)));
        fields.wSecond = time.size() == 6 ? field(readNumber(time.substr(4, 2))) : 0;
        fields.wMilliseconds = 0;
    } else {
        const std::vector<std::string> parts = colonFields(time);
        if (!parts.empty()) {
            fields.wHour = field(trailingNumber(parts[0]));
            fields.wMinute = parts.size() > 1 ? field(readNumber(parts[1])) : 0;
            fields.wSecond = parts.size() > 2 ? field(readNumber(parts[2])) : 0;
            fields.wMilliseconds = parts.size() > 3 ? field(readNumber(parts[3])) : 0;
        }
    }
    return store(fields);
}

const char* kelm_dateTime::format() {
    std::memset(textBuffer, 0, sizeof textBuffer);
    if (valid) {
        const SYSTEMTIME f = calendarFields();
        std::snprintf(textBuffer, sizeof textBuffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u", unsigned(f.wYear),
                      unsigned(f.wMonth), unsigned(f.wDay), unsigned(f.wHour), unsigned(f.wMinute),
                      unsigned(f.wSecond), unsigned(f.wMilliseconds));
    }
    return textBuffer;
}

void kelm_dateTime::clear() {
    fileTime = FILETIME{0, 0};
    std::memset(textBuffer, 0, sizeof textBuffer);
    valid = false;
}

SYSTEMTIME kelm_dateTime::calendarFields() const {
    SYSTEMTIME fields{};
    if (!FileTimeToSystemTime(&fileTime, &fields)) {
        // Only a cleared value is ever held besides valid ones; read it as the start of the count.
        const FILETIME start{0, 0};
        FileTimeToSystemTime(&start, &fields);
    }
    return fields;
}

bool kelm_dateTime::store(const SYSTEMTIME& fields) { return settle(SystemTimeToFileTime(&fields, &fileTime)); }

bool kelm_dateTime::settle(BOOL converted) {
    valid = converted != 0;
    if (!valid || countOf(fileTime) == 0) {
        clear();
    }
    return !valid;
}
