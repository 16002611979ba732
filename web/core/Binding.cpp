// The few functions the page calls in the core, over plain numbers and addresses of its memory.
// web/src/engine.js wraps them; nothing else in the page calls them.
#include "AreaPicture.h"
#include "BuiltInFieldMap.h"
#include "Measurements.h"
#include "RayStyle.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <limits>

namespace {

const sim::PixelFieldMap& fieldMap()
{
    static const sim::PixelFieldMap map = builtInFieldMap();
    return map;
}

AreaPicture& area()
{
    static AreaPicture picture(fieldMap());
    return picture;
}

int changed[4];

// What bw_measure() hands back, as numbers at fixed places; NaN stands for "none".
enum MeasureSlot {
    kFieldMilliTesla,
    kRadiusMm,
    kP0MeV,
    kHalfOpeningDeg,
    kScreenRow,
    kWidthMm,
    kFocusRow,
    kFocusBelowMagnetMm,
    kFocusWidthMm,
    kSpeedSpread,
    kFirstRay, // then for each ray: momentum %, start angle, screen mm, x of its crossing
    kRaySlots = 4,
    kMeasureSlots = kFirstRay + sim::kRayCount * kRaySlots
};
double measured[kMeasureSlots];

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

template <typename T> double orNone(const std::optional<T>& value) { return value ? double(*value) : kNone; }

bool samePositions(const sim::SliderPositions& a, const sim::SliderPositions& b)
{
    return a.field == b.field && a.spread == b.spread && a.divergence == b.divergence;
}

} // namespace

extern "C" {

/// Width and height of the built-in field map: 720 × 570, or 0 × 0 if its data are broken.
EMSCRIPTEN_KEEPALIVE int bw_field_map_width() { return fieldMap().width(); }
EMSCRIPTEN_KEEPALIVE int bw_field_map_height() { return fieldMap().height(); }

/// The RGBA pixels of the simulation area as shown, 720 × 570.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* bw_pixels() { return area().pixels(); }

/// The background under the rays, RGBA, 720 × 570: the field map unless the page drew on it.
EMSCRIPTEN_KEEPALIVE std::uint32_t* bw_background() { return area().background(); }

/// Shows a changed part of the background, under the rays.
EMSCRIPTEN_KEEPALIVE void bw_compose(int x, int y, int w, int h) { area().compose({x, y, w, h}); }

/// Traces the rays for three slider positions over the built-in field map.
EMSCRIPTEN_KEEPALIVE void bw_trace(int field, int spread, int divergence)
{
    area().trace({field, spread, divergence});
}

/// Takes the rays away: the background shows alone, as before the first run.
EMSCRIPTEN_KEEPALIVE void bw_clear_rays() { area().clearRays(); }

/// The rectangle (x, y, w, h) of the pixels changed since the last call.
EMSCRIPTEN_KEEPALIVE const int* bw_take_changed()
{
    const AreaPicture::Rect r = area().takeChanged();
    changed[0] = r.x;
    changed[1] = r.y;
    changed[2] = r.w;
    changed[3] = r.h;
    return changed;
}

/// The speed spread s of the latest run, which the readout shows.
EMSCRIPTEN_KEEPALIVE double bw_speed_spread() { return area().quantities().s; }

/// The rays of the latest run: their number, and for each its points as x, y pairs.
EMSCRIPTEN_KEEPALIVE int bw_ray_count() { return int(area().rays().size()); }
EMSCRIPTEN_KEEPALIVE int bw_ray_point_count(int ray)
{
    return ray >= 0 && ray < bw_ray_count() ? int(area().rays()[ray].points.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const int* bw_ray_points(int ray)
{
    static_assert(sizeof(sim::RecordedRay::Point) == 2 * sizeof(int), "points are read as x, y pairs");
    return bw_ray_point_count(ray) ? &area().rays()[ray].points.front().x : nullptr;
}

/// The quantities of a run at these positions with the screen at this row, as numbers at the
/// places of MeasureSlot. They are read from the rays shown when those are of these positions,
/// else traced without drawing, so the picture stays as it is.
EMSCRIPTEN_KEEPALIVE const double* bw_measure(int field, int spread, int divergence, int screenRow)
{
    static const std::optional<int> lowestFieldRow = sim::LowestFieldRow(fieldMap());
    static sim::RayRecorder unseen;
    static sim::TracedPaths paths;
    const sim::SliderPositions positions{field, spread, divergence};
    const std::vector<sim::RecordedRay>* rays = &area().rays();
    double speedSpread = area().quantities().s;
    // The unrounded paths come from a run of their own; its rays are those shown when the
    // positions are the same.
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, unseen, fieldMap(), quantities, AreaPicture::kStepLimit, &paths);
    if (!area().tracedPositions() || !samePositions(*area().tracedPositions(), positions)) {
        rays = &unseen.rays();
        speedSpread = quantities.s;
    }
    const sim::Measurements m = sim::Measure(*rays, paths, positions, lowestFieldRow, screenRow);
    measured[kFieldMilliTesla] = m.fieldMilliTesla;
    measured[kRadiusMm] = orNone(m.radiusMm);
    measured[kP0MeV] = m.p0MeV;
    measured[kHalfOpeningDeg] = m.halfOpeningDeg;
    measured[kScreenRow] = m.screenRow;
    measured[kWidthMm] = orNone(m.widthMm);
    measured[kFocusRow] = m.focus ? m.focus->row : kNone;
    measured[kFocusBelowMagnetMm] = m.focus ? m.focus->belowMagnetMm : kNone;
    measured[kFocusWidthMm] = m.focus ? m.focus->widthMm : kNone;
    measured[kSpeedSpread] = speedSpread;
    for (int r = 0; r < sim::kRayCount; ++r) {
        double* ray = measured + kFirstRay + r * kRaySlots;
        ray[0] = m.rays[r].momentumPercent;
        ray[1] = m.rays[r].angleDeg;
        ray[2] = orNone(m.rays[r].screenMm);
        ray[3] = r < int(rays->size()) ? orNone(sim::RowCrossing((*rays)[r], m.screenRow)) : kNone;
    }
    return measured;
}

/// The model's numbers for the info page: the electrons' energy, the middle ray's momentum, and
/// B and the middle ray's radius (NaN without field) at a field position.
EMSCRIPTEN_KEEPALIVE double bw_kinetic_energy_mev() { return sim::kKineticEnergyMeV; }
EMSCRIPTEN_KEEPALIVE double bw_middle_momentum_mev() { return sim::MiddleMomentumMeV(); }
EMSCRIPTEN_KEEPALIVE double bw_field_milli_tesla(int field) { return sim::FieldMilliTesla(field); }
EMSCRIPTEN_KEEPALIVE double bw_middle_radius_mm(int field) { return orNone(sim::MiddleRadiusMm(field)); }

/// The rows the screen can stand in, and where it stands at first.
EMSCRIPTEN_KEEPALIVE int bw_first_screen_row() { return sim::kFirstScreenRow; }
EMSCRIPTEN_KEEPALIVE int bw_last_screen_row() { return sim::kLastScreenRow; }
EMSCRIPTEN_KEEPALIVE int bw_default_screen_row() { return sim::kDefaultScreenRow; }

/// Each ray in its own colour (1) or all in the tracer's pen (0); the rays shown are redrawn.
EMSCRIPTEN_KEEPALIVE void bw_set_colours_by_momentum(int on) { area().setColoursByMomentum(on != 0); }

/// The number of rays a run traces.
EMSCRIPTEN_KEEPALIVE int bw_ray_count_max() { return sim::kRayCount; }

/// The colour of a ray as 0xRRGGBB: the tracer's pen (blue), or when the rays are told apart the colour
/// of ray 0 (the slowest) to kRayCount - 1 (the fastest).
EMSCRIPTEN_KEEPALIVE int bw_ray_colour(int ray, int byMomentum)
{
    const sim::TColor c = byMomentum && ray >= 0 && ray < sim::kRayCount ? sim::kMomentumColours[std::size_t(ray)]
                                                                         : sim::clBlue;
    return (sim::redOf(c) << 16) | (sim::greenOf(c) << 8) | sim::blueOf(c);
}

/// The steps between two time marks.
EMSCRIPTEN_KEEPALIVE int bw_steps_per_time_mark() { return sim::kStepsPerTimeMark; }

} // extern "C"
