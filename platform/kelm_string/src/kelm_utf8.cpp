/*
 * Lower-cases UTF-8 text, searches it without regard to case and cuts it to a byte limit between
 * characters, all without asking the locale. Everything but the ASCII shortcut rests on one strict
 * decoder; a byte that starts no valid character counts as a unit of its own and is copied
 * unchanged. Lower-casing decodes a character, maps it through a sorted table and encodes it
 * again. Because that can change its length in bytes, the search keeps a map from the lowered copy
 * back to positions in the original.
 */
#include "kelm_utf8.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A run of capitals first, first + step, ... last whose lower-case letters lie distance code
// points further on (from the Unicode character database's simple lower-case mappings).
struct CaseRun {
    // Both ends belong to the run; a single capital has first equal to last.
    char32_t first;
    char32_t last;
    // Negative where the small letter comes before its capital: U+0178 with -121 gives U+00FF.
    int distance;
    // 2 where capitals and small letters alternate: U+0100 and U+0102 are capitals, U+0101 between
    // them is not.
    int step;
};

// The runs must stay in ascending order and must not overlap, since lowerCodePoint finds them by
// binary search.
const CaseRun caseRuns[] = {
    // ASCII
    {0x0041, 0x005A, 32, 1},
    // Latin-1
    {0x00C0, 0x00D6, 32, 1},
    {0x00D8, 0x00DE, 32, 1},
    // Latin Extended-A
    {0x0100, 0x012E, 1, 2},
    {0x0130, 0x0130, -199, 1},
    {0x0132, 0x0136, 1, 2},
    {0x0139, 0x0147, 1, 2},
    {0x014A, 0x0176, 1, 2},
    {0x0178, 0x0178, -121, 1},
    {0x0179, 0x017D, 1, 2},
    // Latin Extended-B
    {0x0181, 0x0181, 210, 1},
    {0x0182, 0x0184, 1, 2},
    {0x0186, 0x0186, 206, 1},
    {0x0187, 0x0187, 1, 1},
    {0x0189, 0x018A, 205, 1},
    {0x018B, 0x018B, 1, 1},
    {0x018E, 0x018E, 79, 1},
    {0x018F, 0x018F, 202, 1},
    {0x0190, 0x0190, 203, 1},
    {0x0191, 0x0191, 1, 1},
    {0x0193, 0x0193, 205, 1},
    {0x0194, 0x0194, 207, 1},
    {0x0196, 0x0196, 211, 1},
    {0x0197, 0x0197, 209, 1},
    {0x0198, 0x0198, 1, 1},
    {0x019C, 0x019C, 211, 1},
    {0x019D, 0x019D, 213, 1},
    {0x019F, 0x019F, 214, 1},
    {0x01A0, 0x01A4, 1, 2},
    {0x01A6, 0x01A6, 218, 1},
    {0x01A7, 0x01A7, 1, 1},
    {0x01A9, 0x01A9, 218, 1},
    {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 218, 1},
    {0x01AF, 0x01AF, 1, 1},
    {0x01B1, 0x01B2, 217, 1},
    {0x01B3, 0x01B5, 1, 2},
    {0x01B7, 0x01B7, 219, 1},
    {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},
    {0x01C4, 0x01C4, 2, 1},
    {0x01C5, 0x01C5, 1, 1},
    {0x01C7, 0x01C7, 2, 1},
    {0x01C8, 0x01C8, 1, 1},
    {0x01CA, 0x01CA, 2, 1},
    {0x01CB, 0x01DB, 1, 2},
    {0x01DE, 0x01EE, 1, 2},
    {0x01F1, 0x01F1, 2, 1},
    {0x01F2, 0x01F4, 1, 2},
    {0x01F6, 0x01F6, -97, 1},
    {0x01F7, 0x01F7, -56, 1},
    {0x01F8, 0x021E, 1, 2},
    {0x0220, 0x0220, -130, 1},
    {0x0222, 0x0232, 1, 2},
    {0x023A, 0x023A, 10795, 1},
    {0x023B, 0x023B, 1, 1},
    {0x023D, 0x023D, -163, 1},
    {0x023E, 0x023E, 10792, 1},
    {0x0241, 0x0241, 1, 1},
    {0x0243, 0x0243, -195, 1},
    {0x0244, 0x0244, 69, 1},
    {0x0245, 0x0245, 71, 1},
    {0x0246, 0x024E, 1, 2},
    // Greek
    {0x0370, 0x0372, 1, 2},
    {0x0376, 0x0376, 1, 1},
    {0x037F, 0x037F, 116, 1},
    {0x0386, 0x0386, 38, 1},
    {0x0388, 0x038A, 37, 1},
    {0x038C, 0x038C, 64, 1},
    {0x038E, 0x038F, 63, 1},
    {0x0391, 0x03A1, 32, 1},
    {0x03A3, 0x03AB, 32, 1},
    {0x03CF, 0x03CF, 8, 1},
    {0x03D8, 0x03EE, 1, 2},
    {0x03F4, 0x03F4, -60, 1},
    {0x03F7, 0x03F7, 1, 1},
    {0x03F9, 0x03F9, -7, 1},
    {0x03FA, 0x03FA, 1, 1},
    {0x03FD, 0x03FF, -130, 1},
    // Cyrillic
    {0x0400, 0x040F, 80, 1},
    {0x0410, 0x042F, 32, 1},
    {0x0460, 0x0480, 1, 2},
    {0x048A, 0x04BE, 1, 2},
    {0x04C0, 0x04C0, 15, 1},
    {0x04C1, 0x04CD, 1, 2},
    {0x04D0, 0x052E, 1, 2},
    // Armenian
    {0x0531, 0x0556, 48, 1},
    // Latin Extended Additional
    {0x1E00, 0x1E94, 1, 2},
    {0x1E9E, 0x1E9E, -7615, 1},
    {0x1EA0, 0x1EFE, 1, 2},
    // fullwidth Latin
    {0xFF21, 0xFF3A, 32, 1},
};

char32_t lowerCodePoint(char32_t c) {
    // This finds the first run that begins after c, so the run before it is the one that can hold
    // c. For U+0101 that is the run from U+0100; the offset 1 is no multiple of step 2, and the
    // letter comes back unchanged.
    const CaseRun* run = std::upper_bound(std::begin(caseRuns), std::end(caseRuns), c,
                                          [](char32_t point, const CaseRun& r) { return point < r.first; });
    // Below 'A' there is no earlier run to step back to.
    if (run == std::begin(caseRuns)) return c;
    --run;
    if (c > run->last || (c - run->first) % static_cast<char32_t>(run->step) != 0) return c;
    // The sum is formed in a signed type because distance may be negative.
    return static_cast<char32_t>(static_cast<long>(c) + run->distance);
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

struct Character {
    std::size_t length;  // 0: the byte there starts no character
    // Also 0 for a valid U+0000, so failure shows in length alone.
    char32_t codePoint;
};

// The character that starts at text[at] (at < length).
Character characterAt(const char* text, std::size_t length, std::size_t at) {
    // Plain char may be signed, and a lead such as 0xC3 would then compare as a negative number.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {1, lead};
    std::size_t size = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrowed where a lead allows
    unsigned char high = 0xBF; // overlong forms, surrogates or values past U+10FFFF
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values past U+10FFFF, so
    // they end in the last branch together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        // E0 followed by 80 to 9F would give at most U+07FF, which fits in two bytes.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {0, 0};
    }
    // The length is tested first, so byte(1) is not read past the end of a text that breaks off
    // after its lead.
    if (length - at < size || byte(1) < low || byte(1) > high) return {0, 0};
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for size 2, 3 or 4. C3 89
    // starts with 3, and (3 << 6) | 9 gives U+00C9.
    char32_t point = lead & (0xFF >> (size + 1));
    for (std::size_t i = 1; i < size; ++i) {
        if (!isContinuation(byte(i))) return {0, 0};
        point = (point << 6) | (byte(i) & 0x3F);
    }
    return {size, point};
}

// Writes the shortest form, the one characterAt accepts: U+00E9 becomes C3 A9.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The lower-case copy; with sourceAt, also the position in text that each byte of the copy came
// from, and text's length after the last.
std::string lowerCopy(const std::string& text, std::vector<std::size_t>* sourceAt) {
    std::string lowered;
    // Only a first guess, as the copy can outgrow the text: U+023A takes two bytes, its small
    // letter U+2C65 three.
    lowered.reserve(text.size());
    if (sourceAt) sourceAt->clear();
    for (std::size_t at = 0; at < text.size();) {
        const Character c = characterAt(text.data(), text.size(), at);
        if (c.length == 0) {
            lowered += text[at];
        } else {
            append(lowered, lowerCodePoint(c.codePoint));
        }
        // resize fills only the new slots, so it has to follow the append; each byte of a
        // character then carries that character's start. The two-byte U+0130 followed by "x"
        // lowers to "ix" with positions 0, 2 and, from the last step, 3.
        if (sourceAt) sourceAt->resize(lowered.size(), at);
        at += c.length == 0 ? 1 : c.length;
    }
    // This entry gives a match at the very end, as of an empty needle, a position too.
    if (sourceAt) sourceAt->push_back(text.size());
    return lowered;
}

}  // namespace

namespace kelm_utf8 {

// at must be less than length; it is not checked here.
std::size_t characterLength(const char* text, std::size_t length, std::size_t at) {
    return characterAt(text, length, at).length;
}

std::size_t wholeCharacterLength(const char* text, std::size_t length, std::size_t maxBytes) {
    if (!text) return 0;
    // Text that fits is returned whole without decoding, even when its last character is broken
    // off.
    if (length <= maxBytes) return length;
    std::size_t kept = 0;
    while (kept < maxBytes) {
        // A byte that starts no character counts as 1, otherwise the loop would stand still.
        const std::size_t size = std::max<std::size_t>(characterAt(text, length, kept).length, 1);
        // With two three-byte characters and a limit of 4, the first is kept, 3 + 3 exceeds 4, and
        // the result is 3.
        if (kept + size > maxBytes) break;
        kept += size;
    }
    return kept;
}

std::string lower(const std::string& text) {
    const bool ascii = std::none_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    if (!ascii) return lowerCopy(text, nullptr);
    std::string lowered = text;
    for (char& c : lowered) {
        // The fixed range gives the same result in whatever locale the host has set.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return lowered;
}

std::size_t findIgnoringCase(const std::string& text, const std::string& needle, std::size_t start) {
    if (start > text.size()) return std::string::npos;
    std::vector<std::size_t> sourceAt;
    const std::string haystack = lowerCopy(text, &sourceAt);
    // sourceAt never decreases and ends with text.size(), so an entry at or after start is found.
    // A start inside a character moves on to the next one: for two two-byte letters the positions
    // are 0, 0, 2, 2, 4, and start 1 gives index 2.
    const std::size_t from = static_cast<std::size_t>(
        std::lower_bound(sourceAt.begin(), sourceAt.end(), start) - sourceAt.begin());
    const std::size_t at = haystack.find(lower(needle), from);
    return at == std::string::npos ? std::string::npos : sourceAt[at];
}

}  // namespace kelm_utf8
