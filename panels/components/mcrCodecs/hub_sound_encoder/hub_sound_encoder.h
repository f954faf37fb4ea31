// The status button of one audio codec (ISDN or IP, for outside contributions). A panel gives it
// the codec's instance; from the configuration tree the button learns the codec's model, shows
// that model's layout, registers for the codec's status parameters, its slots on the site's
// ISDN status infodriver and its clean-feed queue, and keeps line status, direction, calling
// number, number dialled, framing, call clear cause and the queue top on screen. A press tells
// the panel that this codec was chosen; a second press within 400 ms asks for an adjustment.
#pragma once

#include "kelm_codec_config.h"
#include "kelm_script_helper.h"

class hub_sound_encoder : public kelm_script_helper {
public:
    hub_sound_encoder(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void loadCodecConfig();
    void forgetCodec();
    void registerIsdnStatus();
    void registerQueue();
    void showCodecLayout();
    void registerCodecSlot(const kelm_string& param, int& slot);
    void pressed();

    bool isCodecSlot(const revertiveNotify& revertive, int slot) const;
    void showQueueTop(const kelm_string& text);
    void showStatus(const kelm_string& text);
    void showCallingNumber(const kelm_string& text);
    void showNumberDialled(const kelm_string& text);
    void showFraming(const kelm_string& text);
    void showCause(const kelm_string& text);
    void showIsdnDirection(int direction);
    void showCallTimer(int value);
    void showNumber(kelm_string& number, const kelm_string& control);

    void showText(const kelm_string& control, const kelm_string& text);
    void showSelection();
    // Shows or hides the control of one of the extra lines ("CLI" and 2 give CLI2).
    void setLineControl(const char* control, int line, bool visible);
    bool isDisconnected() const { return statusText == profile.disconnected; }
    bool isComrex() const { return codec.type == "ComrexAccess"; }

    kelm_string instance;
    kelm_string selectedInstance;
    kelm_string database;

    int codecDevice;
    int combinerDevice;
    int queue1Device;
    int queue2Device;
    int isdnStatusDevice;
    int queueDevice;
    int queueSlot;

    CodecInstanceConfig codec;
    CodecTypeProfile profile;

    int statusSlot;
    int cliSlot;
    int numberSlot;
    int framingSlot;
    int causeSlot;

    kelm_string statusText;
    kelm_string cliText;
    kelm_string numberText;
    kelm_string causeText;
    kelm_string numberControl;
    int isdnDirection;

    int pressCount;
    bool flashPhase;
    // A codec has been loaded, and its device-type layout is in panel 1.
    bool loaded;
    bool layoutShown;
};
