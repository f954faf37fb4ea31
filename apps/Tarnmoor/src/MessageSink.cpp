/*
 * Keeps one sink in use and one default in reserve, both in function-local statics. Get settles
 * the choice at its first call without a sink in use, and later calls return that same object
 * until Set replaces it.
 */
#include "MessageSink.h"

#include <wx/utils.h>

#include <cstdio>

namespace
{
std::unique_ptr<MessageSink>& chosenSink()
{
    static std::unique_ptr<MessageSink> sink;
    return sink;
}
std::unique_ptr<MessageSink>& defaultSink()
{
    static std::unique_ptr<MessageSink> sink;
    return sink;
}
}  // namespace

MessageSink& MessageSink::Get()
{
    auto& sink = chosenSink();
    if (!sink)
    {
        wxString where;
        // The default is moved out, so after Set(nullptr) the next choice is stderr unless
        // SetDefault was called again.
        if ((wxGetEnv("TARNMOOR_MESSAGES", &where) && where == "stderr") || !defaultSink())
            sink = std::make_unique<StderrMessageSink>();
        else
            sink = std::move(defaultSink());
    }
    return *sink;
}

void MessageSink::Set(std::unique_ptr<MessageSink> sink)
{
    chosenSink() = std::move(sink);
}

void MessageSink::SetDefault(std::unique_ptr<MessageSink> sink)
{
    defaultSink() = std::move(sink);
}

void StderrMessageSink::Show(const wxString& text, const wxString& caption, Kind)
{
    wxString oneLine = text;
    oneLine.Replace("\n", " | ");
    std::fprintf(stderr, "%s: %s\n", caption.utf8_str().data(), oneLine.utf8_str().data());
    std::fflush(stderr);
}
