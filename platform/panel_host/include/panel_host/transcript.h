// The record of everything that passes between the simulated host and its components, in
// virtual time: what tests assert on and what the program prints.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace panel_host {

enum class Direction : char {
    Sent = '<',       // the component sent a command to the host
    Delivered = '>',  // the host called the component (parent command, event, timer, revertive...)
    Debug = '#',      // a debug line the component wrote while it was running
    Note = '!',       // the host's own remark: a refused event, a broken contract, a missing file
};

struct TranscriptLine {
    int64_t timeMs = 0;
    std::string component;  // the instance path, "screen/TAKE/100"; empty for the host itself
    Direction direction = Direction::Note;
    std::string text;
    std::string reply;      // a text reply of the host to a command, when there was one
    bool hasReply = false;
};

class Transcript {
public:
    // Adds a line and returns its number.
    size_t add(TranscriptLine line);
    // Sets the text reply of a command line after the host has answered it.
    void setReply(size_t index, std::string reply);
    const std::vector<TranscriptLine>& lines() const { return lines_; }
    size_t size() const { return lines_.size(); }
    // Forgets every line (long runs and benchmarks); line numbers start again at 0.
    void clear() {
        lines_.clear();
        echoed_ = 0;
    }

    // The commands that component sent, in order, from line `from` on.
    std::vector<std::string> sent(const std::string& component, size_t from = 0) const;
    // The debug lines, from line `from` on (of every component when component is empty).
    std::vector<std::string> debug(const std::string& component = {}, size_t from = 0) const;
    // The host's notes from line `from` on.
    std::vector<std::string> notes(size_t from = 0) const;

    // "   300 ms  screen/TAKE  < RC 5 1 12 ',' 0" (with "  -> '<reply>'" for text replies).
    static std::string format(const TranscriptLine& line);
    void print(std::ostream& out, size_t from = 0) const;
    std::string text(size_t from = 0) const;

    // Echo every line to out as it is added (the program's live transcript); null stops it.
    void echoTo(std::ostream* out) {
        echo_ = out;
        echoed_ = lines_.size();
    }
    void flushEcho();
    // Drop deliveries of revertives from the record (for storms and benchmarks).
    void setRecordRevertives(bool on) { recordRevertives_ = on; }
    bool recordRevertives() const { return recordRevertives_; }

private:
    std::vector<TranscriptLine> lines_;
    std::ostream* echo_ = nullptr;
    size_t echoed_ = 0;
    bool recordRevertives_ = true;
};

}  // namespace panel_host
