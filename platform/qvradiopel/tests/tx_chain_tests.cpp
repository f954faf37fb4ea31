// TX-chain state: events are posted to the attached handler (never delivered inside the setter),
// carry the platform, and survive a reload without dangling.
#include "qvradiopellib.h"

#include <wx/init.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Values copied out of an event, which is gone once it has been handled. The platform is kept as a
// pointer, so it must stay readable for as long as the record is used.
struct Received {
    wxEventType type;
    qvRadioPlatform* platform;
    int networkId;
    long position;
};

class Recorder : public wxEvtHandler {
public:
    // Both event types go to one method, so the vector shows the order of delivery across the two
    // types.
    Recorder()
    {
        Bind(wxEVT_RP_TXS, &Recorder::onEvent, this);
        Bind(wxEVT_RP_ALARM, &Recorder::onEvent, this);
    }
    std::vector<Received> events;

    // wx hands out one pending event per call.
    void deliverAll()
    {
        // The queue pointer is null until a first event has been queued, hence the check before
        // empty(). Events queued by a handler during the loop are delivered as well.
        while (m_pendingEvents && !m_pendingEvents->empty()) {
            ProcessPendingEvents();
        }
    }

private:
    void onEvent(qvRadioPlatformEvent& event)
    {
        // The event carries the platform as an untyped pointer, the network id as its int and the
        // position as its extra long.
        events.push_back({event.GetEventType(), static_cast<qvRadioPlatform*>(event.GetClientData()), event.GetInt(),
                          event.GetExtraLong()});
    }
};

// Platform 1 of network 1 gives no attributes and so shows the defaults; platform 3 has main
// online states that differ between local and remote.
const char* const kChain = R"(<txchain>
  <network id="1">
    <platform number="1"/>
    <platform number="3" local="false" mainOnlineLocal="true" mainOnlineRemote="false"/>
  </network>
  <network id="2"><platform number="1" alarm="true"/></network>
</txchain>)";

class TxChain : public ::testing::Test {
protected:
    // Declared first, so wx is initialised before the chain and the recorder are built and shut
    // down after they are destroyed.
    wxInitializer wx_;
    TxChainConfiguration chain_;
    Recorder recorder_;
};

TEST_F(TxChain, ShelfControlSelectsWhichMainOnlineStateCounts)
{
    ASSERT_TRUE(chain_.LoadFromText(kChain));
    qvRadioNetwork* north = chain_.FindRadioNetwork(1);
    ASSERT_NE(north, nullptr);
    EXPECT_EQ(chain_.FindRadioNetwork(5), nullptr);
    EXPECT_EQ(north->FindPlatform(2), nullptr);

    const qvRadioPlatform* one = north->FindPlatform(1);
    EXPECT_TRUE(one->IsMainOnline(one->IsTxShelfLocal(true, false)));
    const qvRadioPlatform* three = north->FindPlatform(3);
    // For platform 3, local="false" makes this false, which selects mainOnlineRemote="false", so
    // the platform counts as offline. Asked for the local state directly, it answers with
    // mainOnlineLocal="true".
    EXPECT_FALSE(three->IsTxShelfLocal(true, false));
    EXPECT_TRUE(three->IsMainOnline(true));
    EXPECT_FALSE(three->IsMainOnline(three->IsTxShelfLocal(true, false))) << "remote control path reports offline";
    EXPECT_TRUE(chain_.FindRadioNetwork(2)->FindPlatform(1)->IsAlarm());
}

TEST_F(TxChain, ChangesArePostedToTheAttachedHandlerOnly)
{
    ASSERT_TRUE(chain_.LoadFromText(kChain));
    qvRadioNetwork* north = chain_.FindRadioNetwork(1);
    qvRadioPlatform* one = north->FindPlatform(1);

    // The state is stored even without a handler, which is why the same call after attaching
    // counts as unchanged.
    one->SetMainOnline(true, false);   // no handler yet: nothing to post
    north->SetPlatformsHandler(&recorder_);
    one->SetMainOnline(true, false);   // unchanged: nothing
    one->SetMainOnline(true, true);
    one->SetAlarm(true);
    EXPECT_TRUE(recorder_.events.empty()) << "posted, not delivered inside the setter";

    recorder_.deliverAll();
    // One event comes from the last SetMainOnline and one from SetAlarm, in the order of the
    // calls.
    ASSERT_EQ(recorder_.events.size(), 2u);
    EXPECT_EQ(recorder_.events[0].type, wxEVT_RP_TXS);
    EXPECT_EQ(recorder_.events[0].platform, one);
    EXPECT_EQ(recorder_.events[0].networkId, 1);
    EXPECT_EQ(recorder_.events[0].position, 1);
    EXPECT_EQ(recorder_.events[1].type, wxEVT_RP_ALARM);

    north->SetPlatformsHandler(nullptr);
    // This is a real change, so only the missing handler keeps the count at 2.
    one->SetAlarm(false);
    recorder_.deliverAll();
    EXPECT_EQ(recorder_.events.size(), 2u);
}

TEST_F(TxChain, ReloadUpdatesInPlacePostsChangesAndKeepsDroppedPlatformsReadable)
{
    ASSERT_TRUE(chain_.LoadFromText(kChain));
    qvRadioNetwork* north = chain_.FindRadioNetwork(1);
    qvRadioPlatform* one = north->FindPlatform(1);
    qvRadioPlatform* three = north->FindPlatform(3);
    qvRadioNetwork* second = chain_.FindRadioNetwork(2);
    north->SetPlatformsHandler(&recorder_);
    second->SetPlatformsHandler(&recorder_);
    // The file loaded local="false" for this platform, so true is a change and puts an event in
    // the queue.
    three->SetTxShelfLocal(true);      // queued before the reload, handled after it

    ASSERT_TRUE(chain_.LoadFromText(R"(<txchain><network id="1"><platform number="1" mainOnlineLocal="false"/>
        </network></txchain>)"));
    EXPECT_EQ(chain_.FindRadioNetwork(1), north);
    EXPECT_EQ(north->FindPlatform(1), one);
    EXPECT_EQ(north->GetPlatformsHandler(), &recorder_) << "the handler stays attached";
    EXPECT_EQ(north->FindPlatform(3), nullptr);
    EXPECT_EQ(chain_.FindRadioNetwork(2), nullptr);
    // The dropped network can still be read through the old pointer, but its handler has been
    // taken away.
    EXPECT_EQ(second->GetPlatformsHandler(), nullptr) << "a dropped network posts nothing more";

    recorder_.deliverAll();
    // The first event is the one queued before the reload, the second comes from platform 1, whose
    // local main state went from online to offline. Dropping platform 3 and network 2 posts
    // nothing.
    ASSERT_EQ(recorder_.events.size(), 2u);
    EXPECT_EQ(recorder_.events[0].platform, three);
    EXPECT_FALSE(recorder_.events[0].platform->IsCurrent()) << "the queued event's platform is retired, not freed";
    EXPECT_EQ(recorder_.events[1].platform, one);
    EXPECT_FALSE(one->IsMainOnline(true));
}

TEST_F(TxChain, RefusesPositionsWithoutARowAndForeignFiles)
{
    // A position without a row costs only that platform: the load succeeds, leaves a message and
    // still takes platform 2.
    ASSERT_TRUE(chain_.LoadFromText(R"(<txchain><network id="1"><platform number="9"/><platform number="2"/>
        </network></txchain>)"));
    EXPECT_EQ(chain_.FindRadioNetwork(1)->FindPlatform(9), nullptr);
    EXPECT_NE(chain_.FindRadioNetwork(1)->FindPlatform(2), nullptr);
    EXPECT_FALSE(chain_.GetLoadMessages().empty());
    // A wrong root element fails the whole load, and the networks from the load before remain.
    EXPECT_FALSE(chain_.LoadFromText("<radiopel/>"));
    EXPECT_NE(chain_.FindRadioNetwork(1), nullptr);
}

}  // namespace
