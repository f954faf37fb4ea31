// Layout files come from a site's panels folders: any text must parse into controls that each
// have a kind and name the line they came from, with every skipped line reported by number.
#include "panel_host/layout.h"
#include "panel_host/text_lines.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::istringstream input{std::string(text)};
    panel_host::TextLines reader(input);  // the lines counted as the layout reader counts them
    for (std::string line; reader.next(&line);) {
    }
    const int lines = reader.number();
    std::vector<std::string> errors;
    const panel_host::Layout layout = panel_host::parseLayout(text, &errors);
    for (const panel_host::LayoutControl& control : layout.controls) {
        if (control.kind.empty() || control.line < 1 || control.line > lines) __builtin_trap();
        if (control.isChild() && control.plugin.empty()) __builtin_trap();
    }
    for (const std::string& error : errors)
        if (error.rfind("line ", 0) != 0) __builtin_trap();

    for (const std::string& word : panel_host::splitWords(text))
        if (word.size() > size) __builtin_trap();
    return 0;
}
