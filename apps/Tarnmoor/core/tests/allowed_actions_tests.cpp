// The rule table of the allowed actions, seen by studio 7 (own FM sources 17 Main, 18 Reserve).
#include "model_fixture.h"

#include <initializer_list>

namespace {

using namespace tarnmoor;
using tarnmoor_test::ModelTest;

// An empty list gives an empty set, which is how the table says that nothing is allowed.
ActionSet setOf(std::initializer_list<int> actions)
{
    ActionSet set;
    for (int a : actions) {
        set.set(a);
    }
    return set;
}

// One row of the rule table: the switch state that goes in and the exact set of actions that must
// come out. The allowed list only refers to an array that lives as long as the table itself, so
// rows are read by reference and should not be copied to outlive it.
struct RuleCase {
    const char* name;
    int status;
    int source;
    int next;
    int offering;
    int requesting;
    int sustaining;
    std::initializer_list<int> allowed;
};

class AllowedActions : public ModelTest {};

// Runs every row on the same switch. That works because setSwitch writes all the fields each time,
// so nothing is left over from the row before. The rows with status 6, -1 and 1000 pin down that
// an unknown status allows nothing, even with both roles held by studio 7.
TEST_F(AllowedActions, RuleTableForEveryStatus)
{
    const int me = 7, other = 9;
    const RuleCase cases[] = {
        {"normal, own source", kNormal, 17, -2, 0, 0, 0, {kRelease}},
        {"normal, own source but sustained", kNormal, 17, -2, 0, 0, 17, {kAccept}},
        {"normal, other source", kNormal, 27, -2, 0, 0, 0, {kAccept}},
        {"offered by me", kOffered, 17, -2, me, 0, 0, {kCancelRelease}},
        {"offered by me while sustaining", kOffered, 17, -2, me, 0, 40, {kCancelRelease, kSustain}},
        {"offered by other", kOffered, 27, -2, other, 0, 0, {kAccept}},
        {"requested by me", kRequested, 27, -2, 0, me, 0, {kCancelAccept}},
        {"requested by me, sustaining on air", kRequested, 27, -2, 0, me, 27, {kCancelAccept, kSustainRelease}},
        {"requested by other, own source", kRequested, 17, -2, 0, other, 0, {kRelease}},
        {"requested by other, other source", kRequested, 28, -2, 0, other, 0, {}},
        {"awaiting, offered by me, sustaining on air", kAwaitingRelease, 17, 27, me, other, 17,
         {kCancelSustainRelease, kExecuteSustainRelease}},
        {"awaiting, offered by me", kAwaitingRelease, 17, 27, me, other, 0, {kExecuteRelease, kCancelRelease}},
        {"awaiting, requested by me, sustaining next", kAwaitingRelease, 27, 17, other, me, 17, {kCancelSustain}},
        {"awaiting, requested by me", kAwaitingRelease, 27, 17, other, me, 0, {kCancelAccept}},
        {"awaiting, both roles mine", kAwaitingRelease, 17, 18, me, me, 0,
         {kExecuteRelease, kCancelRelease, kCancelAccept}},
        {"awaiting, neither role mine", kAwaitingRelease, 27, 28, other, other, 0, {}},
        {"released, offered by me, sustaining on air", kReleased, 17, 27, me, other, 17, {kCancelSustainRelease}},
        {"released, offered by me", kReleased, 17, 27, me, other, 0, {kCancelRelease}},
        {"released, requested by me, sustaining next", kReleased, 27, 17, other, me, 17,
         {kExecuteSustain, kCancelSustain}},
        {"released, requested by me", kReleased, 27, 17, other, me, 0, {kExecuteAccept, kCancelAccept}},
        {"snatchback, offered by me", kStatusSnatchback, 27, -2, me, other, 0, {kSnatchback}},
        {"snatchback, offered by other", kStatusSnatchback, 17, -2, other, me, 0, {}},
        {"status 6", 6, 17, -2, me, me, 0, {}},
        {"negative status", -1, 17, -2, me, me, 0, {}},
        {"huge status", 1000, 17, -2, me, me, 0, {}},
    };
    for (const RuleCase& c : cases) {
        setSwitch(11, c.status, c.source, c.next, c.offering, c.requesting, c.sustaining);
        // The set is checked twice: as computed directly, and as setSwitch stored it in the switch
        // through ComputeAllowedActions. A new rule has to show up in both.
        EXPECT_EQ(AllowedActionsFor(sw(11), me, seven), setOf(c.allowed)) << c.name;
        EXPECT_EQ(StoredActions(sw(11)), setOf(c.allowed)) << c.name << " (stored in the switch)";
    }
}

// A source is own only if the workstation lists it under the same platform type and the same chain
// name. Switch 12 is on the Reserve chain, so 18 counts there and 17 does not, although both
// belong to studio 7.
TEST_F(AllowedActions, OwnSourceFollowsPlatformTypeAndChainName)
{
    setSwitch(12, kNormal, 18);
    EXPECT_TRUE(IsOwnSource(sw(12), seven)) << "Reserve chain carries studio 7's Reserve source";
    setSwitch(12, kNormal, 17);
    EXPECT_FALSE(IsOwnSource(sw(12), seven)) << "the Main source on the Reserve chain is not own";
    EXPECT_FALSE(IsOwnSource(sw(12), nullptr));

    // This load replaces the fixture's model, so the workstation is fetched again below instead of
    // using the seven pointer taken from the earlier one. Chain and source number still match
    // here; only the type differs, AM against FM.
    ASSERT_TRUE(config.LoadFromText(R"(<radiopel><workstations><workstation number="7"><sourceplatform type="FM">
        <source chain="Main" number="17"/></sourceplatform></workstation></workstations><networks><network id="1">
        <platform position="1" type="AM"><switch chain="Main" number="11"/></platform></network></networks>
        </radiopel>)"));
    sw(11).SetSource(17);
    EXPECT_FALSE(IsOwnSource(sw(11), config.GetWorkstation(7))) << "no source platform of type AM";
}

TEST_F(AllowedActions, ComputingReChecksTheNetworkLocks)
{
    // The lock is set before setSwitch, so the actions are computed while it is in force. Source
    // 27 is not studio 7's, hence Accept is the action to expect.
    north->SetRequestLockOverride(true);
    setSwitch(11, kNormal, 27);
    EXPECT_TRUE(north->GetRequestLock());
    EXPECT_TRUE(sw(11).IsAllowed(kAccept)) << "locks filter buttons, not the switch's own set";
}

}  // namespace
