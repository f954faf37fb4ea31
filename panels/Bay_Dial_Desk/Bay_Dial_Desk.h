// The ISDN page of a studio control position: up to four audio codec buttons, the phone book
// with its keypad, and the call keys. The operator picks a codec and a number and presses Dial;
// the screen writes the dial string (with the studio's PIN where the codec's line needs one) and
// the codec's dial command to the codec's parameters. Hangup and Answer write the codec's own
// values, Adjust opens the codec's page. It is a root: it notifies nobody and registers for
// nothing. The PIN reaches the codec in the clear but is never shown or logged unmasked.
#pragma once

#include "kelm_codec_config.h"
#include "kelm_script_helper.h"

class Bay_Dial_Desk : public kelm_script_helper {
public:
    Bay_Dial_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void initDialDesk();
    void selectCodec();
    void showLineNeeds();
    void lookUpCodecSettings();
    void keyedNumber(const kelm_string& value);
    void phoneBookNumber(const kelm_string& value);
    void dialNumber();
    void writeAction(const char* setting, const CodecTypeProfile::Action& action, int slot, const char* format);
    bool canWrite(int slot, const char* what) const;
    void showPinMessage(const char* message);
    kelm_string shownNumber() const;
    kelm_string maskedPin() const;

    kelm_stringlist codecList;
    int codecCount;
    kelm_stringlist prefixList;
    kelm_string selectedInstance;
    int position;
    int codecDevice;
    kelm_string codecType;
    kelm_string linePrefix;

    // param_name and value of the codec model's settings, kept when a model lacks one.
    CodecTypeProfile::Action hangup;
    CodecTypeProfile::Action numberDialled;
    CodecTypeProfile::Action dial;
    CodecTypeProfile::Action answer;
    int hangupSlot;
    int numberSlot;
    int dialSlot;
    int answerSlot;

    kelm_string pin;
    bool pinRequired;
    bool pinPresent;
    bool defaultPin;
    kelm_string number;
    bool numberKeyed;
    // The keyed number became the PIN: it is shown masked wherever it appears.
    bool numberIsPin;
    kelm_string dialString;
};
