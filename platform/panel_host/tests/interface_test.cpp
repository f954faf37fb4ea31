// Plug-ins driven by a host made by hand as the binary interface gives it (see bare_host.h):
// the probe plug-in in depth, and any plug-in named by KELM_INTERFACE_PLUGIN through the same
// paths the host uses (the build runs this for every plug-in it makes).
#include "bare_host.h"
#include "os.h"

#include "kelm_win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace panel_host::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The plug-in's export, loaded as a host does (dlopen, LoadLibraryA).
class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& path) {
        handle_ = panel_host::os::openLibrary(path, &error_);
        if (!handle_) return;
        create_ = reinterpret_cast<void* (*)(void*, const char*)>(
            panel_host::os::librarySymbol(handle_, "load_kelm_client_script"));
        if (!create_) error_ = "no load_kelm_client_script in " + path;
    }
    ~PluginLibrary() { panel_host::os::closeLibrary(handle_); }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return create_ != nullptr; }
    const std::string& error() const { return error_; }
    void* create(BareHost& host, const char* folder) const { return create_(host.object(), folder); }

private:
    void* handle_ = nullptr;
    void* (*create_)(void*, const char*) = nullptr;
    std::string error_;
};

// Hands a type-3 answer back to the component that made it and returns its text.
std::string answerOf(BareComponent& component, const std::string& text) {
    const intptr_t answer = component.callback(text.c_str(), 3);
    if (!answer) return {};
    std::string copy = reinterpret_cast<const char*>(answer);
    component.callback(reinterpret_cast<void*>(answer), 5);
    return copy;
}

std::vector<std::string> take(BareHost& host) {
    std::vector<std::string> taken;
    taken.swap(host.commands);
    return taken;
}

void expectCleanHost(const BareHost& host) {
    EXPECT_EQ(host.destroyCalls, 0) << "a component called the host's slot 0";
    EXPECT_EQ(host.callsPastTheTable, 0) << "a component called past the host's two slots";
    EXPECT_EQ(host.otherTypes, 0);
    EXPECT_THAT(host.outstanding, IsEmpty()) << "text replies not handed back";
    EXPECT_EQ(host.unknownReleases, 0);
}

TEST(BareHost, TheProbeTakesEveryCallThroughItsSlotsAndRecordsAsLaidOut) {
    PluginLibrary library(KELM_HOST_PROBE_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    BareHost host;
    host.textReplies["SD 'rtr'"] = "5 0";
    kelm_win32::DebugCapture debug;

    BareComponent probe(library.create(host, "components/hostProbe"));
    ASSERT_NE(probe.object(), nullptr);
    ASSERT_EQ(host.callsPastTheTable, 0) << "its constructor sent commands past the host's two slots";
    EXPECT_THAT(take(host), ElementsAre("PS '1' 'components/hostProbe/layouts/default.kelm_ui'", "ET 1 100"))
        << "the constructor's commands reach the host's slot 1";

    // Slot 1, type 3: parent commands; a text reply of the host comes back with type 5.
    EXPECT_EQ(answerOf(probe, "instance=rtr"), "");
    EXPECT_THAT(take(host), ElementsAre("SD 'rtr'", "RR 5 1 16", "RP 5 1 16"));
    answerOf(probe, "dest=12");
    answerOf(probe, "source=3");
    EXPECT_EQ(answerOf(probe, "return=all"), "instance=rtr\ndest=12\nsource=3");

    // Revertive records, by slot 1 and by slot 3: kind sits after exactly 256 text bytes, and a
    // text that fills them without a NUL is read to the field's end and no further.
    const auto router = revertiveRecord(5, 0, 12, 3, "CAM 3", 1);
    EXPECT_EQ(probe.callback(router.data(), 1), 0);
    const std::string full(256, 'x');
    probe.revertiveCallback(revertiveRecord(5, 0, 12, 3, full, 1).data());
    EXPECT_THAT(take(host), ElementsAre("TP 'text=CAM 3' '1' 'TALLY'", "TP 'text=" + full + "' '1' 'TALLY'"));
    probe.callback(revertiveRecord(5, 0, 12, 3, "slot text", 2).data(), 1);
    EXPECT_THAT(take(host), IsEmpty()) << "an infodriver revertive is no router revertive";
    EXPECT_EQ(answerOf(probe, "return=slotRevertives"), "slotRevertives=1");

    // Control events by slot 1 and by slot 2; the event's parsed parts are read from their fields.
    const EventRecord pressed("button", {}, "pressed", true);
    EXPECT_EQ(probe.callback(controlRecord("1", "TAKE", pressed).data(), 2), 0);
    const EventRecord childEvent("state", {"a", "b"}, "on", true);
    probe.buttonCallback(controlRecord("1", "CHILD", childEvent).data());
    EXPECT_THAT(take(host), ElementsAre("RC 5 3 12 ',' 0", "HN 'take=12'", "HN 'CHILD.state.a.b=on'"));

    // Timers by slot 1 (type 4, the id in the data word) and by slot 6.
    EXPECT_EQ(probe.callback(reinterpret_cast<void*>(intptr_t{1}), 4), 0);
    probe.timerCallback(7);
    EXPECT_THAT(take(host), ElementsAre("ET 1", "ET 7"));

    // Database changes by slot 1 (type 6) and by slot 7; messages of type 7 and slot 5 do nothing.
    debug.clear();
    probe.callback(revertiveRecord(5, 1, 9, 0, "NEW", 4).data(), 6);
    probe.databaseCallback(revertiveRecord(5, 2, 4, 0, "OTHER", 4).data());
    EXPECT_THAT(debug.lines(), ElementsAre("hostProbe: name 1 9 NEW\n", "hostProbe: name 2 4 OTHER\n"));
    probe.callback(nullptr, 7);
    probe.extraCallback(nullptr);
    EXPECT_THAT(take(host), IsEmpty());

    // Slot 0 with the deleting flag: "AS" last, the object freed (the sanitizer build checks).
    EXPECT_EQ(probe.destroy(1), probe.object());
    EXPECT_THAT(take(host), ElementsAre("AS"));
    expectCleanHost(host);
}

TEST(BareHost, SlotZeroWithoutTheDeletingFlagLeavesTheMemory) {
    PluginLibrary library(KELM_HOST_PROBE_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    BareHost host;
    BareComponent probe(library.create(host, ""));
    take(host);
    probe.destroy(0);
    EXPECT_THAT(take(host), ElementsAre("AS"));
    // Still ours to free: a destroy that had freed it makes this a double free.
    ::operator delete(probe.object());
    expectCleanHost(host);
}

// Any plug-in (KELM_INTERFACE_PLUGIN, a shared object of the build tree's panels folder): made,
// asked the standard queries, ticked, handed records of every kind (with texts that fill the
// field), a control event, and destroyed through slot 0; everything it sends reaches slot 1.
TEST(BareHost, APluginFollowsTheInterface) {
    const char* path = std::getenv("KELM_INTERFACE_PLUGIN");
    if (!path) GTEST_SKIP() << "KELM_INTERFACE_PLUGIN names no plug-in";
    PluginLibrary library(path);
    ASSERT_TRUE(library.loaded()) << library.error();
    const std::string folder =
        std::filesystem::path(path).parent_path().lexically_relative(KELM_PLUGIN_ROOT).generic_string();
    BareHost host;
    host.textReplies["SD 'rtr'"] = "1 0";

    BareComponent component(library.create(host, folder.c_str()));
    ASSERT_NE(component.object(), nullptr);
    ASSERT_EQ(host.callsPastTheTable, 0) << "its constructor sent commands past the host's two slots";
    for (const char* query : {"_events", "_commands", "return=all", "instance=rtr"}) answerOf(component, query);
    for (int id = 1; id <= 4; ++id) component.callback(reinterpret_cast<void*>(intptr_t{id}), 4);
    const std::string full(256, 'x');
    for (int kind = 1; kind <= 3; ++kind) component.callback(revertiveRecord(1, 0, 1, 1, full, kind).data(), 1);
    component.callback(revertiveRecord(1, 0, 1, 0, full, 4).data(), 6);
    const EventRecord pressed("button", {}, "pressed", true);
    component.callback(controlRecord("1", "x", pressed).data(), 2);

    host.commands.clear();
    component.destroy(1);
    ASSERT_FALSE(host.commands.empty());
    EXPECT_EQ(host.commands.back(), "AS");
    expectCleanHost(host);
}

}  // namespace
}  // namespace panel_host::testing
