// Loading the network model: walks in key order, finds that miss, and the entries refused
// because they would collide with the studio program's slots or have no row.
#include "qvradiopellib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written out of order on purpose: network 3 before 1, position 3 before 1, workstation 9 before 7
// and Reserve before Main on two of the platforms. A walk that followed the file instead of the
// keys would give a different sequence. The gaps between the numbers serve the finds that must
// miss.
const char* const kModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<radiopel version="1">
  <sources>
    <source number="17" name="Studio 7 Main"/>
    <source number="18" name="Studio 7 Reserve"/>
    <source number="27" name="Studio 9 Main"/>
  </sources>
  <workstations>
    <workstation number="9" name="Studio 9">
      <sourceplatform type="FM"><source chain="Main" number="27"/></sourceplatform>
    </workstation>
    <workstation number="7" name="Studio 7">
      <sourceplatform type="FM">
        <source chain="Reserve" number="18"/>
        <source chain="Main" number="17"/>
      </sourceplatform>
    </workstation>
  </workstations>
  <networks>
    <network id="3" name="South" requestlock="true"/>
    <network id="1" name="North">
      <platform position="3" name="North AM" type="AM">
        <switch chain="Reserve" number="32"/>
        <switch chain="Main" number="31"/>
      </platform>
      <platform position="1" name="North FM" type="FM">
        <switch chain="Main" number="11"/>
        <switch chain="Reserve" number="12"/>
      </platform>
      <group kind="Studio" name="Pair" positions="1,3"/>
      <group kind="Other" name="Hidden" positions="3"/>
      <group kind="Studio" name="First" positions="1"/>
    </network>
  </networks>
</radiopel>)";

// Takes the keys in the order the walk yields them, without sorting, so that the tests can judge
// the order itself.
std::vector<int> keysOf(const Configuration& config)
{
    std::vector<int> ids;
    for (auto it = config.GetNetworksBegin(); it != config.GetNetworksEnd(); ++it) {
        ids.push_back(it->first);
    }
    return ids;
}

// Looks for a part of a line, so a test can name the telling words and leave out the rest of the
// message.
bool anyMessageContains(const Configuration& config, const std::string& text)
{
    for (const wxString& line : config.GetLoadMessages()) {
        if (line.ToStdString().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(ModelLoad, WalksAreInKeyOrderAndFindsMissWithEnd)
{
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(kModel));

    // The file has 3 before 1.
    EXPECT_EQ(keysOf(config), (std::vector<int>{1, 3}));
    Network* north = config.GetNetwork(1);
    ASSERT_NE(north, nullptr);
    std::vector<int> positions;
    for (auto it = north->GetPlatformsBegin(); it != north->GetPlatformsEnd(); ++it) {
        positions.push_back(it->first);
        // Each child must point back to the very object it was reached from, not to an equal one.
        EXPECT_EQ(it->second->GetNetwork(), north);
    }
    EXPECT_EQ(positions, (std::vector<int>{1, 3}));

    Platform* am = north->FindPlatform(3)->second;
    std::vector<int> order;
    for (auto it = am->GetSwitchBegin(); it != am->GetSwitchEnd(); ++it) {
        order.push_back(it->second->GetIndex());
        EXPECT_EQ(it->second->GetPlatform(), am);
    }
    // The file lists 32 first for this platform, so file order would give 32, 31.
    EXPECT_EQ(order, (std::vector<int>{31, 32})) << "Main before Reserve";
    // Ten times the switch number: 32 is expected at slot 320.
    EXPECT_EQ(config.FindSwitch(32)->second->GetSlot(), 320);

    // Most of these keys lie between existing ones, as 2 does between networks 1 and 3 and 8
    // between workstations 7 and 9. A find that returned the next higher entry instead of the end
    // would be caught.
    EXPECT_EQ(config.FindNetwork(2), config.GetNetworksEnd());
    EXPECT_EQ(config.FindSwitch(13), config.GetSwitchesEnd());
    EXPECT_EQ(config.FindSource(99), config.GetSourcesEnd());
    EXPECT_EQ(config.FindWorkstation(8), config.GetWorkstationsEnd());
    EXPECT_EQ(north->FindPlatform(2), north->GetPlatformsEnd());
    EXPECT_EQ(am->GetSwitch("Spare"), am->GetSwitchEnd());

    const Workstation* seven = config.FindWorkstation(7)->second;
    const SourcePlatform* fm = seven->GetSourcePlatform("FM")->second;
    // A source platform gives the number of a source, not the source itself; the name comes from
    // looking that number up in the configuration, as is done below for 18.
    EXPECT_EQ(fm->GetSource("Main")->second, 17);
    EXPECT_EQ(fm->GetSource("Reserve")->second, 18);
    EXPECT_EQ(seven->GetSourcePlatform("AM"), seven->GetSourcePlatformEnd());
    EXPECT_EQ(config.FindSource(18)->second->GetName(), "Studio 7 Reserve");

    // Only groups of the kind asked for are given, so Hidden is missing. Pair before First is the
    // order of the file, not of the alphabet.
    EXPECT_EQ(north->GetGroups("Studio"), (std::vector<wxString>{"Pair", "First"}));
    EXPECT_TRUE(config.GetNetwork(3)->GetRequestLock());
    // Network 3 sets only the request lock in the file, so the offer lock must come out as false
    // and not follow the other one.
    EXPECT_FALSE(config.GetNetwork(3)->GetOfferLock());
}

TEST(ModelLoad, SelectionPinAndLocks)
{
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(kModel));
    Network& north = *config.GetNetwork(1);

    // The return value tells whether there was a platform to toggle. Position 3 starts unselected
    // and is selected by this call.
    EXPECT_TRUE(north.TogglePlatform(3));
    EXPECT_TRUE(north.GetPlatformSelected(3));
    EXPECT_FALSE(north.TogglePlatform(2)) << "no platform at 2: nothing changes";
    EXPECT_FALSE(north.GetPlatformSelected(2));

    // Position 3 is still selected from the toggle above, which is what makes the check below
    // meaningful: First holds position 1 alone, so choosing it must also clear 3.
    EXPECT_TRUE(north.SelectGroup("First"));
    EXPECT_TRUE(north.GetPlatformSelected(1));
    EXPECT_FALSE(north.GetPlatformSelected(3)) << "a group selects exactly its platforms";
    EXPECT_FALSE(north.SelectGroup("Nobody"));
    EXPECT_TRUE(north.GetPlatformSelected(1)) << "an unknown group changes nothing";
    north.SelectAllPlatforms(true);
    // Position 3 was cleared by the group, so its being selected again can only come from
    // selecting all.
    EXPECT_TRUE(north.GetPlatformSelected(3));

    north.SetPin("4711");
    EXPECT_TRUE(north.CheckPin("4711"));
    EXPECT_FALSE(north.CheckPin("4712"));
    // An empty entry must not pass once a PIN is set.
    EXPECT_FALSE(north.CheckPin(""));

    // North has no lock in the file, so it starts unlocked and the change below is due to the
    // override alone.
    EXPECT_FALSE(north.CheckLock());
    north.SetOfferLockOverride(true);
    EXPECT_TRUE(north.GetOfferLock());
    EXPECT_TRUE(north.CheckLock());
    // Withdrawing the override brings back the unlocked state the file gave.
    north.SetOfferLockOverride(false);
    EXPECT_FALSE(north.GetOfferLock());

    Switch& sw = *config.GetSwitchByNumber(11);
    sw.UpdateAllowed(3, true);
    // Numbers 13 and -1 must be ignored without harm: asking for them afterwards still gives
    // false, while 3 is accepted.
    sw.UpdateAllowed(13, true);
    sw.UpdateAllowed(-1, true);
    EXPECT_TRUE(sw.IsAllowed(3));
    EXPECT_FALSE(sw.IsAllowed(13));
    EXPECT_FALSE(sw.IsAllowed(-1));
    // Clears what was allowed before, shown here with 3.
    sw.ResetAllowed();
    EXPECT_FALSE(sw.IsAllowed(3));
}

// One faulty network element with what must remain of it after the load. When a number is used
// twice there is nothing to look for as absent, since the first use stays, so such a case gives 0
// for the refused switch.
struct RefusalCase {
    const char* name;
    const char* network;        // one <network> element
    const char* message;        // part of the expected load message
    int refusedSwitch;          // must be absent after the load (0: none)
    int keptSwitch;             // must still be present
};

class ModelRefusal : public ::testing::TestWithParam<RefusalCase> {};

// The load as a whole must succeed although an entry is refused. Each case also keeps one switch
// of its own, which shows that only the faulty part was dropped.
TEST_P(ModelRefusal, RefusesTheEntryAndLoadsTheRest)
{
    const RefusalCase& c = GetParam();
    // Network 50 with switch 51 follows the faulty one, so finding 51 proves that loading went on
    // past the refusal. A case must therefore not use these two numbers itself. Starting with a
    // wxString makes each + join text; two plain literals could not be added.
    const wxString xml = wxString("<radiopel><networks>") + c.network +
                         "<network id=\"50\" name=\"Other\"><platform position=\"1\" type=\"FM\">"
                         "<switch chain=\"Main\" number=\"51\"/></platform></network></networks></radiopel>";
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(xml));
    EXPECT_TRUE(anyMessageContains(config, c.message)) << c.name;
    // With 0 the search is skipped, and the message alone shows the refusal.
    if (c.refusedSwitch) {
        EXPECT_EQ(config.FindSwitch(c.refusedSwitch), config.GetSwitchesEnd()) << c.name;
    }
    EXPECT_NE(config.FindSwitch(c.keptSwitch), config.GetSwitchesEnd()) << c.name;
    EXPECT_NE(config.FindSwitch(51), config.GetSwitchesEnd()) << c.name;
}

// The limits are tried just outside their ends: 0 and 200 for switches 1 to 199, 0 and 9 for
// positions 1 to 8. Refusing a platform takes its switch along, so 91 must be absent there. Of two
// entries with the same key the first is kept: 92 stays and 93, under the repeated chain or
// network id, goes. Tests are named by index because GoogleTest allows no blanks in a parameter
// name; the readable name is added to failures instead.
INSTANTIATE_TEST_SUITE_P(
    Validation, ModelRefusal,
    ::testing::Values(
        RefusalCase{"switch 0 would use the command and reload slots",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="0"/>
                       <switch chain="Reserve" number="92"/></platform></network>)",
                    "switch 0 refused: switch numbers must be 1 to 199", 0, 92},
        RefusalCase{"switch 200 would use a PIN slot",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="200"/>
                       <switch chain="Reserve" number="92"/></platform></network>)",
                    "switch 200 refused", 200, 92},
        RefusalCase{"negative switch number",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="-3"/>
                       <switch chain="Reserve" number="92"/></platform></network>)",
                    "switch -3 refused", 0, 92},
        RefusalCase{"position 9 has no row",
                    R"(<network id="9"><platform position="9" type="FM"><switch chain="Main" number="91"/></platform>
                       <platform position="2" type="FM"><switch chain="Main" number="92"/></platform></network>)",
                    "platform at position 9 refused: positions must be 1 to 8", 91, 92},
        RefusalCase{"position 0 has no row",
                    R"(<network id="9"><platform position="0" type="FM"><switch chain="Main" number="91"/></platform>
                       <platform position="2" type="FM"><switch chain="Main" number="92"/></platform></network>)",
                    "platform at position 0 refused", 91, 92},
        RefusalCase{"switch number used twice",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="92"/></platform>
                       <platform position="2" type="FM"><switch chain="Main" number="92"/></platform></network>)",
                    "switch 92 refused: the number is already used", 0, 92},
        RefusalCase{"chain named twice on one platform",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="92"/>
                       <switch chain="Main" number="93"/></platform></network>)",
                    "chain \"Main\" is named twice", 93, 92},
        RefusalCase{"switch number that is not a number",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="1x"/>
                       <switch chain="Reserve" number="92"/></platform></network>)",
                    "it needs a chain name and a whole switch number", 0, 92},
        RefusalCase{"network id used twice",
                    R"(<network id="9"><platform position="1" type="FM"><switch chain="Main" number="92"/></platform>
                       </network><network id="9"><platform position="1" type="FM">
                       <switch chain="Main" number="93"/></platform></network>)",
                    "network 9 refused: the id is used twice", 93, 92}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return "case" + std::to_string(info.index); });

TEST(ModelLoad, NetworkWithoutPinSlotLoadsWithAWarning)
{
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(R"(<radiopel><networks><network id="101" name="Far">
        <platform position="1" type="FM"><switch chain="Main" number="11"/></platform></network></networks></radiopel>)"));
    // A message alone does not mean refusal: here the network is reported and kept, and only its
    // PIN slot is lacking.
    EXPECT_TRUE(anyMessageContains(config, "network 101 has no PIN slot"));
    ASSERT_NE(config.GetNetwork(101), nullptr);
    EXPECT_FALSE(config.GetNetwork(101)->HasPinSlot());
}

TEST(ModelLoad, UnreadableFileLeavesTheModelAsItWas)
{
    Configuration config;
    ASSERT_TRUE(config.LoadFromText(kModel));
    // Taken after the good load, so that the failed ones below can be shown not to have counted as
    // a new model.
    const unsigned generation = config.GetGeneration();
    Network* north = config.GetNetwork(1);

    // Three ways to fail: text that is cut off, well-formed text with the wrong root, and a file
    // that does not exist.
    EXPECT_FALSE(config.LoadFromText("<radiopel><networks>"));
    EXPECT_FALSE(config.LoadFromText("<workstations/>"));
    // Asked before the next load, while the messages are still those of the wrong root.
    EXPECT_TRUE(anyMessageContains(config, "root must be <radiopel>"));
    EXPECT_FALSE(config.LoadFromFile("/nonexistent/radiopel_dev028.xml"));

    // The same pointer, not just an equal network: callers that hold it across a failed load can
    // go on using it.
    EXPECT_EQ(config.GetNetwork(1), north);
    EXPECT_TRUE(north->IsCurrent());
    EXPECT_EQ(config.GetGeneration(), generation);
}

}  // namespace

namespace {

TEST(ModelLoad, SampleSiteLoadsCleanly)
{
    Configuration config;
    // Both folders are set here, so the outcome does not hang on the defaults of the machine
    // running the test.
    config.SetPublishedFolder(TARNMOOR_SAMPLE_CONFIG);
    config.SetLocalFolder("");
    ASSERT_TRUE(config.LoadConfiguration(28));
    // Stricter than the load succeeding: a warning, such as the one for a network without a PIN
    // slot, fails the test too.
    EXPECT_TRUE(config.GetLoadMessages().empty());
    EXPECT_NE(config.GetWorkstation(7), nullptr);
    // A lower bound, so the sample may gain networks without breaking this.
    EXPECT_GE(std::distance(config.GetNetworksBegin(), config.GetNetworksEnd()), 2);

    // The TX-chain file of the same device is held to the same standard, since the two models load
    // separately and either could be faulty alone.
    TxChainConfiguration txChain;
    txChain.SetPublishedFolder(TARNMOOR_SAMPLE_CONFIG);
    txChain.SetLocalFolder("");
    ASSERT_TRUE(txChain.LoadConfiguration(28));
    EXPECT_TRUE(txChain.GetLoadMessages().empty());
}

}  // namespace
