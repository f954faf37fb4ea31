// A row of keys of which each stands for one intercom source. The site names the row's sources
// as a comma list of source numbers, kept as the name of an entry in one of the intercom's name
// databases; a key shows its source's name from database 0.
#pragma once

#include "kelm_script_helper.h"

class SourceKeyRow {
public:
    // The list becomes the name of entry `entry` in database `database` of device, split at
    // commas (empty when the host does not answer).
    void read(kelm_script_helper& component, int device, int database, int entry);
    // Forgets the list once the row is aimed elsewhere: until the next read every key reads as 0
    // and isRead() is false, so nothing picked from the old list reaches the new target.
    void clear();
    bool isRead() const { return read_; }

    // The source of key n (from 1); a key past the end of a short list reads as 0, a "None" key.
    int sourceOf(int key) const;
    // The position (from 0) of the first item that is the source written in decimal; -1 when none.
    int positionOf(int source) const;

    // Shows the source of key n on the control: a negative source leaves it empty and disabled,
    // source 0 is "None", any other source shows its name from database 0 of device.
    void showKey(kelm_script_helper& component, int device, int key, const kelm_string& panel,
                 const kelm_string& control) const;

private:
    kelm_stringlist sources_;
    bool read_ = false;
};
