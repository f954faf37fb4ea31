/*
 * Searches, cuts, joins and converts a byte text held in one std::string. Numbers are read by
 * readDigits, once toInt or firstInt has found the first digit and the sign, and are written by
 * formatNumber, so the number constructor, appending and comparing with an int agree on the
 * digits. Positions and counts arrive as int and are brought into range before the cast to size_t,
 * where a negative value would turn into a huge one. Single characters are classified here as
 * ASCII; lower-casing a text and finding character boundaries are left to kelm_utf8.
 */
#include "kelm_string.h"

#include "kelm_utf8.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// ASCII only, whatever locale the host has set: with a single-byte locale the C library would
// also take bytes of UTF-8 characters for blanks or capitals (0xA0 in "à", 0xC3 in "Ä").
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Plain comparisons also work for bytes from 0x80 up, which are negative where char is signed; the
// C library's isdigit must not be given such values.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Reads the digits at text[pos...] as a number, saturating at the int range instead of
// overflowing on absurdly long digit runs.
int readDigits(const std::string& text, size_t pos, bool negative) {
    long long number = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        number = number * 10 + (text[pos] - '0');
        // The cap is one above INT_MAX so that "-2147483648" still reaches INT_MIN; without the
        // minus, the clamp below brings the same digits down to 2147483647. Capping in every round
        // keeps number * 10 far inside long long.
        if (number > static_cast<long long>(INT_MAX) + 1) number = static_cast<long long>(INT_MAX) + 1;
        ++pos;
    }
    if (negative) number = -number;
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

// Collects the digits from the lowest up, adds the sign last and reverses the lot: 255 in base 16
// with fill '0' and width 4 becomes "ff", then "00ff". A text already longer than width is not
// cut.
std::string formatNumber(int value, char fill, unsigned width, int base) {
    if (base < 2 || base > 36) base = 10;
    const bool negative = value < 0;
    // INT_MIN has no positive counterpart in int, so the sign is dropped in unsigned arithmetic,
    // which gives 2147483648 for it.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(value))
                                            : static_cast<unsigned long long>(value);
    std::string digits;
    // The test comes after the first digit so that 0 gives "0" and not an empty text.
    do {
        digits += "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % static_cast<unsigned>(base)];
        magnitude /= static_cast<unsigned>(base);
    } while (magnitude != 0);
    if (negative) digits += '-';
    std::reverse(digits.begin(), digits.end());
    if (fill != '\0' && digits.size() < width) digits.insert(0, width - digits.size(), fill);
    return digits;
}

}  // namespace

// A std::string must not be built from a null pointer, hence the substitute.
kelm_string::kelm_string(const char* text) : text_(text ? text : "") {}
kelm_string::kelm_string(const std::string& text) : text_(text) {}
kelm_string::kelm_string(std::string&& text) noexcept : text_(std::move(text)) {}
kelm_string::kelm_string(int value, char fill, unsigned width, int base)
    : text_(formatNumber(value, fill, width, base)) {}

kelm_string& kelm_string::operator=(const char* text) {
    text_ = text ? text : "";
    return *this;
}

kelm_string& kelm_string::operator+=(const kelm_string& text) {
    text_ += text.text_;
    return *this;
}

kelm_string& kelm_string::operator+=(const char* text) {
    if (text) text_ += text;
    return *this;
}

kelm_string& kelm_string::operator+=(int value) {
    text_ += formatNumber(value, '\0', 0, 10);
    return *this;
}

kelm_string& kelm_string::operator+=(char c) {
    text_ += c;
    return *this;
}

kelm_string& kelm_string::append(const kelm_string& text) { return *this += text; }

char kelm_string::operator[](int pos) const {
    return pos >= 0 && pos < length() ? text_[static_cast<size_t>(pos)] : '\0';
}

int kelm_string::toInt() const {
    size_t pos = 0;
    while (pos < text_.size() && isSpace(text_[pos])) ++pos;
    bool negative = false;
    if (pos < text_.size() && (text_[pos] == '-' || text_[pos] == '+')) {
        negative = text_[pos] == '-';
        ++pos;
    }
    return readDigits(text_, pos, negative);
}

int kelm_string::firstInt() const {
    size_t pos = 0;
    while (pos < text_.size() && !isDigit(text_[pos])) ++pos;
    if (pos == text_.size()) return 0;
    // The test for pos == 1 comes first because pos - 2 would wrap there. "-5" and "R -5" give -5,
    // but in "R-5" the minus counts as a hyphen and the result is 5.
    const bool negative = pos > 0 && text_[pos - 1] == '-' && (pos == 1 || isSpace(text_[pos - 2]));
    return readDigits(text_, pos, negative);
}

// Two passes: the first finds the lowest placeholder, the second fills it in. So "%2=%1" with
// arg("a").arg("b") becomes "%2=a" and then "b=a". One digit is read after the '%', so "%10" is %1
// followed by a 0. Inserted text is not scanned again within the call, but the next arg call sees
// it like the rest.
kelm_string kelm_string::arg(const kelm_string& x) const {
    char lowest = 0;
    // Written as i + 1 < size because size - 1 would wrap for an empty text.
    for (size_t i = 0; i + 1 < text_.size(); ++i) {
        const char digit = text_[i + 1];
        if (text_[i] == '%' && digit >= '1' && digit <= '9' && (lowest == 0 || digit < lowest)) lowest = digit;
    }
    if (lowest == 0) return *this;
    std::string filled;
    filled.reserve(text_.size() + x.text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] == '%' && i + 1 < text_.size() && text_[i + 1] == lowest) {
            filled += x.text_;
            ++i;
        } else {
            filled += text_[i];
        }
    }
    return kelm_string(std::move(filled));
}

kelm_string kelm_string::arg(const char* x) const { return arg(kelm_string(x)); }

kelm_string kelm_string::arg(int value, char fill, unsigned width, int base) const {
    return arg(kelm_string(value, fill, width, base));
}

void kelm_string::split(char c, kelm_string& left, kelm_string& right) const {
    const size_t at = text_.find(c);
    if (at == std::string::npos) {
        // Copy first: left or right may be this very object.
        std::string whole = text_;
        right.text_.clear();
        left.text_ = std::move(whole);
        return;
    }
    // Both halves are copied out before either target is written, since a target may be this
    // object. Only the first separator counts: "a=b=c" split at '=' gives "a" and "b=c".
    std::string before = text_.substr(0, at);
    std::string after = text_.substr(at + 1);
    left.text_ = std::move(before);
    right.text_ = std::move(after);
}

int kelm_string::find(char c, int start, bool caseSensitive) const {
    if (start < 0) start = 0;
    for (size_t i = static_cast<size_t>(start); i < text_.size(); ++i) {
        if (caseSensitive ? text_[i] == c : lowerAscii(text_[i]) == lowerAscii(c)) return static_cast<int>(i);
    }
    return -1;
}

int kelm_string::find(const kelm_string& text, int start, bool caseSensitive) const {
    if (start < 0) start = 0;
    // A start equal to the length is let through, so an empty text is still found at the very end.
    if (static_cast<size_t>(start) > text_.size()) return -1;
    const size_t at = caseSensitive ? text_.find(text.text_, static_cast<size_t>(start))
                                    : kelm_utf8::findIgnoringCase(text_, text.text_, static_cast<size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

bool kelm_string::startsWith(const kelm_string& text) const {
    // compare shortens the range to what the text has, so a text shorter than the prefix is simply
    // unequal.
    return text_.compare(0, text.text_.size(), text.text_) == 0;
}

bool kelm_string::endsWith(const kelm_string& text) const {
    // The length test must come first: the subtraction below would wrap, and compare throws for a
    // position past the end.
    return text_.size() >= text.text_.size() &&
           text_.compare(text_.size() - text.text_.size(), text.text_.size(), text.text_) == 0;
}

kelm_string kelm_string::lower() const { return kelm_string(kelm_utf8::lower(text_)); }

kelm_string kelm_string::upper() const {
    std::string copy = text_;
    for (char& c : copy) c = upperAscii(c);
    return kelm_string(std::move(copy));
}

kelm_string kelm_string::simplifyWhiteSpace() const {
    std::string simple;
    simple.reserve(text_.size());
    bool pendingBlank = false;
    for (char c : text_) {
        if (isSpace(c)) {
            // A blank is only remembered here and written before the next visible character.
            // Leading white space therefore leaves nothing, and a trailing run is never written: "
            // a \t b " gives "a b".
            pendingBlank = !simple.empty();
            continue;
        }
        if (pendingBlank) simple += ' ';
        pendingBlank = false;
        simple += c;
    }
    return kelm_string(std::move(simple));
}

kelm_string kelm_string::left(int n) const {
    if (n <= 0) return kelm_string();
    return kelm_string(text_.substr(0, static_cast<size_t>(n)));
}

kelm_string kelm_string::truncatedToBytes(int maxBytes) const {
    if (maxBytes <= 0) return kelm_string();
    return kelm_string(text_.substr(0, kelm_utf8::wholeCharacterLength(text_.data(), text_.size(),
                                                                      static_cast<size_t>(maxBytes))));
}

kelm_string kelm_string::right(int n) const {
    if (n <= 0) return kelm_string();
    if (n >= length()) return *this;
    return kelm_string(text_.substr(text_.size() - static_cast<size_t>(n)));
}

kelm_string kelm_string::mid(int pos, int n) const {
    // Moving pos to 0 leaves n as it is: mid(-2, 3) of "abcdef" gives "abc", whereas remove(-2, 3)
    // takes out only the "a".
    if (pos < 0) pos = 0;
    if (pos >= length() || n == 0) return kelm_string();
    return kelm_string(text_.substr(static_cast<size_t>(pos), n < 0 ? std::string::npos : static_cast<size_t>(n)));
}

kelm_string& kelm_string::replace(char a, char b) {
    std::replace(text_.begin(), text_.end(), a, b);
    return *this;
}

kelm_string& kelm_string::replace(const kelm_string& from, const kelm_string& to) {
    // An empty from would match at pos without moving on, and the loop below would never end.
    if (from.text_.empty()) return *this;
    std::string result;
    size_t pos = 0;
    // The search runs over the unchanged text and resumes behind each match, so replacing "a" by
    // "aa" ends.
    for (size_t at; (at = text_.find(from.text_, pos)) != std::string::npos; pos = at + from.text_.size()) {
        result.append(text_, pos, at - pos);
        result += to.text_;
    }
    result.append(text_, pos, std::string::npos);
    // text_ is written only now, so from or to may be this very object.
    text_ = std::move(result);
    return *this;
}

kelm_string& kelm_string::remove(int pos, int n) {
    if (pos < 0) {
        // The part of the range before the text is taken off n: pos -2 with n 3 leaves one
        // character to remove at 0. erase itself stops at the end of the text.
        n += pos;
        pos = 0;
    }
    if (n <= 0 || pos >= length()) return *this;
    text_.erase(static_cast<size_t>(pos), static_cast<size_t>(n));
    return *this;
}

// Compares texts, not values: " 5" is unequal to 5 although toInt reads 5 from it.
bool operator==(const kelm_string& a, int b) { return a.text_ == formatNumber(b, '\0', 0, 10); }

kelm_string operator+(const kelm_string& a, const kelm_string& b) { return kelm_string(a.text_ + b.text_); }
kelm_string operator+(const kelm_string& a, const char* b) { return kelm_string(a.text_ + (b ? b : "")); }
kelm_string operator+(const char* a, const kelm_string& b) { return kelm_string((a ? a : "") + b.text_); }
kelm_string operator+(const kelm_string& a, int b) { return kelm_string(a.text_ + formatNumber(b, '\0', 0, 10)); }
kelm_string operator+(const kelm_string& a, char b) { return kelm_string(a.text_ + b); }
