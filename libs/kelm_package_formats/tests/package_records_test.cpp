/*
 * Checks the title, source-format and auto-title texts in both directions. The reading tests feed
 * raw slot texts, including short and overlong ones, and the writing tests compare whole composed
 * records and in places read them back, so a change to separators, cleaning or shortening shows up
 * here.
 */
#include "kelm_package_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PackageTitleRecordText, SplitsEightItemsWithMissingOnesEmpty) {
    // The ninth item, "extra", is there to show that item(8) stays empty even when the text does
    // hold something at that position.
    const PackageTitleRecord full{kelm_string("News|CCT 4|Studio A|MCR|B123|0900|10:00|15-Dec-2024|extra")};
    EXPECT_EQ(full.title(), "News");
    EXPECT_EQ(full.circuit(), "CCT 4");
    EXPECT_EQ(full.item(PackageTitleRecord::sourceItem), "Studio A");
    EXPECT_EQ(full.item(PackageTitleRecord::destinationItem), "MCR");
    EXPECT_EQ(full.bookingNumber(), "B123");
    EXPECT_EQ(full.item(PackageTitleRecord::startTimeItem), "0900");
    EXPECT_EQ(full.endTime(), "10:00");
    EXPECT_EQ(full.endDate(), "15-Dec-2024");
    EXPECT_EQ(full.endDateWithBlanks(), "15 Dec 2024");
    EXPECT_EQ(full.item(8), "");
    EXPECT_EQ(full.item(-1), "");
    EXPECT_TRUE(full.hasBooking());

    const PackageTitleRecord titleOnly{kelm_string("Just a title")};
    EXPECT_EQ(titleOnly.title(), "Just a title");
    EXPECT_EQ(titleOnly.circuit(), "");
    EXPECT_FALSE(titleOnly.hasBooking());

    // The empty fifth item still takes its place between the bars, so the times after it do not
    // shift.
    const PackageTitleRecord noBooking{kelm_string("T|C|S|D||09:00|10:00|15-Dec-2024")};
    EXPECT_FALSE(noBooking.hasBooking());
    EXPECT_EQ(noBooking.endTime(), "10:00");
    EXPECT_FALSE(PackageTitleRecord().hasBooking());
}

TEST(SourceFormatRecordText, ReadsStandardAndAspect) {
    // Code 7 still reads as the number 7 and only its name is empty. "1|2|9" gives aspect 2,
    // because the aspect text is everything after the first bar, "2|9", and its number is the
    // leading 2.
    const struct {
        const char* text;
        int standard;
        int aspect;
        const char* aspectName;
    } cases[] = {
        {"1|3", 1, 3, "16L12"}, {"2|6", 2, 6, "16F16"}, {"0|1", 0, 1, "12F12"}, {"0|0", 0, 0, ""},
        {"1|7", 1, 7, ""},      {"2", 2, 0, ""},        {"", 0, 0, ""},         {"1|2|9", 1, 2, "14L12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const SourceFormatRecord record{kelm_string(c.text)};
        EXPECT_EQ(record.standard(), c.standard);
        EXPECT_EQ(record.aspect(), c.aspect);
        EXPECT_EQ(SourceFormatRecord::aspectName(record.aspect()), c.aspectName);
    }
    EXPECT_EQ(SourceFormatRecord(kelm_string("1|2|9")).aspectText(), "2|9");
    EXPECT_EQ(SourceFormatRecord::aspectName(2), "14L12");
    EXPECT_EQ(SourceFormatRecord::aspectName(4), "12F16");
    EXPECT_EQ(SourceFormatRecord::aspectName(5), "14P16");
}

TEST(AutoTitleFlagText, OnlyOneMeansOn) {
    EXPECT_EQ(AutoTitleFlag::slotOf(80), 280);
    EXPECT_TRUE(AutoTitleFlag::isOn("1"));
    // "01" and "1 " are off as well, so the flag is compared as exact text and not by its numeric
    // value.
    for (const char* off : {"", "0", "01", "1 ", "true", "2"}) EXPECT_FALSE(AutoTitleFlag::isOn(off)) << off;
}

}  // namespace

namespace {

TEST(PackageTitleRecordWrite, KeepsEightFieldsWhateverTheOperatorTyped) {
    // No fields at all still give seven bars, that is eight empty fields, and a ninth field is
    // dropped. A typed '|' has to become '/', or "A|B" would push each later field one place on.
    const struct {
        std::vector<const char*> fields;
        const char* record;
    } cases[] = {
        {{}, "|||||||"},
        {{"News", "C1", "CAM 1", "TX", "4711", "1200", "1300", "15-Dec-2024"},
         "News|C1|CAM 1|TX|4711|1200|1300|15-Dec-2024"},
        {{"A|B", "it's"}, "A/B|it`s||||||"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "1|2|3|4|5|6|7|8"},
    };
    for (const auto& c : cases) {
        kelm_stringlist fields;
        for (const char* f : c.fields) fields << f;
        EXPECT_EQ(PackageTitleRecord::compose(fields), c.record);
        // Reads the last field back: a stray separator or a lost field would move it away from
        // position 7.
        EXPECT_EQ(PackageTitleRecord(PackageTitleRecord::compose(fields)).item(7),
                  PackageTitleRecord(c.record).item(7));
    }
}

TEST(PackageTitleRecordWrite, ShortensTheLongestFieldsToFitTheSlot) {
    kelm_stringlist fields;
    // The fields take 200 + 7 + 100 + 0 + 4 = 311 bytes and the separators 7, so the record is 63
    // over 255. The title is the longest and drops to 137, which is enough, so the source keeps
    // its 100.
    fields << std::string(200, 't') << "circuit" << std::string(100, 's') << "" << "4711";
    const kelm_string record = PackageTitleRecord::compose(fields);
    EXPECT_EQ(record.length(), 255) << "a revertive's text holds 255 characters and its NUL";
    const PackageTitleRecord read(record);
    EXPECT_EQ(read.circuit(), "circuit");
    EXPECT_EQ(read.bookingNumber(), "4711");
    // What is left for title and source once the seven separators, the 7 bytes of "circuit" and
    // the 4 of "4711" are taken off: 237, here 137 + 100.
    EXPECT_EQ(read.item(0).length() + read.item(2).length(), 255 - 7 - 7 - 4);
}

// 120 "é" (240 bytes) in the circuit push the record 13 bytes over: the cut must not leave half
// a character behind, so the circuit loses 14 bytes, seven whole characters.
TEST(PackageTitleRecordWrite, ShortensAFieldAtAWholeCharacter) {
    std::string circuit;
    for (int i = 0; i < 120; ++i) circuit += "é";
    kelm_stringlist fields;
    fields << "Nörd Rådio news" << circuit << "" << "" << "4711";
    const kelm_string record = PackageTitleRecord::compose(fields);
    EXPECT_EQ(record.str(), "Nörd Rådio news|" + circuit.substr(0, 226) + "|||4711|||");
    // 17 bytes of title, 226 of circuit, 4 of booking number and 7 separators make 254. The one
    // byte to spare cannot hold half of a two-byte character.
    EXPECT_EQ(record.length(), 254);
}

TEST(SourceFormatRecordWrite, RoundTripsBothCodes) {
    EXPECT_EQ(SourceFormatRecord::compose("1", "4"), "1|4");
    // An empty aspect keeps its separator, so the text still splits into two parts.
    EXPECT_EQ(SourceFormatRecord::compose("1", ""), "1|");
    const SourceFormatRecord read(SourceFormatRecord::compose("2", "6"));
    EXPECT_EQ(read.standard(), 2);
    EXPECT_EQ(read.aspect(), 6);
}

}  // namespace
