/*
 * Checks how commandRecord splits a command text into name, parts and value, and how the notify
 * classes read the result. The parsing tests look at the record's fields directly, including the
 * slots and padding bytes that a component could read without checking partCount. The notify tests
 * then go through the accessors with filled, empty and null records. The last one fills a
 * revertive record by hand to reach the end of its text field.
 */
#include "recording_host.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace {

// The separator keeps empty parts visible: "a..b" gives "|b", an empty part followed by b.
std::string partsOf(const commandRecord& record) {
    std::string joined;
    for (uint32_t i = 0; i < record.partCount; ++i) joined += (i ? "|" : "") + std::string(record.parts[i]);
    return joined;
}

}  // namespace

TEST(CommandRecord, ParsesNamePartsAndValue) {
    struct Case { const char* text; const char* name; uint32_t partCount; const char* parts; const char* value; int hasValue; };
    // The first '=' ends the name and parts, so later dots and equals signs belong to the value.
    // hasValue is what tells "a=" from "a", as both have an empty value.
    const Case cases[] = {
        {"abc", "abc", 0, "", "", 0},
        {"a.b.c=v", "a", 2, "b|c", "v", 1},
        {"a=b=c", "a", 0, "", "b=c", 1},
        {"a=b.c", "a", 0, "", "b.c", 1},
        {".x=1", "", 1, "x", "1", 1},
        {"=5", "", 0, "", "5", 1},
        {"a..b", "a", 2, "|b", "", 0},
        {"a.", "a", 1, "", "", 0},
        {"a=", "a", 0, "", "", 1},
        {"", "", 0, "", "", 0},
        {nullptr, "", 0, "", "", 0},
    };
    for (const Case& c : cases) {
        const std::string label = c.text ? c.text : "(null)";
        // Built over stale bytes, as on a reused stack: the component must find none of them,
        // not even in the padding after hasValue.
        alignas(commandRecord) unsigned char storage[sizeof(commandRecord)];
        std::memset(storage, 0xA5, sizeof storage);
        // Placement new runs the constructor on the prepared bytes without clearing them first. An
        // object made this way is not destroyed on its own, hence the explicit destructor call at
        // the end of the loop.
        const commandRecord& record = *new (storage) commandRecord(c.text);
        for (size_t at = offsetof(kelm_command_record, hasValue) + 1; at < offsetof(kelm_command_record, buffer); ++at) {
            EXPECT_EQ(storage[at], 0) << label << " padding byte " << at;
        }
        EXPECT_STREQ(record.name, c.name) << label;
        EXPECT_EQ(record.partCount, c.partCount) << label;
        EXPECT_EQ(partsOf(record), c.parts) << label;
        EXPECT_STREQ(record.value, c.value) << label;
        EXPECT_EQ(record.hasValue, c.hasValue) << label;
        for (const char* part : record.parts) EXPECT_NE(part, nullptr) << label;
        // Slots past partCount must point to empty text, so reading one without checking the count
        // is harmless.
        for (uint32_t i = record.partCount; i < kelm_command_record::maxParts; ++i) EXPECT_STREQ(record.parts[i], "") << label;
        record.~commandRecord();
    }
}

// The text has 33 parts for 32 slots. Slots 0 to 30 take "1" to "31", and the last slot takes
// everything left, "32.33=v.w". The '=' is swallowed with it, so the record has no value.
TEST(CommandRecord, KeepsThirtyTwoPartsAndTheRestUnsplit) {
    std::string text = "n";
    for (int i = 1; i <= 33; ++i) text += "." + std::to_string(i);
    text += "=v.w";
    const commandRecord record(text.c_str());
    EXPECT_EQ(record.partCount, 32u);
    EXPECT_STREQ(record.parts[0], "1");
    EXPECT_STREQ(record.parts[31], "32.33=v.w");
    EXPECT_EQ(record.hasValue, 0);
    EXPECT_STREQ(record.value, "");
}

TEST(CommandRecord, NotifiesReadPartsOutsideTheRecordAsEmpty) {
    const commandRecord record("a.b.c=v");
    const parentNotify notify(&record);
    EXPECT_EQ(notify.sub(1), "c");
    // The record has two parts, so 2 is the first index past the count, 31 the last slot of the
    // array and 32 the first index outside it.
    for (int i : {2, 5, 31, 32, -1, 1000}) EXPECT_EQ(notify.sub(i), "") << i;
    const parentNotify none(nullptr);
    EXPECT_EQ(none.command(), "");
    EXPECT_EQ(none.sub(0), "");
    EXPECT_FALSE(none.hasValue());
}

TEST(CommandRecord, ButtonNotifyReadsTheEvent) {
    // The control record only points to the event, so the event is declared first and outlives it.
    commandRecord event("index.sub=12");
    kelm_control_record record{0, 0, "2", "key_1", &event};
    const buttonNotify notify(&record);
    EXPECT_EQ(notify.panel(), "2");
    EXPECT_EQ(notify.id(), "key_1");
    EXPECT_EQ(notify.command(), "index");
    EXPECT_EQ(notify.value(), "12");
    EXPECT_EQ(notify.sub(0), "sub");
    // Here the record exists but its strings and event are null, unlike the null record tested
    // above.
    kelm_control_record empty{0, 0, nullptr, nullptr, nullptr};
    const buttonNotify blank(&empty);
    EXPECT_EQ(blank.panel(), "");
    EXPECT_EQ(blank.command(), "");
    EXPECT_EQ(blank.sub(0), "");
}

TEST(CommandRecord, RevertiveTextStopsAtTheFieldEvenWithoutNul) {
    kelm_revertive_record record{};
    std::memset(record.text, 'x', sizeof record.text);  // no NUL at all
    record.device = 5;
    record.kind = kelmKindInfo;
    const revertiveNotify notify(&record);
    // All 256 characters come back: the length is limited by the size of the field, and none is
    // given up for a NUL.
    EXPECT_EQ(notify.text().length(), 256);
    EXPECT_EQ(notify.device(), 5);
    EXPECT_EQ(notify.kind(), kelmKindInfo);
}
