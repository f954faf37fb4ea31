// The package's title record and booking, and its source format, on the page: what the
// revertives show, what the keys write (exact commands), and that no typed text can break the
// record or the protocol.
#include "package_editor_site.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace package_editor;
using panel_host::testing::InOrder;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order is that of the record's '|' fields, so a position in an ElementsAre list below is also
// a field position. It matches the page's own titleLabels array and has to change with it.
const char* const titleLabels[] = {"LBL_TITLE", "LBL_CIRCUIT", "LBL_SOURCE", "LBL_DEST",
                                   "LBL_VESK",  "LBL_START",   "LBL_END",    "LBL_END2"};

std::vector<std::string> titleTexts(const Component& page) {
    std::vector<std::string> texts;
    for (const char* label : titleLabels) texts.push_back(page.property("1", label, "text"));
    return texts;
}

TEST(PackageEditorTitle, RevertivesOfThePackagesOwnKindFillTheLabels) {
    // Nine fields against eight labels: "extra" has no label and must not show up anywhere.
    TestHost host(packageSite().info(sceTitle, 3, "News|C1|CAM 1|TX|4711|1200|1300|15-Dec-2024|extra").build());
    Component& page = openPage(host, 0, 3);
    EXPECT_THAT(titleTexts(page), ElementsAre("News", "C1", "CAM 1", "TX", "4711", "1200", "1300", "15-Dec-2024"));
    // A shorter record has to blank the six labels it doesn't reach. If only the fields present
    // were written, "CAM 1" and the rest would stay on show beside the new title.
    host.setSlot(sceTitle, 3, "Two|fields");
    EXPECT_THAT(titleTexts(page), ElementsAre("Two", "fields", "", "", "", "", "", ""));
    // The destination-title slot of the same number, or another package's slot, is not this one.
    host.setSlot(dstTitle, 3, "Other");
    host.setSlot(sceTitle, 4, "Other");
    EXPECT_EQ(page.property("1", "LBL_TITLE", "text"), "Two");
}

TEST(PackageEditorTitle, TitleKeysKeyboardAndSaveWriteACleanRecord) {
    TestHost host(packageSite().info(dstTitle, 4, "Old|C9").build());
    Component& page = openPage(host, 1, 4);
    page.takeSent();
    page.click("1", "BTN_TITLE");
    page.click("1", "BTN_SOURCE");
    // The first key has no earlier key to darken, so its red comes first; the second key turns
    // BTN_TITLE dark blue before lighting itself. LBL_SOURCE is empty because the stored record
    // has only two fields, and the keyboard is still given that empty text so that "Old" doesn't
    // linger in it.
    EXPECT_THAT(page.takeSent(),
                ElementsAre(tp("colour.background=red", "BTN_TITLE"), "TG '1' 'LBL_TITLE' 'text'",
                            tp("text=Old", "PAC_Keyboard"), tp("colour.background=dark blue", "BTN_TITLE"),
                            tp("colour.background=red", "BTN_SOURCE"), "TG '1' 'LBL_SOURCE' 'text'",
                            tp("text=", "PAC_Keyboard")));
    // An apostrophe never reaches a quoted argument; a '|' stays on the label but not in the record.
    page.type("1", "PAC_Keyboard", "Studio's A|B");
    EXPECT_EQ(page.property("1", "LBL_SOURCE", "text"), "Studio`s A|B");
    page.takeSent();
    page.click("1", "SAVE_TITLE");
    const auto sent = page.takeSent();
    // Saving reads the labels back from the page, first to last, and then writes one record. Eight
    // fields always need seven separators, so the typed '|' has to become '/': otherwise "B" would
    // move into the destination field and shift all the fields after it.
    EXPECT_TRUE(InOrder(sent, {"TG '1' 'LBL_TITLE' 'text'", "TG '1' 'LBL_END2' 'text'",
                               tp("colour.background=dark blue", "BTN_SOURCE"), "IW 31 'Old|C9|Studio`s A/B|||||' 4 0"}));
    EXPECT_EQ(slot(host, dstTitle, 4), "Old|C9|Studio`s A/B|||||");
    EXPECT_EQ(slot(host, sceTitle, 4), "") << "a destination package's title is never a source package's";

    // CLEAR_TITLE blanks the labels and leaves the record marked as read, which is why the save
    // that follows is accepted and writes eight empty fields, that is, seven bars.
    page.click("1", "CLEAR_TITLE");
    EXPECT_EQ(slot(host, dstTitle, 4), "Old|C9|Studio`s A/B|||||") << "clearing writes nothing";
    page.click("1", "SAVE_TITLE");
    EXPECT_EQ(slot(host, dstTitle, 4), "|||||||");
}

// A revertive's text holds 255 characters: a longer record would come back with its end cut off.
TEST(PackageEditorTitle, ALongTitleIsShortenedSoTheRecordComesBackWhole) {
    TestHost host(packageSite().info(sceTitle, 3, "Old|C1|CAM 1|TX|4711|1200|1300|15-Dec-2024").build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "BTN_TITLE");
    page.type("1", "PAC_Keyboard", std::string(250, 'T'));
    page.click("1", "SAVE_TITLE");
    EXPECT_EQ(slot(host, sceTitle, 3).size(), 255u);
    // The seven other fields take 2+5+2+4+4+4+11 = 32 characters and the separators 7, leaving 216
    // for the title. The 250 typed are cut to that, and the fields behind the title come back
    // untouched.
    EXPECT_THAT(titleTexts(page), ElementsAre(std::string(255 - 7 - 32, 'T'), "C1", "CAM 1", "TX", "4711", "1200",
                                              "1300", "15-Dec-2024"));
}

TEST(PackageEditorTitle, NoTitleIsWrittenWithoutATitleDevice) {
    TestHost host(packageSite().build());
    Component& page = createPage(host);
    page.parent("Pac=1");
    page.parent("instance=dstpkgs");
    page.parent("slot=4");
    host.advance(600);
    // A save has several grounds for refusal: the title store not read, the package's record not
    // read, or no device for this kind of package. Whichever applies first, no IW may go out.
    page.click("1", "SAVE_TITLE");
    EXPECT_THAT(WithPrefix(page.sent(), "IW "), IsEmpty());
    EXPECT_THAT(WithPrefix(page.sent(), "IR -1 "), IsEmpty()) << "no registration on an unknown device";
    EXPECT_THAT(WithPrefix(page.sent(), "IP -1 "), IsEmpty());
}

TEST(PackageEditorBooking, FetchesTheDaysBookingAndCopiesIt) {
    // Field 0 ("x") is not displayed, because the page puts the number typed in LBL_VESK there.
    // The p5, p8, p9, p13 and p14 fillers stand at positions no booking label shows, so a label
    // reading the wrong position would show one of them or a neighbour's value.
    TestHost host(packageSite()
                      .info(186, 1, "0|320|0")
                      .info(40, 4711, "x|B|News at six|15-Dec-2024|1830|p5|1800|LU|p8|p9|CAM 9|UV CAM 9|TX 1|p13|p14")
                      .info(sceTitle, 3, "Title|Circuit|||4711|||")
                      .build());
    Component& page = openPage(host, 0, 3);
    page.takeSent();
    page.click("1", "VESK_GET");
    // The number in LBL_VESK, 4711, is the slot asked for on device 40. The booking label joins it
    // to field 1 of the answer, giving "4711/B".
    EXPECT_TRUE(InOrder(page.takeSent(), {"PS '2' 'components/mcrPackage/hubBundleMatrix/mcrPackageVESK.kelm_ui'",
                                          "TG '1' 'LBL_VESK' 'text'", "IR 40 4711 4711", "IP 40 4711 4711",
                                          tp("text=News at six", "lblTitle", "2"), tp("text=4711/B", "lblvesknum", "2"),
                                          tp("text=TX 1", "lblDest", "2")}));
    EXPECT_EQ(page.property("2", "lblSource", "text"), "CAM 9");
    EXPECT_EQ(page.property("2", "lblLUDate", "text"), "LU");

    page.click("2", "COPY_TITLE");
    // The title alone changes; the booking number stays "4711" without its suffix.
    EXPECT_THAT(titleTexts(page), ElementsAre("News at six", "Circuit", "", "", "4711", "", "", ""));
    page.click("2", "COPY_ALL");
    // A booking has nothing to put in the circuit label, so "Circuit" survives COPY_ALL.
    // LBL_SOURCE is filled from lblUVSource, hence "UV CAM 9" and not the "CAM 9" shown in
    // lblSource.
    EXPECT_THAT(titleTexts(page),
                ElementsAre("News at six", "Circuit", "UV CAM 9", "TX 1", "4711/B", "1800", "1830", "15-Dec-2024"));
    EXPECT_EQ(slot(host, sceTitle, 3), "Title|Circuit|||4711|||") << "copies write nothing";

    page.click("2", "VESK_BACK");
    EXPECT_FALSE(page.panelShown("2"));
    // A load closes a booking panel left open.
    page.click("1", "VESK_GET");
    ASSERT_TRUE(page.panelShown("2"));
    page.parent("slot=4");
    host.advance(300);
    EXPECT_FALSE(page.panelShown("2"));
}

TEST(PackageEditorBooking, NothingIsAskedBeforeTheBookingDeviceIsKnown) {
    // The site sets nothing for the slot that names the booking device. The booking panel still
    // opens and the number is still read, but veskGet returns before registering or polling.
    TestHost host(packageSite().info(sceTitle, 3, "||||4711|||").build());
    Component& page = openPage(host, 0, 3);
    page.takeSent();
    page.click("1", "VESK_GET");
    EXPECT_THAT(WithPrefix(page.takeSent(), "IR "), IsEmpty());
}

TEST(PackageEditorFormat, EveryKeyWritesItsCodeAndTheRevertiveLightsIt) {
    TestHost host(packageSite().info(sceFormat, 3, "1|4").build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "SOURCE_FORMAT");
    ASSERT_TRUE(page.panelShown("3"));
    EXPECT_EQ(page.property("3", "HD", "colour.background"), "magenta");
    EXPECT_EQ(page.property("3", "12F16", "colour.background"), "blue");

    // The rows run in sequence and each expectation depends on the key before it, since a press
    // replaces one half of the code and keeps the other. The first three keep "4" on the right; HD
    // comes last of them, so the left half is back at "1" for the second row, and 12F16 comes last
    // to restore "1|4".
    const struct {
        const char* key;
        const char* written;
        const char* colour;
    } keys[] = {{"PASS", "0|4", "dark grey"}, {"SD", "2|4", "cyan"},     {"HD", "1|4", "magenta"},
                {"AR_PASS", "1|0", "white"},  {"12F12", "1|1", "#aaaa00"}, {"14L12", "1|2", "yellow"},
                {"16L12", "1|3", "dark red"}, {"14P16", "1|5", "green"},   {"16F16", "1|6", "cyan"},
                {"12F16", "1|4", "blue"}};
    std::string lastLit;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        page.takeSent();
        page.click("3", k.key);
        EXPECT_THAT(WithPrefix(page.takeSent(), "IW "), ElementsAre(std::string("IW 28 '") + k.written + "' 3 0"));
        EXPECT_EQ(slot(host, sceFormat, 3), k.written);
        EXPECT_EQ(page.property("3", k.key, "colour.background"), k.colour);
    }
    // One key of each row is lit: everything else went back to grey.
    for (const char* other : {"PASS", "SD", "AR_PASS", "12F12", "14L12", "16L12", "14P16", "16F16"}) {
        // HD and 12F16 are left out of the list because they were the last pressed in their rows
        // and are still lit.
        EXPECT_EQ(page.property("3", other, "colour.background"), "grey") << other;
    }
    // Codes that name no key light nothing in their row.
    host.setSlot(sceFormat, 3, "5|x");
    // HD and 12F16 were lit and must go out. PASS and AR_PASS have code 0, so reading "x" as 0
    // would wrongly light AR_PASS.
    EXPECT_EQ(page.property("3", "HD", "colour.background"), "grey");
    EXPECT_EQ(page.property("3", "12F16", "colour.background"), "grey");
    EXPECT_EQ(page.property("3", "PASS", "colour.background"), "grey");
    EXPECT_EQ(page.property("3", "AR_PASS", "colour.background"), "grey");

    page.click("3", "FORMAT_BACK");
    EXPECT_FALSE(page.panelShown("3"));
    EXPECT_EQ(page.property("1", "SOURCE_FORMAT", "colour.background"), "grey");
}

// Two-package fixture: the format panel left open over a change to destination package 3 must
// not write source package 3's format.
TEST(PackageEditorFormat, OnlyTheLoadedSourcePackagesFormatIsWritten) {
    TestHost host(packageSite().info(sceFormat, 3, "1|4").build());
    Component& page = openPage(host, 0, 3);
    page.click("1", "SOURCE_FORMAT");
    page.parent("Pac=1");
    page.parent("instance=dstpkgs");
    // The slot number is the same in both packages, so a guard that compared slots alone would let
    // the write through.
    page.parent("slot=3");
    host.advance(300);
    EXPECT_FALSE(page.panelShown("3")) << "the load closes the format panel";
    // The release is delivered although panel 3 is closed, so the handler itself has to refuse it;
    // closing the panel is not enough.
    page.forceEvent("3", "SD", "button=released");
    host.runUntilIdle();
    EXPECT_THAT(WithPrefix(page.sent(), "IW 28 "), IsEmpty());
    EXPECT_EQ(slot(host, sceFormat, 3), "1|4");
}

}  // namespace
