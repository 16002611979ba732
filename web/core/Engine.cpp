// The engine: the few functions the page calls in the core, over plain numbers, addresses of its
// memory and UTF-8 texts. web/src/engine.js wraps them; nothing else in the page calls them.
#include "BuiltInFieldMap.h"
#include "EngineShared.h"
#include "InfoFigures.h"
#include "InstrumentTexts.h"
#include "LayerCompositor.h"
#include "Measurements.h"
#include "RayStyle.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

namespace {

const sim::PixelFieldMap& fieldMap()
{
    static const sim::PixelFieldMap map = builtInFieldMap();
    return map;
}

LayerCompositor& area()
{
    static LayerCompositor compositor(fieldMap());
    return compositor;
}

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Texts the page hands in: NUL-terminated UTF-8, one after the other.
char textsIn[4096];
// Texts handed out: one NUL-terminated UTF-8 string, its parts separated by kTextSeparator.
std::string textOut;
constexpr char kTextSeparator = '\x1f';
// Numbers handed out.
int ints[8];
double doubles[2 * 1024];
const double* lineOut = nullptr;

sim::NumberStyle numberStyle;

const char* handOut(std::string text)
{
    textOut = std::move(text);
    return textOut.c_str();
}

template <typename Texts> void join(std::string& out, const Texts& texts)
{
    for (const auto& text : texts) {
        out += text;
        out += kTextSeparator;
    }
}

// The n-th text the page handed in.
std::string_view textIn(int n)
{
    const char* text = textsIn;
    for (; n > 0; --n)
        text += std::char_traits<char>::length(text) + 1;
    return text;
}

const int* handOutRect(const LayerCompositor::Rect& r)
{
    ints[0] = r.x;
    ints[1] = r.y;
    ints[2] = r.w;
    ints[3] = r.h;
    return ints;
}

// The rays of a run at these positions with their unrounded paths, which the measurements read,
// traced without drawing so the picture stays as it is. The rays are those shown when the
// positions are the same: the run is deterministic.
struct UnseenRun
{
    sim::RayRecorder rays;
    sim::TracedPaths paths;
};

const UnseenRun& traceUnseen(const sim::SliderPositions& positions)
{
    static const sim::FieldMask fieldMask(fieldMap()); // prepared once, not on every run
    static UnseenRun run;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, run.rays, fieldMask, quantities, sim::kPictureStepLimit, &run.paths);
    return run;
}

} // namespace

const sim::PixelFieldMap& engineFieldMap() { return fieldMap(); }
const sim::NumberStyle& engineNumberStyle() { return numberStyle; }

extern "C" {

/// Width and height of the built-in field map: 720 × 570, or 0 × 0 if its data are broken.
EMSCRIPTEN_KEEPALIVE int bw_field_map_width() { return fieldMap().width(); }
EMSCRIPTEN_KEEPALIVE int bw_field_map_height() { return fieldMap().height(); }

/// The RGBA pixels of the simulation area as shown, and the background under the rays, 720 × 570.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* bw_pixels() { return area().pixels(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t* bw_background() { return area().background(); }

/// Shows a changed part of the background, under the rays; returns the rectangle that changed.
EMSCRIPTEN_KEEPALIVE const int* bw_compose(int x, int y, int w, int h)
{
    area().compose({x, y, w, h});
    return handOutRect(area().takeChanged());
}

/// Traces the rays for three slider positions over the built-in field map; returns the rectangle
/// (x, y, w, h) of the pixels that changed.
EMSCRIPTEN_KEEPALIVE const int* bw_trace(int field, int spread, int divergence)
{
    area().trace({field, spread, divergence});
    return handOutRect(area().takeChanged());
}

/// Takes the rays away: the background shows alone, as before the first run.
EMSCRIPTEN_KEEPALIVE const int* bw_clear_rays()
{
    area().clearRays();
    return handOutRect(area().takeChanged());
}

/// Each ray in its own colour (1) or all in the tracer's pen (0); the rays shown are redrawn.
EMSCRIPTEN_KEEPALIVE const int* bw_set_colours_by_momentum(int on)
{
    area().setColoursByMomentum(on != 0);
    return handOutRect(area().takeChanged());
}

/// The rays of the latest run: their number, and for each its points as x, y pairs.
EMSCRIPTEN_KEEPALIVE int bw_ray_count() { return int(area().rays().size()); }
EMSCRIPTEN_KEEPALIVE int bw_ray_point_count(int ray)
{
    return ray >= 0 && ray < bw_ray_count() ? int(area().rays()[std::size_t(ray)].points.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const int* bw_ray_points(int ray)
{
    static_assert(sizeof(sim::RecordedRay::Point) == 2 * sizeof(int), "points are read as x, y pairs");
    return bw_ray_point_count(ray) ? &area().rays()[std::size_t(ray)].points.front().x : nullptr;
}

/// The colour of ray 0 (the slowest) to 4 (the fastest) as 0xRRGGBB, as the option draws it.
EMSCRIPTEN_KEEPALIVE int bw_ray_colour(int ray, int byMomentum)
{
    const sim::TColor c = sim::RayColour(ray, byMomentum != 0);
    return (sim::redOf(c) << 16) | (sim::greenOf(c) << 8) | sim::blueOf(c);
}

/// The centres of a ray's time marks in the latest run: their number, then x, y pairs.
EMSCRIPTEN_KEEPALIVE int bw_time_mark_count(int ray)
{
    if (ray < 0 || ray >= bw_ray_count())
        return 0;
    const std::vector<sim::AreaPoint> marks = sim::TimeMarkPoints(area().rays()[std::size_t(ray)]);
    const std::size_t count = std::min(marks.size(), std::size(doubles) / 2);
    for (std::size_t n = 0; n < count; ++n) {
        doubles[2 * n] = marks[n].x;
        doubles[2 * n + 1] = marks[n].y;
    }
    return int(count);
}
EMSCRIPTEN_KEEPALIVE const double* bw_time_marks() { return doubles; }

/// A ray of the latest run as a line for an enlarged picture: its number of points, then x, y pairs.
EMSCRIPTEN_KEEPALIVE int bw_ray_line(int ray)
{
    static std::vector<double> flat;
    flat.clear();
    if (ray >= 0 && ray < bw_ray_count())
        for (const sim::AreaPoint& p : sim::RayLine(area().rays()[std::size_t(ray)])) {
            flat.push_back(p.x);
            flat.push_back(p.y);
        }
    lineOut = flat.data();
    return int(flat.size() / 2);
}
EMSCRIPTEN_KEEPALIVE const double* bw_ray_line_points() { return lineOut; }

/// Where the page hands texts in: NUL-terminated UTF-8, one after the other.
EMSCRIPTEN_KEEPALIVE char* bw_texts_in() { return textsIn; }
EMSCRIPTEN_KEEPALIVE int bw_texts_in_size() { return int(sizeof textsIn); }

/// Numbers are written with the decimal separator handed in as the first text.
EMSCRIPTEN_KEEPALIVE void bw_set_decimal_separator() { numberStyle.decimalSeparator = std::string(textIn(0)); }

/// The readout after the latest run at this spread position; empty for a beam of equal speeds,
/// where the readout shows its caption of the form.
EMSCRIPTEN_KEEPALIVE const char* bw_readout(int spread)
{
    return handOut(sim::ReadoutText(spread, area().quantities().s, numberStyle).value_or(std::string()));
}

/// The readings at these positions with the screen at this row, as texts: the three slider values,
/// the four lines on the beam, the four column heads, four cells per ray, the two screen lines and
/// the focus. Each ray's crossing of the screen row, x in the area, follows as numbers
/// (bw_screen_hits; NaN where a ray misses it).
EMSCRIPTEN_KEEPALIVE const char* bw_reading(int field, int spread, int divergence, int screenRow)
{
    static const std::optional<int> lowestFieldRow = sim::LowestFieldRow(fieldMap());
    const sim::SliderPositions positions{field, spread, divergence};
    const UnseenRun& run = traceUnseen(positions);
    const std::vector<sim::RecordedRay>& rays = run.rays.rays();
    const sim::Measurements m = sim::Measure(rays, run.paths, positions, lowestFieldRow, screenRow);
    for (std::size_t r = 0; r < std::size_t(sim::kRayCount); ++r)
        doubles[r] = r < rays.size() ? sim::RowCrossing(rays[r], screenRow).value_or(kNone) : kNone;

    const sim::MeasurementTexts texts = sim::MeasurementTextsOf(m, numberStyle);
    std::string out;
    join(out, sim::SliderValueTexts(positions, numberStyle));
    join(out, texts.beam);
    join(out, texts.columns);
    for (const auto& row : texts.rays)
        join(out, row);
    join(out, texts.screen);
    out += texts.focus;
    return handOut(std::move(out));
}
EMSCRIPTEN_KEEPALIVE const double* bw_screen_hits() { return doubles; }

/// The caption of a saved picture on this day; the three slider captions and the title are the
/// texts handed in.
EMSCRIPTEN_KEEPALIVE const char* bw_caption(int field, int spread, int divergence, int year, int month, int day)
{
    return handOut(sim::CaptionText({field, spread, divergence}, {textIn(0), textIn(1), textIn(2)}, textIn(3),
                                    {year, month, day}, numberStyle));
}

/// The file name offered for a saved picture.
EMSCRIPTEN_KEEPALIVE const char* bw_file_name(int field, int spread, int divergence)
{
    return handOut(sim::PictureFileName({field, spread, divergence}));
}

/// The label of a grid line, and the screen's row in words.
EMSCRIPTEN_KEEPALIVE const char* bw_grid_label(int centimetres) { return handOut(sim::GridLabelText(centimetres)); }
EMSCRIPTEN_KEEPALIVE const char* bw_screen_row_text(int row) { return handOut(sim::ScreenRowText(row)); }

/// The rows the screen can stand in, and where it stands at first.
EMSCRIPTEN_KEEPALIVE int bw_first_screen_row() { return sim::kFirstScreenRow; }
EMSCRIPTEN_KEEPALIVE int bw_last_screen_row() { return sim::kLastScreenRow; }
EMSCRIPTEN_KEEPALIVE int bw_default_screen_row() { return sim::kDefaultScreenRow; }

/// The info page: its section on the model in numbers, and the marks of its drawings in the
/// drawings' pixels — the focus x, y and the fan's left and right end, −1 where there is none.
EMSCRIPTEN_KEEPALIVE const char* bw_info_model() { return handOut(sim::InfoModelText(numberStyle)); }
EMSCRIPTEN_KEEPALIVE const int* bw_info_marks()
{
    const auto focus = sim::InfoFocusPoint(traceUnseen(sim::InfoFocusPositions()).rays.rays(), fieldMap());
    const auto fan = sim::InfoFanEnds(traceUnseen(sim::InfoFanPositions()).rays.rays());
    ints[0] = focus ? focus->x : -1;
    ints[1] = focus ? focus->y : -1;
    ints[2] = fan ? fan->first : -1;
    ints[3] = fan ? fan->second : -1;
    return ints;
}

} // extern "C"
