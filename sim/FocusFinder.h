#pragma once

#include "RayTracer.h"

#include <optional>

namespace sim {

/// Where the five rays come closest: the beam's waist.
///
/// After its last step in the field every ray flies straight on. The finder takes these five exit
/// lines, measures the beam across the middle ray's line (perpendicular to it) and finds where it is
/// narrowest, be it below the magnet, beyond the picture's edge, or, with the lines extended
/// backwards, inside the magnet: where a ruler laid along the drawn rays finds them crossing. A
/// waist counts only where the rays really cross: a beam whose outermost rays leave the field in
/// the order in which they left the source, and keep it, has no focus, even though its exit lines,
/// extended backwards, meet somewhere in the magnet. Nor does a waist wider than a third of the
/// beam where it entered the field (or than one pixel, for a thin beam), nor a beam that entered
/// the field narrower than one pixel, where the picture cannot show it narrowing.
struct Focus
{
    double row = 0;           ///< y of the middle of the waist, in area pixels
    double x = 0;             ///< its x, in area pixels
    double belowMagnetMm = 0; ///< row minus the magnet's lowest field-bearing row; negative above it
    double widthMm = 0;       ///< width of the beam there, across the middle ray's line
    bool inPicture = false;   ///< the waist lies in the 720 × 570 area
    bool insideMagnet = false; ///< the rays cross while still in the field, above its lower edge
};

/// Why a run has no focus.
enum class NoFocusReason
{
    NoMagnet,     ///< no pixel of the picture bears field, so there is no edge to measure from
    RayTrapped,   ///< a ray did not leave the area (a step limit ended it), so its line is unknown
    RaysCoincide, ///< the five rays run on one path (equal momenta, no divergence): no waist
    RaysTurnBack, ///< the field turns the beam back by more than 135°, out of the magnet's front
    RaysDiverge,       ///< the rays do not cross to a focus and run apart after the field
    RaysHardlyConverge ///< they come closer after the field, but not to a focus (see Focus)
};

/// A focus, or the reason why there is none; exactly one of the two is set.
struct FocusFinding
{
    std::optional<Focus> focus;
    std::optional<NoFocusReason> noFocus;
};

/// The waist of the beam of a run from its traced paths; `lowestFieldRow` is the magnet's lower
/// edge (LowestFieldRow of the field map), none when no pixel bears field.
FocusFinding FindFocus(const TracedPaths& paths, std::optional<int> lowestFieldRow);

} // namespace sim
