// The answers to a component's introspection queries, from the table the component declared.
#include "kelm_introspection.h"

#include <cstring>
#include <utility>

namespace {

kelm_stringlist listOf(std::initializer_list<const char*> lines) {
    kelm_stringlist list;
    for (const char* line : lines) list << line;
    return list;
}

}  // namespace

ComponentIntrospection& ComponentIntrospection::events(std::initializer_list<const char*> lines) {
    return events(listOf(lines));
}

// The lambda holds its own copy of the list, so later changes to the caller's list do not reach
// the answers. A table that must follow changing data takes a Lines function instead, which is run
// again for each query.
ComponentIntrospection& ComponentIntrospection::events(const kelm_stringlist& lines) {
    return events(Lines([lines] { return lines; }));
}

ComponentIntrospection& ComponentIntrospection::events(Lines lines) {
    events_ = std::move(lines);
    return *this;
}

ComponentIntrospection& ComponentIntrospection::commands(std::initializer_list<const char*> lines) {
    return commands(listOf(lines));
}

ComponentIntrospection& ComponentIntrospection::commands(const kelm_stringlist& lines) {
    return commands(Lines([lines] { return lines; }));
}

ComponentIntrospection& ComponentIntrospection::commands(Lines lines) {
    commands_ = std::move(lines);
    return *this;
}

// Only the address of the member is kept, so a query reports the value of that moment, not the one
// at declaration. The referenced string must therefore outlive this table, and a temporary must
// not be passed here.
ComponentIntrospection& ComponentIntrospection::setting(const char* name, const kelm_string& member, Reach reach) {
    const kelm_string* value = &member;
    return setting(name, Value([value] { return *value; }), reach);
}

// Keeps the address as the string overload does. An argument of another arithmetic type would be
// converted to a temporary int, whose address is dead after the call, so pass a real int that
// lives as long as the table.
ComponentIntrospection& ComponentIntrospection::setting(const char* name, const int& member, Reach reach) {
    const int* value = &member;
    return setting(name, Value([value] { return kelm_string(*value); }), reach);
}

// Entries stay in the order of the calls. That order is the order of the "all" listing, and it
// decides which entry wins when two share a name.
ComponentIntrospection& ComponentIntrospection::setting(const char* name, Value value, Reach reach) {
    settings_.push_back(Setting{name, std::move(value), Lines(), reach});
    return *this;
}

ComponentIntrospection& ComponentIntrospection::settingLines(Lines lines) {
    // This entry has no name and an empty Value, and calling an empty Value would fail.
    // allSettings looks at lines first and so never reaches value for it.
    settings_.push_back(Setting{kelm_string(), Value(), std::move(lines), listed});
    return *this;
}

ComponentIntrospection& ComponentIntrospection::namesInAnyCase() {
    namesInAnyCase_ = true;
    return *this;
}

ComponentIntrospection& ComponentIntrospection::everyReturnListsAll() {
    everyReturnListsAll_ = true;
    return *this;
}

ComponentIntrospection& ComponentIntrospection::listsByName() {
    listsByName_ = true;
    return *this;
}

// False means the table has no answer, and answerParent then passes the query on to
// parentCallback. True with an empty out still counts as answered: the host gets 0 and
// parentCallback is not asked.
bool ComponentIntrospection::answerQuery(const char* command, const char* value, kelm_string& out) const {
    if (events_ && std::strcmp(command, "_events") == 0) {
        out = events_().toString('\n');
        return true;
    }
    if (commands_ && std::strcmp(command, "_commands") == 0) {
        out = commands_().toString('\n');
        return true;
    }
    if (settings_.empty() || std::strcmp(command, "return") != 0) return false;
    const kelm_string asked(value);
    // The word "all" is compared in exact case, even after namesInAnyCase, and it hides a setting
    // of that name from reading by name.
    out = asked == "all" ? allSettings() : readByName(asked);
    return true;
}

kelm_string ComponentIntrospection::allSettings() const {
    kelm_stringlist lines;
    for (const Setting& setting : settings_) {
        if (setting.lines) {
            lines << setting.lines();
        } else if (setting.reach & listed) {
            // Joined, not filled in: a value holding "%1" is data.
            lines << setting.name + "=" + setting.value();
        }
    }
    return lines.toString('\n');
}

// The answer repeats the name as it was asked, not as it was declared: with namesInAnyCase, a
// setting "Level" holding 3 and asked for as "level" gives "level=3".
kelm_string ComponentIntrospection::readByName(const kelm_string& name) const {
    if (listsByName_ && name == "_events" && events_) return name + "=" + events_().toString('\n');
    if (listsByName_ && name == "_commands" && commands_) return name + "=" + commands_().toString('\n');
    for (const Setting& setting : settings_) {
        if (!(setting.reach & byName)) continue;
        const bool same = namesInAnyCase_ ? setting.name.lower() == name.lower() : setting.name == name;
        if (same) return name + "=" + setting.value();
    }
    // An unknown name gives either the whole listing or empty text; answerQuery reports both as
    // answered.
    return everyReturnListsAll_ ? allSettings() : kelm_string();
}
