/*
 * Tests how texts from the host are split into tokens and how the lookups turn replies into
 * devices, offsets, slots and id lists. Replies are preset in the RecordingHost under the exact
 * command text; a command without one gets a null reply, which stands for an unknown name. The
 * release counters then show whether the reply pointers went back to the host.
 */
#include "recording_host.h"

#include <gtest/gtest.h>

namespace {

// The splitter is local to this function, so its tokens are copied into strings before it goes
// away.
std::vector<std::string> tokensOf(const char* text) {
    const decodeKELMString words(text, '\'');
    std::vector<std::string> tokens;
    for (int i = 0; i < words.count; ++i) tokens.emplace_back(words.tokens[i]);
    return tokens;
}

using Tokens = std::vector<std::string>;

}  // namespace

TEST(DecodeKelmString, SplitsAtBlanksAndQuotes) {
    struct Case { const char* text; Tokens tokens; };
    // A run of blanks separates once, but a blank or quote at the very start leaves an empty first
    // token. Blanks between quotes belong to the token, a pair of quotes with nothing inside gives
    // an empty one, and a quote never closed runs to the end. Empty and null texts give no tokens.
    const Case cases[] = {
        {"12 100", {"12", "100"}},
        {"'a b' c", {"", "a b", "c"}},
        {"x '' y", {"x", "", "y"}},
        {"ab'c d'e", {"ab", "c d", "e"}},
        {" lead", {"", "lead"}},
        {"a  b", {"a", "b"}},
        {"'open quote", {"", "open quote"}},
        {"3 100 5 2 'Main'", {"3", "100", "5", "2", "Main"}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokensOf(c.text), c.tokens) << (c.text ? c.text : "(null)");
}

TEST(DecodeKelmString, KeepsTheFirstThirtyTwoTokens) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "w" + std::to_string(i) + " ";
    const decodeKELMString words(text.c_str(), '\'');
    // Of w0 to w39 the last eight are dropped, so w31 is the final token. token() answers an index
    // outside the list with an empty text, before the start as well as after the end.
    EXPECT_EQ(words.count, 32);
    EXPECT_STREQ(words.tokens[31], "w31");
    EXPECT_EQ(words.token(32), "");
    EXPECT_EQ(words.token(-1), "");
}

TEST(Lookups, InstanceLookupReadsDeviceAndOffset) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    host.textReplies["SD 'Rtr_Main'"] = "17 0";
    host.textReplies["SD 'Short'"] = "9";
    host.textReplies["SD 'Words'"] = "abc def";
    int device = -1, offset = -1;
    EXPECT_TRUE(component.lookupInstance("Rtr_Main", &device, &offset));
    EXPECT_EQ(device, 17);
    EXPECT_EQ(offset, 0);
    // A missing offset reads as 0, overwriting what was there. Any reply counts as found, even
    // "abc def", whose words read as 0; the result turns false for a null reply. Pointers the
    // caller does not need may be null.
    EXPECT_TRUE(component.lookupInstance("Short", &device, &offset));
    EXPECT_EQ(device, 9);
    EXPECT_EQ(offset, 0);
    EXPECT_TRUE(component.lookupInstance("Words", &device, nullptr));
    EXPECT_EQ(device, 0);
    EXPECT_FALSE(component.lookupInstance("Unknown", &device, &offset));
    EXPECT_EQ(device, 0);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(host.released, 3);
    EXPECT_EQ(host.nullReleases, 1);
    EXPECT_TRUE(host.outstanding.empty());
}

TEST(Lookups, AnInstanceParameterIsLookedUpOnlyWhenItChanges) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    host.textReplies["SD 'rtr'"] = "17 0";
    kelm_string stored;
    int device = -1;
    EXPECT_TRUE(component.storeInstance("rtr", stored, device));
    EXPECT_EQ(stored, "rtr");
    EXPECT_EQ(device, 17);
    // The 5 differs from the real device 17, so finding it unchanged proves that the repeated name
    // did not write the device.
    device = 5;
    EXPECT_FALSE(component.storeInstance("rtr", stored, device));
    EXPECT_EQ(device, 5);
    // True means that the name changed, not that it was found: "gone" has no reply, so its device
    // becomes 0.
    EXPECT_TRUE(component.storeInstance("gone", stored, device));
    EXPECT_EQ(device, 0);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"SD 'rtr'", "SD 'gone'"}));
}

TEST(Lookups, SlotLookupReadsDeviceSlotTypeAndText) {
    struct Case { const char* reply; int device; int slot; char type; const char* text; };
    // The reply holds the device, a base, an offset, a type number and a quoted text; the slot is
    // base plus offset, so 100 and 5 give 105. Type 1 reads as I, 2 as G and 3 as R, and a missing
    // type as I. A missing text empties the old one. In the sixth case the first number reads as
    // 2147483647, and adding 5 passes the range, so the slot is 0.
    const Case cases[] = {
        {"3 100 5 2 'Main'", 3, 105, 'G', "Main"},
        {"4 10 0 3 'A B'", 4, 10, 'R', "A B"},
        {"4 10 0 1", 4, 10, 'I', ""},
        {"4", 4, 0, 'I', ""},
        // A base and an offset whose sum an int cannot hold name no slot; one too large for an
        // int on its own reads as the largest.
        {"4 99999999999 5 1", 4, 0, 'I', ""},
        {"4 -2147483000 -1000 1", 4, 0, 'I', ""},
        {"4 99999999999 0 1", 4, 2147483647, 'I', ""},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        RecordingComponent component(&host, "");
        host.textReplies["SS 'Pkg' 'state'"] = c.reply;
        kelm_string text("old");
        int device = -1, slot = -1;
        char type = 0;
        EXPECT_TRUE(component.lookupSlot("Pkg", "state", text, &device, &slot, &type)) << c.reply;
        EXPECT_EQ(device, c.device) << c.reply;
        EXPECT_EQ(slot, c.slot) << c.reply;
        EXPECT_EQ(type, c.type) << c.reply;
        EXPECT_EQ(text, c.text) << c.reply;
        // The form without a text takes null for results that are not wanted, and still gives its
        // reply back, which makes two releases per case.
        EXPECT_TRUE(component.lookupSlot("Pkg", "state", &device, nullptr, nullptr)) << c.reply;
        EXPECT_EQ(host.released, 2) << c.reply;
    }
}

TEST(Lookups, IdListSplitsTheReplyAtCommas) {
    RecordingHost host;
    RecordingComponent component(&host, "");
    host.textReplies["XI '1' 'key_'"] = "key_1,key_2";
    const kelm_stringlist ids = component.getIdList("1", "key_");
    ASSERT_EQ(ids.count(), 2);
    EXPECT_EQ(ids[1], "key_2");
    // No reply gives an empty list, and the null pointer is handed back like a real one.
    EXPECT_EQ(component.getIdList("2", "").count(), 0);
    EXPECT_EQ(host.released, 1);
    EXPECT_EQ(host.nullReleases, 1);
}
