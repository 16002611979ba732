#pragma once

#include "AreaScene.h"
#include "Motion.h"
#include "Scene.h"

#include <optional>

namespace sim {

/// The electrons in motion as the area shows them, composed once for both editions: a dot for each
/// electron in its ray's colour, with the arrows its velocity along the path and the Lorentz force
/// towards the circle's centre (only inside the field), the legend with the flight time and the
/// arrows' names, and the values of the electron picked. A layer of its own over the rays: it is
/// the only one that changes while the motion plays.

/// The dots' radius in area pixels: at least the share of the screen's height in projector mode.
double ElectronDotRadius(const AreaDisplay& display);

/// Where an electron's arrows end, in area pixels like its position (not yet at the pixel's
/// centre): the velocity's tip, at look.motion's length per c, and the force's tip at its length per
/// pN, the same scale for every ray and field; no force tip outside the field.
AreaPoint VelocityArrowTip(const Electron& electron);
std::optional<AreaPoint> ForceArrowTip(const Electron& electron);

/// The size of the motion's legend (x and y 0): the flight time, and with the arrows their names
/// and the sentence on the outer ray's force, broken to the arrows' width.
Box MotionLegendSize(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// The electrons of content.motion at content.motionTime, with their arrows where content.arrows,
/// the legend at MotionLegendBox, and the values of content.pickedElectron beside it. Nothing while
/// there is no motion.
Scene ComposeMotion(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// The electron a click or a tap at `point` (area coordinates as the scene has them, pixel (x, y)
/// covering [x, x + 1)) hits at time t: the nearest within its dot and look.motion.pickMargin, the one
/// drawn on top where dots coincide; none.
std::optional<int> ElectronAt(const Motion& motion, double t, AreaPoint point, const AreaDisplay& display);

} // namespace sim
