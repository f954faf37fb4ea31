/*
 * Checks the client layer on top of the simulated control system: connecting, delivery of
 * revertives to registered handlers, polls and cleanup, and the settings read from the
 * environment. Revertives are queued as events, so a test acts on the client or its simulation
 * first and then calls Deliver on the handler to see them. GetClient hands out one shared client
 * built from the environment; tests that use it set their variables first and call ResetClient
 * before and after.
 */
#include "vantry/VantryClient.h"

#include "RecordingHandler.h"
#include "foreign_names.h"
#include "kelm_temporary_site.h"
#include "qvradiopel/file_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <cstdlib>

namespace
{

// With the manual clock the simulated time moves when a test advances it, so results do not depend
// on how fast the test runs.
VantrySettings manualSettings()
{
    VantrySettings settings;
    settings.manualClock = true;
    return settings;
}

class ConnectedClient : public ::testing::Test
{
protected:
    ConnectedClient() : client(manualSettings())
    {
        // Connect returns a set of bits, so the client bit is masked out and the others are left
        // open.
        EXPECT_EQ(client.Connect(true, nullptr, 0, false) & VantryClient::CONNECTED_AS_CLIENT,
                  VantryClient::CONNECTED_AS_CLIENT);
    }
    VantryClient client;
    RecordingHandler handler;
};

TEST_F(ConnectedClient, RevertivesArePostedAfterTheCallNotInsideIt)
{
    ASSERT_TRUE(client.Register(&handler, 28, 1, 4096, false));
    ASSERT_TRUE(client.InfoWrite(28, 2, "OFFER:11`007", false));
    client.Simulation().InjectRevertive(28, 123, "3:x");

    // Checked before Deliver runs the event loop's queue: a handler called from inside InfoWrite
    // would already have something here.
    EXPECT_TRUE(handler.received.empty());
    const auto& got = handler.Deliver();
    // At least two and not exactly two, because the offer may also change slots of the switch.
    // Only the first and the last event are fixed: the echo and the injected text.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got.front().type, wxNIEvent::INFO);
    EXPECT_EQ(got.front().slot, 2u);
    EXPECT_EQ(got.front().data, "OFFER:11`007");  // the infodriver echoes the command
    EXPECT_EQ(got.back().slot, 123u);
    EXPECT_EQ(got.back().data, "3:x");
    // Only what the client wrote is counted; the injected revertive is not.
    ASSERT_EQ(client.Simulation().Writes().size(), 1u);
    EXPECT_EQ(client.Simulation().Writes()[0].text, "OFFER:11`007");
}

TEST_F(ConnectedClient, RevertivesReachOnlyHandlersOfTheirDeviceAndRange)
{
    RecordingHandler other;
    client.Register(&handler, 28, 100, 199, false);
    client.Register(&other, 29, 1, 4096, false);
    client.Simulation().InjectRevertive(28, 150, "a");
    // Slot 200 is one past the end of the range; the next line has a slot inside it but device 27,
    // for which nobody registered.
    client.Simulation().InjectRevertive(28, 200, "b");
    client.Simulation().InjectRevertive(27, 150, "c");

    ASSERT_EQ(handler.Deliver().size(), 1u);
    EXPECT_EQ(handler.received[0].data, "a");
    EXPECT_TRUE(other.Deliver().empty());
}

TEST_F(ConnectedClient, PollsAnswerEverySlotAndTransactionsWaitForTheirSend)
{
    client.Simulation().SeedSlot(28, 111, "17");
    client.Register(&handler, 28, 1, 4096, false);
    // Both ends are included, so 110 to 112 gives three answers, with an empty text for slots that
    // hold nothing.
    client.InfoPoll(28, 110, 112, 0, false);
    ASSERT_EQ(handler.Deliver().size(), 3u);
    EXPECT_EQ(handler.received[0].data, "");
    EXPECT_EQ(handler.received[1].data, "17");

    // The handler keeps what it received across calls to Deliver, so it is emptied before the next
    // count.
    handler.received.clear();
    client.StartPollTransaction(28);
    client.InfoPoll(28, 110, 119, 0, false);
    client.InfoPoll(28, 120, 129, 0, false);
    EXPECT_TRUE(handler.Deliver().empty());
    client.SendPollTransaction(28);
    // Two polls of ten slots each, answered together once the transaction is sent.
    EXPECT_EQ(handler.Deliver().size(), 20u);
    // The first, plain poll is counted as well, so index 2 is the second poll of the transaction.
    ASSERT_EQ(client.Simulation().Polls().size(), 3u);
    EXPECT_TRUE(client.Simulation().Polls()[2].inTransaction);
}

TEST_F(ConnectedClient, PollOutsideTheRegisteredRangeStillAnswersOnce)
{
    // A workstation above 1096 has its allowed-networks slot beyond the registered range: the poll
    // is answered, later changes are not.
    client.Register(&handler, 28, 1, 4096, false);
    client.Simulation().SeedSlot(28, 4234, "MASTER");
    client.InfoPoll(28, 4234, 4234, 0, false);
    // Comes after the poll but before the delivery. One event with MASTER shows that the answer
    // was fixed when the poll was made and that the change itself was not passed on.
    client.Simulation().InjectRevertive(28, 4234, "1");
    ASSERT_EQ(handler.Deliver().size(), 1u);
    EXPECT_EQ(handler.received[0].data, "MASTER");
}

TEST_F(ConnectedClient, ClosedownGoesToItsHandlerAsTypeFive)
{
    // No slot range is registered here: the closedown reaches its handler without one.
    client.RegisterForClosedown(&handler);
    client.Simulation().InjectClosedown();
    ASSERT_EQ(handler.Deliver().size(), 1u);
    EXPECT_EQ(handler.received[0].type, wxNIEvent::CLOSEDOWN);
}

TEST_F(ConnectedClient, CleanupTwiceIsHarmlessAndStopsEverything)
{
    client.Register(&handler, 28, 1, 4096, false);
    client.RegisterForClosedown(&handler);
    client.Cleanup();
    client.Cleanup();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.InfoWrite(28, 2, "OFFER:11`007", false));
    EXPECT_FALSE(client.InfoPoll(28, 1, 1, 0, false));
    // The simulation can still be used after the cleanup, but nothing it injects may reach the
    // handler any more, although the handler never unregistered itself.
    client.Simulation().InjectRevertive(28, 5, "RELOAD_STUDIOS");
    client.Simulation().InjectClosedown();
    EXPECT_TRUE(handler.Deliver().empty());
}

struct EnvironmentCase
{
    // Value for VANTRY_FAIL; empty stands for no forced failure.
    const char* fail;
    bool clientExists;
    bool connectsAsClient;
};

// Names the case in test output.
std::ostream& operator<<(std::ostream& os, const EnvironmentCase& c)
{
    // Looks at the first character, since the pointer is set even when no failure is forced.
    return os << (*c.fail ? c.fail : "none");
}

class ClientFromEnvironment : public ::testing::TestWithParam<EnvironmentCase>
{
protected:
    // Runs while the environment member still exists. Without it the next test that calls
    // GetClient would get the client built for this case.
    void TearDown() override { ResetClient(); }

    kelm_temporary_site::ScopedEnvironment environment;
};

TEST_P(ClientFromEnvironment, ForcedFailures)
{
    environment.set("VANTRY_FAIL", GetParam().fail);
    environment.set("VANTRY_MANUAL_CLOCK", "1");
    // Drops a client left from before; GetClient then builds a new one, which reads the variables
    // set above. In the other order they would come too late.
    ResetClient();
    VantryClient* client = GetClient();
    ASSERT_EQ(client != nullptr, GetParam().clientExists);
    // Holds for the failed case too, where the second call must give null again.
    EXPECT_EQ(GetClient(), client);  // a singleton
    if (client)
    {
        EXPECT_EQ((client->Connect(true, nullptr, 0, false) & 2) != 0,
                  GetParam().connectsAsClient);
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, ClientFromEnvironment,
                         ::testing::Values(EnvironmentCase{"", true, true},
                                           EnvironmentCase{"init", false, false},
                                           EnvironmentCase{"connect", true, false}),
                         [](const auto& info) {
                             // A test name may not be empty, so the case without a failure is
                             // called none.
                             return std::string(*info.param.fail ? info.param.fail : "none");
                         });

TEST(VantrySettings, ReadFromTheEnvironmentWithFallbacks)
{
    kelm_temporary_site::ScopedEnvironment environment;
    environment.set("VANTRY_WORKSTATION", "123");
    environment.set("VANTRY_CONFIG_PATH", "/site/config");
    environment.set("VANTRY_KELM_VERSION", "three");
    const VantrySettings settings = VantrySettings::FromEnvironment();
    EXPECT_EQ(settings.workstation, 123);
    EXPECT_EQ(settings.configPath, "/site/config");
    // No root path was set above, so the default stands.
    EXPECT_EQ(settings.rootPath, ".");
    EXPECT_EQ(settings.kelmVersion, 4);  // not a number: the default stands
}

TEST(VantrySettings, AWorkstationOutOfRangeIsRefusedAndTheDefaultUsed)
{
    const struct
    {
        const char* workstation;
        int used;
        // Null when the value is accepted and no message is expected.
        const char* report;
    } cases[] = {
        {"99999999999", 7, "VANTRY_WORKSTATION=\"99999999999\" is out of range (0 to 999); using 7"},
        {"4294967303", 7, "VANTRY_WORKSTATION=\"4294967303\" is out of range (0 to 999); using 7"},
        {"-1", 7, "VANTRY_WORKSTATION=\"-1\" is out of range (0 to 999); using 7"},
        {"1000", 7, "VANTRY_WORKSTATION=\"1000\" is out of range (0 to 999); using 7"},
        {"999", 999, nullptr},
        {"0", 0, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.workstation);
        kelm_temporary_site::ScopedEnvironment environment;
        environment.set("VANTRY_WORKSTATION", c.workstation);
        ::testing::internal::CaptureStderr();
        const VantrySettings settings = VantrySettings::FromEnvironment();
        const std::string reported = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.workstation, c.used);
        // The message matters as much as the value: 4294967303 is 2^32 + 7, so cut to 32 bits it
        // would give 7, the same as the default, and only the message tells the two apart.
        if (c.report)
        {
            EXPECT_NE(reported.find(std::string("VantryClient >>>>>> ") + c.report + "\n"), std::string::npos)
                << reported;
        }
        else
        {
            EXPECT_EQ(reported.find("VANTRY_WORKSTATION"), std::string::npos) << reported;
        }
    }
}

// Folders a person may have (accents, Japanese, a byte that is no UTF-8), under LANG=C as under
// LANG=C.UTF-8: every path of the settings reaches the file system as it was given, and a
// message names the file readably.
TEST(VantrySettings, PathsInFoldersOfAnyNameAreTakenByteForByte)
{
    for (const std::string& locale : qvradiopel_testing::StartLocales())
    {
        const qvradiopel_testing::ScopedLocale set(locale);
        ASSERT_TRUE(set.Set()) << locale;
        for (const std::string& name : qvradiopel_testing::ForeignFolderNames())
        {
            SCOPED_TRACE(locale + ": " + name);
            const kelm_temporary_site::TemporaryFolder folder("vantry_names");
            const std::string site = (folder.path() / name).string();
            // The first line is wrong on purpose, to get a message that names the file; the second
            // shows that the file itself was found and read.
            const std::string seed = folder.write(name + "/seed.txt", "bogus\nslot 110 \"17\"\n").string();
            const std::string script = folder.write(name + "/script.txt", "at 10 set slot 7 \"b\"\n").string();
            kelm_temporary_site::ScopedEnvironment environment;
            environment.set("VANTRY_CONFIG_PATH", site + "/config")
                .set("VANTRY_ROOT_PATH", site)
                .set("VANTRY_SEED_FILE", seed)
                .set("VANTRY_SCRIPT_FILE", script)
                .set("VANTRY_MANUAL_CLOCK", "1");

            ResetClient();
            ::testing::internal::CaptureStderr();
            // The seed and the script are loaded while the client is being built, so the capture
            // has to surround this call.
            VantryClient* client = GetClient();
            const std::string reported = ::testing::internal::GetCapturedStderr();
            ASSERT_NE(client, nullptr);
            // Compared as bytes, because the test is about the path staying exactly as given,
            // including bytes that are no UTF-8.
            EXPECT_EQ(qvradiopel::PathBytes(client->GetConfigPath()), site + "/config");
            EXPECT_EQ(qvradiopel::PathBytes(client->GetRootPath()), site);
            EXPECT_EQ(client->Simulation().GetSlot(28, 110), "17");
            // The message uses the readable form of the path, in which the raw bytes may look
            // different.
            EXPECT_EQ(reported, "VantryClient >>>>>> " + qvradiopel::ShownBytes(seed).utf8_string() +
                                    ":1: line not understood and ignored: bogus\n");
            client->Simulation().AdvanceBy(100);
            EXPECT_EQ(client->Simulation().GetSlot(28, 7), "b");

            const std::string missing = site + "/missing.txt";
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(client->Simulation().LoadSeedFile(qvradiopel::PathFromBytes(missing)));
            EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                      "VantryClient >>>>>> cannot read \"" + qvradiopel::ShownBytes(missing).utf8_string() +
                          "\": No such file or directory\n");
            // The next round has another folder and other variables, so the client built from
            // these must not outlive them.
            ResetClient();
        }
    }
}

}  // namespace
