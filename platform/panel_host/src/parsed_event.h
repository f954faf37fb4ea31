// A control event's text taken apart as every component reads it: "name.part.part=value" in the
// record that the host hands over with the event. The simulator parses with code of its own, so
// that a fault of the component library's parser shows in the library's tests and in every
// plug-in driven here, instead of being shared by both sides.
#pragma once

#include "kelm_records.h"

#include <memory>
#include <string>

namespace panel_host {

// The name is the text before the first '.' or '='; each '.' before the first '=' starts a part
// (adjacent dots give empty parts); the value is everything after the first '='. After 32 parts
// nothing more is cut: the last part holds the rest of the text, '=' and value included, and
// the record has no value. The text ends at its first NUL, as a component sees it.
class ParsedEvent {
public:
    explicit ParsedEvent(const std::string& text);
    ParsedEvent(const ParsedEvent&) = delete;
    ParsedEvent& operator=(const ParsedEvent&) = delete;

    // Valid as long as this object: every text pointer points into its own copy of the text.
    kelm_command_record* record() { return &record_; }
    const kelm_command_record& fields() const { return record_; }

private:
    std::unique_ptr<char[]> copy_;  // the text with NULs where it was cut
    kelm_command_record record_{};
};

}  // namespace panel_host
