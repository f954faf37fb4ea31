// Colours of the studio program as plain values, so the rules need no GUI library. The window
// turns them into wxColour (wxColour(c.r, c.g, c.b)).
#pragma once

#include <wx/string.h>

namespace tarnmoor {

struct Rgb {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;

    constexpr Rgb() = default;
    constexpr Rgb(unsigned char red, unsigned char green, unsigned char blue) : r(red), g(green), b(blue) {}
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
    // "#RRGGBB"
    wxString ToHex() const { return wxString::Format("#%02X%02X%02X", r, g, b); }
};

namespace colour {
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kGreen{0, 255, 0};
// Platform buttons and rows.
constexpr Rgb kPlatformUnselected{128, 128, 150};
constexpr Rgb kPlatformSelected{200, 200, 50};
constexpr Rgb kPlatformNone{48, 48, 48};
constexpr Rgb kRowPanel{174, 0, 0};
constexpr Rgb kStatusCellEmpty{128, 128, 128};
constexpr Rgb kNextCellNamed{20, 40, 120};
// Network name: this studio on air on the network, or not.
constexpr Rgb kOnAir{255, 192, 0};
constexpr Rgb kNotOnAir{0, 128, 0};
}  // namespace colour

}  // namespace tarnmoor
