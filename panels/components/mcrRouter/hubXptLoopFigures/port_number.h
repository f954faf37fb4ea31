// Finding a four-wire port in a conference's member text. The port is looked for as a whole
// number: its decimal digits with no further digit on either side, so port 5 is found in "3,5"
// and "5 7" but not in "15" or "52". Whatever separates the members does not matter.
#pragma once

#include "kelm_string.h"

// The position of the first whole-number occurrence of port in text; -1 when there is none.
int portPosition(const kelm_string& text, int port);
