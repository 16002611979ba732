// The few functions the page calls in the core, over plain numbers and addresses of its memory.
// web/src/engine.js wraps them; nothing else in the page calls them.
#include "AreaPicture.h"
#include "BuiltInFieldMap.h"
#include "FieldStrength.h"
#include "RayStyle.h"

#include <emscripten/emscripten.h>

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

/// The field B at a position of the field slider, in millitesla.
EMSCRIPTEN_KEEPALIVE double bw_field_millitesla(int field) { return sim::fieldInMillitesla(field); }

} // extern "C"
