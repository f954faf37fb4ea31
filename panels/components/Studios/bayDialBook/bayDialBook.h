// The phone book and keypad of the studio ISDN screen. A menu switches between a list page, with
// the entries of a phone book held in the name databases of one device, and a keypad page, where
// the operator keys a number or recalls one from a Store/Recall key. It tells the screen the
// chosen name and number, or the keyed number; the screen dials. It writes to no device.
#pragma once

#include "kelm_script_helper.h"

class bayDialBook : public kelm_script_helper {
public:
    bayDialBook(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void loadPhoneBook();
    void dropBook();
    void showEntry(const kelm_string& name);
    void listPageEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void keypadPageEvent(const kelm_string& id, const kelm_string& command, const kelm_string& value);
    void menuEvent(const kelm_string& id);
    void jumpList(int target);
    int selectedIndex();
    void showKeyedNumber(const kelm_string& number);
    void clearEntryDetails();
    void notifyNoEntry();

    kelm_string instance;
    int device;
    int entryCount;
    kelm_string listLayout;
    kelm_string keypadLayout;
    kelm_string listPageFile;
    kelm_string keypadPageFile;
    kelm_string keyedNumber;
    kelm_string selectedName;
    // The list page shows the details of a picked entry (until the Manual key clears them).
    bool entryPicked;
};
