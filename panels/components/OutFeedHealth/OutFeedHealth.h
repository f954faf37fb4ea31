// The clean-feed status lamp of one router destination: on top of its clean-feed queue (green),
// waiting in it (yellow), not in it (grey), or without a queue. It sits in a destination key's
// layout as Queue_State; the key gives it the queue's instances, the queue number and the
// destination. It can also watch a remote site's queue, and then counts the destination as on
// top only when the remote queue has the remote destination on top as well. It reports its
// state and both queue texts to its parent.
#pragma once

#include "kelm_script_helper.h"

class OutFeedHealth : public kelm_script_helper {
public:
    OutFeedHealth(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void registerLocalQueue();
    void registerRemoteQueue();
    void rePoll();
    bool isLocalQueue(const revertiveNotify& revertive) const;
    void evaluate();
    void showColour(const char* colour);

    kelm_string instance;
    kelm_string instance2;
    kelm_string remoteInstance;
    int queueDevice1;
    int queueDevice2;
    int remoteDevice;
    int currentDevice;  // the device of the pair the queue slot was registered on
    int queueSlot;
    int dest;
    int remoteQueueSlot;
    int remoteDest;
    kelm_string localText;
    kelm_string remoteText;
};
