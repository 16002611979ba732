#pragma once

#include "Measurements.h"
#include "RayTracer.h"

#include <optional>
#include <string>
#include <string_view>

namespace sim {

/// Everything the screen shows that a link carries: the three sliders and the options of the
/// picture. Both editions read and write their links through this one pair of functions.
struct ViewSetting
{
    SliderPositions positions;
    bool values = false;        ///< "Messwerte"
    bool screen = false;        ///< "Schirm"
    int screenRow = kDefaultScreenRow;
    bool grid = false;          ///< "Raster"
    bool coloursByMomentum = false; ///< "Farben nach Impuls"
    bool timeMarks = false;     ///< "Zeitmarken"
    bool circle = false;        ///< "Kreisbahn"
    bool construction = false;  ///< "Konstruktion"
};

bool operator==(const ViewSetting& a, const ViewSetting& b);
inline bool operator!=(const ViewSetting& a, const ViewSetting& b) { return !(a == b); }

/// The part of a link after its first '#', or none when it has no '#'.
std::optional<std::string_view> LinkFragment(std::string_view link);

/// Reads a fragment (with or without its '#') over the setting shown: every good part replaces
/// its part of `shown`, what the fragment leaves out stays as shown, and a bad part (an unknown
/// key, a value that is not one of the key's, a position out of range) is left out on its own,
/// however long the fragment. None when not one part is good. Old links that name only the
/// sliders read as before.
///
/// The fragment is read as a browser reads the address it stands in, so that a link opens the same
/// view in the window as in the page: tabs and line ends anywhere are dropped, and spaces and
/// control characters at its end; any number of '#' before it are skipped ("##field=3000" is
/// "field=3000").
std::optional<ViewSetting> ReadViewLink(std::string_view fragment, const ViewSetting& shown);

/// The fragment, '#' first, that names every part of the setting, so that it opens exactly this
/// view whatever was shown before: "#field=2013&spread=0&divergence=100&values=on&screen=540&…".
std::string ViewLinkFragment(const ViewSetting& view);

} // namespace sim
