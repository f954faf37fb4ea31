// The full-screen routing page of a studio audio desk. The operator picks a desk source (source
// groups and grid, or the park key) and a desk output on a page of up to eleven output strips;
// the take component routes through the desk's infodriver and the gain trim follows the output
// last pressed. The router and the monitoring screen are this one class with different
// variants: the router pages through destination groups, the monitoring screen always shows
// group 1 from its own range of pages.
#pragma once

#include "desk_output_page.h"
#include "kelm_script_helper.h"

#include <array>

struct MixerScreenVariant {
    const char* layout;        // shown in panel "1"
    bool destGroupsSelectable;  // Dest_Groups pages the strips; otherwise group 1 shown at start-up
    int outputsEntry;           // name-database entries of destination page g are these + g
    int banksEntry;
    int embersEntry;
};

class MixerRouteScreen : public kelm_script_helper {
public:
    MixerRouteScreen(kelm_client_callback* host, const char* path, const MixerScreenVariant& variant);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void startUp();
    void handlePickerEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void handleStripEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void chooseSource(int newSource);
    void chooseDest(const kelm_string& sender, int newDest);
    // Hands a tally to the take only when it is the tally of the take's own output.
    void passTally(const kelm_string& sender, int tally);
    void showDestPage(int group);

    const MixerScreenVariant variant;
    kelm_string instance;
    int device;
    int pageDatabase;
    int sourceGroup;  // 0 until the first group event
    int destGroup;
    int source;
    int dest;
    int selectedStrip;  // n of the Dest_<n> last pressed; -1 none
    int destTally;
    kelm_string destChooser;  // the control whose dest event chose dest
    std::array<int, deskStripsPerPage> stripOutputs{};  // the output each strip shows; 0 hidden
};
