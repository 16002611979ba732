#pragma once

#include "FieldMap.h"
#include "FieldMask.h"
#include "RasterTarget.h"
#include "RayRecorder.h"
#include "RayStyle.h"
#include "RayTracer.h"

#include <cstdint>
#include <optional>
#include <vector>

/// The simulation area as the page shows it, composed of its layers: a background (the field map,
/// and whatever the page lays on it, such as the readout) with the rays of the latest run over it,
/// as RGBA bytes in the order a canvas takes them.
///
/// The rays are drawn by the core's RasterTarget into a layer of their own, exactly as
/// bahnwender-trace --png draws them, and laid over the background where they cover it. A run
/// composes only the pixels of the old and the new rays again, and the page copies only the
/// rectangle they span to the screen.
class LayerCompositor
{
public:
    /// A rectangle of the area, in pixels; empty when w or h is 0.
    struct Rect
    {
        int x = 0, y = 0, w = 0, h = 0;
    };

    explicit LayerCompositor(const sim::FieldMap& fieldMap);
    LayerCompositor(const LayerCompositor&) = delete;
    LayerCompositor& operator=(const LayerCompositor&) = delete;

    /// Traces the five rays for these positions and lays them over the background.
    void trace(const sim::SliderPositions& positions);
    /// Takes the rays away, so that the background shows alone.
    void clearRays();
    /// Draws each ray in its own colour, smallest momentum first, or all in the tracer's pen
    /// (sim::RayPens); redraws the rays now shown.
    void setColoursByMomentum(bool on);
    /// Whether the rays now shown differ in momentum, so that their colours differ (sim::MomentaDiffer).
    bool momentaDiffer() const { return pens_.momentaDiffer(); }

    /// The background's pixels, which the page may change; compose() must follow a change.
    std::uint32_t* background() { return background_.data(); }
    /// Shows the background again in this rectangle, with the rays over it.
    void compose(Rect area);

    /// The RGBA pixels shown, row by row, 720 per row.
    const std::uint32_t* pixels() const { return picture_.data(); }
    /// What changed since the last call to takeChanged(), and forgets it.
    Rect takeChanged();

    const std::vector<sim::RecordedRay>& rays() const { return recorder_.rays(); }
    /// The unrounded paths of the rays now shown (none after clearRays()): their time marks and
    /// their lines in an enlarged picture follow them.
    const sim::TracedPaths& paths() const { return paths_; }
    const sim::TraceQuantities& quantities() const { return quantities_; }
    /// The positions of the rays now shown; none after clearRays() or before the first run.
    const std::optional<sim::SliderPositions>& tracedPositions() const { return tracedPositions_; }

private:
    /// Runs draw, which changes the rays in the layer, and shows the pixels that changed.
    template <typename Draw> void replaceRays(Draw draw);
    /// The pixel shown at this index: a ray's where one is, else the background's.
    std::uint32_t shownAt(std::size_t index) const;
    void markChanged(Rect area);

    const sim::FieldMap& fieldMap_;
    const sim::FieldMask fieldMask_; // the map prepared once for the tracer, not on every run
    std::vector<std::uint32_t> background_;
    std::vector<std::uint32_t> rayLayer_; // 0 where no ray is, an opaque ARGB pixel where one is
    std::vector<std::uint32_t> picture_;
    sim::RasterTarget raster_;
    sim::RayPens pens_;
    sim::RayRecorder recorder_;
    sim::TraceQuantities quantities_;
    sim::TracedPaths paths_;
    std::optional<sim::SliderPositions> tracedPositions_;
    std::vector<int> erased_; // the pixels of the rays a run replaces; kept for its room
    Rect rayBounds_; // of the rays now in the layer
    Rect changed_;
};
