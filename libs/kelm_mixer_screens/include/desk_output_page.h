// One destination page of a studio audio desk: the desk's name database holds, per page, three
// comma lists (output indexes, gain banks, gain control numbers) whose item k belongs to the
// strip Dest_<k+1>.
#pragma once

#include "kelm_string.h"

#include <array>

struct DeskOutputStrip {
    int dest = 0;   // desk output index; below 1 the strip is hidden
    int type = 0;   // gain bank
    int ember = 0;  // gain control number
};

constexpr int deskStripsPerPage = 11;

using DeskOutputPage = std::array<DeskOutputStrip, deskStripsPerPage>;

// A missing item reads as 0, so a short list leaves its trailing strips hidden.
DeskOutputPage parseDeskOutputPage(const kelm_string& outputs, const kelm_string& banks, const kelm_string& embers);
