// The router trace bar: traces a signal back from a destination (or a source) through a router
// and the tie-lines between routers, and shows each step as a button: the starting port, then
// the source routed at each step. A source is followed onto another router when one of the
// routers of its trace list has a destination of the same name. A button whose port has a
// navigation target opens it when pressed. In dynamic mode the bar stays attached to every
// destination it passed and re-traces from the first one whose routing changes.
//
// The trace lists come from the configuration (object "pathstrip", settings "Index_001" to
// "Index_020", each a comma list of router devices, the first being the router whose sources may
// be tie-line ends). An instance whose name contains "package" is a package infodriver: its
// slots stand for destinations and carry the routed source as "index=<n>" in their text.
#pragma once

#include "kelm_script_helper.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class pathstrip : public kelm_script_helper {
public:
    pathstrip(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    enum StepKind { noTrace = -1, sourceStep = 0, destStep = 1 };

    // A destination the bar registered: the step that drew it and the source last routed to it.
    struct TracePoint {
        int step;
        int source;
    };
    using PointKey = std::pair<int, int>;  // device, index

    void readTraceLists();
    void setPanel(const kelm_string& file);
    void startTrace(StepKind kind, int index);
    void setStylesheet(parentNotify* notify);
    void setReadOnly();

    void reset();
    void traceStep();
    bool drawStep();
    void followDestination();
    void followTieLine();
    void attach(int device, int index);
    void endTrace();
    void clearFrom(int fromStep);
    void blankButton(const kelm_string& button);
    void routingChanged(int device, int index, int source);
    int routedSource(revertiveNotify& notify) const;
    static kelm_string buttonId(int number);

    bool readOnly;
    std::vector<kelm_stringlist> traceLists;
    kelm_string instance;
    kelm_string currentName;
    int stepKind;
    int currentDevice;
    int currentIndex;
    // The index of the port the current name belongs to, when the bar knows it (the given port or
    // a routed source); 0 when only the name is known. Names need not be unique on a router.
    int currentPort;
    int step;
    bool packageMode;
    bool dynamic;
    kelm_string blankLook;
    kelm_string sourceLook;
    kelm_string routeLook;
    kelm_string destinationLook;
    kelm_string panelFile;
    kelm_stringlist buttons;
    std::map<int, kelm_string> navigationTargets;  // key n: target of button n + 1
    std::map<PointKey, TracePoint> tracePoints;
    std::set<int> attachedDevices;
};
