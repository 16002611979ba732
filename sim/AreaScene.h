#pragma once

#include "Measurements.h"
#include "NumberFormat.h"
#include "PathGeometry.h"
#include "RayTracer.h"
#include "Scene.h"

#include <array>
#include <optional>
#include <string>

namespace sim {

class Motion;
struct BeamShown;

/// What the simulation area (720 × 570) shows, composed once for both editions: the field map, the
/// grid and the field's sign under the readout, the readout, the rays with their time marks, and
/// over them the legends and the screen. Composed in layers, because the front ends show them on
/// layers of their own (the rays lie over the readout, a control of the form).

/// What is shown, as the lesson's state has it.
struct AreaContent
{
    bool grid = false;      ///< the centimetre grid
    bool fieldSign = false; ///< the field's direction on the magnet (with the values)
    bool screen = false;
    int screenRow = kDefaultScreenRow;
    /// Where each ray crosses the screen's row, x in the area; none where it misses it.
    std::array<std::optional<double>, kRayCount> hits{};
    std::string screenCaption;
    bool coloursByMomentum = false;
    bool timeMarks = false;
    /// Whether the rays shown differ in momentum (MomentaDiffer): their colours then differ.
    bool momentaDiffer = true;
    /// The unrounded paths of the rays shown; none: no rays (nor their marks) to draw as lines.
    const TracedPaths* paths = nullptr;
    /// The readout: its text where it stands in the form (its box's width follows the text).
    std::string readout;
    Box readoutBox;
    Font readoutFont;
    Rgba readoutInk = kBlack;
    Rgba readoutGround = kWhite;
    /// The electrons in motion (Motion.h), shown at motionTime ns with their arrows where `arrows`;
    /// none while the motion is off. The motion must outlive the content.
    const Motion* motion = nullptr;
    double motionTime = 0;
    bool arrows = false;
    /// The electron whose values show beside it, 0 to kRayCount − 1; none.
    std::optional<int> pickedElectron;
    /// How the reader writes numbers: the legends' and the motion's texts are written so.
    NumberStyle numberStyle;
    /// "Strahl": the beam shown, its cloud under the rays and, with the screen, its spectrum; none:
    /// no beam, and nothing of the area changes.
    const BeamShown* beam = nullptr;
    /// "Kreisbahn": the circles fitted to the rays shown (PathGeometry.h); none while it is off.
    std::vector<CircleDrawing> circles;
    /// "Konstruktion": Barber's rule for the rays shown; none while it is off or the beam has no image.
    std::optional<BarberConstruction> construction;
};

/// How the area is shown.
struct AreaDisplay
{
    /// Screen pixels per area pixel.
    double scale = 1;
    /// In projector mode the screen's height in screen pixels; 0 otherwise.
    double screenHeight = 0;
    /// Whether the screen line has the keyboard's focus (a picture of the area never shows it).
    bool screenFocused = false;
    bool projector() const { return screenHeight > 0; }
};

/// The sizes of the area's texts in this display: the grid's labels and the legends grow to the
/// projector's share of the screen's height.
struct AreaTextSizes
{
    int labels = 0;
    int legend = 0;
};
AreaTextSizes AreaTextSizesFor(const AreaDisplay& display);

/// Under the readout and the rays: the field map, the grid and the field's sign.
Scene ComposeGround(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// The readout on its ground.
Scene ComposeReadout(const AreaContent& content, const TextMeasure& measure);

/// The rays: the tracer's picture of them where the area is shown at a whole number of screen
/// pixels per area pixel outside projector mode, else lines along their unrounded paths at the
/// screen's resolution; and their time marks. With a beam, its cloud (Picture::BeamCloud) under them.
Scene ComposeRays(const AreaContent& content, const AreaDisplay& display);

/// Over the rays: the legends of the colours and of the time marks, and the screen with its
/// caption and the rays' crossings. The legends keep clear of the grid's labels and the screen.
/// With a beam its legend, and with the screen its spectrum on the screen line.
Scene ComposeOverRays(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// "Kreisbahn" and "Konstruktion" over the rays: each circle in its ray's pen with its centre marked
/// and its radius drawn and written beside it; the line through source, centre and image with the
/// exit rays continued to the image. Empty while both are off.
Scene ComposeDrawings(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// The whole area, bottom to top, clipped to it; the electrons in motion (ComposeMotion,
/// MotionScene.h) lie between the rays and what is over them.
Scene ComposeArea(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

/// Whether the rays are shown as the tracer's picture (true) or drawn as lines.
bool RaysAsPicture(const AreaDisplay& display);

/// Where the legends stand, for drivers and tests; none where not shown.
std::optional<Box> ColourLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);
std::optional<Box> TimeMarkLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);
/// The motion's legend stands over the colour legend, or in its place while that is off.
std::optional<Box> MotionLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);
/// The same for a legend of this size (MotionLegendSize), measured already.
Box MotionLegendPlace(const Box& size, const AreaContent& content, const AreaDisplay& display,
                      const TextMeasure& measure);
/// The beam's legend: at the foot of the left edge, above the colour legend, clear of the screen
/// and the spectrum.
std::optional<Box> BeamLegendBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);
/// The box the beam's spectrum takes on the screen line; none without the screen, the beam, or anything to draw.
std::optional<Box> BeamSpectrumBox(const AreaContent& content, const AreaDisplay& display, const TextMeasure& measure);

} // namespace sim
