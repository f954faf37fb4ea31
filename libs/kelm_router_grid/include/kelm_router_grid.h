// The paged grid of router keys, shared by the master-control and the studio key grids.
//
// A grid's layout holds its keys as child components whose control ids are whole numbers. The
// grid gives every key the grid's router instance, its stored parameters and its router index
// from a page map (entry MapOffset + page of name database MapDB of the map router: a comma list
// of indexes in key order, "!!!" for an empty page), passes every event of its panel up with its
// dotted name, and keeps one key selected. ButtonGridCore holds all of that; a grid plug-in only
// routes its callbacks to it. Debug lines begin with the plug-in's own name.
#pragma once

#include "kelm_script_helper.h"

// ---------------------------------------------------------------------------------------------
// Small utilities that grids (and other components holding families of children) use.
// ---------------------------------------------------------------------------------------------
namespace tovhelper {

// Puts "<param>=<value>" on every control of ids, in list order, with one debug line each.
void controlTextList(kelm_script_helper& component, const kelm_string& param, const kelm_string& value,
                     const kelm_string& panel, const kelm_stringlist& ids);

// An attribute of the configuration node instances.<instance>; "device" and "offset" are read
// from the node's "ref" list ("device=12,offset=0"). Empty when the node or entry is missing.
kelm_string instanceDevice(const kelm_string& instance, const kelm_string& attribute);

// An attribute of a composite instance's member: the instance itself when it is not composite
// (or the member is empty or "_COMPOSITE"), else the instance named by the member node
// instances.<instance>.<member>. Empty when anything is missing.
kelm_string compositeInstances(const kelm_string& instance, const kelm_string& member,
                               const kelm_string& attribute);

}  // namespace tovhelper

// The event's name and its parts joined with '.', up to the first empty part ("a.b=v" -> "a.b").
kelm_string notifyCommandPath(const buttonNotify& event);

// The grid's own "_events" or "_commands" lines, then the answer of the key "1" to the same query.
kelm_stringlist gridEventsAndCommands(kelm_script_helper& component, const kelm_string& query);

// The ids that name keys: whole numbers written plainly ("7" stays; "07", "7a" and "title" go),
// ordered by their number so that the n-th page item lands on the n-th key also past key 9.
kelm_stringlist keyIdsOf(const kelm_stringlist& controlIds);

// ---------------------------------------------------------------------------------------------
// The grid itself.
// ---------------------------------------------------------------------------------------------
struct ButtonGridOptions {
    kelm_string name;            // the plug-in's name, first word of every debug line
    kelm_string layoutsFolder;   // listed by "return=all" when no layout is set
    bool pageDeviceMaps = true;  // the "pagedevice" command (device indexes of the page's keys)
    bool pageIndexToKeys = false;  // keys with an index also get "pageindex=<page>"
};

class ButtonGridCore {
public:
    // Timer ids the grid uses on its owner.
    enum Timer { showDefaultTimer = 1, keyRefreshTimer = 2, resolveTimer = 3 };

    // Sets the defaults and starts the timer that shows "default.kelm_ui" 100 ms later.
    ButtonGridCore(kelm_script_helper& owner, ButtonGridOptions options);

    // Fills the owner's introspection table (its constructor calls this): the grid's lists and
    // its first key's, the settings, and return=buttonGridCount.
    void declareQueries(ComponentIntrospection& table);
    // A command of the enclosing panel (the table answers the queries); the answer is empty.
    // Commands the grid does not handle itself are given to every key.
    kelm_string parentCommand(parentNotify* command);
    // An event of the grid's panel: passed up, and an "index" moves the selection.
    void controlEvent(buttonNotify* event);
    // True when the timer was the grid's (and has been handled).
    bool timer(int id);
    // A change of the current page's map entry re-sends the page.
    void databaseChange(revertiveNotify* change);

    // For tests and benchmarks.
    const kelm_stringlist& keys() const { return keys_; }
    int mapDevice() const { return mapDevice_; }

private:
    void debug(const kelm_string& format, const kelm_string& a1 = kelm_string(),
               const kelm_string& a2 = kelm_string(), const kelm_string& a3 = kelm_string(),
               const kelm_string& a4 = kelm_string(), const kelm_string& a5 = kelm_string()) const;

    void resolveMapDevice();
    void refreshKeys();
    void collectKeys();
    void setButtonParams();
    // The map entry of the current page (pageIndex_ + mapOffset_); none when the two numbers,
    // both from the panel, add up to more than an entry number holds.
    std::optional<int> pageMapEntry() const;
    // Reads the current page's map into mapText_: empty for "!!!" and for a page without entry.
    void readPageMap(const char* what);
    void sendButtonIndexes(const kelm_string& map);
    void sendDeviceIndexes(const kelm_string& map);
    void toEveryKey(const kelm_string& param, const kelm_string& value);
    kelm_stringlist settings();

    kelm_script_helper& owner_;
    ButtonGridOptions options_;

    int mapDevice_ = 0;
    int mapDatabase_ = 6;
    int mapOffset_ = 1000;
    int pageIndex_ = -1;
    bool passFullMap_ = false;
    // Whether a layout has been put in panel 1, by "layout" or by the default.
    bool panelFilled_ = false;
    kelm_string layout_;
    kelm_string instance_;
    kelm_string mapText_;
    kelm_string deviceMapText_;
    kelm_string mapGroup_;
    kelm_stringlist keys_;
    kelm_componentParams subParams_;
};
