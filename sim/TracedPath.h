#pragma once

#include <algorithm>
#include <vector>

namespace sim {

/// A point of the area in pixel coordinates, unrounded: x = 100·x_model + 100, y = 92 − 100·y_model,
/// so the model origin is (100, 92) and one pixel is 1 mm.
struct AreaPoint
{
    double x;
    double y;
};

/// The straight line a ray follows after its last step in the field: where it was after that step
/// and the velocity it keeps from there, both in area pixels (the velocity per model time unit,
/// so one step moves it by 0.002 times that).
struct ExitLine
{
    AreaPoint point{0, 0};
    AreaPoint velocity{0, 0};
    /// The number of that step; 0 when the field never acted, and the line is the ray's start.
    long step = 0;
};

/// Whether the field acted on step n of a path with these edges (TracedPath::fieldEdges): an odd
/// number of them lie at or before n.
inline bool FieldActed(const std::vector<long>& fieldEdges, long n)
{
    return (std::upper_bound(fieldEdges.begin(), fieldEdges.end(), n) - fieldEdges.begin()) % 2 == 1;
}

/// The steps of a ray's longest unbroken run through the field: its arc in the magnet. Its points
/// are points[firstStep − 1] (where the field began to act) to points[lastStep].
struct FieldArc
{
    long firstStep = 0; ///< 0 when the field never acted
    long lastStep = 0;

    bool empty() const { return firstStep == 0; }
};

/// One ray as the tracer computed it, before any rounding to pixels.
struct TracedPath
{
    /// The model origin, then the position after every step: the same steps as the drawn points.
    std::vector<AreaPoint> points;
    /// The velocity it started with, in area pixels per model time unit.
    AreaPoint startVelocity{0, 0};
    /// Its line after the last step on which the field of the picture acted. Steps whose field test
    /// looked beyond the picture's edge do not count: they are the ray's last ones anyway.
    ExitLine exit;
    /// Its arc in the field, counted as the exit line's steps are.
    FieldArc fieldArc;
    /// Whether the ray left the area; false when a step limit ended it inside.
    bool leftArea = false;
    /// The steps on which the field of the picture begins or stops to act, in order: it acts on the
    /// steps from the first to before the second, from the third to before the fourth, and so on (on
    /// every later step when their number is odd). Step n ends at points[n]. As for the exit line, a
    /// field test beyond the picture's edge does not count.
    std::vector<long> fieldEdges;

    /// Whether the field acted on step n, on the way to points[n].
    bool fieldActed(long n) const { return FieldActed(fieldEdges, n); }
};

} // namespace sim
