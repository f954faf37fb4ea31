/*
 * Pins down what kelm_string gives for ordinary and for odd input: null pointers, positions
 * outside the text, numbers too large for int. Each test builds its own values, so they can run in
 * any order. Many expectations fix a rule that callers may lean on, such as clipping a range
 * instead of failing.
 */
#include "kelm_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

TEST(KelmString, BuildsNumbersInBaseWidthAndFill) {
    EXPECT_EQ(kelm_string(42), "42");
    EXPECT_EQ(kelm_string(-7), "-7");
    // The arguments after the value are fill character, least width and base.
    EXPECT_EQ(kelm_string(7, '0', 3, 10), "007");
    EXPECT_EQ(kelm_string(255, ' ', 0, 16), "ff");
    // INT_MIN has no positive counterpart in int, so a conversion that simply negates the value
    // would overflow.
    EXPECT_EQ(kelm_string(INT_MIN), "-2147483648");
    EXPECT_EQ(kelm_string(5, '\0', 4, 10), "5");  // no fill character: no filling
    EXPECT_EQ(kelm_string(static_cast<const char*>(nullptr)), "");
}

TEST(KelmString, ComparesWithTextsAndNumbers) {
    const kelm_string twelve("12");
    EXPECT_TRUE(twelve == 12);
    // A number is compared by its decimal text, not by value: "012" is not 12, and "" is not 0
    // although toInt reads it as 0.
    EXPECT_TRUE(kelm_string("012") != 12);
    EXPECT_TRUE(kelm_string("") != 0);
    EXPECT_TRUE(twelve == "12");
    EXPECT_TRUE("12" == twelve);
    EXPECT_TRUE(twelve != kelm_string("12 "));
    EXPECT_TRUE(kelm_string("Abc") != "abc");
    EXPECT_TRUE(kelm_string("a") < kelm_string("b"));
    EXPECT_TRUE(kelm_string("B") < kelm_string("a"));  // byte order
}

TEST(KelmString, JoinsTextsAndNumbers) {
    // The leftmost operand has to be a kelm_string, as "RC " + 5 alone would be pointer
    // arithmetic. The int joins as its digits, the char as itself.
    kelm_string s = kelm_string("RC ") + 5 + " " + kelm_string("x") + 'y';
    EXPECT_EQ(s, "RC 5 xy");
    s += -3;
    s += "!";
    s.append(kelm_string("?"));
    EXPECT_EQ(s, "RC 5 xy-3!?");
    EXPECT_EQ("a" + kelm_string("b"), "ab");
}

TEST(KelmString, ReadsNumbers) {
    struct Case { const char* text; int toInt; int firstInt; };
    // toInt wants the number at the start, after blanks at most, while firstInt takes the first
    // one anywhere. A minus right after a letter is no sign, so "x-3" gives 3 and "cam -3" gives
    // -3. Values out of range stop at the limits of int.
    const Case cases[] = {
        {"12", 12, 12},       {"12abc", 12, 12},    {"  -4", -4, -4},  {"R5", 0, 5},
        {"abc", 0, 0},        {"", 0, 0},           {"x-3", 0, 3},     {"cam -3", 0, -3},
        {"99999999999999", INT_MAX, INT_MAX},       {"-99999999999999", INT_MIN, INT_MIN},
        {"+7", 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kelm_string(c.text).toInt(), c.toInt) << c.text;
        EXPECT_EQ(kelm_string(c.text).firstInt(), c.firstInt) << c.text;
        EXPECT_EQ(static_cast<int>(kelm_string(c.text)), c.toInt) << c.text;
    }
}

TEST(KelmString, ArgFillsTheLowestPlaceholderLeft) {
    EXPECT_EQ(kelm_string("%1=%2").arg("a").arg("b"), "a=b");
    // Lowest means by number, not by place in the text.
    EXPECT_EQ(kelm_string("%2 then %1").arg("a"), "%2 then a");
    // One call fills each occurrence of its placeholder.
    EXPECT_EQ(kelm_string("%1-%1").arg(7), "7-7");
    EXPECT_EQ(kelm_string("none").arg("x"), "none");
    // The fourth value finds no placeholder left and is dropped.
    EXPECT_EQ(kelm_string("%1 %2 %3").arg("a").arg("b").arg("c").arg("d"), "a b c");
    EXPECT_EQ(kelm_string("%03").arg("x"), "%03");  // %0 is no placeholder
    EXPECT_EQ(kelm_string("dev_%1").arg(7, '0', 3, 10), "dev_007");
    EXPECT_EQ(kelm_string("100%").arg("x"), "100%");
}

TEST(KelmString, SplitsAtTheFirstSeparator) {
    kelm_string left, right;
    kelm_string("a=b=c").split('=', left, right);
    EXPECT_EQ(left, "a");
    EXPECT_EQ(right, "b=c");
    // right still holds "b=c" from the split above, so this also shows that it is emptied when
    // there is no separator.
    kelm_string("abc").split('=', left, right);
    EXPECT_EQ(left, "abc");
    EXPECT_EQ(right, "");
    kelm_string self("x=y");
    self.split('=', self, right);  // the text may be split into itself
    EXPECT_EQ(self, "x");
    EXPECT_EQ(right, "y");
}

TEST(KelmString, FindsCharactersAndTexts) {
    const kelm_string s("Hello World");
    EXPECT_EQ(s.find('o'), 4);
    EXPECT_EQ(s.find('o', 5), 7);
    EXPECT_EQ(s.find('z'), -1);
    EXPECT_EQ(s.find("World"), 6);
    EXPECT_EQ(s.find("world"), -1);
    EXPECT_EQ(s.find("world", 0, false), 6);
    EXPECT_EQ(s.find('w', 0, false), 6);
    // A start past the end finds nothing, while a negative one counts as 0.
    EXPECT_EQ(s.find("o", 100), -1);
    EXPECT_EQ(s.find('o', -5), 4);
    EXPECT_TRUE(s.startsWith("Hell"));
    EXPECT_FALSE(s.startsWith("hell"));
    EXPECT_TRUE(s.startsWith(""));
    EXPECT_TRUE(s.endsWith("World"));
}

TEST(KelmString, CopiesAndEditsStayInsideTheText) {
    EXPECT_EQ(kelm_string("  a \t b\n ").simplifyWhiteSpace(), "a b");
    EXPECT_EQ(kelm_string("   ").simplifyWhiteSpace(), "");
    EXPECT_EQ(kelm_string("AbC").lower(), "abc");
    EXPECT_EQ(kelm_string("abc").left(2), "ab");
    EXPECT_EQ(kelm_string("abc").left(10), "abc");
    EXPECT_EQ(kelm_string("abc").left(-1), "");
    EXPECT_EQ(kelm_string("abc").right(2), "bc");
    EXPECT_EQ(kelm_string("abcdef").mid(2, 2), "cd");
    EXPECT_EQ(kelm_string("abc").mid(5), "");
    EXPECT_EQ(kelm_string("abc")[1], 'b');
    EXPECT_EQ(kelm_string("abc")[3], '\0');
    EXPECT_EQ(kelm_string("abc")[-1], '\0');

    kelm_string s("a~b~c");
    s.replace('~', '=');
    EXPECT_EQ(s, "a=b=c");
    // The inserted text must not be searched again, or "=" would be found in its own replacement
    // without end.
    s.replace(kelm_string("="), kelm_string("=="));
    EXPECT_EQ(s, "a==b==c");
    EXPECT_EQ(kelm_string("abcdef").remove(1, 2), "adef");
    EXPECT_EQ(kelm_string("abc").remove(2, 100), "ab");
    EXPECT_EQ(kelm_string("abc").remove(5, 1), "abc");
    // The range covers positions -1 and 0, of which only 0 exists, so one character goes.
    EXPECT_EQ(kelm_string("abc").remove(-1, 2), "bc");
}

TEST(KelmString, ServesAsMapKey) {
    std::map<kelm_string, int> keys{{"b", 2}, {"a", 1}, {"B", 0}};
    // Keys follow byte order: 'B' is 0x42 and 'a' is 0x61.
    EXPECT_EQ(keys.begin()->first, "B");
    // operator[] would insert 0 for a missing key, so the 1 shows that an equal text finds the
    // entry.
    EXPECT_EQ(keys[kelm_string("a")], 1);
}
