#include "MessageSink.h"
#include "ToolkitLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// What the toolkit says reaches the program's own sink, never a box of the toolkit's: errors
// and warnings as errors, plain messages as information; status texts and verbose notes are
// dropped.
TEST(ToolkitLog, TheToolkitsMessagesGoToTheProgramsSink)
{
    auto recording = std::make_unique<RecordingMessageSink>();
    const RecordingMessageSink& sink = *recording;
    MessageSink::Set(std::move(recording));
    wxLog* const previous = wxLog::SetActiveTarget(new ToolkitLog);
    const bool verbose = wxLog::GetVerbose();
    wxLog::SetVerbose(true);

    wxLogError("Failed to inspect the lock file '%s'", "/nowhere/Tarnmoor");
    wxLogWarning("Invalid lock file");
    wxLogMessage("Deleted stale lock file");
    wxLogStatus("status text");
    wxLogVerbose("verbose note");

    wxLog::SetVerbose(verbose);
    delete wxLog::SetActiveTarget(previous);
    ASSERT_EQ(sink.messages.size(), 3u);
    EXPECT_EQ(sink.messages[0].text, "Failed to inspect the lock file '/nowhere/Tarnmoor'");
    EXPECT_EQ(sink.messages[0].caption, "Tarnmoor - Error");
    EXPECT_EQ(sink.messages[0].kind, MessageSink::ERROR_MESSAGE);
    EXPECT_EQ(sink.messages[1].caption, "Tarnmoor - Warning");
    EXPECT_EQ(sink.messages[1].kind, MessageSink::ERROR_MESSAGE);
    EXPECT_EQ(sink.messages[2].text, "Deleted stale lock file");
    EXPECT_EQ(sink.messages[2].kind, MessageSink::INFORMATION);
    MessageSink::Set(nullptr);
}

}  // namespace
