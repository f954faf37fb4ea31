// The ISDN phone book driven as the ISDN screen drives it: layouts and instance, then the menu,
// the list page and the keypad page.
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

const char* const folder = "components/Studios/bayDialBook";
// These device numbers reappear in the expected traffic: "RN 70 3 1" reads database 3, index 1 of
// this book.
const int book = 70;
const int otherBook = 71;

// A book of `count` entries "Entry <k>" with number "0100<k>" and details "<detail> <k>".
SiteBuilder phoneBookSite(int count) {
    SiteBuilder site;
    site.instance("isdnbook", book).instance("otherbook", otherBook);
    // The count is itself a name, stored as text at index 1 of database 0, where loadPhoneBook
    // looks for it.
    site.name(book, 0, 1, std::to_string(count));
    for (int k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        site.name(book, 3, k, "Entry " + n).name(book, 1, k, "0100" + n);
        site.name(book, 4, k, "Help " + n).name(book, 5, k, "Del " + n).name(book, 6, k, "Centre " + n);
    }
    // Only entry 1 has a coding text, so that picking another entry shows what happens when a
    // detail database has no answer.
    site.name(book, 7, 1, "G722");
    // One entry, whose name does not occur in the first book. It has no number here; the test that
    // needs one adds it.
    site.name(otherBook, 0, 1, "1").name(otherBook, 3, 1, "Elsewhere");
    return site;
}

// Sends both layouts before the instance, as the load needs the keypad's file, then advances time
// far enough for the load timer to fire. The component comes back with its list filled and the
// keypad page shown.
Component& loadedBook(TestHost& host) {
    Component& dial = host.create(KELM_PLUGIN_PATH, folder);
    dial.parent("layoutDB=bayDialList");
    dial.parent("layoutKeypad=bayDialKeypad");
    dial.parent("instance=isdnbook");
    host.advance(10);
    return dial;
}

// Follows a start from creation to the loaded book: the menu panel comes first, the layouts are
// prepared, and the instance brings the reads, the list entries and the keypad page in that order.
TEST(BayDialBookLoad, FillsTheListAndOpensOnTheKeypad) {
    TestHost host(phoneBookSite(3).build());
    Component& dial = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(dial.panelFile("3"), std::string(folder) + "/layouts/bayDialMenu.kelm_ui");
    dial.parent("layoutDB=bayDialList");
    dial.parent("layoutKeypad=bayDialKeypad");
    EXPECT_EQ(dial.parent("return=all"), "layoutDB=bayDialList\nlayoutKeypad=bayDialKeypad");
    EXPECT_EQ(dial.parent("return=layoutDB"), "");
    EXPECT_EQ(dial.parent("_events"), "notify=*");
    EXPECT_EQ(dial.parent("_commands"), "myParam=[value]");
    // Takes the traffic so far out of the record, so the next check sees only what the repeated
    // layouts cause.
    dial.takeSent();
    // Unchanged layouts are not prepared again.
    dial.parent("layoutDB=bayDialList");
    dial.parent("layoutKeypad=bayDialKeypad");
    EXPECT_THAT(dial.takeSent(), IsEmpty());

    dial.parent("instance=isdnbook");
    dial.parent("instance=isdnbook");
    host.advance(10);
    // The expected lines are a selection in order, not the whole traffic: the read and the add of
    // entry 2 also happen but are not listed.
    EXPECT_TRUE(InOrder(dial.takeSent(), {"SD 'isdnbook'", "RN 70 0 1", "RN 70 3 1", "TP 'add=Entry 1' '1' 'LB_Database'",
                                         "RN 70 3 3", "TP 'add=Entry 3' '1' 'LB_Database'",
                                         "PS '2' 'components/Studios/bayDialBook/layouts/bayDialKeypad.kelm_ui'",
                                         "TP 'statesheet=mcrMenubutton_selected' '3' 'Manual'"}));
    EXPECT_TRUE(dial.panelShown("2"));
    dial.parent("PIN=4711");
    EXPECT_EQ(dial.property("2", "PIN", "text"), "4711");
}

// A name is looked up in the device now loaded: one left over from the old book would dial
// whatever number the new device holds at the index a missing name finds.
TEST(BayDialBookLoad, ANewDeviceStartsTheListAfreshAndDropsThePick) {
    // The second device has the number 09999 at index 0, where a missing name would lead, and 0200
    // at index 1, the place of its real entry. Whichever number is notified shows which index was
    // used.
    TestHost host(phoneBookSite(3).name(otherBook, 1, 0, "09999").name(otherBook, 1, 1, "0200").build());
    Component& dial = loadedBook(host);
    dial.click("3", "Database");
    ASSERT_TRUE(dial.select("1", "LB_Database", "Entry 2"));
    // Opening the list page and picking an entry have already notified the host, so only what
    // follows this point counts as the answer to the new instance.
    const size_t before = dial.notifications().size();

    dial.parent("instance=otherbook");
    // The pick of the old book goes at once, before the new book is read.
    const std::vector<std::string> told = dial.notifications();
    EXPECT_THAT(std::vector<std::string>(told.begin() + before, told.end()), ElementsAre("Dname=", "Dnumber="));
    EXPECT_EQ(dial.property("1", "Location", "text"), "");
    EXPECT_EQ(dial.property("1", "DB_Number", "text"), "");
    EXPECT_EQ(dial.property("1", "Assistance", "text"), "");
    host.advance(10);
    EXPECT_THAT(dial.control("1", "LB_Database")->items, ElementsAre("Elsewhere"));

    // The old name is no longer in the list, so the operator cannot pick it and it is never looked
    // up in the new device.
    EXPECT_FALSE(dial.select("1", "LB_Database", "Entry 2"));
    ASSERT_TRUE(dial.select("1", "LB_Database", "Elsewhere"));
    EXPECT_THAT(dial.notifications(), Not(Contains("Dnumber=09999")));
    EXPECT_EQ(dial.notifications().back(), "Dnumber=0200");
}

// The count has eleven digits, past the range of an int, and must end as the database limit. The
// site holds no names, so the test is about the number of reads and not their answers.
TEST(BayDialBookLoad, ACountNoDatabaseHoldsIsBoundedWithADebugLine) {
    TestHost host(SiteBuilder().instance("isdnbook", book).name(book, 0, 1, "99999999999").build());
    Component& dial = loadedBook(host);
    EXPECT_THAT(dial.debug(), Contains("bayDialBook:: entry count '99999999999' read as 65535\n"));
    // The prefix picks out the reads of database 3, one for each index from 1 to 65535, and leaves
    // out the read of the count itself.
    EXPECT_EQ(WithPrefix(dial.sent(), "RN 70 3 ").size(), 65535u);
    EXPECT_TRUE(dial.panelShown("2"));
}

TEST(BayDialBookList, ASelectedEntryShowsItsDetailsAndTellsTheScreen) {
    TestHost host(phoneBookSite(3).build());
    Component& dial = loadedBook(host);
    dial.click("3", "Database");
    ASSERT_TRUE(dial.panelShown("1"));
    ASSERT_TRUE(dial.select("1", "LB_Database", "Entry 2"));
    EXPECT_EQ(dial.property("1", "Location", "text"), "Entry 2");
    EXPECT_EQ(dial.property("1", "DB_Number", "text"), "01002");
    EXPECT_EQ(dial.property("1", "Assistance", "text"), "Help 2");
    EXPECT_EQ(dial.property("1", "DEL", "text"), "Del 2");
    EXPECT_EQ(dial.property("1", "Centre", "text"), "Centre 2");
    // Entry 2 has no coding text: the detail read before it stays.
    EXPECT_EQ(dial.property("1", "Coding", "text"), "Centre 2");
    // The first, empty pair comes from opening the list page; the second pair comes from the pick.
    EXPECT_THAT(dial.notifications(), ElementsAre("Dname=", "Dnumber=", "Dname=Entry 2", "Dnumber=01002"));

    // Typing on the keyboard jumps to the first name that begins with the text.
    dial.takeSent();
    dial.type("1", "Keyboard", "Entry 3");
    EXPECT_THAT(dial.takeSent(), Contains("TP 'selected.text.begins=Entry 3' '1' 'LB_Database'"));
    // Each click leads to one move of the selection, although the component also hears of presses.
    dial.click("1", "Up");
    dial.click("1", "Down");
    EXPECT_TRUE(InOrder(dial.takeSent(), {"TP 'selected=previous' '1' 'LB_Database'", "TP 'selected=next' '1' 'LB_Database'"}));
}

// One press of a paging key. Rows count from 0 while entry names count from 1, so row 15 is "Entry
// 16".
struct PagingCase {
    const char* key;
    int from;  // list index, 0-based
    int target;
};

TEST(BayDialBookList, BigKeysJumpNineEntries) {
    // With 30 entries, Big_Up from 15 gives 6 and from 5 gives -4, both going to row 0, while 19
    // gives 10 and is kept. Big_Down from 13 gives 22, above 30 - 9 = 21, and goes to row 29; 10
    // and 0 give 19 and 9, which are kept.
    const PagingCase cases[] = {
        {"Big_Up", 15, 0}, {"Big_Up", 19, 10}, {"Big_Up", 5, 0},
        {"Big_Down", 10, 19}, {"Big_Down", 13, 29}, {"Big_Down", 0, 9},
    };
    for (const PagingCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        // Each case gets its own host, so no selection is left over from the case before.
        TestHost host(phoneBookSite(30).build());
        Component& dial = loadedBook(host);
        dial.click("3", "Database");
        ASSERT_TRUE(dial.select("1", "LB_Database", "Entry " + std::to_string(c.from + 1)));
        // Discards the traffic of loading and picking, leaving the jump as the one line that the
        // check can find.
        dial.takeSent();
        dial.click("1", c.key);
        EXPECT_THAT(WithPrefix(dial.takeSent(), "TP 'selected.id"),
                    ElementsAre("TP 'selected.id=" + std::to_string(c.target) + "' '1' 'LB_Database'"));
    }
}

TEST(BayDialBookKeypad, KeyedStoredAndRecalledNumbers) {
    TestHost host(phoneBookSite(1).build());
    Component& dial = loadedBook(host);
    ASSERT_TRUE(dial.type("2", "Keypad", "0207"));
    EXPECT_EQ(dial.property("2", "Number_To_Dial", "text"), "0207");

    dial.click("2", "Store_2");
    EXPECT_EQ(dial.property("2", "Recall_2", "text"), "0207");
    // Replaces the keyed number with 999, so that 0207 can come back only from the Recall key.
    dial.type("2", "Keypad", "999");
    dial.click("2", "Recall_2");
    EXPECT_EQ(dial.property("2", "Number_To_Dial", "text"), "0207");
    // Three notifications for four actions: Store saves the number without telling the screen.
    EXPECT_THAT(dial.notifications(), ElementsAre("Mnumber=0207", "Mnumber=999", "Mnumber=0207"));

    // The list page clears the keypad; a Store key then clears its Recall key.
    dial.click("3", "Database");
    EXPECT_EQ(dial.property("2", "Number_To_Dial", "text"), "");
    EXPECT_EQ(dial.property("3", "Database", "statesheet"), "mcrMenubutton_selected");
    EXPECT_EQ(dial.property("3", "Manual", "statesheet"), "mcrMenubutton_deselected");
    EXPECT_FALSE(dial.panelShown("2"));
    dial.click("3", "Manual");
    // Typing an empty text makes the keyed number empty, and Store_2 then writes that over the
    // 0207 held by its Recall key.
    dial.type("2", "Keypad", "");
    dial.click("2", "Store_2");
    EXPECT_EQ(dial.property("2", "Recall_2", "text"), "");
}

TEST(BayDialBookMenu, ManualClearsTheListPage) {
    TestHost host(phoneBookSite(2).build());
    Component& dial = loadedBook(host);
    dial.click("3", "Database");
    dial.select("1", "LB_Database", "Entry 1");
    dial.takeSent();
    dial.click("3", "Manual");
    const std::vector<std::string> sent = dial.takeSent();
    // The list page is removed before the keypad page is shown, and the host hears the empty name
    // and number last, after the details and the selection are gone.
    EXPECT_TRUE(InOrder(sent, {"TP 'statesheet=mcrMenubutton_deselected' '3' 'Database'",
                               "TP 'statesheet=mcrMenubutton_selected' '3' 'Manual'", "PR '1'",
                               "PS '2' 'components/Studios/bayDialBook/layouts/bayDialKeypad.kelm_ui'",
                               "TP 'text=' '1' 'DB_Number'", "TP 'text=' '1' 'Location'", "TP 'text=' '1' 'Coding'",
                               "TP 'selected=none' '1' 'LB_Database'", "HN 'Dname='", "HN 'Dnumber='"}));
    EXPECT_EQ(dial.property("1", "Location", "text"), "");
    // Presses (as opposed to releases) of the menu and paging keys do nothing.
    dial.takeSent();
    dial.press("3", "Database");
    // A release from a panel that is none of the three is ignored, even with the id of a menu key.
    dial.forceEvent("4", "Database", "button=released");
    EXPECT_THAT(dial.takeSent(), IsEmpty());
}

}  // namespace
