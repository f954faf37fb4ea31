// The conventions every component follows towards its enclosing panel: layouts, button labels
// and the parameters a component passes on to its own child components.
#include "kelm_script_helper.h"

#include "kelm_win32.h"

// The pieces of a split hold no '|', so the call to itself goes one level deep. "CAM 1|Studio"
// gives " CAM 1 " and " Studio ", which join to " CAM 1 | Studio ". A name without '|' keeps its
// own blanks and gains one on each side.
kelm_string padLabel(const kelm_string& text) {
    if (text.find('|') < 0) return " " + text + " ";
    const kelm_stringlist lines(text, '|');
    kelm_stringlist padded;
    for (const kelm_string& line : lines) padded << padLabel(line.simplifyWhiteSpace());
    return " " + padded.toString('|').simplifyWhiteSpace() + " ";
}

kelm_stringlist layoutChoices(const kelm_string& current, const kelm_string& layoutsFolder) {
    kelm_stringlist choices;
    choices << kelm_string("layout=%1").arg(current);
    if (!current.isEmpty()) return choices;
    // The file search of the platform takes patterns of at most 259 characters. A longer one is
    // not searched: cut, it would end inside the folder's name or in "/*.ke" and list other files.
    const int searchLimit = 259;
    const kelm_string pattern = layoutsFolder + "/*.kelm_ui";
    if (pattern.length() > searchLimit) {
        kelm_script_helper::debug("layoutChoices: no layouts listed, the search pattern passes %1 characters: %2\n",
                                  kelm_string(searchLimit), pattern);
        // The answer still holds its "layout=" line here, so the parent gets a reply without
        // choices rather than none.
        return choices;
    }
    for (const std::string& file : kelm_win32::findFiles(pattern.str())) {
        choices << kelm_string("layout.%1=false").arg(kelm_string(file));
    }
    return choices;
}

// Both forms of the command end in one candidate name, and the panel is rebuilt only if that
// differs from the stored one.
bool applyLayout(const kelm_string& panel, kelm_string& storedLayout, kelm_script_helper& component,
                 parentNotify* command) {
    if (!command || command->command() != "layout") return false;
    kelm_string candidate = storedLayout;
    const kelm_string value = command->value();
    // "layout=wide" has no parts, so the name is the value. "layout.wide.kelm_ui=true" has the
    // parts "wide" and "kelm_ui", so the name is part 0 and the value only says whether to take
    // it.
    if (command->partCount() == 0) {
        if (value != storedLayout) candidate = value;
    } else if (value != "false" && command->sub(0) != candidate) {
        candidate = command->sub(0);
    }
    // Leaving here keeps a repeated command from tearing down and rebuilding a panel that already
    // shows this layout.
    if (candidate == storedLayout) return false;
    storedLayout = candidate;
    component.panelDestroy(panel);
    component.panelShow(panel, kelm_string("layouts/%1.kelm_ui").arg(candidate), kelm_string());
    return true;
}

kelm_stringlist returnComponentParams(const kelm_string& prefix, const kelm_componentParams& params) {
    kelm_stringlist lines;
    for (const auto& [key, value] : params) {
        // Joined in one pass: a key or value holding "%n" is data, not a placeholder to fill.
        lines << prefix + "." + key + "=" + value;
        kelm_script_helper::debug("pass_params: returnComponentParams: %1.%2=%3\n", prefix, key, value);
    }
    return lines;
}

bool addComponentParams(kelm_script_helper&, parentNotify* command, kelm_componentParams& params) {
    if (!command) return false;
    kelm_string key = command->sub(0);
    // The command's own name stays out of the key: parts "1", "lbl" and "text" become
    // "1.lbl.text", the form setComponentParam splits again.
    for (int i = 1; i < command->partCount(); ++i) key += "." + command->sub(i);
    const kelm_string value = command->value();
    // An unknown key gets an empty entry here, so a first command with an empty value keeps the
    // key but counts as no change.
    kelm_string& stored = params[key];
    if (stored != value) {
        stored = value;
        kelm_script_helper::debug("pass_params: addComponentParams change: %1=%2\n", key, value);
        return true;
    }
    kelm_script_helper::debug("pass_params: addComponentParams no-change: %1=%2\n", key, value);
    return false;
}

void setComponentParam(const kelm_componentParams& params, const kelm_string& panelOverride,
                       const kelm_string& idOverride, kelm_script_helper& component) {
    // One override alone has no effect: panel and control then both come from the key.
    const bool overridden = panelOverride != 0 && idOverride != 0;
    for (const auto& [key, storedValue] : params) {
        kelm_string value = storedValue;
        // Only the copy is changed, so returnComponentParams still reports the value with its '~'.
        value.replace('~', '=');
        const kelm_stringlist items(key, '.');
        kelm_stringlist paramItems = items;
        // Dropping the first item twice removes panel and control; the rest may hold dots, so
        // "1.lbl.text.color" leaves "text.color".
        paramItems.deleteItem(0);
        paramItems.deleteItem(0);
        const kelm_string panel = overridden ? panelOverride : items[0];
        const kelm_string id = overridden ? idOverride : items[1];
        const kelm_string param = paramItems.toString('.');
        kelm_script_helper::debug("pass_params: setComponentParam:  panel=%1 id=%2  param=%3  value=%4\n", panel, id,
                                  param, value);
        component.textPut(param, value, panel, id);
    }
}
