// What a component tells its enclosing panel about itself when asked: the events it sends, the
// commands it takes and its settings. A component declares them once, in its constructor, in the
// table its base class holds (kelm_script_helper::introspection); the library then answers these
// parent commands itself, and parentCallback never sees them:
//
//   _events         the event lines, joined with line feeds        (once events are declared)
//   _commands       the command lines, joined with line feeds      (once commands are declared)
//   return=all      the listed settings, one "<name>=<value>" line each, and the lines of each
//                   block, in the order they were declared          (once any setting is declared)
//   return=<name>   "<name as the parent sent it>=<value>" for a setting readable by name, and an
//                   empty text for any other name
//   return=_events, return=_commands
//                   "_events=" or "_commands=" and the list, where the component says so
//
// A query whose part of the table is left empty reaches parentCallback like any other command.
// Settings are read when the parent asks, so the answer always shows the current values.
#pragma once

#include "kelm_string.h"

#include <functional>
#include <initializer_list>
#include <vector>

class ComponentIntrospection {
public:
    // Where a setting is answered.
    enum Reach {
        listed = 1,           // a line of return=all
        byName = 2,           // return=<its name>
        listedAndByName = 3,  // both
    };
    using Value = std::function<kelm_string()>;
    using Lines = std::function<kelm_stringlist()>;

    // The lists, fixed or worked out when asked (a component whose children add their own).
    ComponentIntrospection& events(std::initializer_list<const char*> lines);
    ComponentIntrospection& events(const kelm_stringlist& lines);
    ComponentIntrospection& events(Lines lines);
    ComponentIntrospection& commands(std::initializer_list<const char*> lines);
    ComponentIntrospection& commands(const kelm_stringlist& lines);
    ComponentIntrospection& commands(Lines lines);

    // A setting read from a member of the component (numbers in decimal), or worked out when
    // asked. The member must outlive the table: a member of the component itself.
    ComponentIntrospection& setting(const char* name, const kelm_string& member, Reach reach = listed);
    ComponentIntrospection& setting(const char* name, const int& member, Reach reach = listed);
    ComponentIntrospection& setting(const char* name, Value value, Reach reach = listed);
    // A temporary would be gone by the time the parent asks (a bool or another number type
    // would become one): such settings give their value as a function instead.
    ComponentIntrospection& setting(const char* name, kelm_string&& temporary, Reach reach = listed) = delete;
    ComponentIntrospection& setting(const char* name, int&& temporary, Reach reach = listed) = delete;
    // Whole lines of return=all worked out when asked (layout choices, lines that are there only
    // in some modes, a sub-class's own lines).
    ComponentIntrospection& settingLines(Lines lines);

    // return=<name> finds a setting whatever the case of the name the parent sends.
    ComponentIntrospection& namesInAnyCase();
    // return with any value but a readable name answers what return=all answers.
    ComponentIntrospection& everyReturnListsAll();
    // return=_events and return=_commands read the two lists like settings.
    ComponentIntrospection& listsByName();

    // The answer to a parent command (its name and value as parsed; null reads as empty), when
    // the table answers it. Every parent command asks here before the component's own handler,
    // so one that cannot be a query of a declared part leaves after its first byte, inline.
    bool answer(const char* command, const char* value, kelm_string& out) const {
        return mayAnswer(command) && answerQuery(command, value, out);
    }

private:
    struct Setting {
        kelm_string name;  // empty for a block of lines
        Value value;
        Lines lines;
        Reach reach;
    };

    bool mayAnswer(const char* command) const {
        if (!command) return false;
        if (command[0] == '_') return events_ || commands_;
        return command[0] == 'r' && !settings_.empty();
    }
    bool answerQuery(const char* command, const char* value, kelm_string& out) const;
    kelm_string allSettings() const;
    kelm_string readByName(const kelm_string& name) const;

    Lines events_;    // empty until declared
    Lines commands_;
    std::vector<Setting> settings_;
    bool namesInAnyCase_ = false;
    bool everyReturnListsAll_ = false;
    bool listsByName_ = false;
};
