// What the studio's XY router screens (HD video and GPI) do the same way: the router read from an
// ops-area setting, the site's group selectors and key grids set up at start-up, and the choice
// of a source and a destination shown beside the pickers and given to the take component and the
// trace bar. The screen keeps its own controls, events and devices and calls these in its order.
//
// Controls of the screen's panel: `Sce_Groups`, `Sce_Grid`, `Dest_Groups` (site pickers), `TAKE`
// (the take component), `Dest_Trace` (the trace bar), texts `101`/`103` (chosen source's index
// and long name) and `111`/`113` (chosen destination's index and long name).
#pragma once

#include "kelm_script_helper.h"

class XyRouterPickers {
public:
    explicit XyRouterPickers(kelm_script_helper& screen);

    // The router instance is the ops-area setting of that name; its device comes from the host
    // (0 when the host does not know it).
    void readRouter(const kelm_string& opsAreaSetting);
    const kelm_string& routerInstance() const { return routerInstance_; }
    int routerDevice() const { return routerDevice_; }

    // The group selectors' and the source grid's maps and names, then a release of each group
    // selector's first key: the index events that follow give the grids their first page.
    void configurePickers();

    // Empties the chosen source's (or destination's) index and long name.
    void clearSource();
    void clearDestination();
    // Shows the source (index and long name) and gives it to the take component and the grid.
    void selectSource(int source);
    // Shows the destination and gives it to the take component and the trace bar.
    void selectDestination(int dest);

    int source() const { return source_; }
    int dest() const { return dest_; }

private:
    void put(const kelm_string& param, const kelm_string& value, const kelm_string& control);
    // The long name of an index in a name database; empty when the router has none, so a port
    // without a name never shows the name of the port chosen before.
    kelm_string longName(int database, int index);

    kelm_script_helper& screen_;
    kelm_string routerInstance_;
    int routerDevice_ = 0;
    // Name database 8 of the router holds the group maps and names.
    int groupDatabase_ = 8;
    int source_ = 0;
    int dest_ = 0;
};
