// The full-screen intercom page of a studio: the studio's foldback outputs as rows of source
// buttons on two pages, and the mix membership grid on a third page when the studio has it.
// The rows of a page come from two entries of the intercom device's database 8.
#pragma once

#include "kelm_script_helper.h"

class Bay_Intercom_Desk : public kelm_script_helper {
public:
    Bay_Intercom_Desk(kelm_client_callback* host, const char* path);

    void buttonCallback(buttonNotify* notify) override;
    void revertiveCallback(revertiveNotify* notify) override;
    kelm_string parentCallback(parentNotify* notify) override;
    void timerCallback(int id) override;

private:
    void setUp();
    void showPage(int number);
    void fillRows(int number, const kelm_stringlist& dests, const kelm_stringlist& labels);
    kelm_stringlist pageList(int entry);

    kelm_string intercomInstance;
    int device;
    int database;
    int mapping;
    int page;
    int currentPage;
};
