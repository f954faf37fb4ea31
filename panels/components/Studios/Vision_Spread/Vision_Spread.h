// The tile of one distribution (one switched network feed) on the TV network switching screen:
// what the feed carries now and next, the graphics engine in the feed now or next (two engine
// tiles, GFX_NOW and GFX_NEXT), whether this workstation may execute a switch or snatch one
// back, and the offer of the current source to the switching driver. It tells its parent what
// the operator may do ("cancontrol=") and which source to monitor ("monitordist=").
#pragma once

#include "kelm_script_helper.h"
#include "kelm_tv_network.h"

class Vision_Spread : public kelm_script_helper {
public:
    Vision_Spread(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void readLocation();
    void forgetDistribution();
    void offerEngineInput();
    void loadDistribution();
    void readEngines();
    int engineWithSource(int source) const;
    void putOnEngineTile(const char* tile, int engine, const char* state);
    void watchDestination(int dest);
    void watchSlot(int slot);

    void distributionRouted(const revertiveNotify& revertive);
    void engineInputRouted(const revertiveNotify& revertive);
    void nextSourceChanged(int source);
    void distributionOwnerChanged(const kelm_string& text);
    void engineNextChanged(int source);
    void engineOwnerChanged(const kelm_string& text);

    void updateOffer(int source);
    void steadyLook(const char* nextLine);
    void flashDistribution();
    void flashEngine();
    void offer(const kelm_string& text, int slot);

    kelm_string instance;
    kelm_string combinerInstance;
    kelm_string location;
    int switcherDevice;
    int combinerDevice;
    int distribution;
    int workstation;
    int distributionDestination;
    int nowSource;
    int nextSource;
    int nowEngine;
    int nextEngine;
    int nowEngineInput;
    int nextEngineInput;
    int shownSource;
    int engineInputSource;
    int monitoringSource;
    int outputWorld;
    int outputUK;
    int outputClean;
    kelm_stringlist controlledSources;
    kelm_stringlist engineSources;
    kelm_stringlist engineInputs;
    tv_network::ColourPair distributionColours;
    tv_network::ColourPair nextColours;
    tv_network::ColourPair snatchbackColours;
    bool distributionFlashPhase;
    bool engineFlashPhase;
    // The distribution the last load registered and showed (0: none yet). Until the load of a
    // new distribution, revertives and keys wait.
    int loadedDistribution;
    // Set by the revertives that give the now source and the source routed into the now engine,
    // cleared when the distribution or the now engine changes: the offers write only these.
    bool nowSourceRead;
    bool engineInputRead;
};
