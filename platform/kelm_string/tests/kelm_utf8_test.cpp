/*
 * Checks the UTF-8 handling both through kelm_string and on the kelm_utf8 functions themselves.
 * Tables of chosen texts cover cutting, lower-casing and searching, including broken sequences;
 * one loop runs through the whole code point range, and the last test repeats a few calls under
 * another locale. Limits and positions are counted in bytes throughout.
 */
#include "kelm_string.h"
#include "kelm_utf8.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// "é" is 2 bytes, "ス" 3, "😀" 4.
TEST(KelmUtf8, CutToAByteLimitKeepsWholeCharacters) {
    // Some literals are written in two pieces because a hex escape takes in all hex digits that
    // follow: "\x80b" would be one escape, not a byte and a letter.
    const struct {
        const char* text;
        // A negative limit keeps nothing, just as 0 does.
        int limit;
        const char* kept;
    } cases[] = {
        {"", 0, ""},
        {"abc", 0, ""},
        {"abc", -1, ""},
        {"abc", 2, "ab"},
        {"abc", 3, "abc"},
        {"abc", 300, "abc"},
        {"\xC3\xA9", 1, ""},
        {"a\xC3\xA9", 2, "a"},
        {"a\xC3\xA9", 3, "a\xC3\xA9"},
        {"\xE3\x82\xB9\xE3\x82\xBF", 2, ""},
        {"\xE3\x82\xB9\xE3\x82\xBF", 4, "\xE3\x82\xB9"},
        {"\xE3\x82\xB9\xE3\x82\xBF", 5, "\xE3\x82\xB9"},
        {"a\xF0\x9F\x98\x80" "b", 4, "a"},
        {"a\xF0\x9F\x98\x80" "b", 5, "a\xF0\x9F\x98\x80"},
        // Bytes that start no character are units of their own, kept as they are.
        {"\xFF" "abc", 2, "\xFF" "a"},
        {"a\x80\x80" "b", 3, "a\x80\x80"},
        {"a\xE3\x82" "b", 2, "a\xE3"},       // a lead whose sequence breaks off inside the text
        {"ab\xC3", 2, "ab"},
        {"ab\xC3", 3, "ab\xC3"},             // fits: nothing is cut, nothing repaired
        {"\xC0\x80" "x", 1, "\xC0"},         // overlong form
        {"\xED\xA0\x80", 2, "\xED\xA0"},     // surrogate
        {"\xF4\x90\x80\x80", 3, "\xF4\x90\x80"},  // above U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.limit));
        EXPECT_EQ(kelm_string(c.text).truncatedToBytes(c.limit), c.kept);
    }
    // The stated length exceeds the limit, so only the test for null keeps the function from
    // reading the text.
    EXPECT_EQ(kelm_utf8::wholeCharacterLength(nullptr, 5, 3), 0u);
}

// A separate encoder, so that the loop below does not take its input from the code it checks.
// U+00E9 gives C3 A9.
std::string encoded(char32_t c) {
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    if (c < 0x10000) {
        return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                static_cast<char>(0x80 | (c & 0x3F))};
    }
    return {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

// Every character there is: a cut never keeps part of it, and its lower case is again one whole
// character that lower-cases to itself.
TEST(KelmUtf8, EveryCharacterStaysWhole) {
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        // Surrogates are no characters, and UTF-8 has no valid form for them.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = encoded(c);
        const std::string lowered = kelm_utf8::lower(text);
        // A limit one byte short of a single character must keep nothing. Were the lowered text
        // two characters, the first would fit and the result would not be 0. The last condition
        // asks that lower-casing twice changes nothing more.
        const bool whole = kelm_utf8::wholeCharacterLength(text.data(), text.size(), text.size() - 1) == 0 &&
                           kelm_utf8::wholeCharacterLength(lowered.data(), lowered.size(), lowered.size() - 1) == 0 &&
                           kelm_utf8::lower(lowered) == lowered;
        if (!whole) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(c);
            // One report is enough; a broken rule could otherwise fail for more than a million
            // code points.
            return;
        }
    }
}

TEST(KelmUtf8, LowerCasesEveryLetterAndPassesOtherBytesThrough) {
    const struct {
        const char* text;
        const char* lowered;
    } cases[] = {
        {"KÖLN STUDIO", "köln studio"},
        {"Über Köln 2", "über köln 2"},
        {"ÀÉÎÕÜÝÞ×ß", "àéîõüýþ×ß"},
        {"ŁÓDŹ ŒŸ ĞŞ", "łódź œÿ ğş"},
        {"ȘȚ ǄǅǍ", "șț ǆǆǎ"},
        {"ΑΘΗΝΑ ΣΤΟ ΆΏ", "αθηνα στο άώ"},
        {"МОСКВА ЁЖ ЄЇ Ӂ", "москва ёж єї ӂ"},
        {"ԵՐԵՎԱՆ", "երեվան"},
        {"ＡＢＣ１", "ａｂｃ１"},
        {"TIẾNG VIỆT ẞ", "tiếng việt ß"},
        {"İSTANBUL ı", "istanbul ı"},           // the capital takes one byte less
        {"Ⱥ", "ⱥ"},                             // and this one a byte more
        {"スタジオ 7 ＳＴ", "スタジオ 7 ｓｔ"},  // no case in Japanese
        {"K\xD6LN\xFF", "k\xD6ln\xFF"},         // Latin-1, not UTF-8
        {"A\xC3", "a\xC3"},
        {"\xE3\x82" "A", "\xE3\x82" "a"},
        {"\xC3\x80" "\xC0\x81", "\xC3\xA0" "\xC0\x81"},  // the overlong form stays
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kelm_string(c.text).lower(), c.lowered);
    }
    // Letters outside ASCII pass through upper unchanged, unlike in lower.
    EXPECT_EQ(kelm_string("ÄÖÜ").upper(), "ÄÖÜ") << "upper knows ASCII only";
    EXPECT_EQ(kelm_string("aä").upper(), "Aä");
}

TEST(KelmUtf8, FindsWithoutCaseAtPositionsOfTheOriginalText) {
    const kelm_string text("Über KÖLN İİx");
    EXPECT_EQ(text.find("köln", 0, false), 6);
    EXPECT_EQ(text.find("über", 0, false), 0);
    // In the lowered copy "x" stands at 14, since each of the two capitals before it shrinks from
    // two bytes to one; the result has to be mapped back to 16.
    EXPECT_EQ(text.find("x", 0, false), 16) << "after two capitals that are shorter in lower case";
    // The only match begins at 6, before the start.
    EXPECT_EQ(text.find("köln", 7, false), -1);
    // An empty needle matches right at the start position.
    EXPECT_EQ(text.find("", 3, false), 3);
    EXPECT_EQ(text.find("x", 100, false), -1);
    EXPECT_EQ(kelm_string("ÖÖ").find("ö", 1, false), 2) << "a start inside a character";
    // The list compares whole items, so "Köln" at 0 is no match for "köln 2".
    EXPECT_EQ(kelm_stringlist("Köln,KÖLN 2", ',').find("köln 2", false), 1);
}

// The host may set a single-byte locale; lower-casing and blanks must not change with it.
TEST(KelmUtf8, SameResultInASingleByteLocale) {
    // Copied into a string, because later setlocale calls may overwrite the text the pointer leads
    // to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const char* latin1 = nullptr;
    // Locale names differ between systems; the first one accepted is used. A refused name returns
    // null and leaves the locale as it was, so the skip below has nothing to restore.
    for (const char* name : {"German_Germany.1252", ".1252", "de_DE.ISO-8859-1", "de_DE.iso88591", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            latin1 = name;
            break;
        }
    }
    if (!latin1) GTEST_SKIP() << "no single-byte locale on this system";
    // Only these three calls run under the other locale; it is put back before anything is
    // compared. Ä begins with the byte C3, a capital letter of its own in Latin-1, which a
    // locale-aware tolower would change and so break the character.
    const kelm_string lowered = kelm_string("ÄÖ à").lower();
    // The second byte of à is A0, the no-break space in Latin-1, so a blank test that follows the
    // locale could cut the character in half.
    const kelm_string simple = kelm_string(" à ").simplifyWhiteSpace();
    const kelm_string upper = kelm_string("äb").upper();
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(lowered, "äö à") << latin1;
    EXPECT_EQ(simple, "à") << latin1;
    EXPECT_EQ(upper, "äB") << latin1;
}

}  // namespace
