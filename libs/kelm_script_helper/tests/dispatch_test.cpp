/*
 * Drives components through callback(), the single entry that takes a data pointer and a type
 * number and passes them to the matching handler. RecordingComponent notes the handler calls in
 * calls, while RecordingHost notes the commands sent. The tests also cover the ownership of
 * answers, which stay allocated until they come back with kelmRelease, and the two forms of
 * destroy(). The last test fixes the order of the virtual functions.
 */
#include "recording_host.h"

#include "kelm_win32.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace {

// callback() takes a plain void*, so the const is cast away to let tests pass literals and const
// records. Code under test must not write through such a pointer, as changing a string literal is
// undefined behaviour.
intptr_t call(kelm_client_callback& component, const void* data, int type) {
    return component.callback(const_cast<void*>(data), type);
}

}  // namespace

TEST(Dispatch, RoutesEachTypeToItsHandler) {
    RecordingHost host;
    RecordingComponent component(&host, "");

    // The braces zero all fields, so those not set below have a known value.
    kelm_revertive_record revertive{};
    revertive.device = 12;
    revertive.index = 34;
    std::strcpy(revertive.text, "slot text");
    EXPECT_EQ(call(component, &revertive, kelmRevertive), 0);

    commandRecord event("button=pressed");
    // The panel, the id and the command record all arrive in this one structure; the handler's
    // line "button 1 take button=pressed" shows the three of them.
    kelm_control_record control{0, 0, "1", "take", &event};
    EXPECT_EQ(call(component, &control, kelmControl), 0);

    // For a timer the pointer is itself the number 12 and points at nothing, so it must not be
    // dereferenced.
    EXPECT_EQ(call(component, reinterpret_cast<void*>(intptr_t{12}), kelmTimer), 0);

    kelm_revertive_record database{};
    database.database = 1;
    std::strcpy(database.text, "NEW NAME");
    EXPECT_EQ(call(component, &database, kelmDatabase), 0);
    EXPECT_EQ(call(component, &database, kelmExtra), 0);

    EXPECT_EQ(component.calls, (std::vector<std::string>{"revertive 12 34 slot text", "button 1 take button=pressed",
                                                          "timer 12", "database 1 NEW NAME", "extra data"}));
    // Routing on its own sends nothing to the host. The component is still alive, so its closing
    // "AS" has not been sent either.
    EXPECT_TRUE(host.commands.empty());
}

TEST(Dispatch, UnknownTypesCallNoHandler) {
    RecordingComponent component(nullptr, "");
    // The data is not null, so the empty call list is due to the type and not to a missing record.
    for (int type : {0, 8, -1, 1000}) EXPECT_EQ(call(component, "text", type), 0) << type;
    EXPECT_TRUE(component.calls.empty());
}

TEST(Dispatch, RecordlessRevertivesAndEventsAreIgnoredWithADebugLine) {
    RecordingComponent component(nullptr, "");
    kelm_win32::DebugCapture capture;
    // These three types need a record to read, so a null pointer stops before the handler and
    // leaves one debug line per call.
    for (int type : {kelmRevertive, kelmControl, kelmDatabase}) EXPECT_EQ(call(component, nullptr, type), 0);
    EXPECT_TRUE(component.calls.empty());
    EXPECT_EQ(capture.lines().size(), 3u);
}

TEST(Dispatch, ParentCommandsAreParsedAndAnsweredInAnOwnedBuffer) {
    RecordingComponent component(nullptr, "");

    // Null and an empty text are both parsed as a command without name, parts or value, and still
    // reach the handler. Its answer is empty, so the callback returns 0 and there is no buffer to
    // release.
    EXPECT_EQ(call(component, nullptr, kelmParent), 0);
    EXPECT_EQ(call(component, "", kelmParent), 0);
    EXPECT_EQ(component.calls, (std::vector<std::string>{"parent  parts=0 value=", "parent  parts=0 value="}));

    component.answer = "x";
    // "return.a=all" splits into the command return, the one part "a" and the value all. A
    // non-empty answer comes back as an address held in the integer.
    const intptr_t one = call(component, "return.a=all", kelmParent);
    ASSERT_NE(one, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(one), "x");  // the character and its NUL
    EXPECT_EQ(component.calls.back(), "parent return parts=1 value=all");
    // The buffer goes back through the callback that made it, and must not be read afterwards.
    EXPECT_EQ(call(component, reinterpret_cast<void*>(one), kelmRelease), 0);

    // A long answer must arrive whole, so the buffer has to follow the length of the text.
    component.answer = std::string(300, 'a');
    const intptr_t long_ = call(component, "return=all", kelmParent);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(long_)), 300u);
    call(component, reinterpret_cast<void*>(long_), kelmRelease);

    EXPECT_EQ(call(component, nullptr, kelmRelease), 0);  // null is ignored
}

TEST(Dispatch, NoExceptionCrossesTheCallback) {
    RecordingComponent component(nullptr, "");
    component.throwOnParent = true;
    kelm_win32::DebugCapture capture;
    // The exception ends inside callback(): the caller sees 0, the same as for no answer, and the
    // message survives in the debug output.
    EXPECT_EQ(call(component, "a=b", kelmParent), 0);
    EXPECT_NE(capture.text().find("bad parent command"), std::string::npos);
}

TEST(Dispatch, DestructorSendsClosingLast) {
    RecordingHost host;
    struct Closing : RecordingComponent {
        using RecordingComponent::RecordingComponent;
        // A derived destructor runs before that of its base, so a component can still send
        // commands here. "AS" comes from the base and therefore follows "bye=1". The host must
        // outlive the component for both.
        ~Closing() override { hostNotify("bye=1"); }
    };
    {
        Closing component(&host, "");
    }
    EXPECT_EQ(host.commands, (std::vector<std::string>{"HN 'bye=1'", "AS"}));

    // Without a host nothing is sent and nothing fails.
    auto alone = std::make_unique<RecordingComponent>(nullptr, "x");
    alone.reset();
}

TEST(Dispatch, SlotZeroDestroysAndFreesOnlyWithTheDeletingFlag) {
    RecordingHost host;
    struct Closing : RecordingComponent {
        using RecordingComponent::RecordingComponent;
        ~Closing() override { hostNotify("bye=1"); }
    };

    // The deleting form: both destructors run and the object is freed (the sanitizer build
    // reports a leak or a double free otherwise).
    kelm_client_callback* made = new Closing(&host, "");
    const uintptr_t address = reinterpret_cast<uintptr_t>(made);  // compared as a number once freed
    // destroy() returns the object's address in both forms, even when the memory behind it has
    // been freed.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made->destroy(kelmDestroyAndFree)), address);
    EXPECT_EQ(host.commands, (std::vector<std::string>{"HN 'bye=1'", "AS"}));

    // Without the flag the destructors run and the memory stays the caller's.
    host.commands.clear();
    // The buffer has the size and alignment that placement new needs. It lies on the stack, so
    // kelmDestroyAndFree would be undefined behaviour here.
    alignas(Closing) unsigned char storage[sizeof(Closing)];
    kelm_client_callback* placed = new (storage) Closing(&host, "");
    EXPECT_EQ(placed->destroy(kelmDestroyOnly), static_cast<void*>(storage));
    EXPECT_EQ(host.commands, (std::vector<std::string>{"HN 'bye=1'", "AS"}));
}

#if defined(__x86_64__) || defined(__i386__)
// Under the Itanium C++ ABI (g++ on Linux and on mingw) a pointer to a virtual member function
// holds 1 plus the byte offset of its entry in the table.
template <class MemberFunction>
size_t slotOf(MemberFunction function) {
    // Such a pointer consists of two words, the table entry and an adjustment of the object
    // pointer. The size check below keeps the copy from reading past the argument.
    struct Representation {
        uintptr_t entry;
        ptrdiff_t adjustment;
    };
    static_assert(sizeof(MemberFunction) == sizeof(Representation));
    Representation representation;
    std::memcpy(&representation, &function, sizeof representation);
    // With 8-byte pointers, the second function lies at offset 8 and is held as 9, so (9 - 1) / 8
    // gives slot 1. With 4-byte pointers it is held as 5, and (5 - 1) / 4 gives 1 again.
    return (representation.entry - 1) / sizeof(void*);
}

TEST(Dispatch, TheTableHasOneEntryPerOperationInTheInterfacesOrder) {
    // Binary callers pick a virtual function by its position, so a function inserted or moved in
    // the interface shifts the later ones and makes existing callers reach the wrong one. A
    // virtual destructor takes two entries under this ABI and would shift them by two.
    EXPECT_EQ(slotOf(&kelm_client_callback::destroy), 0u);
    EXPECT_EQ(slotOf(&kelm_client_callback::callback), 1u);
    // A component's own overrides keep the base's entries.
    EXPECT_EQ(slotOf(&RecordingComponent::destroy), 0u);
    EXPECT_EQ(slotOf(&RecordingComponent::callback), 1u);
    EXPECT_EQ(slotOf(&RecordingComponent::buttonCallback), 2u);
    EXPECT_EQ(slotOf(&RecordingComponent::revertiveCallback), 3u);
    EXPECT_EQ(slotOf(&RecordingComponent::parentCallback), 4u);
    EXPECT_EQ(slotOf(&RecordingComponent::extraCallback), 5u);
    EXPECT_EQ(slotOf(&RecordingComponent::timerCallback), 6u);
    EXPECT_EQ(slotOf(&RecordingComponent::databaseCallback), 7u);
}
#endif
