/*
 * Drives the simulated host from both ends: a recording component sends command strings, and the
 * test compares what the host called back, stored, noted or counted as a violation. Revertives
 * caused by a command wait until the host runs its queue, through runUntilIdle or advance, so a
 * check made before that shows that nothing came early. Later groups load the probe plug-in from
 * its shared object to check nesting, limits on layouts and unloading.
 */
#include "driver_component.h"
#include "panel_host/testing.h"

#include <gmock/gmock.h>

#include <filesystem>
#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace panel_host::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Indented lines are parameters of the control above them. LIST adds b before a on purpose, so
// that the order of adding can be told from a sorted one. With a root that shows this panel, the
// root is drivers[0], KEY_1 drivers[1] and KEY_2 drivers[2].
const char* const kPanel =
    "button TAKE\n"
    "  text=TAKE\n"
    "label TALLY\n"
    "list LIST\n"
    "  add=b\n"
    "  add=a\n"
    "component KEY_1 driver\n"
    "  instance=rtr\n"
    "  dest=7\n"
    "control 'C/F REQUEST' disabled\n"
    "component KEY_2 driver hidden\n";

// Destination 2 of router 5 carries source 3, which the poll tests expect back as "SRC 3".
// Destination 3 has no source.
Site testSite() {
    return SiteBuilder()
        .router(5, 4, 8)
        .crosspoint(5, 2, 3)
        .info(28, 20, "queue")
        .instance("rtr", 5, 10)
        .slotLookup("codec", "enc", SlotEntry{3, 100, 5, 2, "Main"})
        .navigable("next")
        .layout("components/drv/p1.kelm_ui", kPanel)
        .layout("components/drv/other.kelm_ui", "label ONLY\n")
        .build();
}

class HostTest : public ::testing::Test {
protected:
    // host must be declared before drivers, whose constructor registers its stub with it.
    TestHost host{testSite()};
    Drivers drivers{host};

    DriverComponent& root() { return drivers[0]; }
    // Shows the panel from the component itself, as a real one would, and then empties the queue
    // so that a test starts with nothing pending.
    Component& createRoot() {
        Component& c = host.create("driver", "components/drv", "root");
        root().send("PS '1' 'components/drv/p1.kelm_ui'");
        host.runUntilIdle();
        return c;
    }
};

TEST_F(HostTest, BuildsPanelsWithFixedParametersInLayoutOrder) {
    Component& c = createRoot();
    EXPECT_EQ(c.property("1", "TAKE", "text"), "TAKE");
    EXPECT_FALSE(c.enabled("1", "C/F REQUEST"));
    EXPECT_FALSE(c.visible("1", "KEY_2"));
    Component& key = c.child("KEY_1");
    EXPECT_EQ(key.path(), "root/KEY_1");
    EXPECT_THAT(key.received(), ElementsAre("instance=rtr", "dest=7"));

    std::string ids;
    ASSERT_TRUE(root().ask("XI '1' ''", &ids));
    // XI answers with the ids in layout order, joined by commas. Its second argument is a prefix,
    // and an empty one matches every id.
    EXPECT_EQ(ids, "TAKE,TALLY,LIST,KEY_1,C/F REQUEST,KEY_2");
    ASSERT_TRUE(root().ask("XI '1' 'KEY_'", &ids));
    EXPECT_EQ(ids, "KEY_1,KEY_2");
    EXPECT_EQ(root().send("XI '1' 'NONE'"), 0) << "no ids is a null reply, not an empty list";
}

TEST(HostOrder, ChildParametersArriveBeforeQueuedRevertives) {
    // The child registers and routes while it takes its first parameter; the revertive reaches
    // it only after the panel is built and every fixed parameter delivered.
    TestHost host(SiteBuilder().router(5, 4, 4).layout("p.kelm_ui", "component E driver\n  first=1\n  second=2\n").build());
    Drivers drivers(host);
    host.registerStub("driver", [&](kelm_client_callback* port) {
        auto d = makeObject<DriverComponent>(port);
        DriverComponent* self = d.get();
        d->onParent = [self](const std::string& text) {
            if (text != "first=1") return;
            // Registers for destination 2 only, then puts source 1 on it, which makes the
            // revertive "5 2 1". Both happen while second=2 is still to come.
            self->send("RR 5 2 2");
            self->send("RC 5 1 2 ',' 0");
        };
        // This factory replaces the one that Drivers registered under the same name, so it has to
        // fill made itself.
        drivers.made.push_back(self);
        return d;
    });
    host.showRootPanel("p.kelm_ui", "screen");
    EXPECT_THAT(drivers[0].log, ElementsAre("parent first=1", "parent second=2", "revertive 5 2 1 'SRC 1'"));
}

TEST_F(HostTest, TextPutAndTextGetReachChildrenAndControls) {
    Component& c = createRoot();
    DriverComponent& key = drivers[1];
    // TG with the name dest reaches a child as the parent text "return=dest", so that is the key
    // to answer.
    key.answers["return=dest"] = "dest=7";

    root().send("TP 'subcomponent.1.tally.text=on air=here' '1' 'KEY_1'");
    EXPECT_EQ(key.log.back(), "parent subcomponent.1.tally.text=on air=here") << "blanks and '=' inside a text survive";

    std::string reply;
    ASSERT_TRUE(root().ask("TG '1' 'KEY_1' 'dest'", &reply));
    EXPECT_EQ(reply, "dest=7");
    EXPECT_EQ(root().send("TG '1' 'KEY_1' 'nothing'"), 0) << "an empty answer is a null reply";

    root().send("TP 'text=CAM 1' '1' 'TALLY'");
    ASSERT_TRUE(root().ask("TG '1' 'TALLY' 'text'", &reply));
    EXPECT_EQ(reply, "text=CAM 1");
    // A plain control answers for a property it was never given, with an empty value. Only a child
    // without an answer, or a missing control, gives a null reply.
    ASSERT_TRUE(root().ask("TG '1' 'TALLY' 'colour'", &reply));
    EXPECT_EQ(reply, "colour=");
    EXPECT_EQ(root().send("TG '1' 'MISSING' 'text'"), 0);
    root().send("TP 'text=x' '1' 'MISSING'");  // ignored, noted
    EXPECT_THAT(host.transcript().notes(), Contains("no control 'MISSING' on panel 1"));
    EXPECT_EQ(c.property("1", "TALLY", "text"), "CAM 1");
}

TEST_F(HostTest, PanelCommandsKeepReplaceHideAndDestroyLayouts) {
    Component& c = createRoot();
    // The host keeps the record of a destroyed component, so this pointer can still be asked for
    // alive() and sent() after the layout is replaced.
    Component* key = &c.child("KEY_1");
    EXPECT_EQ(root().send("PS '1' 'components/drv/p1.kelm_ui'"), 1);
    EXPECT_EQ(&c.child("KEY_1"), key) << "showing the same file again keeps the children";

    // PR only hides the panel; the layout and its children live on, unlike with PD.
    EXPECT_EQ(root().send("PR '1'"), 1);
    EXPECT_FALSE(c.panelShown("1"));
    EXPECT_TRUE(key->alive());

    root().send("PS '1' 'components/drv/other.kelm_ui'");
    EXPECT_FALSE(key->alive()) << "another file replaces the layout and destroys its children";
    EXPECT_EQ(key->sent().back(), "AS");
    EXPECT_THAT(c.controlIds("1"), ElementsAre("ONLY"));

    // Children go in reverse layout order.
    root().send("PD '1'");
    // A new set of children is made. made keeps the old entries, so KEY_1 is now drivers[3] and
    // KEY_2 drivers[4].
    root().send("PS '1' 'components/drv/p1.kelm_ui'");
    std::vector<std::string> closing;
    drivers[3].onDestroy = [&] { closing.push_back("KEY_1"); };
    drivers[4].onDestroy = [&] { closing.push_back("KEY_2"); };
    root().send("PD '1'");
    EXPECT_THAT(closing, ElementsAre("KEY_2", "KEY_1"));
    EXPECT_EQ(c.panelFile("1"), "");
    EXPECT_EQ(root().send("PS '5' 'x.kelm_ui'"), 0) << "only panels 1 to 4 exist";
}

// CD and CE disable and enable a control, CH and CS hide and show it. Either state alone is enough
// to refuse the operator, so each is undone before the other is tried.
TEST_F(HostTest, RefusesOperatorEventsOnDisabledOrHiddenControls) {
    Component& c = createRoot();
    EXPECT_TRUE(c.press("1", "TAKE"));
    EXPECT_EQ(root().log.back(), "event 1 TAKE button=pressed");
    root().send("CD '1' 'TAKE'");
    EXPECT_FALSE(c.press("1", "TAKE"));
    root().send("CE '1' 'TAKE'");
    root().send("CH '1' 'TAKE'");
    EXPECT_FALSE(c.release("1", "TAKE"));
    root().send("CS '1' 'TAKE'");
    EXPECT_TRUE(c.release("1", "TAKE"));
    EXPECT_FALSE(c.press("1", "C/F REQUEST"));
    EXPECT_FALSE(c.press("2", "TAKE")) << "panel 2 holds nothing";

    // A control inside a child counts as disabled when the child's slot is.
    Component& key = c.child("KEY_1");
    // The control belongs to the child's own panel, so the parent's commands on KEY_1 reach it
    // only through the slot that holds the child.
    drivers[1].send("PS '1' 'components/drv/other.kelm_ui'");
    EXPECT_TRUE(key.press("1", "ONLY"));
    root().send("CD '1' 'KEY_1'");
    EXPECT_FALSE(key.press("1", "ONLY"));
    root().send("PR '1'");
    // The slot is enabled again, so the refusal that follows can come only from the closed panel.
    root().send("CE '1' 'KEY_1'");
    EXPECT_FALSE(key.press("1", "ONLY")) << "the parent's panel is closed";
}

TEST_F(HostTest, ListsAndKeyboardsReportOperatorAndProgrammaticChanges) {
    Component& c = createRoot();
    EXPECT_TRUE(c.select("1", "LIST", "a"));
    EXPECT_EQ(root().log.back(), "event 1 LIST selection=a");
    EXPECT_FALSE(c.select("1", "LIST", "zz"));
    // From a, the previous entry is b, because the list keeps the order in which entries were
    // added. Sorted, a would be first and have nothing before it. The event for a change made by
    // command is queued, hence the run before the check.
    root().send("TP 'selected=previous' '1' 'LIST'");
    host.runUntilIdle();
    EXPECT_EQ(root().log.back(), "event 1 LIST selection=b");
    size_t before = root().log.size();
    root().send("TP 'selected=none' '1' 'LIST'");
    host.runUntilIdle();
    EXPECT_EQ(root().log.size(), before) << "clearing the selection reports nothing";

    TestHost quiet(testSite(), [] {
        HostOptions o;
        o.listSelectionEvents = false;
        return o;
    }());
    Drivers d(quiet);
    quiet.create("driver", "components/drv", "root");
    d[0].send("PS '1' 'components/drv/p1.kelm_ui'");
    // With listSelectionEvents off, a selection made by command stays silent.
    d[0].send("TP 'selected.id=1' '1' 'LIST'");
    quiet.runUntilIdle();
    EXPECT_THAT(d[0].log, ::testing::Not(Contains(HasSubstr("selection"))));
}

// Runs the same exchange under both delivery modes. Nested, the parent's event runs inside the
// child's HN command, before send returns; queued, it waits until the child's callback is over.
// Components that change state after HN behave differently in the two.
TEST_F(HostTest, ChildNotificationsAreQueuedUnlessNestedDeliveryIsAsked) {
    for (Delivery delivery : {Delivery::Queued, Delivery::Nested}) {
        HostOptions options;
        options.delivery = delivery;
        TestHost h(testSite(), options);
        Drivers d(h);
        h.create("driver", "components/drv", "root");
        d[0].send("PP '2' 'components/drv/p1.kelm_ui' 10 20");
        std::vector<std::string> order;
        d[1].onParent = [&](const std::string& text) {
            if (text != "go=1") return;
            d[1].send("HN 'index=7'");
            order.push_back("child returns");
        };
        d[0].onEvent = [&](const std::string& event) { order.push_back(event); };
        d[0].send("TP 'go=1' '2' 'KEY_1'");
        h.runUntilIdle();
        if (delivery == Delivery::Queued)
            EXPECT_THAT(order, ElementsAre("child returns", "event 2 KEY_1 index=7"));
        else
            EXPECT_THAT(order, ElementsAre("event 2 KEY_1 index=7", "child returns"));
    }
}

TEST_F(HostTest, RootNotificationsGoToTheRecorder) {
    Component& c = host.create("driver", "components/drv", "root");
    root().send("HN 'close'");
    EXPECT_THAT(host.rootNotifications(), ElementsAre("root: close"));
    EXPECT_THAT(c.notifications(), ElementsAre("close"));
}

TEST_F(HostTest, TimersRunInVirtualTime) {
    host.create("driver", "components/drv", "root");
    DriverComponent& d = root();
    d.send("ET 1 100");
    d.send("ET 2 100");
    // One millisecond short of the period nothing may fire; the next one fires both.
    host.advance(99);
    EXPECT_THAT(d.log, IsEmpty());
    host.advance(1);
    EXPECT_THAT(d.log, ElementsAre("timer 1", "timer 2")) << "ties fire in the order the timers were armed";
    d.log.clear();
    // The clock is now at 150. Timers repeat, so timer 2 is due again at 200, and the advance by
    // 99 stops at 249, just before timer 1 is due at 250.
    host.advance(50);
    d.send("ET 1 100");  // re-armed from now: due at 250, timer 2 at 200
    host.advance(99);
    EXPECT_THAT(d.log, ElementsAre("timer 2"));
    d.send("ET 2");
    d.send("ET 1 0");
    host.advance(1000);
    EXPECT_THAT(d.log, ElementsAre("timer 2")) << "ET id and ET id 0 stop";

    d.log.clear();
    // The timer is stopped from inside its own callback. It fires at 10 and must not come back in
    // the remaining 90 ms, though it was armed to repeat.
    d.onTimer = [&](int id) { d.send("ET " + std::to_string(id)); };  // one-shot, as components use them
    d.send("ET 3 10");
    host.advance(100);
    EXPECT_THAT(d.log, ElementsAre("timer 3"));

    // The largest count neither overflows the clock nor runs a repeating timer for ever.
    d.log.clear();
    d.onTimer = nullptr;
    // One hour. The advance is cut to 86400000 ms, which is 24 hours, so the timer fires exactly
    // 24 times.
    d.send("ET 4 3600000");
    const int64_t before = host.now();
    host.advance(INT64_MAX);
    EXPECT_EQ(host.now(), before + Host::maxAdvanceMs);
    EXPECT_EQ(d.log.size(), 24u);
    EXPECT_THAT(host.transcript().notes(), Contains("advance of 9223372036854775807 ms cut to 86400000 ms"));
}

TEST_F(HostTest, RegistrationsReplaceAddAndDrop) {
    Component& c = host.create("driver", "components/drv", "root");
    DriverComponent& d = root();
    d.send("RR 5 1 2");
    d.send("RR 5 4 4");
    EXPECT_FALSE(host.registered(c, DeviceKind::Router, 5, 1)) << "without ADD the range replaces the old one";
    EXPECT_TRUE(host.registered(c, DeviceKind::Router, 5, 4));
    d.send("RR 5 6 7 'ADD'");
    EXPECT_TRUE(host.registered(c, DeviceKind::Router, 5, 4));
    EXPECT_TRUE(host.registered(c, DeviceKind::Router, 5, 7));
    EXPECT_FALSE(host.registered(c, DeviceKind::Info, 5, 4)) << "kinds are separate";
    // RU drops every range held on the device, the one added with ADD as well.
    d.send("RU 5");
    EXPECT_FALSE(host.registered(c, DeviceKind::Router, 5, 4));
    d.send("RU 0");
    d.send("IU -1");
    d.send("RR 5 9 3");  // reversed: matches nothing, harms nothing
    // 5 lies between 3 and 9, so it would be registered if the host swapped reversed bounds.
    EXPECT_FALSE(host.registered(c, DeviceKind::Router, 5, 5));
}

// One component writes and the other has registered, which separates the effect of a write from
// the news of it: the store changes, and only the registered component hears.
TEST_F(HostTest, WritesChangeStateAndRevertAfterTheCallReturns) {
    host.create("driver", "components/drv", "root");
    host.create("driver", "components/drv", "other");
    DriverComponent& d = drivers[0];
    drivers[1].send("RR 5 2 2");
    drivers[1].send("IR 28 20 20");
    drivers[1].send("GR 7 1 4");

    // Source comes before destination in RC: source 4 goes to destination 2.
    d.send("RC 5 4 2 ',FULL' 0");
    EXPECT_THAT(drivers[1].revertives, IsEmpty()) << "never inside the command";
    host.runUntilIdle();
    ASSERT_EQ(drivers[1].revertives.size(), 1u);
    EXPECT_EQ(drivers[1].revertives[0].kind, kelmKindRouter);
    EXPECT_EQ(drivers[1].revertives[0].value, 4);
    EXPECT_STREQ(drivers[1].revertives[0].text, "SRC 4");
    EXPECT_THAT(d.revertives, IsEmpty()) << "the writer hears only of what it registered";

    std::string longText(300, 'q');
    d.send("IW 28 '" + longText + "' 20 0");
    d.send("IW 28 'A 1' 21 0");
    d.send("GS 7 3 1 0");  // index before state
    host.runUntilIdle();
    std::string stored;
    ASSERT_TRUE(host.devices().slot(28, 20, &stored));
    EXPECT_EQ(stored, longText) << "the store keeps the whole text";
    ASSERT_TRUE(host.devices().slot(28, 21, &stored));
    EXPECT_EQ(stored, "A 1");
    // The router's revertive, slot 20 and the GPI make three. The write to slot 21 is stored but
    // not reported, since the registration covers slot 20 alone.
    ASSERT_EQ(drivers[1].revertives.size(), 3u);
    EXPECT_EQ(std::string(drivers[1].revertives[1].text), longText.substr(0, 255))
        << "a revertive carries 255 characters and the NUL";
    EXPECT_EQ(drivers[1].revertives[2].kind, kelmKindGpi);
    EXPECT_EQ(drivers[1].revertives[2].index, 3);
    EXPECT_EQ(drivers[1].revertives[2].value, 1);
}

// Leading blanks are skipped and reading stops at the first character that is not part of the
// number, so " 7 A" gives 7; no number gives 0. Beyond 32 bits the value stops at the nearest
// limit: 99999999999 becomes 2147483647.
TEST_F(HostTest, ASlotRevertivesValueIsTheNumberItsTextLeadsWithNeverWrapped) {
    host.create("driver", "components/drv", "root");
    host.create("driver", "components/drv", "other");
    drivers[1].send("IR 28 1 9");
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"42", 42}, {" 7 A", 7}, {"-3", -3}, {"abc", 0}, {"", 0},
        {"2147483647", INT32_MAX}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
        {"999999999999999999999999", INT32_MAX},
    };
    int slot = 1;
    // Each case gets its own slot from 1 upwards and revertives come in the order of the writes,
    // so the i-th revertive belongs to the i-th case. The registration covers slots 1 to 9, so a
    // tenth case needs a wider range.
    for (const auto& c : cases) drivers[0].send("IW 28 '" + std::string(c.text) + "' " + std::to_string(slot++) + " 0");
    host.runUntilIdle();
    ASSERT_EQ(drivers[1].revertives.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(drivers[1].revertives[i].value, cases[i].value) << "'" << cases[i].text << "'";
}

TEST_F(HostTest, PollsAnswerThePollerWithTheCurrentState) {
    host.create("driver", "components/drv", "root");
    host.create("driver", "components/drv", "other");
    drivers[1].send("RR 5 1 8");
    drivers[0].send("RR 5 2 3");
    drivers[0].send("IR 28 20 20");
    drivers[0].send("RP 5 2 3");
    drivers[0].send("IP 28 20 20");
    drivers[0].send("RP 5 3 2");  // reversed: nothing
    host.runUntilIdle();
    // Destination 3 has no source, so its answer carries value 0 and an empty text. The slot's
    // value is 0 because "queue" does not begin with a number.
    EXPECT_THAT(drivers[0].log, ElementsAre("revertive 5 2 3 'SRC 3'", "revertive 5 3 0 ''", "revertive 28 20 0 'queue'"));
    // Registered for the same destinations, but it did not poll, so it hears nothing.
    EXPECT_THAT(drivers[1].log, IsEmpty());

    // With this option a poll by one component is answered to every component registered for what
    // it polled.
    HostOptions all;
    all.pollAnswersAllRegistered = true;
    TestHost h(testSite(), all);
    Drivers d(h);
    h.create("driver", "components/drv", "a");
    h.create("driver", "components/drv", "b");
    d[1].send("RR 5 2 2");
    d[0].send("RR 5 2 2");
    d[0].send("RP 5 2 2");
    h.runUntilIdle();
    EXPECT_THAT(d[1].log, ElementsAre("revertive 5 2 3 'SRC 3'"));
    EXPECT_THAT(d[0].log, ElementsAre("revertive 5 2 3 'SRC 3'"));
}

TEST_F(HostTest, NameChangesReachEveryComponentRegisteredOnTheDevice) {
    host.create("driver", "components/drv", "a");
    host.create("driver", "components/drv", "b");
    drivers[0].send("RR 5 1 1");
    // Database 1 holds the destination names and 0 the source names, as the RN and RI look-ups
    // also show. The component registered for index 1 only, yet it hears of entry 6, because name
    // changes go by device and not by range.
    host.setName(5, 1, 6, "NEW");
    EXPECT_THAT(drivers[0].log, ElementsAre("database 5 6 0 'NEW'"));
    EXPECT_EQ(drivers[0].revertives[0].database, 1);
    EXPECT_EQ(drivers[0].revertives[0].kind, kelmKindDatabase);
    EXPECT_THAT(drivers[1].log, IsEmpty());
}

TEST_F(HostTest, LookupsAnswerFromTheSite) {
    host.create("driver", "components/drv", "root");
    DriverComponent& d = root();
    std::string reply;
    ASSERT_TRUE(d.ask("SD 'rtr'", &reply));
    // The device and the second number that testSite gave the instance "rtr".
    EXPECT_EQ(reply, "5 10");
    EXPECT_EQ(d.send("SD 'nobody'"), 0);
    ASSERT_TRUE(d.ask("SS 'codec' 'enc'", &reply));
    EXPECT_EQ(reply, "3 100 5 2 'Main'");
    ASSERT_TRUE(d.ask("RN 5 0 2", &reply));
    EXPECT_EQ(reply, "SRC 2");
    EXPECT_EQ(d.send("RN 5 0 99"), 0) << "a missing entry is a null reply";
    // RI is the reverse of RN, from name to number, and 0 means the name was not found.
    EXPECT_EQ(d.send("RI 5 1 'DST 3'"), 3);
    EXPECT_EQ(d.send("RI 5 1 'nothing'"), 0);
    // NIA only asks whether a target can be reached; NA goes there, which is why navigations()
    // holds a single entry.
    EXPECT_EQ(d.send("NIA 'next'"), 1);
    EXPECT_EQ(d.send("NIA 'elsewhere'"), 0);
    d.send("NA 'next'");
    EXPECT_THAT(host.navigations(), ElementsAre("next"));

    HostOptions empty;
    // With this option a missing name is an empty text in a real buffer, which has to be handed
    // back like any other reply.
    empty.emptyNameForMissing = true;
    TestHost h(testSite(), empty);
    Drivers e(h);
    h.create("driver", "components/drv", "root");
    ASSERT_TRUE(e[0].ask("RN 5 0 99", &reply));
    EXPECT_EQ(reply, "");
}

// Most of these lack arguments, quotes or numbers. The test needs every call to return and the
// host to go on working; the replies do not matter.
TEST_F(HostTest, MalformedAndUnknownCommandsAreNotedNotFatal) {
    host.create("driver", "components/drv", "root");
    DriverComponent& d = root();
    for (const char* command : {"", "ZZ 1", "RR", "RR x y z", "TP 'no panel'", "IW 28 x", "ET", "ET x",
                                "RC 5 1", "SD rtr", "XI", "PS", "TG '1'", "RP 5 1 99999999999"}) {
        d.send(command);
    }
    d.send("RR 5 1 2000000000");
    d.send("RP 5 1 2000000000");
    host.runUntilIdle();
    EXPECT_GE(host.transcript().notes().size(), 12u);
    EXPECT_LE(d.revertives.size(), 65536u) << "a huge poll is cut, not run for ever";
}

TEST_F(HostTest, DeviceModelsAndLatencyShapeTheDriversAnswer) {
    // A queue keeper: commands on slot 20 rewrite the queue in slot 21.
    struct QueueKeeper : DeviceModel {
        bool onSlotWrite(DeviceContext& context, int device, int slot, const std::string& text) override {
            // Returning false lets the host store the write as usual; returning true means the
            // model has dealt with it and the slot itself keeps its old text.
            if (slot != 20) return false;
            std::string queue;
            context.store().slot(device, 21, &queue);
            // Drops the two characters "A " before the number: "A 12" starts the queue as "12",
            // and "A 9" makes it "12,9". A text shorter than two characters would make substr
            // throw.
            context.setSlot(device, 21, queue.empty() ? text.substr(2) : queue + "," + text.substr(2));
            return true;
        }
    };
    host.attachModel(28, std::make_shared<QueueKeeper>(), 20);
    host.setLatency(28, 40);
    host.create("driver", "components/drv", "root");
    DriverComponent& d = root();
    d.send("IR 28 20 21");
    d.send("IW 28 'A 12' 20 0");
    d.send("IW 28 'A 9' 20 0");
    // Running until idle does not move the clock, so answers held back by the latency of 40 ms
    // stay pending.
    host.runUntilIdle();
    EXPECT_THAT(d.revertives, IsEmpty());
    host.advance(40);
    // Both values are 12, the number that each queue text begins with.
    EXPECT_THAT(d.log, ElementsAre("revertive 28 21 12 '12'", "revertive 28 21 12 '12,9'"));
    std::string command;
    ASSERT_TRUE(host.devices().slot(28, 20, &command));
    EXPECT_EQ(command, "queue") << "the model took the commands; the store's slot 20 is unchanged";
}

TEST(HostContract, LedgerCatchesBuffersAndClosingFaults) {
    Site site = SiteBuilder().router(5, 2, 2).build();
    Host host(site);
    Drivers drivers(host);
    Component& a = host.create("driver", "components/drv", "a");
    // Sent with send and not ask, so the reply stays outstanding until the component is destroyed.
    intptr_t kept = drivers[0].send("RN 5 0 1");
    ASSERT_NE(kept, 0);
    intptr_t twice = drivers[0].send("RN 5 0 2");
    drivers[0].handBack(twice);
    // The second return of the same buffer is the fault; the host must note it and not free the
    // memory twice.
    drivers[0].handBack(twice);
    EXPECT_EQ(host.outstandingReplies(), 1u);
    host.destroy(a);
    EXPECT_EQ(host.outstandingReplies(), 0u) << "the leak is noted and freed";

    Component& b = host.create("driver", "components/drv", "b");
    drivers[1].sendClosing = false;
    // Sends "AS" too early and a command after it. sendClosing is off so that the destructor does
    // not add an "AS" that would make the order end correctly.
    drivers[1].onDestroy = [&] { drivers[1].send("AS"); drivers[1].send("CD '1' 'x'"); };
    host.destroy(b);

    std::string all;
    for (const auto& v : host.violations()) all += v + "\n";
    EXPECT_THAT(all, HasSubstr("a: reply to \"RN 5 0 1\" never handed back"));
    EXPECT_THAT(all, HasSubstr("a: handed back a buffer the host does not own"));
    EXPECT_THAT(all, HasSubstr("b: command after \"AS\": CD '1' 'x'"));
    EXPECT_THAT(all, HasSubstr("b: \"AS\" was not the last command"));
}

TEST(HostContract, PollsRepliesAndQuotesAreHeldToTheRealHostsRules) {
    Host host(testSite());
    Drivers drivers(host);
    host.create("driver", "components/drv", "a");
    DriverComponent& d = drivers[0];
    // Joins only the violations added after the given count, so each step can be judged apart from
    // the earlier ones.
    auto violationsSince = [&host](size_t before) {
        std::string out;
        for (size_t i = before; i < host.violations().size(); ++i) out += host.violations()[i] + "\n";
        return out;
    };

    // Only what the component registered for is answered; the rest of a poll gets nothing and a
    // note, and is no fault.
    d.send("IR 28 20 21");
    d.send("IP 28 20 21");
    EXPECT_THAT(host.unansweredPolls(), IsEmpty());
    d.send("IP 28 19 22");
    d.send("GP 7 1 1");
    host.runUntilIdle();
    // Slots 20 and 21 are answered once for each of the two polls, which makes four. The second
    // poll is listed as a whole, though part of it was answered.
    EXPECT_EQ(d.revertives.size(), 4u) << "19 and 22 and the GPI are not answered";
    EXPECT_THAT(host.unansweredPolls(), ElementsAre("a: IP 28 19 22", "a: GP 7 1 1"));
    EXPECT_THAT(host.transcript().text(), HasSubstr("poll outside its registrations, not answered there: GP 7 1 1"));
    EXPECT_EQ(violationsSince(0), "");

    // A text reply must come back before the callback that asked for it returns.
    size_t before = host.violations().size();
    intptr_t kept = 0;
    // The first firing keeps the reply and the second returns it, so the reply outlives the
    // callback that asked for it.
    d.onTimer = [&](int) {
        if (kept) {
            d.handBack(kept);
        } else {
            kept = d.send("RN 5 0 1");
        }
    };
    d.send("ET 1 10");
    host.advance(10);
    EXPECT_EQ(violationsSince(before),
              "a: reply to \"RN 5 0 1\" not handed back before the callback that asked for it returned\n");
    host.advance(10);
    EXPECT_EQ(host.outstandingReplies(), 0u);
    // The count is moved on by one to skip the late reply already reported above.
    EXPECT_EQ(violationsSince(before + 1), "") << "handed back late, it is not reported twice";

    // The protocol has no escape for a quote inside a quoted argument.
    struct QuoteCase {
        const char* command;
        bool broken;
    };
    // Additional quoted arguments are no fault for PS, but TP takes a text, a panel and a control,
    // so the five quoted words of the 'add=x' case are read as a text with quotes inside, although
    // they balance.
    for (const QuoteCase& c : std::vector<QuoteCase>{{"TP 'text=a b' '1' 'x'", false},
                                                      {"PS '1' 'f.kelm_ui' 'extra'", false},
                                                      {"RR 5 1 2 'ADD'", false},
                                                      {"RC 5 1 2 ',1,2' 0", false},
                                                      {"TP 'text=it's' '1' 'x'", true},
                                                      {"TP 'add=x' '2' 'y' '1' 'list'", true},
                                                      {"HN 'a'", false},
                                                      {"HN 'a''", true},
                                                      {"IW 28 'x", true},
                                                      {"SD 'O' Neil'", true},
                                                      {"ES 1'", true}}) {
        before = host.violations().size();
        d.send(c.command);
        // A broken command must add exactly one violation, not one for each stray quote.
        EXPECT_EQ(host.violations().size() - before, c.broken ? 1u : 0u) << c.command;
        if (c.broken) {
            EXPECT_THAT(violationsSince(before), HasSubstr("a quoted argument holds a quote of its own: " +
                                                            std::string(c.command)));
        }
    }
}

// ---- the real plug-in, loaded with dlopen ----------------------------------------------------

Site probeSite() {
    // Panels come from the sample folder on disk, and the plug-in folder is the one that holds the
    // built probe. The layout added here places the probe inside itself, which is what the test of
    // endless nesting needs.
    return SiteBuilder()
        .router(5, 4, 16)
        .instance("rtr", 5)
        .panelsRoot(KELM_SOURCE_DIR "/sites/sample/panels")
        .pluginDir(std::filesystem::path(KELM_HOST_PROBE_PATH).parent_path())
        .layout("components/hostProbe/layouts/self.kelm_ui", "component SELF kelmHostProbe folder=components/hostProbe\n  layout=self\n")
        .build();
}

TEST(HostProbe, NestedProbesPassNotificationsUpOneLevelAtATime) {
    TestHost host(probeSite());
    Component& outer = host.create(KELM_HOST_PROBE_PATH, "components/hostProbe", "outer");
    outer.parent("layout=nested");
    Component& inner = outer.child("INNER");
    EXPECT_EQ(inner.path(), "outer/INNER");
    EXPECT_THAT(inner.sent(), Contains("RR 5 1 16"));
    EXPECT_EQ(outer.child("INNER").child("CHILD").path(), "outer/INNER/CHILD");

    host.advance(100);
    inner.click("1", "TAKE");
    // Each level puts the child's name in front before passing the text on: "take=2" from INNER
    // becomes "INNER.take=2" at the outer probe. Two levels down, CHILD's text gains both names.
    EXPECT_THAT(inner.notifications(), Contains("take=2"));
    EXPECT_THAT(outer.notifications(), Contains("INNER.take=2"));
    EXPECT_THAT(host.rootNotifications(), Contains("outer: INNER.take=2"));

    inner.child("CHILD").emit("VESKState=Booked");
    EXPECT_THAT(outer.notifications(), Contains("INNER.CHILD.VESKState=Booked"));

    std::string dest = outer.parent("return=dest");
    EXPECT_EQ(dest, "dest=0");
    outer.parent("layout=default");
    // Another layout replaces the panel, so the nested probe is destroyed and must have closed
    // with "AS".
    EXPECT_FALSE(inner.alive());
    EXPECT_EQ(inner.sent().back(), "AS");
}

TEST(HostProbe, RootPanelsAndMissingPluginsAndEndlessNesting) {
    TestHost host(probeSite());
    Component& panel = host.showRootPanel("screens/probes.kelm_ui", "screen");
    Component& left = panel.child("LEFT");
    Component& right = panel.child("RIGHT");
    EXPECT_FALSE(left.isStub());
    host.advance(100);
    host.setCrosspoint(5, 12, 2);
    EXPECT_EQ(right.property("1", "TALLY", "text"), "SRC 2");
    // The poll's revertive came after dest=1 (parameters first): an empty destination's text.
    EXPECT_EQ(left.property("1", "TALLY", "text"), "");

    host.useStub("kelmHostProbe");
    Component& stubbed = host.create("kelmHostProbe", "components/hostProbe", "stubbed");
    // useStub takes precedence over the plug-in, although the same probe was loaded from its
    // shared object above.
    EXPECT_TRUE(stubbed.isStub());

    Host deep(probeSite());  // its plug-in and layout errors are the point, not failures
    Component& missing = deep.create("noSuchPlugin", "components/none");
    EXPECT_TRUE(missing.isStub()) << "a stub stands in, and it is reported";
    EXPECT_THAT(deep.pluginErrors(),
                ElementsAre("none: no shared object for plug-in noSuchPlugin: a recording stub stands in"));
    Component& self = deep.create(KELM_HOST_PROBE_PATH, "components/hostProbe", "self");
    self.parent("layout=self");
    // The first SELF is still a real probe, because the component above it was created directly
    // and not placed by this layout. The repeat is cut one level further down.
    EXPECT_FALSE(self.child("SELF").isStub());
    EXPECT_TRUE(self.child("SELF").child("SELF").isStub());
    EXPECT_THAT(deep.layoutErrors(),
                ElementsAre("components/hostProbe/layouts/self.kelm_ui:1: shown inside itself (self shows it too): a "
                            "recording stub stands in for 'SELF' of self/SELF"));
}

TEST(HostNames, AFindTakesTheLivingComponentOfANameElseTheFirstDestroyed) {
    TestHost host(SiteBuilder().build());
    host.useStub("probe");
    Component& first = host.create("probe", "components/probe", "p");
    Component& second = host.create("probe", "components/probe", "p");
    // A suffix is added only while a living component holds the name. Once first is gone, the
    // plain name can be given again, even with "p#2" still alive.
    EXPECT_EQ(second.path(), "p#2");
    host.destroy(first);
    EXPECT_EQ(host.find("p"), &first) << "destroyed, and still found for what it did";
    Component& third = host.create("probe", "components/probe", "p");
    EXPECT_EQ(third.path(), "p") << "the name is free again";
    EXPECT_EQ(host.find("p"), &third);
    host.destroy(third);
    EXPECT_EQ(host.find("p"), &first) << "the first made of the destroyed ones";
    EXPECT_EQ(host.find("p#2"), &second);
    EXPECT_EQ(host.find("nobody"), nullptr);
}

// Whether the shared object at path is loaded in this process now.
bool libraryLoaded(const std::string& path) {
#ifdef _WIN32
    // The absolute path makes this match the very file and not another module with the same base
    // name.
    return GetModuleHandleA(std::filesystem::absolute(path).make_preferred().string().c_str()) != nullptr;
#else
    // RTLD_NOLOAD never loads the library; it gives a handle only if it is there already. That
    // handle still adds a reference, so it must be closed, or the question itself would keep the
    // library loaded.
    void* library = dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
#endif
}

TEST(HostPlugins, StayLoadedAfterTheHostWhenAskedForAFuzzerThatReadsTheirCounters) {
    // false has to come first: after the run with true the library stays in the process, and a
    // later run could not see it unloaded.
    for (bool keep : {false, true}) {
        {
            // The host lives in a block of its own, so it has been destroyed before the check
            // after the block.
            HostOptions options;
            options.keepPluginsLoaded = keep;
            TestHost host(probeSite(), options);
            host.create(KELM_HOST_PROBE_PATH, "components/hostProbe");
            EXPECT_TRUE(libraryLoaded(KELM_HOST_PROBE_PATH));
        }
        EXPECT_EQ(libraryLoaded(KELM_HOST_PROBE_PATH), keep);
    }
}

TEST(HostLayouts, ALayoutPlacingItsOwnPlugInTwiceStopsAtTheFirstRepeat) {
    // Without the cut, every level doubles: 2^24 probes before the depth cap.
    Host host(SiteBuilder()
                      .router(5, 4, 16)
                      .panelsRoot(KELM_SOURCE_DIR "/sites/sample/panels")
                      .pluginDir(std::filesystem::path(KELM_HOST_PROBE_PATH).parent_path())
                      .layout("components/hostProbe/layouts/twice.kelm_ui",
                              "component A kelmHostProbe folder=components/hostProbe\n  layout=twice\n"
                              "component B kelmHostProbe folder=components/hostProbe\n  layout=twice\n")
                      .build());
    Component& root = host.create(KELM_HOST_PROBE_PATH, "components/hostProbe", "root");
    root.parent("layout=twice");
    // The root places A and B, and each of those places two more: 1 + 2 + 4 = 7. The four at the
    // bottom are stubs, each with its own error, and the second error is B under root/A.
    EXPECT_EQ(host.components().size(), 7u);
    EXPECT_TRUE(root.child("A").child("B").isStub());
    ASSERT_THAT(host.layoutErrors(), SizeIs(4));
    EXPECT_EQ(host.layoutErrors()[1],
              "components/hostProbe/layouts/twice.kelm_ui:3: shown inside itself (root shows it too): a recording stub "
              "stands in for 'B' of root/A");
}

TEST(HostLayouts, TheWholeTreeIsBoundedAndLayoutLinesItDoesNotKnowAreReported) {
    std::string wide;
    for (int n = 1; n <= 5000; ++n) wide += "stub " + std::to_string(n) + " vesklabel folder=v\n";
    Host host(SiteBuilder().layout("screens/wide.kelm_ui", wide).layout("screens/odd.kelm_ui", "label L shiny\n").build());
    host.showRootPanel("screens/wide.kelm_ui", "screen");
    EXPECT_EQ(host.components().size(), 4096u);
    ASSERT_THAT(host.layoutErrors(), SizeIs(5000 - 4095));
    EXPECT_EQ(host.layoutErrors().front(),
              "screens/wide.kelm_ui:4096: more than 4096 components: '4096' of screen stays empty");

    host.showRootPanel("screens/odd.kelm_ui", "odd");
    // The line is well formed but for its flag; a flag the host does not know is reported with
    // file and line, not passed over.
    EXPECT_EQ(host.layoutErrors().back(), "screens/odd.kelm_ui:1: unknown flag 'shiny'");
}

TEST(HostProbe, DebugLinesAreAttributedToTheComponentRunning) {
    TestHost host(probeSite());
    Component& probe = host.create(KELM_HOST_PROBE_PATH, "components/hostProbe", "probe");
    host.advance(100);
    EXPECT_THAT(probe.debug(), ElementsAre("hostProbe: timer 1\n"));
    // No answer is found for the name, and the probe's debug line shows it as an empty value. The
    // line is filed under the component whose code was running when it was written.
    probe.parent("ask=missing");
    EXPECT_THAT(host.transcript().debug("probe"), Contains("hostProbe: missing=\n"));
}

}  // namespace
}  // namespace panel_host::testing

namespace panel_host::testing {
namespace {

// The child speaks while the parent's factory is still running, when the host has no parent object
// to call yet. Even with nested delivery the event has to be held until the factory returns, or it
// would be lost.
TEST(HostOrder, ChildNotificationsDuringTheParentsConstructionWaitForIt) {
    for (Delivery delivery : {Delivery::Queued, Delivery::Nested}) {
        HostOptions options;
        options.delivery = delivery;
        TestHost host(SiteBuilder().layout("p.kelm_ui", "component T talker\n  hello=1\n").build(), options);
        std::vector<DriverComponent*> made;
        host.registerStub("talker", [&](kelm_client_callback* port) {
            auto d = makeObject<DriverComponent>(port);
            DriverComponent* self = d.get();
            d->onParent = [self](const std::string& text) {
                if (text == "hello=1") self->send("HN 'ready=1'");
            };
            return d;
        });
        host.registerStub("parent", [&](kelm_client_callback* port) {
            auto d = makeObject<DriverComponent>(port);
            made.push_back(d.get());
            d->send("PS '1' 'p.kelm_ui'");  // shown from the constructor, as most components do
            return d;
        });
        host.create("parent", "components/p", "screen");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_THAT(made[0]->log, ElementsAre("event 1 T ready=1"));
        // The event belongs to the parent alone; it must not pass to the root recorder because the
        // parent was not ready.
        EXPECT_THAT(host.rootNotifications(), IsEmpty());
    }
}

}  // namespace
}  // namespace panel_host::testing
