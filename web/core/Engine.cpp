// The engine: the few functions the page calls in the core, over plain numbers, addresses of its
// memory and UTF-8 texts. web/src/engine.js wraps them; nothing else in the page calls them.
#include "BuiltInFieldMap.h"
#include "EngineShared.h"
#include "InfoFigures.h"
#include "InstrumentTexts.h"
#include "LayerCompositor.h"
#include "Measurements.h"
#include "PhysicsTexts.h"
#include "PicturePlaces.h"
#include "RayStyle.h"
#include "TimeMarks.h"
#include "TypedValues.h"
#include "ViewLink.h"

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
// Rows of a table handed out end in this.
constexpr char kRowSeparator = '\x1e';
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

// The measurements at these positions with the screen at this row, from the run shown where it is
// the run at these positions (a slider step then traces once, not twice), else from one unseen.
sim::Measurements measureAt(const sim::SliderPositions& positions, int screenRow,
                            const std::vector<sim::RecordedRay>** raysMeasured = nullptr)
{
    static const std::optional<int> lowestFieldRow = sim::LowestFieldRow(fieldMap());
    const LayerCompositor& shown = area();
    const bool isShown = shown.tracedPositions() == positions;
    const UnseenRun* unseen = isShown ? nullptr : &traceUnseen(positions);
    const std::vector<sim::RecordedRay>& rays = isShown ? shown.rays() : unseen->rays.rays();
    const sim::TracedPaths& paths = isShown ? shown.paths() : unseen->paths;
    if (raysMeasured)
        *raysMeasured = &rays;
    return sim::Measure(rays, paths, positions, lowestFieldRow, screenRow);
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

/// The colour of ray 0 (the smallest momentum) to 4 (the largest) in the run shown as 0xRRGGBB,
/// as the option draws it.
EMSCRIPTEN_KEEPALIVE int bw_ray_colour(int ray, int byMomentum)
{
    const sim::TColor c = sim::RayColour(ray, byMomentum != 0, sim::clBlue, area().momentaDiffer());
    return (sim::redOf(c) << 16) | (sim::greenOf(c) << 8) | sim::blueOf(c);
}

/// The centres of a ray's time marks in the latest run, at equal times on its unrounded path: their
/// number, then x, y pairs.
EMSCRIPTEN_KEEPALIVE int bw_time_mark_count(int ray)
{
    if (ray < 0 || ray >= bw_ray_count())
        return 0;
    const sim::RayTimeMarks marks = sim::TimeMarkPoints(area().paths()[std::size_t(ray)]);
    const std::size_t count = std::min(marks.size(), std::size(doubles) / 2);
    for (std::size_t n = 0; n < count; ++n) {
        doubles[2 * n] = marks[n].x;
        doubles[2 * n + 1] = marks[n].y;
    }
    return int(count);
}
EMSCRIPTEN_KEEPALIVE const double* bw_time_marks() { return doubles; }

/// The legend of the time marks: the time between two marks.
EMSCRIPTEN_KEEPALIVE const char* bw_time_mark_legend() { return handOut(sim::TimeMarkLegend(numberStyle)); }

/// A ray of the latest run as a line for an enlarged picture, along its unrounded path: its number
/// of points, then x, y pairs.
EMSCRIPTEN_KEEPALIVE int bw_ray_line(int ray)
{
    static std::vector<double> flat;
    flat.clear();
    if (ray >= 0 && ray < bw_ray_count())
        for (const sim::AreaPoint& p : sim::RayLine(area().paths()[std::size_t(ray)])) {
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
    const sim::SliderPositions positions{field, spread, divergence};
    const std::vector<sim::RecordedRay>* measured = nullptr;
    const sim::Measurements m = measureAt(positions, screenRow, &measured);
    const std::vector<sim::RecordedRay>& rays = *measured;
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
/// Which of the lines on the beam is rich text.
EMSCRIPTEN_KEEPALIVE int bw_rich_beam_line() { return int(sim::kRichBeamLine); }

/// The caption of a saved picture on this day; the three slider captions and the title are the
/// texts handed in.
EMSCRIPTEN_KEEPALIVE const char* bw_caption(int field, int spread, int divergence, int year, int month, int day)
{
    return handOut(sim::CaptionText({field, spread, divergence}, {textIn(0), textIn(1), textIn(2)}, textIn(3),
                                    {year, month, day}, numberStyle));
}

/// The projector's strip at these positions with the screen at this row: three texts.
EMSCRIPTEN_KEEPALIVE const char* bw_projector_strip(int field, int spread, int divergence, int screenRow)
{
    const sim::Measurements m = measureAt({field, spread, divergence}, screenRow);
    std::string out;
    join(out, sim::ProjectorStripTexts(m, numberStyle));
    return handOut(std::move(out));
}

/// The values table of a saved or printed picture at these positions with the screen at this row:
/// the texts of each row, each row ending in kRowSeparator.
EMSCRIPTEN_KEEPALIVE const char* bw_values_table(int field, int spread, int divergence, int screenRow)
{
    const sim::Measurements m = measureAt({field, spread, divergence}, screenRow);
    std::string out;
    for (const auto& row : sim::ValuesTableRows(sim::MeasurementTextsOf(m, numberStyle))) {
        join(out, row);
        out += kRowSeparator;
    }
    return handOut(std::move(out));
}

/// The size of the grid's labels or the legend at this normal size in a layout that shows an area
/// pixel as areaScale screen pixels on a screen screenHeight pixels high (0: not in projector mode).
EMSCRIPTEN_KEEPALIVE int bw_legible_pixel_size(int normal, double screenHeight, double areaScale)
{
    return sim::LegiblePixelSize(normal, screenHeight, areaScale);
}

/// The boxes of the legend (w × h) and of the screen's caption, clear of the grid's labels of this
/// size: x, y, w, h.
EMSCRIPTEN_KEEPALIVE const double* bw_legend_box(double w, double h, int labelPixelSize)
{
    const sim::AreaBox box = sim::LegendBox(w, h, labelPixelSize);
    doubles[0] = box.x, doubles[1] = box.y, doubles[2] = box.w, doubles[3] = box.h;
    return doubles;
}
EMSCRIPTEN_KEEPALIVE const double* bw_screen_caption_box(int row, int lineWidth, double w, double h, int labelPixelSize)
{
    const sim::AreaBox box = sim::ScreenCaptionBox(row, lineWidth, w, h, labelPixelSize);
    doubles[0] = box.x, doubles[1] = box.y, doubles[2] = box.w, doubles[3] = box.h;
    return doubles;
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

/// The value typed into a slider's box (the first text handed in), the other sliders at these
/// positions: the position it moves the slider to, or nothing, then the hint beside the box (empty
/// when taken). Slider 0 is the field, 1 the spread, 2 the divergence.
EMSCRIPTEN_KEEPALIVE const char* bw_typed_value(int slider, int field, int spread, int divergence)
{
    if (slider < 0 || slider > 2)
        return handOut(std::string());
    const sim::TypedValue typed = sim::ReadTypedValue(sim::Slider(slider), textIn(0), {field, spread, divergence}, numberStyle);
    std::string out = typed.position ? std::to_string(*typed.position) : std::string();
    out += kTextSeparator;
    out += typed.hint;
    return handOut(std::move(out));
}

/// A slider's value in its unit: the number its box shows, then the words a screen reader says.
EMSCRIPTEN_KEEPALIVE const char* bw_slider_value(int slider, int field, int spread, int divergence)
{
    if (slider < 0 || slider > 2)
        return handOut(std::string());
    const sim::SliderPositions positions{field, spread, divergence};
    return handOut(sim::SliderValueNumber(sim::Slider(slider), positions, numberStyle) + kTextSeparator
                   + sim::SliderValueText(sim::Slider(slider), positions, numberStyle));
}

/// The info page: its section on the model in numbers, and the marks of its drawings in the
/// drawings' pixels — the focus x, y and the fan's left and right end, −1 where there is none.
EMSCRIPTEN_KEEPALIVE const char* bw_info_model() { return handOut(sim::InfoModelText(numberStyle)); }
/// Its paragraph on momentum and speed.
EMSCRIPTEN_KEEPALIVE const char* bw_info_relativity() { return handOut(sim::RelativityParagraph(numberStyle)); }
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

/// The view a fragment (the text handed in) opens over the view shown, given as field, spread,
/// divergence, the screen's row and the options as bits (ViewOption); the view read is handed out
/// the same way (bw_view_read). Returns 0 when not one part of the fragment is good.
enum ViewOption { kValues = 1, kScreen = 2, kGrid = 4, kColours = 8, kMarks = 16 };

EMSCRIPTEN_KEEPALIVE int bw_read_view_link(int field, int spread, int divergence, int screenRow, int options)
{
    const sim::ViewSetting shown{{field, spread, divergence}, (options & kValues) != 0, (options & kScreen) != 0,
                                 screenRow, (options & kGrid) != 0, (options & kColours) != 0,
                                 (options & kMarks) != 0};
    const std::optional<sim::ViewSetting> read = sim::ReadViewLink(textIn(0), shown);
    if (!read)
        return 0;
    ints[0] = read->positions.field;
    ints[1] = read->positions.spread;
    ints[2] = read->positions.divergence;
    ints[3] = read->screenRow;
    ints[4] = (read->values ? kValues : 0) | (read->screen ? kScreen : 0) | (read->grid ? kGrid : 0)
        | (read->coloursByMomentum ? kColours : 0) | (read->timeMarks ? kMarks : 0);
    return 1;
}
EMSCRIPTEN_KEEPALIVE const int* bw_view_read() { return ints; }

/// The fragment that names every part of this view.
EMSCRIPTEN_KEEPALIVE const char* bw_view_link(int field, int spread, int divergence, int screenRow, int options)
{
    return handOut(sim::ViewLinkFragment({{field, spread, divergence}, (options & kValues) != 0,
                                          (options & kScreen) != 0, screenRow, (options & kGrid) != 0,
                                          (options & kColours) != 0, (options & kMarks) != 0}));
}

} // extern "C"
