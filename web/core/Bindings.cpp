// The page's door to the core: its types, objects and functions bound with embind, so that the page
// calls typed methods and reads typed values. Where a signature does not bind as it is (a view of
// pixels, an optional, a list, a text as string_view) a thin adapter here makes it bind. Numbers are
// written in the NumberStyle the page hands in, from its locale. web/src/engine.js adapts the module
// for the page's modules; nothing else in the page calls it.
//
// Each part of the core the page uses has one EMSCRIPTEN_BINDINGS block at the end: records first,
// then the area, the instruments, the series and the info page. A new object of the core is bound by
// a class_<…> in a block of its own, with its adapters (if any) in a section of their own above.
#include "BuiltInFieldMap.h"
#include "InfoFigures.h"
#include "InstrumentTexts.h"
#include "LayerCompositor.h"
#include "Measurements.h"
#include "PhysicsTexts.h"
#include "PicturePlaces.h"
#include "SeriesFile.h"
#include "SeriesMerge.h"
#include "SeriesPlot.h"
#include "SeriesTaking.h"
#include "SeriesTexts.h"
#include "SharedData.h"
#include "TimeMarks.h"
#include "TypedValues.h"
#include "ViewLink.h"

#include <emscripten/bind.h>

#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using emscripten::val;

namespace {

const sim::PixelFieldMap& fieldMap()
{
    static const sim::PixelFieldMap map = builtInFieldMap();
    return map;
}

// The map prepared once for the runs nobody sees (measurements, the series, the info page).
const sim::FieldMask& fieldMask()
{
    static const sim::FieldMask mask(fieldMap());
    return mask;
}

const std::optional<int>& lowestFieldRow()
{
    static const std::optional<int> row = sim::LowestFieldRow(fieldMap());
    return row;
}

// --- Values as JavaScript takes them: lists as arrays, none as null --------------------------------

template <typename T> val toJs(const T& value);
template <typename T> val toJs(const std::optional<T>& value);
template <typename T> val toJs(const std::vector<T>& items);
val toJs(const sim::RecordedRay& ray);

template <typename Items, typename Convert> val list(const Items& items, Convert convert)
{
    val out = val::array();
    for (const auto& item : items)
        out.call<void>("push", toJs(convert(item)));
    return out;
}
template <typename Items> val list(const Items& items)
{
    return list(items, [](const auto& item) -> const auto& { return item; });
}

template <typename T> val toJs(const T& value) { return val(value); }
template <typename T> val toJs(const std::optional<T>& value) { return value ? toJs(*value) : val::null(); }
template <typename T> val toJs(const std::vector<T>& items) { return list(items); }
val toJs(const sim::RecordedRay& ray) { return list(ray.points); }

/// A typed array of its own with these numbers.
template <typename T> val copyOf(const T* numbers, std::size_t count)
{
    return val(emscripten::typed_memory_view(count, numbers)).call<val>("slice");
}

// A std::array of N values as a JavaScript array of N.
template <typename T, std::size_t... I> void bindArray(const char* name, std::index_sequence<I...>)
{
    emscripten::value_array<std::array<T, sizeof...(I)>> array(name);
    (array.element(emscripten::index<I>()), ...);
}
template <typename T, std::size_t N> void bindArray(const char* name) { bindArray<T>(name, std::make_index_sequence<N>()); }

// The view's positions stand beside its options, as the page keeps a view.
template <int sim::SliderPositions::*Position> int viewPosition(const sim::ViewSetting& view)
{
    return view.positions.*Position;
}
template <int sim::SliderPositions::*Position> void setViewPosition(sim::ViewSetting& view, int position)
{
    view.positions.*Position = position;
}

// --- The area ----------------------------------------------------------------------------------

LayerCompositor* makeArea() { return new LayerCompositor(fieldMap()); }

/// RGBA bytes over the area's own pixels: the engine's memory never grows, so the view stays valid.
val bytesOf(const std::uint32_t* pixels)
{
    const std::size_t bytes = std::size_t(sim::kAreaWidth) * sim::kAreaHeight * sizeof *pixels;
    return val(emscripten::typed_memory_view(bytes, reinterpret_cast<const unsigned char*>(pixels)));
}
val shownPixels(const LayerCompositor& area) { return bytesOf(area.pixels()); }
val backgroundPixels(LayerCompositor& area) { return bytesOf(area.background()); }

val rays(const LayerCompositor& area) { return list(area.rays()); }

/// The colours of the five rays as 0xRRGGBB, smallest momentum first, as the option draws them.
val rayColours(const LayerCompositor& area, bool byMomentum)
{
    std::array<int, sim::kRayCount> colours{};
    for (int r = 0; r < sim::kRayCount; ++r) {
        const sim::TColor c = sim::RayColour(r, byMomentum, sim::clBlue, area.momentaDiffer());
        colours[std::size_t(r)] = (sim::redOf(c) << 16) | (sim::greenOf(c) << 8) | sim::blueOf(c);
    }
    return list(colours);
}

/// Each ray shown as a line for an enlarged picture, along its unrounded path: x, y, x, y …
val rayLines(const LayerCompositor& area)
{
    static_assert(sizeof(sim::AreaPoint) == 2 * sizeof(double), "a line is x, y pairs");
    val out = val::array();
    for (std::size_t r = 0; r < area.rays().size(); ++r) {
        const std::vector<sim::AreaPoint> line = sim::RayLine(area.paths()[r]);
        out.call<void>("push", copyOf(line.empty() ? nullptr : &line.front().x, 2 * line.size()));
    }
    return out;
}

/// The centres of each shown ray's time marks, at equal times on its unrounded path.
val timeMarks(const LayerCompositor& area)
{
    val out = val::array();
    for (std::size_t r = 0; r < area.rays().size(); ++r)
        out.call<void>("push", list(sim::TimeMarkPoints(area.paths()[r])));
    return out;
}

/// The readout after the run shown at this spread position; null for a beam of equal speeds.
val readout(const LayerCompositor& area, int spread, const sim::NumberStyle& style)
{
    return toJs(sim::ReadoutText(spread, area.quantities().s, style));
}

// --- The instruments ---------------------------------------------------------------------------

// The rays of a run at these positions with their unrounded paths, traced without drawing.
struct UnseenRun
{
    sim::RayRecorder rays;
    sim::TracedPaths paths;
};

const UnseenRun& traceUnseen(const sim::SliderPositions& positions)
{
    static UnseenRun run;
    sim::TraceQuantities quantities;
    sim::TraceRays(positions, run.rays, fieldMask(), quantities, sim::kPictureStepLimit, &run.paths);
    return run;
}

// The measurements at these positions with the screen at this row, from the run shown where it is
// the run at these positions (a slider step then traces once, not twice; the run is deterministic),
// else from one unseen.
sim::Measurements measureAt(const LayerCompositor& shown, const sim::SliderPositions& positions, int screenRow,
                            const std::vector<sim::RecordedRay>** raysMeasured = nullptr)
{
    const bool isShown = shown.tracedPositions() == positions;
    const UnseenRun* unseen = isShown ? nullptr : &traceUnseen(positions);
    const std::vector<sim::RecordedRay>& rays = isShown ? shown.rays() : unseen->rays.rays();
    if (raysMeasured)
        *raysMeasured = &rays;
    return sim::Measure(rays, isShown ? shown.paths() : unseen->paths, positions, lowestFieldRow(), screenRow);
}

/// What the instruments show at a setting: the values under the sliders, the texts on the beam, the
/// rays and the screen, and where each ray crosses the screen's row in area pixels (null: it misses).
struct Reading : sim::MeasurementTexts
{
    std::array<std::string, 3> sliderValues;
    int richBeamLine = int(sim::kRichBeamLine);
    val hits = val::array();
};

Reading reading(const LayerCompositor& area, const sim::SliderPositions& positions, int screenRow,
                const sim::NumberStyle& style)
{
    const std::vector<sim::RecordedRay>* rays = nullptr;
    Reading out;
    static_cast<sim::MeasurementTexts&>(out) = sim::MeasurementTextsOf(measureAt(area, positions, screenRow, &rays), style);
    out.sliderValues = sim::SliderValueTexts(positions, style);
    for (std::size_t r = 0; r < std::size_t(sim::kRayCount); ++r)
        out.hits.call<void>("push", toJs(r < rays->size() ? sim::RowCrossing((*rays)[r], screenRow) : std::nullopt));
    return out;
}

std::array<std::string, 3> projectorStrip(const LayerCompositor& area, const sim::SliderPositions& positions,
                                          int screenRow, const sim::NumberStyle& style)
{
    return sim::ProjectorStripTexts(measureAt(area, positions, screenRow), style);
}

/// The rows of the values table beside a saved or printed picture.
val valuesTable(const LayerCompositor& area, const sim::SliderPositions& positions, int screenRow,
                const sim::NumberStyle& style)
{
    return list(sim::ValuesTableRows(sim::MeasurementTextsOf(measureAt(area, positions, screenRow), style)));
}

std::string caption(const sim::SliderPositions& positions, const std::array<std::string, 3>& sliderCaptions,
                    const std::string& title, const sim::Date& date, const sim::NumberStyle& style)
{
    return sim::CaptionText(positions, {sliderCaptions[0], sliderCaptions[1], sliderCaptions[2]}, title, date, style);
}

/// What a value typed into a slider's box does: { position } to move it to, or { position: null,
/// hint } to show beside the box.
val typedValue(sim::Slider slider, const std::string& text, const sim::SliderPositions& positions,
               const sim::NumberStyle& style)
{
    const sim::TypedValue typed = sim::ReadTypedValue(slider, text, positions, style);
    val out = val::object();
    out.set("position", toJs(typed.position));
    out.set("hint", typed.hint);
    return out;
}

val readViewLink(const std::string& fragment, const sim::ViewSetting& shown)
{
    return toJs(sim::ReadViewLink(fragment, shown));
}

// --- The series --------------------------------------------------------------------------------

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

sim::SeriesMeter& meter()
{
    static sim::SeriesMeter meter(fieldMask(), lowestFieldRow(), sim::kPictureStepLimit);
    return meter;
}

const sim::PlotAxis* axisAt(int index)
{
    const auto& axes = sim::PlotAxes();
    return index >= 0 && std::size_t(index) < axes.size() ? &axes[std::size_t(index)] : nullptr;
}

/// "Messwert übernehmen": null when taken, else the hint why not.
val takeRow(sim::Series& series, const sim::SliderPositions& positions, int screenRow, const sim::NumberStyle& style)
{
    if (series.room() == 0)
        return val(sim::SeriesFullHint(style));
    series.add(meter().measure({positions, screenRow}));
    return val::null();
}

/// "Reihe aufnehmen" from the start to the end as typed: { hint } when nothing was taken, else
/// { last }, the last positions measured.
val take(sim::Series& series, sim::Slider slider, const std::string& start, const std::string& end, int rows,
         const sim::SliderPositions& positions, int screenRow, const sim::NumberStyle& style)
{
    const auto number = [](const std::string& text) { return sim::ParseTypedNumber(text).value_or(kNone); };
    const sim::SeriesTaken taken =
        sim::TakeSeries({slider, number(start), number(end), rows}, {positions, screenRow}, meter(), series, style);
    val out = val::object();
    if (taken.hint.empty())
        out.set("last", taken.last.positions);
    else
        out.set("hint", taken.hint);
    return out;
}

/// The cells of a row as the table shows them; none for a row that is not there.
val row(const sim::Series& series, std::size_t index, const sim::NumberStyle& style)
{
    if (index >= series.size())
        return val::array();
    return list(sim::SeriesColumns(), [&](sim::SeriesColumn c) { return sim::CellText(series.rows()[index], c, style); });
}

/// The points of the plot of axis y over axis x as { xs, ys }, in the order of the rows.
val points(const sim::Series& series, int x, int y)
{
    std::vector<double> xs, ys;
    if (axisAt(x) && axisAt(y))
        for (const sim::PlotPoint& p : sim::PlotPoints(series, *axisAt(x), *axisAt(y))) {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
    val out = val::object();
    out.set("xs", copyOf(xs.data(), xs.size()));
    out.set("ys", copyOf(ys.data(), ys.size()));
    return out;
}

/// The lines written beside the plot of y over x, and the fitted line (null where there is none).
val fit(const sim::Series& series, int x, int y, const sim::NumberStyle& style)
{
    val out = val::object();
    out.set("lines", val::array());
    out.set("line", val::null());
    if (axisAt(x) && axisAt(y)) {
        const sim::SeriesFit fit = sim::FitSeries(series, *axisAt(x), *axisAt(y));
        out.set("lines", list(sim::FitTexts(fit, *axisAt(x), *axisAt(y), style)));
        out.set("line", toJs(fit.fit.line));
    }
    return out;
}

/// The CSV file's bytes as they are to be saved, byte order mark included (a text would lose it).
val csvBytes(const sim::Series& series)
{
    const std::string csv = sim::SeriesCsv(series);
    return copyOf(reinterpret_cast<const unsigned char*>(csv.data()), csv.size());
}

// The rows as the page's storage held them when last read or written here: what two tabs share.
std::vector<sim::SeriesSetting>& sharedRows()
{
    static std::vector<sim::SeriesSetting> shared;
    return shared;
}

sim::StoredSeries readStored(const val& text)
{
    // One character more than the reader looks at has at least one byte more: refused as too large,
    // without a copy of all of a longer text.
    return sim::ReadStoredSeries(text.call<std::string>("slice", 0, int(sim::kMostStoredSeriesBytes) + 1));
}

/// Replaces the rows by those of a stored series, measured again: null when read, else the message
/// why not (a series over the row cap is read up to the cap all the same; otherwise the rows stay).
val restore(sim::Series& series, const val& text)
{
    const sim::StoredSeries stored = readStored(text);
    const bool read = stored.problem == sim::StoredSeriesProblem::None;
    if (read || !stored.settings.empty())
        series = sim::RestoreSeries(stored, meter());
    sharedRows() = read ? stored.settings : std::vector<sim::SeriesSetting>();
    return read ? val::null() : val(stored.message);
}

/// Puts what another tab stored together with the rows here, over what both last shared: { kind,
/// message }, kind "merged" (its changes are in the rows now), "both" (together too many rows:
/// nothing merged), "aside" (it cannot be read) or "" (nothing new).
val merge(sim::Series& series, const val& text)
{
    const auto result = [](const char* kind, std::string message) {
        val out = val::object();
        out.set("kind", std::string(kind));
        out.set("message", message);
        return out;
    };
    const sim::StoredSeries theirs = readStored(text);
    if (theirs.problem != sim::StoredSeriesProblem::None)
        return result("aside", theirs.message);
    const sim::SeriesMerge merged = sim::MergeSeries(sharedRows(), sim::SettingsOf(series), theirs.settings);
    sharedRows() = theirs.settings;
    if (merged.tooLarge)
        return result("both", sim::NotMergedText());
    if (!merged.changedByOther)
        return result("", {});
    series = sim::RestoreSeries(merged.settings, meter(), series);
    return result("merged", std::string(texts::series::store::otherTab));
}

/// The rows as they are now were kept: the storage holds them.
void kept(const sim::Series& series) { sharedRows() = sim::SettingsOf(series); }

val headings() { return list(sim::SeriesColumns(), [](sim::SeriesColumn c) { return sim::ColumnInfo(c).heading; }); }
/// The plot's axes' titles, in the order of the axis indexes.
val axisTitles() { return list(sim::PlotAxes(), [](const sim::PlotAxis& a) { return sim::AxisInfo(a).heading; }); }
val choiceNames() { return list(sim::PlotChoices(), [](const sim::PlotChoice& c) { return c.name; }); }

/// The axes of a ready choice as [x, y] indexes; [-1, -1] for no choice.
val choiceAxes(int choice)
{
    const auto& choices = sim::PlotChoices();
    const auto& axes = sim::PlotAxes();
    std::array<int, 2> out{-1, -1};
    if (choice >= 0 && std::size_t(choice) < choices.size())
        for (std::size_t n = 0; n < axes.size(); ++n) {
            if (axes[n] == choices[std::size_t(choice)].x)
                out[0] = int(n);
            if (axes[n] == choices[std::size_t(choice)].y)
                out[1] = int(n);
        }
    return list(out);
}

// --- The info page -----------------------------------------------------------------------------

/// The marks of the info page's drawings, in their pixels: the focus [x, y] and the fan's
/// [left, right] ends, each null where there is none.
val infoMarks()
{
    val out = val::object();
    out.set("focus", toJs(sim::InfoFocusPoint(traceUnseen(sim::InfoFocusPositions()).rays.rays(), fieldMap())));
    const auto fan = sim::InfoFanEnds(traceUnseen(sim::InfoFanPositions()).rays.rays());
    out.set("fan", fan ? list(std::array<int, 2>{fan->first, fan->second}) : val::null());
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(records)
{
    using namespace emscripten;
    value_object<sim::NumberStyle>("NumberStyle")
        .field("decimalSeparator", &sim::NumberStyle::decimalSeparator)
        .field("groupThousands", &sim::NumberStyle::groupThousands);
    function("numberStyle", +[](std::string separator) {
        sim::NumberStyle style;
        style.decimalSeparator = std::move(separator);
        return style;
    });
    enum_<sim::Slider>("Slider")
        .value("Field", sim::Slider::Field)
        .value("Spread", sim::Slider::Spread)
        .value("Divergence", sim::Slider::Divergence);
    value_object<sim::SliderPositions>("SliderPositions")
        .field("field", &sim::SliderPositions::field)
        .field("spread", &sim::SliderPositions::spread)
        .field("divergence", &sim::SliderPositions::divergence);
    value_object<LayerCompositor::Rect>("Rect")
        .field("x", &LayerCompositor::Rect::x)
        .field("y", &LayerCompositor::Rect::y)
        .field("w", &LayerCompositor::Rect::w)
        .field("h", &LayerCompositor::Rect::h);
    value_object<sim::AreaBox>("AreaBox")
        .field("x", &sim::AreaBox::x)
        .field("y", &sim::AreaBox::y)
        .field("w", &sim::AreaBox::w)
        .field("h", &sim::AreaBox::h);
    value_array<sim::PixelPoint>("PixelPoint").element(&sim::PixelPoint::x).element(&sim::PixelPoint::y);
    value_array<sim::AreaPoint>("AreaPoint").element(&sim::AreaPoint::x).element(&sim::AreaPoint::y);
    value_object<sim::Date>("Date")
        .field("year", &sim::Date::year)
        .field("month", &sim::Date::month)
        .field("day", &sim::Date::day);
    value_object<sim::ViewSetting>("ViewSetting")
        .field("field", &viewPosition<&sim::SliderPositions::field>, &setViewPosition<&sim::SliderPositions::field>)
        .field("spread", &viewPosition<&sim::SliderPositions::spread>, &setViewPosition<&sim::SliderPositions::spread>)
        .field("divergence", &viewPosition<&sim::SliderPositions::divergence>,
               &setViewPosition<&sim::SliderPositions::divergence>)
        .field("values", &sim::ViewSetting::values)
        .field("screen", &sim::ViewSetting::screen)
        .field("row", &sim::ViewSetting::screenRow)
        .field("grid", &sim::ViewSetting::grid)
        .field("colours", &sim::ViewSetting::coloursByMomentum)
        .field("marks", &sim::ViewSetting::timeMarks);
    value_object<sim::LineFit>("LineFit")
        .field("slope", &sim::LineFit::slope)
        .field("intercept", &sim::LineFit::intercept);
    // The readings' lists of texts, of the lengths the core gives them.
    using Texts = sim::MeasurementTexts;
    bindArray<std::string, std::tuple_size_v<decltype(Texts::screen)>>("ScreenTexts");
    bindArray<std::string, 3>("SliderTexts");
    bindArray<std::string, std::tuple_size_v<decltype(Texts::beam)>>("BeamTexts");
    bindArray<std::string, std::tuple_size_v<decltype(Texts::columns)>>("ColumnTexts");
    bindArray<std::tuple_element_t<0, decltype(Texts::rays)>, sim::kRayCount>("RayTexts");
    value_object<Reading>("Reading")
        .field("sliderValues", &Reading::sliderValues)
        .field("beam", &Reading::beam)
        .field("richBeamLine", &Reading::richBeamLine)
        .field("columns", &Reading::columns)
        .field("rays", &Reading::rays)
        .field("screen", &Reading::screen)
        .field("focus", &Reading::focus)
        .field("hits", &Reading::hits);
}

EMSCRIPTEN_BINDINGS(area)
{
    using namespace emscripten;
    function("fieldMapWidth", +[] { return fieldMap().width(); });
    function("fieldMapHeight", +[] { return fieldMap().height(); });
    class_<LayerCompositor>("LayerCompositor")
        .constructor(&makeArea, allow_raw_pointers())
        .function("trace", &LayerCompositor::trace)
        .function("clearRays", &LayerCompositor::clearRays)
        .function("setColoursByMomentum", &LayerCompositor::setColoursByMomentum)
        .function("compose", &LayerCompositor::compose)
        .function("takeChanged", &LayerCompositor::takeChanged)
        .function("pixels", &shownPixels)
        .function("background", &backgroundPixels)
        .function("rays", &rays)
        .function("rayColours", &rayColours)
        .function("rayLines", &rayLines)
        .function("timeMarks", &timeMarks)
        .function("readout", &readout)
        .function("reading", &reading)
        .function("projectorStrip", &projectorStrip)
        .function("valuesTable", &valuesTable);
}

EMSCRIPTEN_BINDINGS(instruments)
{
    using namespace emscripten;
    constant("firstScreenRow", sim::kFirstScreenRow);
    constant("lastScreenRow", sim::kLastScreenRow);
    constant("defaultScreenRow", sim::kDefaultScreenRow);
    function("sliderValueNumber", &sim::SliderValueNumber);
    function("sliderValueText", &sim::SliderValueText);
    function("typedValue", &typedValue);
    function("caption", &caption);
    function("pictureFileName", &sim::PictureFileName);
    function("gridLabelText", &sim::GridLabelText);
    function("screenRowText", &sim::ScreenRowText);
    function("legiblePixelSize", &sim::LegiblePixelSize);
    function("legendBox", &sim::LegendBox);
    function("screenCaptionBox", &sim::ScreenCaptionBox);
    function("timeMarkLegend", &sim::TimeMarkLegend);
    function("readViewLink", &readViewLink);
    function("viewLinkFragment", &sim::ViewLinkFragment);
}

EMSCRIPTEN_BINDINGS(series)
{
    using namespace emscripten;
    class_<sim::Series>("Series")
        .constructor<>()
        .function("size", &sim::Series::size)
        .function("remove", &sim::Series::remove)
        .function("clear", &sim::Series::clear)
        .function("takeRow", &takeRow)
        .function("take", &take)
        .function("row", &row)
        .function("points", &points)
        .function("fit", &fit)
        .function("csvBytes", &csvBytes)
        .function("tabText", &sim::SeriesTabText)
        .function("stored", &sim::WriteStoredSeries)
        .function("restore", &restore)
        .function("merge", &merge)
        .function("kept", &kept);
    function("seriesHeadings", &headings);
    function("plotAxisTitles", &axisTitles);
    function("plotChoiceNames", &choiceNames);
    function("plotChoiceAxes", &choiceAxes);
    function("rowCountText", &sim::RowCountText);
    function("clearQuestionText", &sim::ClearQuestionText);
}

EMSCRIPTEN_BINDINGS(info)
{
    using namespace emscripten;
    function("infoModelText", &sim::InfoModelText);
    function("relativityParagraph", &sim::RelativityParagraph);
    function("infoMarks", &infoMarks);
}
