/*
 * Turns the text of a panel layout into a Layout. A line that starts in the first column makes a
 * control, and the indented lines beneath it give that control its texts or stub answers. The text
 * is gone through once, with a pointer to the latest control carried from line to line. A faulty
 * line is reported under its number and parsing goes on, so one pass can name several faults and
 * still return the controls it could read.
 */
#include "panel_host/layout.h"

#include "panel_host/controls.h"
#include "panel_host/text_lines.h"

#include <cctype>
#include <sstream>

namespace panel_host {

// Whitespace parts the words, and a word that opens with a quote runs to the next quote, so it may
// hold spaces or be empty. A quote further inside a word is plain text: folder='a b' gives the two
// words folder='a and b', while 'folder=a b' stays one word.
std::vector<std::string> splitWords(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '\'') {
            size_t end = line.find('\'', i + 1);
            // An unclosed quote takes the rest of the line. i then ends one past line.size(),
            // which is why the loops test with < and not with !=.
            if (end == std::string_view::npos) end = line.size();
            word = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            word = std::string(line.substr(i, end - i));
            i = end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// For these kinds the third word is the plug-in and flags start at the fourth; for the others
// flags start at the third.
bool kindTakesName(const std::string& kind) { return kind == "component" || kind == "stub"; }

// The kinds of the format, and any a test registered for controls of its own.
bool knownKind(const std::string& kind) {
    static const char* const kinds[] = {"button", "label", "list", "keyboard", "control", "component", "stub"};
    for (const char* known : kinds)
        if (kind == known) return true;
    return ControlKinds::has(kind);
}

// errors may be null: the faulty lines are then skipped without a report.
void addError(std::vector<std::string>* errors, int line, const std::string& message) {
    if (errors) errors->push_back("line " + std::to_string(line) + ": " + message);
}

}  // namespace

Layout parseLayout(std::string_view text, std::vector<std::string>* errors) {
    Layout layout;
    LayoutControl* current = nullptr;
    std::istringstream in{std::string(text)};
    TextLines lines(in);
    for (std::string read; lines.next(&read);) {
        const std::string_view line = read;
        const int lineNumber = lines.number();

        // 0 means the line starts a control, a higher index that it is indented, and npos that it
        // is blank.
        size_t first = line.find_first_not_of(" \t");
        if (const std::string fault = nulByteFault(line); !fault.empty()) {
            addError(errors, lineNumber, fault);
            if (first == 0) current = nullptr;  // the texts indented below belong to no control read
            continue;
        }
        // Such a line leaves current as it is, so blank lines and comments may stand between a
        // control and its texts. An indented text cannot begin with '#'.
        if (first == std::string_view::npos || line[first] == '#') continue;

        if (first > 0) {  // an indented line belongs to the control above
            std::string_view body = line.substr(first);
            if (!current) {
                addError(errors, lineNumber, "indented line before any control");
                continue;
            }
            // The cut is at the first '=', so "answer a=b=c" stores a with b=c. Under any other
            // kind the same line is kept as an ordinary text.
            if (current->kind == "stub" && body.substr(0, 7) == "answer ") {
                std::string_view entry = body.substr(7);
                size_t eq = entry.find('=');
                if (eq == std::string_view::npos) {
                    addError(errors, lineNumber, "answer without '='");
                    continue;
                }
                current->answers.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
                continue;
            }
            current->texts.emplace_back(body);
            continue;
        }

        std::vector<std::string> words = splitWords(line);
        // Each rejected control line clears current. Otherwise the indented lines below it would
        // join the control before it; now each is reported as having no control.
        if (words.size() < 2 || words[0].empty()) {  // '' is no kind
            addError(errors, lineNumber, "a control needs a kind and an id");
            current = nullptr;
            continue;
        }
        if (!knownKind(words[0])) {  // a misspelt kind would quietly make a plain control
            addError(errors, lineNumber, "unknown control kind '" + lineEcho(words[0]) + "'");
            current = nullptr;
            continue;
        }
        LayoutControl control;
        control.kind = words[0];
        control.id = words[1];
        control.line = lineNumber;
        size_t next = 2;
        if (kindTakesName(control.kind)) {
            if (words.size() < 3 || words[2].empty()) {
                addError(errors, lineNumber, control.kind + " '" + lineEcho(control.id) + "' names no plug-in");
                current = nullptr;
                continue;
            }
            control.plugin = words[2];
            next = 3;
        }
        // An unknown flag is reported, but the control is kept with its other flags.
        for (size_t i = next; i < words.size(); ++i) {
            const std::string& flag = words[i];
            if (flag == "disabled") {
                control.enabled = false;
            } else if (flag == "hidden") {
                control.visible = false;
            } else if (flag.rfind("folder=", 0) == 0) {
                control.folder = flag.substr(7);
            } else if (flag.rfind("event=", 0) == 0) {
                // Put at the front, ahead of any earlier event= flag; the indented texts are
                // appended later and so follow it.
                control.texts.insert(control.texts.begin(), "event=" + flag.substr(6));
            } else {
                addError(errors, lineNumber, "unknown flag '" + lineEcho(flag) + "'");
            }
        }
        layout.controls.push_back(std::move(control));
        // Taken anew after each push_back, since growing the vector may move the controls and
        // leave an older pointer dangling.
        current = &layout.controls.back();
    }
    return layout;
}

}  // namespace panel_host
