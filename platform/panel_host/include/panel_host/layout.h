// Our own layout format (the site's real layout files are outside this system). One file is
// one panel: its controls in order, each with its kind and the texts put on it when the panel
// is built -- first properties of a plain control, fixed parameters of a child component.
//
//     # comment
//     <kind> <id> [<plug-in or stub name>] [disabled] [hidden] [folder=<f>] [event=<name>]
//       <text put on the control at creation, up to the end of the line>
//       answer <param>=<value>        (stubs only: what the stub answers to return=<param>)
//
// Kinds: button, label, list, keyboard, control (any other plain control), component (a
// child plug-in, named by the third word), stub (a recording stand-in for an outside child,
// named by the third word), and kinds registered with ControlKinds::add; a line of any other
// kind is a fault. Ids and names holding blanks are written in single quotes.
// README.md ("Panel-host simulator") has an example.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace panel_host {

struct LayoutControl {
    std::string id;
    std::string kind;     // button, label, list, keyboard, control, component, stub, or a registered kind
    std::string plugin;   // component: plug-in name; stub: stub name
    std::string folder;   // component: its folder under the panels root, when not the default
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> texts;                            // in order
    std::vector<std::pair<std::string, std::string>> answers;  // stubs
    int line = 0;

    bool isChild() const { return kind == "component" || kind == "stub"; }
};

struct Layout {
    std::vector<LayoutControl> controls;
};

// Parses text; malformed lines are skipped with a message "line N: ..." in errors.
Layout parseLayout(std::string_view text, std::vector<std::string>* errors = nullptr);

// Splits a line into words at blanks, keeping single-quoted groups whole (quotes removed).
std::vector<std::string> splitWords(std::string_view line);

}  // namespace panel_host
