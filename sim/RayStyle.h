#pragma once

#include "Colour.h"
#include "RayTracer.h"

#include <array>

namespace sim {

/// How both front ends tell the rays apart when asked to: the colours of the rays from the slowest
/// electron to the fastest, and the steps between two time marks.
///
/// The colours are five of Paul Tol's "muted" scheme (indigo, green, purple, rose, wine), made to be
/// told apart with the common forms of colour blindness. Contrast against white 12.2, 5.7, 5.3, 3.7
/// and 8.7; against the magnet's grey RGB(184, 184, 184) 6.1, 2.9, 2.6, 1.8 and 4.4.
constexpr std::array<TColor, kRayCount> kMomentumColours = {
    RGB(0x33, 0x22, 0x88), RGB(0x11, 0x77, 0x33), RGB(0xAA, 0x44, 0x99), RGB(0xCC, 0x66, 0x77),
    RGB(0x88, 0x22, 0x55)};

/// The steps between two time marks: the electrons move for equal times between them.
constexpr int kStepsPerTimeMark = 50;

} // namespace sim
