// The page's door to the core: its types, objects and functions bound with embind, so that the page
// calls typed methods and reads typed values. Where a signature does not bind as it is (a view of
// pixels, an optional, a list, a scene, the page's measure of texts) a thin adapter here makes it
// bind. Numbers are written in the NumberStyle the page hands in, from its locale.
// web/src/engine.js adapts the module for the page's modules; nothing else in the page calls it.
//
// Each part of the core the page uses has one EMSCRIPTEN_BINDINGS block at the end: records first,
// then the lesson and its area, the scenes, the series and the info page. A new object of the core
// is bound by a class_<…> in a block of its own, with its adapters (if any) in a section above.
#include "AreaPixels.h"
#include "AreaScene.h"
#include "BuiltInFieldMap.h"
#include "InfoFigures.h"
#include "InstrumentTexts.h"
#include "Lesson.h"
#include "PhysicsTexts.h"
#include "PicturePlaces.h"
#include "PictureScenes.h"
#include "PlotFrame.h"
#include "SeriesFile.h"
#include "SeriesTaking.h"
#include "SeriesTexts.h"
#include "TypedValues.h"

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

// --- Values as JavaScript takes them: lists as arrays, none as null --------------------------------

template <typename T> val toJs(const T& value) { return val(value); }
template <typename T> val toJs(const std::optional<T>& value) { return value ? toJs(*value) : val::null(); }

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
template <typename T> val toJs(const std::vector<T>& items) { return list(items); }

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

// A member that JavaScript reads and writes as a number: an enum, an int of another meaning.
template <typename Enum, typename Record, Enum Record::*Member> int numberOf(const Record& r) { return int(r.*Member); }
template <typename Enum, typename Record, Enum Record::*Member> void setNumber(Record& r, int n) { r.*Member = Enum(n); }
#define BW_NUMBER(Record, Enum, member) &numberOf<Enum, Record, &Record::member>, &setNumber<Enum, Record, &Record::member>

// The view's positions stand beside its options, as the page keeps a view.
template <int sim::SliderPositions::*Position> int viewPosition(const sim::ViewSetting& view)
{
    return view.positions.*Position;
}
template <int sim::SliderPositions::*Position> void setViewPosition(sim::ViewSetting& view, int position)
{
    view.positions.*Position = position;
}

// --- The page's measure of texts ------------------------------------------------------------------

/// Texts measured by the page: a JavaScript object { width(text, font), lineHeight(font) } that
/// measures them as its canvas draws them.
class PageMeasure final : public sim::TextMeasure
{
public:
    explicit PageMeasure(val measure) : measure_(std::move(measure)) {}
    double width(const std::string& text, const sim::Font& font) const override
    {
        return measure_.call<double>("width", text, font);
    }
    double lineHeight(const sim::Font& font) const override { return measure_.call<double>("lineHeight", font); }

private:
    val measure_;
};

/// A scene as an array of its primitives (scene.js says their shape).
val sceneOf(const sim::Scene& scene) { return list(scene.primitives); }

val pointsOf(const sim::Primitive& p)
{
    static_assert(sizeof(sim::AreaPoint) == 2 * sizeof(double), "points are x, y pairs");
    return copyOf(p.points.empty() ? nullptr : &p.points.front().x, 2 * p.points.size());
}

// --- The lesson and its area -----------------------------------------------------------------------

sim::Lesson* makeLesson() { return new sim::Lesson(fieldMap(), sim::kPictureStepLimit); }
sim::AreaPixels* makeAreaPixels() { return new sim::AreaPixels(fieldMap()); }

/// RGBA bytes over the area's own pixels: the engine's memory never grows, so the view stays valid.
val bytesOf(const std::uint32_t* pixels)
{
    const std::size_t bytes = std::size_t(sim::kAreaWidth) * sim::kAreaHeight * sizeof *pixels;
    return val(emscripten::typed_memory_view(bytes, reinterpret_cast<const unsigned char*>(pixels)));
}

/// The rays shown, each a list of [x, y] points; none before the first run.
val rays(const sim::Lesson& lesson)
{
    if (!lesson.shown())
        return val::array();
    return list(lesson.shown()->rays, [](const sim::RecordedRay& ray) { return list(ray.points); });
}

val readout(const sim::Lesson& lesson) { return toJs(lesson.readout()); }

/// What the instruments show: the values under the sliders and the texts on the beam, the rays and
/// the screen, of the measurements at the lesson's positions and screen row.
struct Reading : sim::MeasurementTexts
{
    std::array<std::string, 3> sliderValues;
    int richBeamLine = int(sim::kRichBeamLine);
};

Reading reading(sim::Lesson& lesson, const sim::NumberStyle& style)
{
    Reading out;
    static_cast<sim::MeasurementTexts&>(out) = sim::MeasurementTextsOf(lesson.measurements(), style);
    out.sliderValues = sim::SliderValueTexts(lesson.positions(), style);
    return out;
}

std::vector<std::vector<std::string>> valuesTable(sim::Lesson& lesson, const sim::NumberStyle& style)
{
    return sim::ValuesTableRows(sim::MeasurementTextsOf(lesson.measurements(), style));
}

/// The rows of the values table beside a saved picture, without markup, as a screen reader reads them.
val plainValuesTable(sim::Lesson& lesson, const sim::NumberStyle& style)
{
    return list(valuesTable(lesson, style), [](const auto& row) { return list(row, &sim::PlainText); });
}

std::string caption(const sim::Lesson& lesson, const std::array<std::string, 3>& sliderCaptions,
                    const std::string& title, const sim::Date& date, const sim::NumberStyle& style)
{
    return sim::CaptionText(lesson.positions(), {sliderCaptions[0], sliderCaptions[1], sliderCaptions[2]}, title,
                            date, style);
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

// --- The scenes --------------------------------------------------------------------------------

/// The parts of the area's scene that the page lays on one canvas, as bits: bottom to top.
enum AreaPart : unsigned
{
    Ground = 1,
    Readout = 2,
    Rays = 4,
    OverRays = 8,
};

/// These parts of what the area shows now, for the area's form (the readout's place, font and
/// colours, the screen's caption) as the page has it.
val areaScene(sim::Lesson& lesson, const sim::AreaContent& form, const sim::AreaDisplay& display, unsigned parts,
              const val& measure)
{
    const sim::AreaContent content = lesson.areaContent(form);
    const PageMeasure measured(measure);
    sim::Scene scene;
    if (parts & Ground)
        scene.append(sim::ComposeGround(content, display, measured));
    if (parts & Readout)
        scene.append(sim::ComposeReadout(content, measured));
    if (parts & Rays)
        scene.append(sim::ComposeRays(content, display));
    if (parts & OverRays)
        scene.append(sim::ComposeOverRays(content, display, measured));
    return sceneOf(scene);
}

/// Where the legends of the colours and of the time marks stand, each null where not shown.
val legendBoxes(sim::Lesson& lesson, const sim::AreaContent& form, const sim::AreaDisplay& display, const val& measure)
{
    const sim::AreaContent content = lesson.areaContent(form);
    const PageMeasure measured(measure);
    val out = val::object();
    out.set("colours", toJs(sim::ColourLegendBox(content, display, measured)));
    out.set("marks", toJs(sim::TimeMarkLegendBox(content, display, measured)));
    return out;
}

/// The sheet of a saved or printed picture: the area at scale 1 with the caption under it and, with
/// "mit Messwerten", the values table at its right. { scene, width, height }.
val sheet(sim::Lesson& lesson, const sim::AreaContent& form, const std::string& caption, const sim::NumberStyle& style,
          const val& measure)
{
    const PageMeasure measured(measure);
    const auto table = lesson.options().withValues ? valuesTable(lesson, style) : std::vector<std::vector<std::string>>{};
    const sim::Box size = sim::SheetSize(caption, table, measured);
    val out = val::object();
    out.set("scene", sceneOf(sim::ComposeSheet(sim::ComposeArea(lesson.areaContent(form), {}, measured), caption, table,
                                               measured)));
    out.set("width", size.w);
    out.set("height", size.h);
    return out;
}

/// The projector's strip, width wide on a screen screenHeight high, with the lesson's key values.
val projectorStrip(sim::Lesson& lesson, double width, double screenHeight, const sim::NumberStyle& style,
                   const val& measure)
{
    return sceneOf(sim::ComposeProjectorStrip(sim::ProjectorStripTexts(lesson.measurements(), style), width,
                                              screenHeight, PageMeasure(measure)));
}

// --- The series --------------------------------------------------------------------------------

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

const sim::PlotAxis* axisAt(int index)
{
    const auto& axes = sim::PlotAxes();
    return index >= 0 && std::size_t(index) < axes.size() ? &axes[std::size_t(index)] : nullptr;
}

sim::Series* seriesOf(sim::Lesson& lesson) { return &lesson.series(); }

/// "Messwert übernehmen": null when taken, else the hint why not.
val takeRow(sim::Lesson& lesson, const sim::SliderPositions& positions, int screenRow, const sim::NumberStyle& style)
{
    if (lesson.series().room() == 0)
        return val(sim::SeriesFullHint(style));
    lesson.series().add(lesson.meter().measure({positions, screenRow}));
    lesson.seriesChanged();
    return val::null();
}

/// "Reihe aufnehmen" from the start to the end as typed: { hint } when nothing was taken, else
/// { last }, the last positions measured.
val take(sim::Lesson& lesson, sim::Slider slider, const std::string& start, const std::string& end, int rows,
         const sim::SliderPositions& positions, int screenRow, const sim::NumberStyle& style)
{
    const auto number = [](const std::string& text) { return sim::ParseTypedNumber(text).value_or(kNone); };
    const sim::SeriesTaken taken = sim::TakeSeries({slider, number(start), number(end), rows}, {positions, screenRow},
                                                   lesson.meter(), lesson.series(), style);
    val out = val::object();
    if (taken.hint.empty()) {
        out.set("last", taken.last.positions);
        lesson.seriesChanged();
    } else {
        out.set("hint", taken.hint);
    }
    return out;
}

/// Replaces the rows by those of a stored series, measured again: null when read, else the message
/// why not (and the rows stay).
val restore(sim::Lesson& lesson, const val& text)
{
    // One character more than the reader looks at has at least one byte more: refused as too large,
    // without a copy of all of a longer text.
    const sim::StoredSeries stored =
        sim::ReadStoredSeries(text.call<std::string>("slice", 0, int(sim::kMostStoredSeriesBytes) + 1));
    if (stored.problem != sim::StoredSeriesProblem::None)
        return val(stored.message);
    lesson.series() = sim::RestoreSeries(stored.settings, lesson.meter());
    lesson.seriesChanged();
    return val::null();
}

/// The cells of a row as the table shows them; none for a row that is not there.
val row(const sim::Series& series, std::size_t index, const sim::NumberStyle& style)
{
    if (index >= series.size())
        return val::array();
    return list(sim::SeriesColumns(), [&](sim::SeriesColumn c) { return sim::CellText(series.rows()[index], c, style); });
}

/// The plot of axis y over axis x as the core frames it: the points { xs, ys } in the order of the
/// rows, the ranges x and y with their ticks, the fitted line across the frame [x0, y0, x1, y1] (null
/// without a fit) and the lines written beside it.
val plot(const sim::Series& series, int x, int y, const sim::NumberStyle& style)
{
    if (!axisAt(x) || !axisAt(y))
        return val::null();
    const sim::PlotFrame frame = sim::FramePlot(series, *axisAt(x), *axisAt(y));
    std::vector<double> xs, ys;
    for (const sim::PlotPoint& p : frame.points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    val out = val::object();
    out.set("xs", copyOf(xs.data(), xs.size()));
    out.set("ys", copyOf(ys.data(), ys.size()));
    out.set("x", frame.x);
    out.set("y", frame.y);
    out.set("line", frame.lineFrom ? list(std::array<double, 4>{frame.lineFrom->x, frame.lineFrom->y, frame.lineTo->x,
                                                                frame.lineTo->y})
                                   : val::null());
    out.set("lines", list(sim::FitTexts(sim::FitSeries(series, *axisAt(x), *axisAt(y)), *axisAt(x), *axisAt(y), style)));
    return out;
}

/// The CSV file's bytes as they are to be saved, byte order mark included (a text would lose it).
val csvBytes(const sim::Series& series)
{
    const std::string csv = sim::SeriesCsv(series);
    return copyOf(reinterpret_cast<const unsigned char*>(csv.data()), csv.size());
}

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

/// The info page's drawings: each its part of the area as the tracer draws it at its positions
/// (RGBA bytes), traced onto the area's pixels and taken off again, and the scene of their frames
/// and the words at their rays, in the page's pixels. { focus, fan, scene }.
val infoFigures(const sim::Lesson& lesson, sim::AreaPixels& pixels, const val& measure)
{
    const sim::AreaRect part = sim::InfoDrawingArea();
    val out = val::object();
    std::array<std::vector<sim::RecordedRay>, 2> traced;
    const std::pair<const char*, sim::SliderPositions> drawings[] = {{"focus", sim::InfoFocusPositions()},
                                                                    {"fan", sim::InfoFanPositions()}};
    for (std::size_t n = 0; n < traced.size(); ++n) {
        sim::RayRecorder recorder(&pixels);
        sim::TraceQuantities quantities;
        sim::TraceRays(drawings[n].second, recorder, lesson.fieldMask(), quantities, sim::kPictureStepLimit);
        traced[n] = recorder.rays();
        std::vector<std::uint32_t> bytes;
        for (int y = part.y; y < part.y + part.h; ++y)
            bytes.insert(bytes.end(), pixels.pixels() + y * sim::kAreaWidth + part.x,
                         pixels.pixels() + y * sim::kAreaWidth + part.x + part.w);
        out.set(drawings[n].first, copyOf(reinterpret_cast<const unsigned char*>(bytes.data()), 4 * bytes.size()));
        pixels.Refresh();
    }
    pixels.takeChanged();
    out.set("scene", sceneOf(sim::ComposeInfoFigures(sim::InfoFocusPoint(traced[0], fieldMap()),
                                                     sim::InfoFanEnds(traced[1]), PageMeasure(measure))));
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
    value_object<sim::AreaPixels::Rect>("Rect")
        .field("x", &sim::AreaPixels::Rect::x)
        .field("y", &sim::AreaPixels::Rect::y)
        .field("w", &sim::AreaPixels::Rect::w)
        .field("h", &sim::AreaPixels::Rect::h);
    value_array<sim::PixelPoint>("PixelPoint").element(&sim::PixelPoint::x).element(&sim::PixelPoint::y);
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
    value_object<sim::LessonOptions>("LessonOptions")
        .field("values", &sim::LessonOptions::values)
        .field("screen", &sim::LessonOptions::screen)
        .field("grid", &sim::LessonOptions::grid)
        .field("colours", &sim::LessonOptions::coloursByMomentum)
        .field("marks", &sim::LessonOptions::timeMarks)
        .field("withValues", &sim::LessonOptions::withValues)
        .field("projector", &sim::LessonOptions::projector);
    value_object<sim::AxisRange>("AxisRange")
        .field("min", &sim::AxisRange::min)
        .field("max", &sim::AxisRange::max)
        .field("step", &sim::AxisRange::step)
        .field("decimals", &sim::AxisRange::decimals);
    bindArray<std::string, 2>("Texts2");
    bindArray<std::string, 3>("Texts3");
    bindArray<std::string, 4>("Texts4");
    bindArray<std::array<std::string, 4>, sim::kRayCount>("RayTexts");
    value_object<Reading>("Reading")
        .field("sliderValues", &Reading::sliderValues)
        .field("beam", &Reading::beam)
        .field("richBeamLine", &Reading::richBeamLine)
        .field("columns", &Reading::columns)
        .field("rays", &Reading::rays)
        .field("screen", &Reading::screen)
        .field("focus", &Reading::focus);
}

EMSCRIPTEN_BINDINGS(lesson)
{
    using namespace emscripten;
    function("fieldMapWidth", +[] { return fieldMap().width(); });
    function("fieldMapHeight", +[] { return fieldMap().height(); });
    constant("firstScreenRow", sim::kFirstScreenRow);
    constant("lastScreenRow", sim::kLastScreenRow);
    class_<sim::AreaPixels>("AreaPixels")
        .constructor(&makeAreaPixels, allow_raw_pointers())
        .function("pixels", +[](const sim::AreaPixels& area) { return bytesOf(area.pixels()); })
        .function("background", +[](sim::AreaPixels& area) { return bytesOf(area.background()); })
        .function("compose", &sim::AreaPixels::compose)
        .function("takeChanged", &sim::AreaPixels::takeChanged);
    class_<sim::Lesson>("Lesson")
        .constructor(&makeLesson, allow_raw_pointers())
        .function("positions", &sim::Lesson::positions)
        .function("setPositions", &sim::Lesson::setPositions)
        .function("options", &sim::Lesson::options)
        .function("setOptions", &sim::Lesson::setOptions)
        .function("screenRow", &sim::Lesson::screenRow)
        .function("setScreenRow", &sim::Lesson::setScreenRow)
        .function("trace", +[](sim::Lesson& lesson, sim::AreaPixels& area) { lesson.trace(area); })
        .function("redrawRays", +[](const sim::Lesson& lesson, sim::AreaPixels& area) { lesson.redrawRays(area); })
        .function("rays", &rays)
        .function("readout", &readout)
        .function("updateReadout", &sim::Lesson::updateReadout)
        .function("reading", &reading)
        .function("valuesTable", &plainValuesTable)
        .function("caption", &caption)
        .function("view", &sim::Lesson::view)
        .function("showView", &sim::Lesson::showView)
        .function("subscribe", +[](sim::Lesson& lesson, val listener) {
            lesson.subscribe([listener](unsigned changes) { listener(changes); });
        })
        .function("series", &seriesOf, allow_raw_pointers())
        .function("takeRow", &takeRow)
        .function("take", &take)
        .function("restore", &restore);
    function("sliderValueNumber", &sim::SliderValueNumber);
    function("sliderValueText", &sim::SliderValueText);
    function("typedValue", &typedValue);
    function("pictureFileName", &sim::PictureFileName);
    function("screenRowText", &sim::ScreenRowText);
    function("readViewLink", &readViewLink);
    function("viewLinkFragment", &sim::ViewLinkFragment);
}

EMSCRIPTEN_BINDINGS(scenes)
{
    using namespace emscripten;
    value_object<sim::Box>("Box")
        .field("x", &sim::Box::x)
        .field("y", &sim::Box::y)
        .field("w", &sim::Box::w)
        .field("h", &sim::Box::h);
    value_object<sim::Rgba>("Rgba")
        .field("r", &sim::Rgba::r)
        .field("g", &sim::Rgba::g)
        .field("b", &sim::Rgba::b)
        .field("a", &sim::Rgba::a);
    value_object<sim::AreaPoint>("AreaPoint").field("x", &sim::AreaPoint::x).field("y", &sim::AreaPoint::y);
    value_object<sim::Font>("Font")
        .field("family", BW_NUMBER(sim::Font, sim::FontFamily, family))
        .field("pixelSize", &sim::Font::pixelSize)
        .field("bold", &sim::Font::bold);
    value_object<sim::Pen>("Pen")
        .field("colour", &sim::Pen::colour)
        .field("width", &sim::Pen::width)
        .field("cap", BW_NUMBER(sim::Pen, sim::LineCap, cap))
        .field("join", BW_NUMBER(sim::Pen, sim::LineJoin, join));
    value_object<sim::Primitive>("Primitive")
        .field("kind", BW_NUMBER(sim::Primitive, sim::PrimitiveKind, kind))
        .field("box", &sim::Primitive::box)
        .field("colour", &sim::Primitive::colour)
        .field("pen", &sim::Primitive::pen)
        .field("points", &pointsOf, +[](sim::Primitive&, val) {})
        .field("centre", &sim::Primitive::centre)
        .field("radius", &sim::Primitive::radius)
        .field("text", &sim::Primitive::text)
        .field("font", &sim::Primitive::font)
        .field("hAlign", BW_NUMBER(sim::Primitive, sim::HAlign, hAlign))
        .field("vAlign", BW_NUMBER(sim::Primitive, sim::VAlign, vAlign))
        .field("picture", BW_NUMBER(sim::Primitive, sim::Picture, picture));
    value_object<sim::AreaDisplay>("AreaDisplay")
        .field("scale", &sim::AreaDisplay::scale)
        .field("screenHeight", &sim::AreaDisplay::screenHeight)
        .field("screenFocused", &sim::AreaDisplay::screenFocused);
    // The area's form: what the page's form says of the readout and the screen.
    value_object<sim::AreaContent>("AreaForm")
        .field("readout", &sim::AreaContent::readout)
        .field("readoutBox", &sim::AreaContent::readoutBox)
        .field("readoutFont", &sim::AreaContent::readoutFont)
        .field("readoutInk", &sim::AreaContent::readoutInk)
        .field("readoutGround", &sim::AreaContent::readoutGround)
        .field("screenCaption", &sim::AreaContent::screenCaption)
        .field("style", &sim::AreaContent::style);
    function("areaScene", &areaScene);
    function("raysAsPicture", &sim::RaysAsPicture);
    function("legendBoxes", &legendBoxes);
    function("sheet", &sheet);
    function("projectorStrip", &projectorStrip);
    function("projectorStripHeight", &sim::ProjectorStripHeight);
}

EMSCRIPTEN_BINDINGS(series)
{
    using namespace emscripten;
    class_<sim::Series>("Series")
        .function("size", &sim::Series::size)
        .function("remove", &sim::Series::remove)
        .function("clear", &sim::Series::clear)
        .function("row", &row)
        .function("plot", &plot)
        .function("csvBytes", &csvBytes)
        .function("tabText", &sim::SeriesTabText)
        .function("stored", &sim::WriteStoredSeries);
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
    function("infoFigures", &infoFigures);
}
