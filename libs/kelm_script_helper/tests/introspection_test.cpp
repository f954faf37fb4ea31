/*
 * Tests the table in which a component declares its events, commands and settings, and from which
 * parent queries are answered. A query such as "return=all" comes in through callback(); if the
 * table covers it, the answer is built from the current values and parentCallback is not called.
 * Other commands go on to parentCallback, which here returns a fixed text. The last test skips the
 * component and calls answer() on tables directly.
 */
#include "recording_host.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A component that declares its table the way the plug-ins do, over members that change.
class DeclaringComponent : public RecordingComponent {
public:
    // The members are initialised before this body runs, but their values are read when a query
    // arrives. A setting without an option is listed by "return=all" but cannot be read by name;
    // byName is the reverse, and listedAndByName allows both. settingLines adds whole lines of its
    // own, here just while dest is above 0. The lambdas keep this, so the object must stay at its
    // address.
    DeclaringComponent() : RecordingComponent(nullptr, "") {
        introspection.events({"notify=*", "take=*"})
            .commands({"instance=[value]"})
            .setting("instance", instance, ComponentIntrospection::listedAndByName)
            .setting("dest", dest)
            .setting("held", [this] { return kelm_string(held ? "true" : "false"); })
            .settingLines([this] {
                kelm_stringlist lines;
                if (dest > 0) lines << "mode=ID";
                return lines;
            })
            .setting("label", label, ComponentIntrospection::byName);
    }

    // The table reads these members on demand, so a test changes an answer by assigning to them.
    kelm_string instance;
    int dest = 0;
    bool held = false;
    kelm_string label = "%1 CAM";
};

// A component whose table a test fills as it goes.
class OpenComponent : public RecordingComponent {
public:
    // The table starts empty, and the using-declaration below makes it reachable from the tests.
    OpenComponent() : RecordingComponent(nullptr, "") {}
    using RecordingComponent::introspection;
};

// Asks as a parent would: the answer is copied before it is released, since the buffer is gone
// afterwards. An empty answer arrives as 0, so "(none)" stands both for no answer and for an empty
// one.
std::string ask(kelm_client_callback& component, const char* text) {
    const intptr_t answer = component.callback(const_cast<char*>(text), kelmParent);
    if (!answer) return "(none)";
    std::string copy = reinterpret_cast<const char*>(answer);
    component.callback(reinterpret_cast<void*>(answer), kelmRelease);
    return copy;
}

}  // namespace

TEST(Introspection, TheTableAnswersTheQueriesWithCurrentValuesAndParentCallbackNeverSeesThem) {
    DeclaringComponent component;
    // dest is still 0, so "mode=ID" is missing from the lists. A further part, as in
    // "return.x=all", makes no difference. Names are matched by case, and an unknown or missing
    // name is still answered by the table, with nothing.
    const std::vector<std::pair<const char*, const char*>> before = {
        {"_events", "notify=*\ntake=*"},
        {"_commands", "instance=[value]"},
        {"return=all", "instance=\ndest=0\nheld=false"},
        {"return.x=all", "instance=\ndest=0\nheld=false"},
        {"return=instance", "instance="},
        {"return=label", "label=%1 CAM"},  // a value is data, never a placeholder
        {"return=dest", "(none)"},         // listed, not readable by name
        {"return=INSTANCE", "(none)"},
        {"return", "(none)"},
        {"return=nothing", "(none)"},
    };
    for (const auto& [query, answer] : before) EXPECT_EQ(ask(component, query), answer) << query;
    EXPECT_TRUE(component.calls.empty());

    // The table is not touched again; the new values, and the extra line for dest above 0, show
    // that the members are read at each query.
    component.instance = "rtr";
    component.dest = 12;
    component.held = true;
    EXPECT_EQ(ask(component, "return=all"), "instance=rtr\ndest=12\nheld=true\nmode=ID");
    EXPECT_EQ(ask(component, "return=instance"), "instance=rtr");

    // Queries are named exactly: a name that merely starts like one is the component's own.
    component.answer = "own";
    const char* own[] = {"instance=x", "_Events", "_event", "_eventsx", "_commands_", "_", "=all",
                         "r=all",      "ret",     "Return=all", "returns=all", "return_=all", "xreturn=all"};
    for (const char* command : own) EXPECT_EQ(ask(component, command), "own") << command;
    // The list was empty before the loop, so equal counts mean that each of these commands reached
    // parentCallback exactly once.
    EXPECT_EQ(component.calls.size(), std::size(own));
}

TEST(Introspection, WhatIsNotDeclaredReachesParentCallback) {
    OpenComponent component;
    component.answer = "own";
    // Nothing is declared yet, so even the query names go to parentCallback.
    for (const char* query : {"_events", "_commands", "return=all"}) EXPECT_EQ(ask(component, query), "own") << query;

    // Each kind is switched on separately: declaring events leaves "_commands" and "return" to the
    // component.
    component.introspection.events({"notify=*"});
    EXPECT_EQ(ask(component, "_events"), "notify=*");
    EXPECT_EQ(ask(component, "_commands"), "own");
    EXPECT_EQ(ask(component, "return=all"), "own");

    component.introspection.events({});  // declared empty: answered, with nothing
    EXPECT_EQ(ask(component, "_events"), "(none)");
    // Three calls came before the declaration and two after it. The two "_events" queries that the
    // table answered are not among them, although the second had an empty answer.
    EXPECT_EQ(component.calls.size(), 5u);
}

TEST(Introspection, TheOptionsOfReadingByName) {
    kelm_string mask = "1,2";
    int lock = 1;
    // The table refers to mask and lock, which must therefore outlive it. Neither is listed, so
    // "all" is answered with an empty text and still returns true.
    ComponentIntrospection anyCase;
    anyCase.namesInAnyCase()
        .setting("takeMask", mask, ComponentIntrospection::byName)
        .setting("hardLock", lock, ComponentIntrospection::byName);
    kelm_string out;
    ASSERT_TRUE(anyCase.answer("return", "TAKEMASK", out));
    EXPECT_EQ(out, "TAKEMASK=1,2");  // the name as the parent sent it
    ASSERT_TRUE(anyCase.answer("return", "hardlock", out));
    EXPECT_EQ(out, "hardlock=1");
    ASSERT_TRUE(anyCase.answer("return", "all", out));
    EXPECT_EQ(out, "");  // nothing listed

    ComponentIntrospection everyReturn;
    // Here a value that names no readable setting gives the full list, even an empty one. A
    // setting readable by name goes first, so "lock" gives its own line, and as byName it is
    // absent from the list.
    everyReturn.everyReturnListsAll().setting("panel", mask).setting("lock", lock, ComponentIntrospection::byName);
    for (const char* value : {"", "all", "anything"}) {
        ASSERT_TRUE(everyReturn.answer("return", value, out));
        EXPECT_EQ(out, "panel=1,2") << value;
    }
    ASSERT_TRUE(everyReturn.answer("return", "lock", out));
    EXPECT_EQ(out, "lock=1");

    ComponentIntrospection lists;
    kelm_stringlist childCommands;  // a list worked out when asked, as a grid adds its keys'
    lists.events({"index=*", "destTally=*"})
        .commands([&childCommands] {
            kelm_stringlist all;
            all << "pressed=pressed" << childCommands;
            return all;
        })
        .setting("lock", lock);
    ASSERT_TRUE(lists.answer("return", "_events", out));
    EXPECT_EQ(out, "");  // only where the component says so
    // From here on the two lists can also be read through "return", with the name and "=" in front
    // of the whole list, not of every line.
    lists.listsByName();
    ASSERT_TRUE(lists.answer("return", "_events", out));
    EXPECT_EQ(out, "_events=index=*\ndestTally=*");
    ASSERT_TRUE(lists.answer("return", "_commands", out));
    EXPECT_EQ(out, "_commands=pressed=pressed");
    // The lambda holds childCommands by reference and runs again for each query, so the added line
    // appears without a new declaration.
    childCommands << "text=[value]";
    ASSERT_TRUE(lists.answer("_commands", "", out));
    EXPECT_EQ(out, "pressed=pressed\ntext=[value]");
}
