// The label automatic against the simulated host devices, with the multiviewer running as a
// driver process of the simulator, whose TX/RX state its link follows.
#include "kelm_records.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace panel_host;
using panel_host::testing::TestHost;
using panel_host::testing::WithPrefix;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const char* const folder = "autos/Mosaic_Label_Robot";
const int mv = 50, labels = 51, router = 12, combiner = 13, mixer = 14;

// A studio whose multiviewer has one input for each name; the sources fill database 3 from input 1
// on, so inputs past the last source have no entry there.
SiteBuilder studio(const std::vector<std::string>& inputNames, const std::vector<std::string>& sources) {
    SiteBuilder site;
    site.instance("mv", mv).instance("labels", labels).instance("rtr", router).instance("comb", combiner).instance("mix", mixer);
    for (const auto& member : std::vector<std::pair<std::string, std::string>>{
             {"Kaleido", "mv"}, {"TempLabels", "labels"}, {"Router", "rtr"}, {"Combiner", "comb"}, {"Mixer", "mix"}})
        site.config("instances.auto2." + member.first, {{"instance", member.second}});
    site.databaseSize(mv, 1, static_cast<int>(inputNames.size())).databaseSize(mixer, 1, 8);
    site.names(labels, 2, 1, inputNames);
    site.names(labels, 3, 1, sources);
    site.name(labels, 4, 7, "5");
    site.driver(mv, DriverKind::Multiviewer);
    return site;
}

// Inputs 1 to 5 named Cam1 to Cam5, fed as the entries say ("R<n>" combiner destination n, "<n>"
// a router destination, "0" nothing).
Site labelSite(const std::vector<std::string>& sources = {"7", "7", "R12", "09", "0"}) {
    std::vector<std::string> inputNames;
    for (size_t i = 1; i <= sources.size(); ++i) inputNames.push_back("Cam" + std::to_string(i));
    return studio(inputNames, sources).build();
}

// A crosspoint revertive as the host hands it over, whether or not the automatic registered for it
// (one already on its way from an earlier configuration, say).
void crosspointRevertive(Component& automatic, int device, int destination, const std::string& sourceName) {
    kelm_revertive_record revertive{};
    revertive.device = device;
    revertive.index = destination;
    revertive.value = 1;
    sourceName.copy(revertive.text, kelm_revertive_record::textCapacity - 1);
    revertive.kind = 1;
    automatic.raw(&revertive, 1);
}

std::string slotText(const TestHost& host, int device, int slot) {
    std::string text;
    host.devices().slot(device, slot, &text);
    return text;
}

class LabelAutomatic : public ::testing::Test {
protected:
    Component& start() {
        Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
        automatic.parent("instance=auto2");
        automatic.takeSent();
        return automatic;
    }
    std::vector<std::string> writes(Component& automatic) { return WithPrefix(automatic.takeSent(), "IW 50 "); }
    Driver& multiviewer() { return *host.driver(mv); }
    TestHost host{labelSite()};
};

TEST_F(LabelAutomatic, StartsUpRegisteringEachInputsSource) {
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    EXPECT_EQ(automatic.parent("instance=auto2"), "");
    const auto sent = automatic.sent();
    EXPECT_THAT(sent, Contains("RR 12 7 7 'ADD'").Times(2));
    EXPECT_THAT(sent, Contains("RR 13 12 12 'ADD'"));
    EXPECT_THAT(sent, Contains("RR 12 9 9 'ADD'"));  // "09" is destination 9
    EXPECT_THAT(sent, Contains("IR 51 201 205 'ADD'"));
    EXPECT_THAT(sent, Contains("IP 51 201 205"));
    EXPECT_EQ(automatic.property("1", "MV_STATUS", "text"), "Connected");
    EXPECT_EQ(automatic.property("1", "REDUNDANCY", "text"), "TX");
    automatic.takeSent();
    automatic.parent("instance=auto2");
    EXPECT_THAT(automatic.takeSent(), IsEmpty());
    EXPECT_EQ(automatic.parent("_events"), "");

    // A command the driver offers goes back to it unchanged.
    multiviewer().takeReceived();
    multiviewer().offerCommand("IW 50 'x' 1 0");
    EXPECT_THAT(multiviewer().takeReceived(), ElementsAre("IW 50 'x' 1 0"));
}

TEST_F(LabelAutomatic, CrosspointsRelabelTheFirstInputShowingThem) {
    Component& automatic = start();
    host.setCrosspoint(combiner, 12, 3);
    auto written = writes(automatic);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_THAT(written[0], ::testing::StartsWith("IW 50 'Cam3-"));
    EXPECT_THAT(written[0], ::testing::EndsWith("' 103 0"));

    host.setCrosspoint(router, 7, 4);  // inputs 1 and 2 both show destination 7
    written = writes(automatic);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_THAT(written[0], ::testing::StartsWith("IW 50 'Cam1-"));
    EXPECT_THAT(automatic.property("1", "LBL_RTR_REVERTIVE", "text"), ::testing::StartsWith("MV input 1 label=Cam1-"));

    host.setCrosspoint(router, 9, 4);  // entered as "09", which is not "9"
    EXPECT_THAT(writes(automatic), IsEmpty());
}

// A revertive's destination is looked for as decimal text among the inputs its device feeds, in
// configuration order; the "0" kept for an input fed otherwise, or by nothing, is no destination.
TEST(LabelAutomaticMatch, DestinationsAreFoundAsDecimalTextInConfigurationOrder) {
    // Input 1 router "012", 2 nothing, 3 combiner 12, 4 nothing (no entry text), 5 and 6 router 7.
    TestHost host(labelSite({"012", "0", "R12", "", "7", "7"}));
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    automatic.parent("instance=auto2");
    const struct {
        int device;
        int destination;
        const char* written;  // the label write, or none
    } cases[] = {
        {router, 12, nullptr},   // only "012" is there
        {router, 0, nullptr},    // inputs 2 and 4 are fed by nothing, input 3 by the combiner
        {router, 7, "105"},      // the first of the two inputs showing destination 7
        {combiner, 12, "103"},
        {combiner, 0, nullptr},  // every other input is fed by the router or by nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.device) + "/" + std::to_string(c.destination));
        automatic.takeSent();
        crosspointRevertive(automatic, c.device, c.destination, "SRC 3");
        const auto written = WithPrefix(automatic.takeSent(), "IW 50 ");
        if (c.written) {
            const std::string slot = c.written;
            EXPECT_THAT(written, ElementsAre("IW 50 'Cam" + slot.substr(2) + "-SRC 3' " + slot + " 0"));
        } else {
            EXPECT_THAT(written, IsEmpty());
        }
    }
}

// The sample studio (input 1 router destination 1, 2 combiner destination 3, 3 nothing, 4 router
// destination 12) with a spare fifth input that has a name but no source entry.
TEST(LabelAutomaticUnusedInput, IsFedByNothingAndLeavesTheOtherInputsLabelsAlone) {
    SiteBuilder site = studio({"Cam 1", "Cam 2", "Guest", "Line", "Spare"}, {"1", "R3", "0", "12"});
    site.name(combiner, 0, 1, "PGM A").crosspoint(combiner, 3, 1);
    site.name(router, 0, 1, "CAM 1").name(router, 0, 2, "CAM 2").crosspoint(router, 0, 1);
    TestHost host(site.build());
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    automatic.parent("instance=auto2");
    host.runUntilIdle();
    const auto sent = automatic.takeSent();
    EXPECT_THAT(sent, Contains("RR 13 3 3 'ADD'"));
    EXPECT_THAT(sent, Not(Contains(StartsWith("RR 12 0 "))));
    EXPECT_THAT(sent, Not(Contains(StartsWith("RP 12 0 "))));
    EXPECT_THAT(automatic.debug(), Contains(HasSubstr("MV input 5 (Spare)")));
    EXPECT_EQ(slotText(host, mv, 102), "Cam 2-PGM A");

    host.setCrosspoint(router, 0, 2);
    EXPECT_THAT(WithPrefix(automatic.takeSent(), "IW 50 "), IsEmpty());
    EXPECT_EQ(slotText(host, mv, 102), "Cam 2-PGM A");

    // Its flag going to 0 shows its plain name, as for an input whose entry is "0".
    host.setSlot(labels, 205, "0");
    EXPECT_THAT(WithPrefix(automatic.takeSent(), "IW 50 "), ElementsAre("IW 50 'Spare' 105 0"));
}

// Entries that are none of "R<n>", "<n>" (n above 0) or "0": the input is fed by nothing, named
// in a debug line, and registers nothing.
TEST(LabelAutomaticUnusedInput, EntriesOfNoKnownFormFeedNothing) {
    const std::vector<std::string> entries = {"", "R", "R0", "00", "-3", "7x", " 7", "Cam", "R-2", "R 4"};
    TestHost host(labelSite(entries));
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    automatic.parent("instance=auto2");
    const auto sent = automatic.sent();
    EXPECT_THAT(WithPrefix(sent, "RR "), IsEmpty());
    EXPECT_THAT(WithPrefix(sent, "RP "), IsEmpty());
    for (size_t i = 1; i <= entries.size(); ++i) {
        EXPECT_THAT(automatic.debug(),
                    Contains(HasSubstr("MV input " + std::to_string(i) + " (Cam" + std::to_string(i) + ")")));
    }
}

TEST_F(LabelAutomatic, TemporaryLabelsFollowTheirFlag) {
    Component& automatic = start();
    host.setSlot(labels, 4, "Guest");
    EXPECT_THAT(writes(automatic), IsEmpty());  // flag still 0

    host.setSlot(labels, 204, "1");
    auto sent = automatic.takeSent();
    EXPECT_THAT(sent, Contains("IP 51 4 4"));
    EXPECT_THAT(WithPrefix(sent, "IW 50 "), Contains("IW 50 'Cam4-Guest' 104 0"));

    host.setSlot(labels, 204, "0");  // a router input: its destination is polled and rewritten
    sent = automatic.takeSent();
    EXPECT_THAT(sent, Contains("RP 12 9 9"));

    host.setSlot(labels, 205, "1");
    host.setSlot(labels, 205, "0");  // an input fed by nothing gets its plain name
    EXPECT_THAT(writes(automatic), Contains("IW 50 'Cam5' 105 0"));
    EXPECT_EQ(automatic.property("1", "LBL_UMD_TITLE", "text"), "MV input 5 label=Cam5");
}

TEST_F(LabelAutomatic, TalliesFromTheMixerAndNothingWrittenWhileRx) {
    Component& automatic = start();
    host.setSlot(mixer, 7, "1");
    EXPECT_THAT(writes(automatic), ElementsAre("IW 50 '1' 205 0"));
    EXPECT_EQ(automatic.property("1", "LBL_TALLY_ONAIR", "text"), "MV input 5 is on-air");
    host.setSlot(mixer, 3, "1");  // no input behind slot 3
    host.setSlot(mixer, 7, "0");
    EXPECT_THAT(writes(automatic), ElementsAre("IW 50 '0' 205 0"));

    multiviewer().becomeRx();
    EXPECT_EQ(automatic.property("1", "REDUNDANCY", "text"), "RX only");
    host.setSlot(mixer, 7, "1");
    host.setCrosspoint(combiner, 12, 5);
    host.setSlot(labels, 205, "0");
    EXPECT_THAT(writes(automatic), IsEmpty());
    multiviewer().becomeTx();
    host.setSlot(mixer, 7, "0");
    EXPECT_THAT(writes(automatic), ElementsAre("IW 50 '0' 205 0"));
}

// The parent moves the automatic to a composite whose multiviewer has no driver running: the TX
// of the multiviewer before is no right to write to this one.
TEST(LabelAutomaticInstance, AnotherMultiviewerWaitsForItsOwnDriversTx) {
    const int otherMv = 60;
    SiteBuilder site = studio({"Cam1", "Cam2", "Cam3", "Cam4", "Cam5"}, {"7", "7", "R12", "09", "0"});
    site.instance("mv2", otherMv).databaseSize(otherMv, 1, 5);
    for (const auto& member : std::vector<std::pair<std::string, std::string>>{
             {"Kaleido", "mv2"}, {"TempLabels", "labels"}, {"Router", "rtr"}, {"Comb", "comb"}, {"Mixer", "mix"}})
        site.config("instances.auto3." + member.first, {{"instance", member.second}});
    TestHost host(site.build());
    Component& automatic = host.create(KELM_PLUGIN_PATH, folder);
    automatic.parent("instance=auto2");
    ASSERT_EQ(automatic.property("1", "REDUNDANCY", "text"), "TX");

    automatic.parent("instance=auto3");
    EXPECT_EQ(automatic.property("1", "REDUNDANCY", "text"), "60: ??");
    EXPECT_EQ(automatic.property("1", "MV_STATUS", "text"), "Disconnected");
    automatic.takeSent();
    host.setSlot(mixer, 7, "1");
    host.setCrosspoint(router, 7, 3);
    host.setSlot(labels, 205, "0");
    EXPECT_THAT(WithPrefix(automatic.takeSent(), "IW "), IsEmpty());
    // Combiner destination 12 fed input 3 of the composite before; auto3 has no combiner.
    EXPECT_FALSE(host.registered(automatic, DeviceKind::Router, combiner, 12));
}

}  // namespace
