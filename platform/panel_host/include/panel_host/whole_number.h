// The simulator's whole numbers: what it reads from site data, scenarios, layouts' commands and
// drivers' messages.
#pragma once

#include <string>

namespace panel_host {

// A whole decimal number that fits 32 bits, and nothing else ("5x", "12.9", " 5" are none): the
// devices, indexes and states of the control system are 32-bit, so a longer number is refused,
// never wrapped into another device.
bool parseInt(const std::string& text, int* out);
// The message that refuses word as such a number.
std::string notAWholeNumber(const std::string& word);

}  // namespace panel_host
