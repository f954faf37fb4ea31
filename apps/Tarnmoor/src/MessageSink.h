#pragma once
// Where the program's message boxes go. The program shows them on the screen; tests and the
// demo read them instead (TARNMOOR_MESSAGES=stderr prints each as one line on stderr), so that
// nothing waits on a modal box nobody can press.

#include <wx/string.h>

#include <memory>
#include <vector>

class MessageSink
{
public:
    // Icon and button of a message.
    enum Kind { ERROR_MESSAGE, INFORMATION };

    virtual ~MessageSink() = default;
    virtual void Show(const wxString& text, const wxString& caption, Kind kind) = 0;

    // The sink in use. Until one is set: stderr when TARNMOOR_MESSAGES is "stderr", else the one
    // given to SetDefault (the program's message boxes).
    static MessageSink& Get();
    static void Set(std::unique_ptr<MessageSink> sink);
    static void SetDefault(std::unique_ptr<MessageSink> sink);
};

class StderrMessageSink : public MessageSink
{
public:
    void Show(const wxString& text, const wxString& caption, Kind kind) override;
};

class RecordingMessageSink : public MessageSink
{
public:
    struct Message
    {
        wxString text;
        wxString caption;
        Kind kind;
    };
    void Show(const wxString& text, const wxString& caption, Kind kind) override
    {
        messages.push_back({text, caption, kind});
    }
    std::vector<Message> messages;
};
