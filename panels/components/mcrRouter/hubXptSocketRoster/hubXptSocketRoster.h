// The router port list: every source or destination of one router by name, in a list the
// operator sorts (A to Z or by index), searches from an on-screen keyboard (by the beginning of
// a name, or anywhere in it), pages through and picks from. A pick shows the port's index, name
// and long name and tells the enclosing panel the index; a picked destination is also shown on a
// destination key (Dest_Selected) for twelve seconds.
#pragma once

#include "kelm_script_helper.h"

class hubXptSocketRoster : public kelm_script_helper {
public:
    hubXptSocketRoster(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;
    void databaseCallback(revertiveNotify* notify) override;

private:
    // Parameters of the enclosing panel.
    void showPortNamed(int index);

    // Timers.
    void fill();
    void showSelection();
    void clearSelection();
    // Drops the pick and what shows it, with its pending show and clear.
    void forgetSelection();

    // The list.
    void refill();
    void search(const kelm_string& text);
    void searchAnywhere(const kelm_string& text);
    void chooseSort(const kelm_string& key);
    void pageBy(int lines);
    void styleLabels(const char* sheet);
    void clearLabels();

    // Operator and children.
    void listSelected(const kelm_string& name);
    void keyReleased(const kelm_string& key);
    void destKeyEvent(const kelm_string& name, const kelm_string& value);

    kelm_string layoutName;
    kelm_string instance;
    kelm_string searchType;
    kelm_string selectedName;
    kelm_string longName;
    kelm_string searchText;
    kelm_string sortButton;
    int device;
    int database;
    int size;
    int selectedIndex;
};
