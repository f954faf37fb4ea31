/*
 * Checks kelm_stringlist from splitting and joining to editing, lookup, sorting and iteration.
 * Most results are compared as joined text, which shows order and empty items at once; the first
 * test therefore secures the round trip that the others build on.
 */
#include "kelm_string.h"

#include <gtest/gtest.h>

TEST(KelmStringList, SplitsAndJoinsAtASeparator) {
    struct Case { const char* text; int count; };
    const Case cases[] = {{"", 0}, {"a", 1}, {"a,b", 2}, {"a,,b", 3}, {",", 2}, {"a,", 2}};
    for (const Case& c : cases) {
        // Joining with the same separator must give back the exact text, empty items at either end
        // included.
        const kelm_stringlist list(c.text, ',');
        EXPECT_EQ(list.count(), c.count) << c.text;
        EXPECT_EQ(list.toString(','), c.text) << c.text;
    }
    kelm_stringlist list;
    list.fromString("x|y", '|');
    EXPECT_EQ(list[1], "y");
}

TEST(KelmStringList, ReadsOutsideTheListAsEmpty) {
    const kelm_stringlist list("0,1,2", ',');
    EXPECT_EQ(list[2], "2");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(list[-1], "");
    EXPECT_EQ(list[100000].toInt(), 0);
}

TEST(KelmStringList, AppendsFindsAndEdits) {
    kelm_stringlist list;
    list << "b" << kelm_string("a");
    list += "c";
    list += kelm_stringlist("d,e", ',');
    EXPECT_EQ(list.toString(','), "b,a,c,d,e");
    // The list is both source and target here; its five items must be appended once, giving ten.
    list << list;
    EXPECT_EQ(list.count(), 10);
    // "c" now stands at 2 and 7, and the first one counts.
    EXPECT_EQ(list.find("c"), 2);
    EXPECT_EQ(list.find("C"), -1);
    EXPECT_EQ(list.find("C", false), 2);
    EXPECT_EQ(list.valueCount("a"), 2);

    list.clear();
    list << "x" << "y" << "z";
    list.deleteItem(1);
    // Positions outside the list leave it as it is.
    list.deleteItem(7);
    list.deleteItem(-1);
    EXPECT_EQ(list.toString(','), "x,z");
    list.replaceItem("w", 0);
    list.replaceItem("q", 3);  // grows so the write is kept
    list.replaceItem("never", -1);
    // Far above the growth limit, so the write is dropped and no memory is taken.
    list.replaceItem("never", 1 << 30);
    EXPECT_EQ(list.toString(','), "w,z,,q");

    // Assigning a text makes it the single item, without splitting.
    list = kelm_string("only");
    EXPECT_EQ(list.count(), 1);
}

TEST(KelmStringList, SetsItsCount) {
    kelm_stringlist list("a,b", ',');
    // The fill goes only into the new places; "a" and "b" stay.
    list.setCount(5, "DISABLE");
    EXPECT_EQ(list.toString(','), "a,b,DISABLE,DISABLE,DISABLE");
    list.setCount(1);
    EXPECT_EQ(list.toString(','), "a");
    list.setCount(-3);
    EXPECT_EQ(list.count(), 0);
}

TEST(KelmStringList, ReadsNamedParams) {
    const kelm_stringlist list("device=12,offset=3=4,flag,offset=9", ',');
    EXPECT_EQ(list.getNamedParam("device"), "12");
    EXPECT_EQ(list.getNamedParam("offset"), "3=4");
    // An item without '=' and a missing name both read as empty, so a caller cannot tell them
    // apart.
    EXPECT_EQ(list.getNamedParam("flag"), "");
    EXPECT_EQ(list.getNamedParam("missing"), "");
}

TEST(KelmStringList, SortsByTextOrByNumber) {
    kelm_stringlist list("10,2,b,1", ',');
    list.sort();
    // As text, "10" comes before "2" because '1' is less than '2'.
    EXPECT_EQ(list.toString(','), "1,10,2,b");
    list.sort(true);
    // "b" reads as 0 and so comes before 1.
    EXPECT_EQ(list.toString(','), "b,1,2,10");
}

TEST(KelmStringList, IteratesInOrder) {
    const kelm_stringlist list("a,b,c", ',');
    kelm_string joined;
    for (kelm_stringlistIterator it = list.begin(); it != list.end(); ++it) joined += *it;
    EXPECT_EQ(joined, "abc");
}
