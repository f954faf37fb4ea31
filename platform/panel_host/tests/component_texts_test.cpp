// The simulator's own readings of component texts: control events taken apart into the record a
// component reads, and commands split into words as the links' drivers read them.
#include "parsed_event.h"
#include "quoted_words.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace panel_host {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Only the first partCount entries are parts. The array is longer, and its unused entries are not
// null either, so the count is the only mark of where the parts end.
std::vector<std::string> partsOf(const kelm_command_record& record) {
    return std::vector<std::string>(record.parts, record.parts + record.partCount);
}

// Dots cut parts only up to the first equals sign; from there the rest is the value, dots and
// equals signs included, so "a=b.c" has no parts and the value "b.c". Empty pieces count: "a..b"
// has the parts "" and "b". hasValue tells "a=" from "a", whose value text is empty in both cases.
TEST(ParsedEvent, TakesNamePartsAndValueApart) {
    struct Case {
        const char* text;
        const char* name;
        std::vector<std::string> parts;
        const char* value;
        bool hasValue;
    } cases[] = {
        {"abc", "abc", {}, "", false},
        {"a.b.c=v", "a", {"b", "c"}, "v", true},
        {"a=b=c", "a", {}, "b=c", true},
        {"a=b.c", "a", {}, "b.c", true},
        {".x=1", "", {"x"}, "1", true},
        {"=5", "", {}, "5", true},
        {"a..b", "a", {"", "b"}, "", false},
        {"a.", "a", {""}, "", false},
        {"a=", "a", {}, "", true},
        {"button=pressed", "button", {}, "pressed", true},
        {"", "", {}, "", false},
    };
    for (const Case& c : cases) {
        ParsedEvent event(c.text);
        const kelm_command_record& record = event.fields();
        EXPECT_STREQ(record.name, c.name) << c.text;
        EXPECT_THAT(partsOf(record), ElementsAreArray(c.parts)) << c.text;
        EXPECT_STREQ(record.value, c.value) << c.text;
        EXPECT_EQ(record.hasValue != 0, c.hasValue) << c.text;
    }
}

TEST(ParsedEvent, NoPointerIsNullAndAnEmptyTextHasNoBuffer) {
    ParsedEvent empty("");
    EXPECT_EQ(empty.fields().buffer, nullptr);
    // The length 6 is needed: built from the literal alone, the string would end at the NUL and
    // the case would test plain "a".
    ParsedEvent cut(std::string("a\0.b=c", 6));  // a component sees the text up to its NUL
    EXPECT_STREQ(cut.fields().name, "a");
    EXPECT_EQ(cut.fields().partCount, 0u);
    for (const ParsedEvent* event : {&empty, &cut}) {
        // Walks the whole array, not just partCount entries, because a component may read a part
        // that was not sent.
        for (const char* part : event->fields().parts) ASSERT_NE(part, nullptr);
        EXPECT_NE(event->fields().name, nullptr);
        EXPECT_NE(event->fields().value, nullptr);
    }
}

// The 32nd part begins at ".32", so parts[31] takes everything after that dot, the equals sign
// too, and no value is found. Index i holds the number i + 1.
TEST(ParsedEvent, StopsCuttingAfterThirtyTwoParts) {
    std::string text = "n";
    for (int i = 1; i <= 33; ++i) text += "." + std::to_string(i);
    text += "=v";
    ParsedEvent event(text);
    const kelm_command_record& record = event.fields();
    ASSERT_EQ(record.partCount, 32u);
    EXPECT_STREQ(record.parts[30], "31");
    EXPECT_STREQ(record.parts[31], "32.33=v") << "the last part keeps the rest of the text";
    EXPECT_EQ(record.hasValue, 0);
    EXPECT_STREQ(record.value, "");

    std::string exactly = "n";
    for (int i = 1; i <= 32; ++i) exactly += ".p";
    ParsedEvent full(exactly + "=v");
    EXPECT_EQ(full.fields().partCount, 32u);
    EXPECT_STREQ(full.fields().parts[31], "p=v") << "no more cuts once 32 parts are found";
}

// A run of blanks between words counts as one cut, but a blank at the very start leaves an empty
// first word. An opening quote also ends the word before it, so a text that begins with a quote
// gets an empty word first, while a quote after a blank adds none. A quote left open runs to the
// end.
TEST(QuotedWords, SplitsAtBlanksAndQuotes) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"12 100", {"12", "100"}},
        {"'a b' c", {"", "a b", "c"}},
        {"x '' y", {"x", "", "y"}},
        {"ab'c d'e", {"ab", "c d", "e"}},
        {" x", {"", "x"}},
        {"x  y", {"x", "y"}},
        {"''", {"", ""}},
        {"'open end", {"", "open end"}},
        {"", {}},
        // What a link sends its driver.
        {"RC 12 5 7 'FULL' 0", {"RC", "12", "5", "7", "FULL", "0"}},
        {"IW 28 'abc' 40 1", {"IW", "28", "abc", "40", "1"}},
        {"IW 28 'two words' 40 1", {"IW", "28", "two words", "40", "1"}},
        {"GS 7 12 1 0", {"GS", "7", "12", "1", "0"}},
    };
    for (const Case& c : cases) EXPECT_THAT(quotedWords(c.text), ElementsAreArray(c.words)) << c.text;
}

// Words w0 to w31 are kept and the last eight are dropped. Reading past the end with wordAt gives
// an empty string, so a reader need not check the count first.
TEST(QuotedWords, KeepsTheFirstThirtyTwoWords) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "w" + std::to_string(i) + " ";
    const std::vector<std::string> words = quotedWords(text);
    ASSERT_EQ(words.size(), 32u);
    EXPECT_EQ(words[31], "w31");
    EXPECT_EQ(wordAt(words, 32), "");
    EXPECT_THAT(quotedWords("a b", '"'), ElementsAre("a", "b"));
    EXPECT_THAT(quotedWords("\"a b\"", '"'), ElementsAre("", "a b"));
    EXPECT_THAT(wordAt({}, 0), IsEmpty());
}

}  // namespace
}  // namespace panel_host
