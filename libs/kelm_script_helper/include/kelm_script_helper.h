// The component script library: the base class of every panel-host component, the dispatch of
// the host's callbacks to the component's handlers, the senders of the host command protocol,
// the notify handles, the reply tokenizer, the settings readers and the shared parameter
// utilities.
//
// Everything runs on the host's thread. No entry point lets an exception out: the host is not
// ours, and one bad component must never stop it.
#pragma once

#include "kelm_client_callback.h"
#include "kelm_introspection.h"
#include "kelm_records.h"
#include "kelm_string.h"

#include <cstdint>
#include <map>
#include <optional>

// The library's parse of a "name.part.part=value" text (every parent command) into the record
// the handlers read; see command_record.cpp for the rules. It adds nothing to the record's layout.
struct commandRecord : kelm_command_record {
    explicit commandRecord(const char* text);  // null allowed
    ~commandRecord();
    commandRecord(const commandRecord&) = delete;
    commandRecord& operator=(const commandRecord&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Notify handles: one pointer each, on the host's record (or the library's parsed command),
// valid only for the duration of the handler call.
// ---------------------------------------------------------------------------------------------

// A control event (type 2): an operator action or a child's hostNotify.
class buttonNotify {
public:
    explicit buttonNotify(const kelm_control_record* record) noexcept : record(record) {}
    kelm_string panel() const;        // "1" for the component's own layout, "2" to "4" pop-ups
    kelm_string id() const;           // the control id (a child's control name for its HN)
    kelm_string command() const;      // the event's name ("button", "index", ...)
    kelm_string value() const;        // the event's value ("pressed", "12", ...)
    kelm_string sub(int i) const;     // part i of the event; empty outside 0 to partCount - 1
    const kelm_command_record* event() const { return record ? record->event : nullptr; }

    const kelm_control_record* record;
};

// A device revertive (type 1) or a database change (type 6). The numeric fields are read
// straight from the record (notify->record->device) or through the named accessors.
class revertiveNotify {
public:
    explicit revertiveNotify(const kelm_revertive_record* record) noexcept : record(record) {}
    kelm_string text() const;         // at most 256 characters, even if the host forgot the NUL
    int device() const { return record ? record->device : 0; }
    int database() const { return record ? record->database : 0; }
    int index() const { return record ? record->index : 0; }
    int value() const { return record ? record->value : 0; }
    int kind() const { return record ? record->kind : 0; }  // kelm_revertive_kind

    const kelm_revertive_record* record;
};

// A command from the enclosing panel (type 3), parsed. partCount and hasValue are read straight
// from the record (notify->record->partCount) or through the accessors.
class parentNotify {
public:
    explicit parentNotify(const commandRecord* record) noexcept : record(record) {}
    kelm_string command() const;      // the name
    kelm_string value() const;        // empty when the text had no '='
    kelm_string sub(int i) const;     // part i; empty outside 0 to partCount - 1
    int partCount() const { return record ? static_cast<int>(record->partCount) : 0; }
    bool hasValue() const { return record && record->hasValue; }

    const commandRecord* record;
};

// ---------------------------------------------------------------------------------------------
// Reply tokenizer: splits a host reply into at most 32 words. Blanks and the quote character
// separate words; quoted text keeps its blanks; '' gives an empty word. Words past the 32nd
// are ignored.
// ---------------------------------------------------------------------------------------------
class decodeKELMString {
public:
    enum { maxTokens = 32 };

    decodeKELMString(const char* text, char quote);
    virtual ~decodeKELMString();
    decodeKELMString(const decodeKELMString&) = delete;
    decodeKELMString& operator=(const decodeKELMString&) = delete;

    // Token i; empty outside 0 to 31.
    kelm_string token(int i) const;

    const char* tokens[maxTokens];
    int count;
    char* buffer;
    char quote;
};

// ---------------------------------------------------------------------------------------------
// The base of every component.
// ---------------------------------------------------------------------------------------------
class kelm_script_helper : public kelm_callback_object<kelm_script_helper> {
public:
    // Keeps the host (null allowed: every sender then does nothing) and the component's folder,
    // which panelInit, panelShow and panelPopup put in front of layout file names. Sends nothing.
    kelm_script_helper(kelm_client_callback* host, const char* path);
    kelm_script_helper(const kelm_script_helper&) = delete;
    kelm_script_helper& operator=(const kelm_script_helper&) = delete;

    // ---- The table of the binary interface: slots 0 to 7, in declaration order -------------
    // Slot 0, destroy(flags), comes from kelm_callback_object: through the virtual destructor
    // below it runs the component's destructor, then ours, which sends "AS", the last text of
    // every component.
    // Slot 1: the host's only way in: turns each callback type into a call of one handler below.
    // Type 3 returns the answer as a new buffer (null for an empty answer), which the host hands
    // back with type 5; every other type returns 0.
    intptr_t callback(void* data, int type) noexcept final;

    // Slots 2 to 7, the handlers.
    // A control event of the component's panels, or a child component's hostNotify.
    virtual void buttonCallback(buttonNotify* notify) = 0;
    // A revertive of a device range the component registered for.
    virtual void revertiveCallback(revertiveNotify* notify) = 0;
    // A command from the enclosing panel; the answer goes back to the panel (empty: none). The
    // queries that the component's introspection table answers never come here.
    virtual kelm_string parentCallback(parentNotify* notify) = 0;
    // A host message that no component uses.
    virtual void extraCallback(void** data);
    // A tick of a timer the component started with timerStart.
    virtual void timerCallback(int id) = 0;
    // A database (name) change.
    virtual void databaseCallback(revertiveNotify* notify);

    // Declared after the handlers, so its entries come after slot 7 and the host never sees
    // them; it lets slot 0 and a component's owner in C++ reach the component's destructor.
    virtual ~kelm_script_helper();

    // ---- Controls --------------------------------------------------------------------------
    void controlDisable(const kelm_string& panel, const kelm_string& control);
    void controlEnable(const kelm_string& panel, const kelm_string& control);
    void controlHide(const kelm_string& panel, const kelm_string& control);
    void controlShow(const kelm_string& panel, const kelm_string& control);
    // TP '<param>=<value>' '<panel>' '<control>'
    void textPut(const kelm_string& param, const kelm_string& value, const kelm_string& panel,
                 const kelm_string& control);
    // TP '<text>' '<panel>' '<control>'
    void textPut(const kelm_string& text, const kelm_string& panel, const kelm_string& control);
    // Reads a property (or a child's "return" answer); out is the value after "<param>=", the
    // whole reply for "all", and empty without host or reply or when the reply names another
    // parameter.
    void textGet(const kelm_string& param, const kelm_string& panel, const kelm_string& control,
                 kelm_string& out);
    // HN '<text>': a name=value event for the enclosing panel.
    void hostNotify(const kelm_string& text);

    // ---- Panels (true when the host answers non-zero, and without host) -----------------------
    bool panelInit(const kelm_string& id, const kelm_string& file, const kelm_string& extra = kelm_string());
    bool panelShow(const kelm_string& id, const kelm_string& file, const kelm_string& extra = kelm_string());
    bool panelRemove(const kelm_string& id);
    bool panelDestroy(const kelm_string& id);
    bool panelPopup(const kelm_string& id, const kelm_string& file, int x, int y);
    void setSize(int width, int height);
    void setSize(const kelm_string& text);

    // ---- Timers (host timers, repeating until stopped; ticks arrive as timerCallback) ----------
    void timerStart(int id, int ms);  // ms 0 stops the timer, exactly like timerStop
    void timerStop(int id);

    // ---- Routers ------------------------------------------------------------------------------
    void routerRegister(int device, int first, int last, bool add = false);
    void routerPoll(int device, int first, int last);
    void routerUnregister(int device);
    void routerCrosspoint(int device, int source, int dest, const kelm_string& mask, bool flag);
    // out becomes the name; unchanged without host or reply.
    void routerName(int device, int database, int index, kelm_string& out);
    // The index of name in the database; 0 when not found or without host.
    int routerIndex(int device, int database, const kelm_string& name);

    // ---- Infodrivers --------------------------------------------------------------------------
    void infoRegister(int device, int first, int last, bool add = false);
    void infoPoll(int device, int first, int last);
    void infoUnregister(int device);
    // Texts over 256 characters are still sent, after a debug line.
    void infoWrite(int device, const kelm_string& text, int index, bool flag);
    // The longest slot text that comes back whole in a revertive, whose record holds the text
    // and its NUL: a text written to be read back must not be longer.
    static constexpr int revertiveTextLimit = kelm_revertive_record::textCapacity - 1;

    // ---- GPIs ---------------------------------------------------------------------------------
    void gpiRegister(int device, int first, int last, bool add = false);
    void gpiPoll(int device, int first, int last);
    void gpiUnregister(int device);
    void gpiSet(int device, bool state, int index, bool flag);

    // ---- Lookups (out numbers start at 0; null out pointers are skipped) ---------------------
    // SD: the device and slot offset of an instance. False without host or reply.
    bool lookupInstance(const kelm_string& instance, int* device, int* offset);
    // The device of an instance; 0 when the host does not know it (or without host).
    int lookupDevice(const kelm_string& instance);
    // An instance parameter from the parent: a value that differs from the stored name is stored
    // and its device looked up (lookupDevice); true then, false when the name is the same.
    bool storeInstance(const kelm_string& value, kelm_string& stored, int& device);
    // SS: the device, slot (base plus offset), type ('G' GPI, 'R' router, 'I' infodriver) and
    // text of an instance's parameter. False without host or reply (text then unchanged).
    bool lookupSlot(const kelm_string& instance, const kelm_string& param, kelm_string& text,
                    int* device, int* slot, char* type);
    bool lookupSlot(const kelm_string& instance, const kelm_string& param, int* device, int* slot,
                    char* type);
    // XI: the ids of a panel's controls that begin with prefix (all for an empty prefix).
    kelm_stringlist getIdList(const kelm_string& panel, const kelm_string& prefix);

    // ---- Navigation and closing ---------------------------------------------------------------
    void navigate(const kelm_string& target);
    bool navigateAvailable(const kelm_string& target);  // false without host
    void notifyClosing();

    // ---- Settings readers (every call reads its source again) --------------------------------
    // ZD_WORKSTATION as a number; 0 when unset or not a number.
    static int getWorkstation();
    // DatabaseSize_<database> of section Database in the file
    // <ZD_ROOT>\<ZD_SYSTEM>\config\system\dev_<device, 3 digits>.ini; 0 when anything is missing.
    // Components loop over the entries, so the size is bounded: a negative size reads as 0 and
    // one above maxDatabaseSize as maxDatabaseSize, each with a debug line.
    static int getDatabaseSize(int device, int database);
    // The most entries a device's database has (indexes are 16-bit).
    static constexpr int maxDatabaseSize = 65535;
    // The "value" of the first child with that "id" under workstation_settings.<workstation>.
    static kelm_string getWorkstationSetting(const kelm_string& name);
    // The "value" of the first child with that "id" under object_settings.<object>.
    static kelm_string getObjectSetting(const kelm_string& object, const kelm_string& name);
    // The "value" attribute of ops_areas.<this workstation's ops_area>.<key>; empty when the
    // workstation has no ops area or the node is missing.
    static kelm_string getOpsAreaSetting(const kelm_string& key);
    // The same into value when the workstation has an ops area and the node is there: true then;
    // false, with value untouched, otherwise (so a setting the site leaves out keeps a default).
    static bool readOpsAreaSetting(const kelm_string& key, kelm_string& value);

    // ---- Debug output (the Windows debug output; nothing is added to the text) ---------------
    // Fills %1 to %9 of format with a1 to a9 in turn.
    static void debug(const kelm_string& format, const kelm_string& a1,
                      const kelm_string& a2 = kelm_string(), const kelm_string& a3 = kelm_string(),
                      const kelm_string& a4 = kelm_string(), const kelm_string& a5 = kelm_string(),
                      const kelm_string& a6 = kelm_string(), const kelm_string& a7 = kelm_string(),
                      const kelm_string& a8 = kelm_string(), const kelm_string& a9 = kelm_string()) noexcept;
    static void debug(const kelm_string& text) noexcept;

protected:
    // Sends one command text (type 0) and returns the host's result; 0 without host.
    intptr_t sendCommand(const kelm_string& text);
    // Sends a command whose reply is a host text: returns true and the copy in reply when the
    // host answered with a text, and gives the host's buffer back (type 5) at once.
    bool sendForText(const kelm_string& text, kelm_string& reply);

    kelm_client_callback* host;
    kelm_string path;
    bool alarmMode;
    // The component's events, commands and settings, declared in its constructor; the library
    // answers _events, _commands and return from it before parentCallback is called.
    ComponentIntrospection introspection;

private:
    intptr_t dispatch(void* data, int type);
    intptr_t answerParent(const char* text);
};

// ---------------------------------------------------------------------------------------------
// Component parameter conventions.
// ---------------------------------------------------------------------------------------------

// Forwarded child parameters: "<panel>.<control>.<param>" -> value, in byte-wise key order.
using kelm_componentParams = std::map<kelm_string, kelm_string>;

// A router name prepared for a button: " name ", or for a name with '|' line breaks every line
// trimmed and the lines joined by " | ", with one blank on each side of the whole.
kelm_string padLabel(const kelm_string& text);

// The layout lines of a "return" "all" answer: "layout=<current>", and when current is empty one
// "layout.<file>=false" line per *.kelm_ui file of layoutsFolder (the component's own layouts
// folder relative to the host's working directory, e.g. "components/bayXptOutKey/layouts"),
// in name order.
kelm_stringlist layoutChoices(const kelm_string& current, const kelm_string& layoutsFolder);

// Handles the parent command "layout": "layout=<name>" or "layout.<name>.kelm_ui=<not false>".
// When the name differs from storedLayout it is stored, the panel is destroyed and
// "layouts/<name>.kelm_ui" shown in it; returns true then, false otherwise.
bool applyLayout(const kelm_string& panel, kelm_string& storedLayout, kelm_script_helper& component,
                 parentNotify* command);

// One "<prefix>.<key>=<value>" line per stored parameter, in key order.
kelm_stringlist returnComponentParams(const kelm_string& prefix, const kelm_componentParams& params);

// Stores the command's value under its parts joined with '.'; true when the value changed.
bool addComponentParams(kelm_script_helper& component, parentNotify* command, kelm_componentParams& params);

// Puts every stored parameter on its control ('~' in values becomes '='). When panelOverride
// and idOverride both differ from 0 every parameter goes to that panel and control instead.
void setComponentParam(const kelm_componentParams& params, const kelm_string& panelOverride,
                       const kelm_string& idOverride, kelm_script_helper& component);

// ---------------------------------------------------------------------------------------------
// Sums of numbers from outside. A parameter, a revertive's value or text, a name, a database size
// or a configuration value may be anything an int holds ("99999999999" reads as 2147483647), and
// a device, index or source worked out from one must never wrap round into another. Each gives
// no value when the exact result does not fit an int; the caller then refuses the input with a
// debug line instead of sending a wrapped number.
// ---------------------------------------------------------------------------------------------
std::optional<int> boundedSum(int a, int b);
std::optional<int> boundedDifference(int a, int b);
