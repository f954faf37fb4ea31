/*
 * Keeps the exchange with components as an indexed list of lines, and can echo it to a stream as
 * it grows. Adding a line first writes out the earlier ones, so the newest line waits until its
 * reply can be attached. The filters and printers take a starting index, so a caller can look at
 * only what came after a given point.
 */
#include "panel_host/transcript.h"

#include <cstdio>
#include <ostream>
#include <sstream>

namespace panel_host {

// The returned index is what setReply needs. The reply has to be set before the next add, or the
// echo shows the line without it.
size_t Transcript::add(TranscriptLine line) {
    // A command's line is echoed once its reply is known (setReply), or with the next line.
    flushEcho();
    lines_.push_back(std::move(line));
    return lines_.size() - 1;
}

void Transcript::setReply(size_t index, std::string reply) {
    if (index >= lines_.size()) return;
    lines_[index].reply = std::move(reply);
    // A flag apart from the text lets an empty reply print as -> '' instead of looking like no
    // reply.
    lines_[index].hasReply = true;
}

void Transcript::flushEcho() {
    if (!echo_) return;
    // echoed_ carries on from the last flush, so each line is echoed once.
    for (; echoed_ < lines_.size(); ++echoed_) *echo_ << format(lines_[echoed_]) << '\n';
    echo_->flush();
}

std::vector<std::string> Transcript::sent(const std::string& component, size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < lines_.size(); ++i) {
        const TranscriptLine& line = lines_[i];
        if (line.direction == Direction::Sent && line.component == component) out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> Transcript::debug(const std::string& component, size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < lines_.size(); ++i) {
        const TranscriptLine& line = lines_[i];
        // An empty component name matches every component here, while in sent it matches only
        // lines whose component is empty.
        if (line.direction == Direction::Debug && (component.empty() || line.component == component))
            out.push_back(line.text);
    }
    return out;
}

std::vector<std::string> Transcript::notes(size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].direction == Direction::Note) out.push_back(lines_[i].text);
    return out;
}

std::string Transcript::format(const TranscriptLine& line) {
    char time[32];
    std::snprintf(time, sizeof time, "%8lld ms  ", static_cast<long long>(line.timeMs));
    std::string out = time;
    out += line.component.empty() ? std::string("(host)") : line.component;
    out += "  ";
    // The enumerator's own value is the character printed, so changing it changes the transcript's
    // text.
    out += static_cast<char>(line.direction);
    out += ' ';
    // Debug lines usually carry their own line end; the transcript keeps one line per entry.
    std::string text = line.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    out += text;
    if (line.hasReply) out += "  -> '" + line.reply + "'";
    return out;
}

void Transcript::print(std::ostream& out, size_t from) const {
    for (size_t i = from; i < lines_.size(); ++i) out << format(lines_[i]) << '\n';
}

std::string Transcript::text(size_t from) const {
    std::ostringstream out;
    print(out, from);
    return out.str();
}

}  // namespace panel_host
