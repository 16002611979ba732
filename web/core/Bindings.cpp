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
#include "MotionScene.h"
#include "MotionTexts.h"
#include "PhysicsTexts.h"
#include "PicturePlaces.h"
#include "PictureScenes.h"
#include "PlotFrame.h"
#include "PlotScene.h"
#include "SeriesFile.h"
#include "SeriesTaking.h"
#include "SeriesTexts.h"
#include "TypedValues.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using emscripten::val;
using namespace sim;

namespace {

const PixelFieldMap& fieldMap()
{
    static const PixelFieldMap map = builtInFieldMap();
    return map;
}

// --- Values as JavaScript takes them: lists as arrays, none as null, numbers as typed arrays -------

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

/// A typed array of its own with these numbers; of x, y pairs.
template <typename T> val copyOf(const T* numbers, std::size_t count)
{
    return val(emscripten::typed_memory_view(count, numbers)).call<val>("slice");
}
template <typename Point> val pairsOf(const std::vector<Point>& points)
{
    if constexpr (sizeof(Point) == 2 * sizeof(double)) {
        return copyOf(points.empty() ? nullptr : &points.front().x, 2 * points.size());
    } else {
        std::vector<double> pairs;
        pairs.reserve(2 * points.size());
        for (const Point& p : points)
            pairs.insert(pairs.end(), {p.x, p.y});
        return copyOf(pairs.data(), pairs.size());
    }
}

/// RGBA bytes over the area's own pixels: the engine's memory never grows, so the view stays valid.
val bytesOf(const std::uint32_t* pixels)
{
    const std::size_t bytes = std::size_t(kAreaWidth) * kAreaHeight * sizeof *pixels;
    return val(emscripten::typed_memory_view(bytes, reinterpret_cast<const unsigned char*>(pixels)));
}

// A record's member as the field of its name, and a member that JavaScript reads and writes as a
// number: an enum.
#define BW_FIELD(Record, member) .field(#member, &Record::member)
template <typename Enum, typename Record, Enum Record::*Member> int numberOf(const Record& r) { return int(r.*Member); }
template <typename Enum, typename Record, Enum Record::*Member> void setNumber(Record& r, int n) { r.*Member = Enum(n); }
#define BW_NUMBER(Record, Enum, member) &numberOf<Enum, Record, &Record::member>, &setNumber<Enum, Record, &Record::member>

// The view's positions stand beside its options, as the page keeps a view.
template <int SliderPositions::*Position> int viewPosition(const ViewSetting& view) { return view.positions.*Position; }
template <int SliderPositions::*Position> void setViewPosition(ViewSetting& view, int p) { view.positions.*Position = p; }

/// Texts measured by the page: a JavaScript object { width(text, font), lineHeight(font) } that
/// measures them as its canvas draws them.
class PageMeasure final : public TextMeasure
{
public:
    explicit PageMeasure(val measure) : measure_(std::move(measure)) {}
    double width(const std::string& text, const Font& font) const override
    {
        return measure_.call<double>("width", text, font);
    }
    double lineHeight(const Font& font) const override { return measure_.call<double>("lineHeight", font); }

private:
    val measure_;
};

// --- The lesson --------------------------------------------------------------------------------

/// What the instruments show of the measurements at the lesson's positions and screen row: the
/// values under the sliders, the texts on the beam (MeasurementTexts), the rays and the screen.
val reading(Lesson& lesson, const NumberStyle& style)
{
    const MeasurementTexts texts = MeasurementTextsOf(lesson.measurements(), style);
    val out = val::object();
    out.set("sliderValues", list(SliderValueTexts(lesson.positions(), style)));
    out.set("beam", list(texts.beam));
    out.set("richBeamLine", int(kRichBeamLine));
    out.set("columns", list(texts.columns));
    out.set("rays", list(texts.rays, [](const auto& cells) { return list(cells); }));
    out.set("screen", list(texts.screen));
    out.set("focus", texts.focus);
    return out;
}

std::vector<std::vector<std::string>> valuesTable(Lesson& lesson, const NumberStyle& style)
{
    return ValuesTableRows(MeasurementTextsOf(lesson.measurements(), style));
}

/// The caption of a saved picture: each slider's caption with its value, the title and the day.
std::string caption(const Lesson& lesson, const val& sliders, const std::string& title, const Date& date,
                    const NumberStyle& style)
{
    const auto at = [&](int n) { return sliders[n].as<std::string>(); };
    return CaptionText(lesson.positions(), {at(0), at(1), at(2)}, title, date, style);
}

// --- The scenes --------------------------------------------------------------------------------

/// What the area shows now under the rays (the ground and the readout), or over that ground (the
/// rays and what lies over them), for the area's form as the page has it: the readout's place,
/// font and colours, the screen's caption.
val areaScene(Lesson& lesson, const AreaContent& form, const AreaDisplay& display, bool overGround, const val& measure)
{
    const AreaContent content = lesson.areaContent(form);
    const PageMeasure measured(measure);
    Scene scene = overGround ? ComposeRays(content, display) : ComposeGround(content, display, measured);
    scene.append(overGround ? ComposeOverRays(content, display, measured) : ComposeReadout(content, measured));
    return list(scene.primitives);
}

/// The electrons in motion as the area shows them now, a layer of its own over the rays: the only
/// one composed anew in every frame while the motion plays.
val motionScene(Lesson& lesson, const AreaContent& form, const AreaDisplay& display, const val& measure)
{
    return list(ComposeMotion(lesson.areaContent(form), display, PageMeasure(measure)).primitives);
}

/// The sheet of a saved or printed picture: the area at scale 1 with the caption under it and, with
/// "mit Messwerten", the values table at its right. { scene, width, height }.
val sheet(Lesson& lesson, const AreaContent& form, const std::string& caption, const NumberStyle& style, const val& measure)
{
    const PageMeasure measured(measure);
    const auto table = lesson.options().withValues ? valuesTable(lesson, style) : std::vector<std::vector<std::string>>{};
    const Box size = SheetSize(caption, table, measured);
    val out = val::object();
    const Scene area = ComposeArea(lesson.areaContent(form), {}, measured);
    out.set("scene", list(ComposeSheet(area, caption, table, measured).primitives));
    out.set("width", size.w);
    out.set("height", size.h);
    return out;
}

/// The projector's strip, width wide on a screen screenHeight high, with the lesson's key values.
val projectorStrip(Lesson& lesson, double width, double screenHeight, const NumberStyle& style, const val& measure)
{
    const auto values = ProjectorStripTexts(lesson.measurements(), style);
    return list(ComposeProjectorStrip(values, width, screenHeight, PageMeasure(measure)).primitives);
}

// --- The series --------------------------------------------------------------------------------

// A stored series' text as the reader takes it: one character more than it looks at has at least
// one byte more, refused as too large, without a copy of all of a longer text.
std::string storedText(const val& text)
{
    return text.call<std::string>("slice", 0, int(kMostStoredSeriesBytes) + 1);
}

const PlotAxis* axisAt(int index)
{
    const auto& axes = PlotAxes();
    return index >= 0 && std::size_t(index) < axes.size() ? &axes[std::size_t(index)] : nullptr;
}

/// "Reihe aufnehmen" from the start to the end as typed: { hint } when nothing was taken, else
/// { last }, the last positions measured.
val take(Lesson& lesson, Slider slider, const std::string& start, const std::string& end, int rows, const NumberStyle& style)
{
    const auto number = [](const std::string& typed) {
        return ParseTypedNumber(typed).value_or(std::numeric_limits<double>::quiet_NaN());
    };
    const SeriesTaken taken = lesson.takeSeries({slider, number(start), number(end), rows}, style);
    val out = val::object();
    if (taken.hint.empty())
        out.set("last", taken.last.positions);
    else
        out.set("hint", taken.hint);
    return out;
}

/// The cells of a row as the table shows them; none for a row that is not there.
val row(const Series& series, std::size_t index, const NumberStyle& style)
{
    if (index >= series.size())
        return val::array();
    return list(SeriesColumns(), [&](SeriesColumn c) { return CellText(series.rows()[index], c, style); });
}

/// The plot of axis y over axis x as the core frames it: the points (x, y, x, y …) in the order of the
/// rows, the ranges x and y with their ticks, the fitted line across the frame [x0, y0, x1, y1] (null
/// without a fit) and the lines written beside it.
val plot(const Lesson& lesson, int x, int y, const NumberStyle& style)
{
    if (!axisAt(x) || !axisAt(y))
        return val::null();
    const PlotFrame frame = lesson.plotFrame(*axisAt(x), *axisAt(y));
    val out = val::object();
    out.set("points", pairsOf(frame.points));
    out.set("leftOut", list(frame.points, [](const PlotPoint& p) { return p.leftOut; }));
    out.set("x", frame.x);
    out.set("y", frame.y);
    out.set("line", frame.lineFrom ? pairsOf(std::vector<PlotPoint>{*frame.lineFrom, *frame.lineTo}) : val::null());
    out.set("lines", list(FitTexts(lesson.seriesFit(*axisAt(x), *axisAt(y)), *axisAt(x), *axisAt(y), style)));
    return out;
}

/// That plot as the core composes it, width × height CSS pixels: frame, numbers, titles, points, line.
val plotScene(const Lesson& lesson, int x, int y, double width, double height, const NumberStyle& style,
              const val& measure)
{
    if (!axisAt(x) || !axisAt(y))
        return val::array();
    const PlotFrame frame = lesson.plotFrame(*axisAt(x), *axisAt(y));
    return list(ComposePlot(frame, AxisInfo(*axisAt(x)).heading, AxisInfo(*axisAt(y)).heading, width, height, style,
                            PageMeasure(measure))
                    .primitives);
}

/// The ready plots: each its name and the indexes of its axes in PlotAxes(), { name, axes: [x, y] }.
val plotChoices()
{
    const auto& axes = PlotAxes();
    const auto indexOf = [&](const PlotAxis& axis) { return int(std::find(axes.begin(), axes.end(), axis) - axes.begin()); };
    return list(PlotChoices(), [&](const PlotChoice& choice) {
        val out = val::object();
        out.set("name", choice.name);
        out.set("axes", list(std::array<int, 2>{indexOf(choice.x), indexOf(choice.y)}));
        return out;
    });
}

// --- The info page -----------------------------------------------------------------------------

/// The info page's drawings: each its part of the area as the tracer draws it at its positions
/// (RGBA bytes), traced onto the area's pixels and taken off again, and the scene of their frames
/// and the words at their rays, in the page's pixels. { focus, fan, scene }.
val infoFigures(const Lesson& lesson, AreaPixels& pixels, const val& measure)
{
    const AreaRect part = InfoDrawingArea();
    const std::pair<const char*, SliderPositions> drawings[] = {{"focus", InfoFocusPositions()},
                                                                {"fan", InfoFanPositions()}};
    std::array<std::vector<RecordedRay>, 2> traced;
    val out = val::object();
    for (std::size_t n = 0; n < traced.size(); ++n) {
        RayRecorder recorder(&pixels);
        TraceQuantities quantities;
        TraceRays(drawings[n].second, recorder, lesson.fieldMask(), quantities, kPictureStepLimit);
        traced[n] = recorder.rays();
        std::vector<std::uint32_t> cut;
        for (int y = part.y; y < part.y + part.h; ++y) {
            const std::uint32_t* row = pixels.pixels() + y * kAreaWidth + part.x;
            cut.insert(cut.end(), row, row + part.w);
        }
        out.set(drawings[n].first, copyOf(reinterpret_cast<const unsigned char*>(cut.data()), 4 * cut.size()));
        pixels.Refresh();
    }
    pixels.takeChanged();
    const PageMeasure measured(measure);
    const Scene figures = ComposeInfoFigures(InfoFocusPoint(traced[0], fieldMap()), InfoFanEnds(traced[1]), measured);
    out.set("scene", list(figures.primitives));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(records)
{
    using namespace emscripten;
    value_object<NumberStyle>("NumberStyle") BW_FIELD(NumberStyle, decimalSeparator) BW_FIELD(NumberStyle, groupThousands);
    function("numberStyle", +[](std::string separator) { return NumberStyle{std::move(separator)}; });
    enum_<Slider>("Slider")
        .value("Field", Slider::Field)
        .value("Spread", Slider::Spread)
        .value("Divergence", Slider::Divergence);
    value_object<SliderPositions>("SliderPositions")
        BW_FIELD(SliderPositions, field) BW_FIELD(SliderPositions, spread) BW_FIELD(SliderPositions, divergence);
    using Rect = AreaPixels::Rect;
    value_object<Rect>("Rect") BW_FIELD(Rect, x) BW_FIELD(Rect, y) BW_FIELD(Rect, w) BW_FIELD(Rect, h);
    value_array<PixelPoint>("PixelPoint").element(&PixelPoint::x).element(&PixelPoint::y);
    value_object<Date>("Date") BW_FIELD(Date, year) BW_FIELD(Date, month) BW_FIELD(Date, day);
    value_object<ViewSetting>("ViewSetting")
        .field("field", &viewPosition<&SliderPositions::field>, &setViewPosition<&SliderPositions::field>)
        .field("spread", &viewPosition<&SliderPositions::spread>, &setViewPosition<&SliderPositions::spread>)
        .field("divergence", &viewPosition<&SliderPositions::divergence>, &setViewPosition<&SliderPositions::divergence>)
        .field("values", &ViewSetting::values)
        .field("screen", &ViewSetting::screen)
        .field("row", &ViewSetting::screenRow)
        .field("grid", &ViewSetting::grid)
        .field("colours", &ViewSetting::coloursByMomentum)
        .field("marks", &ViewSetting::timeMarks)
        .field("circle", &ViewSetting::circle)
        .field("construction", &ViewSetting::construction);
    value_object<LessonOptions>("LessonOptions")
        BW_FIELD(LessonOptions, values) BW_FIELD(LessonOptions, screen) BW_FIELD(LessonOptions, grid)
        .field("colours", &LessonOptions::coloursByMomentum)
        .field("marks", &LessonOptions::timeMarks)
        BW_FIELD(LessonOptions, withValues) BW_FIELD(LessonOptions, projector)
        BW_FIELD(LessonOptions, circle) BW_FIELD(LessonOptions, construction);
    // "Bewegung": picked is the electron whose values show, 0 to 4, or null.
    value_object<MotionState>("MotionState")
        BW_FIELD(MotionState, on) BW_FIELD(MotionState, playing) BW_FIELD(MotionState, arrows) BW_FIELD(MotionState, t)
        BW_FIELD(MotionState, secondsPerNs)
        .field("picked", +[](const MotionState& m) { return toJs(m.picked); }, +[](MotionState&, val) {});
    value_object<AxisRange>("AxisRange")
        BW_FIELD(AxisRange, min) BW_FIELD(AxisRange, max) BW_FIELD(AxisRange, step) BW_FIELD(AxisRange, decimals);
}

EMSCRIPTEN_BINDINGS(lesson)
{
    using namespace emscripten;
    constant("areaWidth", kAreaWidth);
    constant("areaHeight", kAreaHeight);
    constant("firstScreenRow", kFirstScreenRow);
    constant("lastScreenRow", kLastScreenRow);
    class_<AreaPixels>("AreaPixels")
        .constructor(+[] { return new AreaPixels(fieldMap()); }, allow_raw_pointers())
        .function("pixels", +[](const AreaPixels& area) { return bytesOf(area.pixels()); })
        .function("background", +[](AreaPixels& area) { return bytesOf(area.background()); })
        .function("compose", &AreaPixels::compose)
        .function("takeChanged", &AreaPixels::takeChanged);
    class_<Lesson>("Lesson")
        .constructor(+[] { return new Lesson(fieldMap(), kPictureStepLimit); }, allow_raw_pointers())
        .function("positions", &Lesson::positions)
        .function("setPositions", &Lesson::setPositions)
        .function("options", &Lesson::options)
        .function("setOptions", &Lesson::setOptions)
        .function("screenRow", &Lesson::screenRow)
        .function("setScreenRow", &Lesson::setScreenRow)
        .function("trace", +[](Lesson& lesson, AreaPixels& area) { lesson.trace(area); })
        .function("redrawRays", +[](const Lesson& lesson, AreaPixels& area) { lesson.redrawRays(area); })
        // The rays shown, each a list of [x, y] points; none before the first run.
        .function("rays", +[](const Lesson& lesson) {
            const auto points = [](const RecordedRay& ray) { return list(ray.points); };
            return lesson.shown() ? list(lesson.shown()->rays, points) : val::array();
        })
        .function("readout", +[](const Lesson& lesson) { return toJs(lesson.readout()); })
        .function("updateReadout", &Lesson::updateReadout)
        .function("reading", &reading)
        .function("valuesTable", +[](Lesson& lesson, const NumberStyle& style) {
            return list(valuesTable(lesson, style), [](const auto& row) { return list(row, &PlainText); });
        })
        .function("caption", &caption)
        .function("view", &Lesson::view)
        .function("showView", &Lesson::showView)
        .function("subscribe", +[](Lesson& lesson, val listener) { lesson.subscribe([=](unsigned c) { listener(c); }); })
        .function("motion", &Lesson::motion)
        .function("motionEnd", +[](const Lesson& lesson) { return lesson.electrons().endNs(); })
        .function("setMotionOn", &Lesson::setMotionOn)
        .function("setArrows", &Lesson::setArrows)
        .function("setPlaying", &Lesson::setPlaying)
        .function("stepMotion", &Lesson::stepMotion)
        .function("rewindMotion", &Lesson::rewindMotion)
        .function("setSlowMotion", &Lesson::setSlowMotion)
        .function("advanceMotion", &Lesson::advanceMotion)
        .function("pickElectron", &Lesson::pickElectron)
        // The lines beside the electron picked, as the layer shows them; none without one.
        .function("pickedValues", +[](const Lesson& lesson, const NumberStyle& style) {
            const MotionState& motion = lesson.motion();
            const auto electron = motion.on && motion.picked ? lesson.electrons().electron(*motion.picked, motion.t)
                                                             : std::nullopt;
            return electron ? list(ElectronValueTexts(*electron, style)) : val::array();
        })
        .function("series", +[](Lesson& lesson) { return &lesson.series(); }, allow_raw_pointers())
        .function("takeRow", +[](Lesson& lesson, const NumberStyle& style) { return toJs(lesson.takeRow(style)); })
        .function("take", &take)
        // One character more than the reader looks at has at least one byte more: refused as too
        // large, without a copy of all of a longer text.
        .function("restore", +[](Lesson& lesson, const val& text) { return toJs(lesson.restoreSeries(storedText(text))); })
        .function("merge", +[](Lesson& lesson, const val& text) {
            const Lesson::SeriesMerged merged = lesson.mergeSeries(storedText(text));
            val out = val::object();
            out.set("kind", merged.kind);
            out.set("message", merged.message);
            return out;
        })
        .function("kept", &Lesson::seriesKept)
        .function("plot", &plot)
        .function("plotScene", &plotScene)
        .function("setRowLeftOut", &Lesson::setRowLeftOut)
        .function("fitThroughOrigin", +[](const Lesson& lesson) { return lesson.fitShape() == FitShape::ThroughOrigin; })
        .function("setFitThroughOrigin", +[](Lesson& lesson, bool on) {
            lesson.setFitShape(on ? FitShape::ThroughOrigin : FitShape::Free);
        });
    function("sliderValueNumber", &SliderValueNumber);
    function("sliderValueText", &SliderValueText);
    // What a value typed into a slider's box does: { position } to move it to, or { position: null,
    // hint } to show beside the box.
    value_object<TypedValue>("TypedValue")
        .field("position", +[](const TypedValue& typed) { return toJs(typed.position); }, +[](TypedValue&, val) {})
        BW_FIELD(TypedValue, hint);
    function("typedValue", +[](Slider slider, const std::string& text, const SliderPositions& at, const NumberStyle& style) {
        return ReadTypedValue(slider, text, at, style);
    });
    function("pictureFileName", &PictureFileName);
    function("screenRowText", &ScreenRowText);
    function("readViewLink", +[](const std::string& link, const ViewSetting& shown) {
        return toJs(ReadViewLink(link, shown));
    });
    function("viewLinkFragment", &ViewLinkFragment);
    // The slow motion's choices, seconds of playing for 1 ns, each with its words.
    function("slowMotionChoices", +[] { return list(kSecondsPerNs); });
    constant("defaultSecondsPerNs", kDefaultSecondsPerNs);
    function("slowMotionText", &SlowMotionText);
    function("motionTimeSpoken", &MotionTimeSpoken);
}

EMSCRIPTEN_BINDINGS(scenes)
{
    using namespace emscripten;
    value_object<Box>("Box") BW_FIELD(Box, x) BW_FIELD(Box, y) BW_FIELD(Box, w) BW_FIELD(Box, h);
    value_object<Rgba>("Rgba") BW_FIELD(Rgba, r) BW_FIELD(Rgba, g) BW_FIELD(Rgba, b) BW_FIELD(Rgba, a);
    value_object<AreaPoint>("AreaPoint") BW_FIELD(AreaPoint, x) BW_FIELD(AreaPoint, y);
    value_object<Font>("Font")
        .field("family", BW_NUMBER(Font, FontFamily, family)) BW_FIELD(Font, pixelSize) BW_FIELD(Font, bold);
    value_object<Pen>("Pen")
        BW_FIELD(Pen, colour) BW_FIELD(Pen, width)
        .field("cap", BW_NUMBER(Pen, LineCap, cap))
        .field("join", BW_NUMBER(Pen, LineJoin, join));
    value_object<Primitive>("Primitive")
        .field("kind", BW_NUMBER(Primitive, PrimitiveKind, kind))
        BW_FIELD(Primitive, box) BW_FIELD(Primitive, colour) BW_FIELD(Primitive, pen)
        .field("points", +[](const Primitive& p) { return pairsOf(p.points); }, +[](Primitive&, val) {})
        BW_FIELD(Primitive, centre) BW_FIELD(Primitive, radius) BW_FIELD(Primitive, text) BW_FIELD(Primitive, font)
        .field("hAlign", BW_NUMBER(Primitive, HAlign, hAlign))
        .field("vAlign", BW_NUMBER(Primitive, VAlign, vAlign))
        .field("picture", BW_NUMBER(Primitive, Picture, picture));
    value_object<AreaDisplay>("AreaDisplay")
        BW_FIELD(AreaDisplay, scale) BW_FIELD(AreaDisplay, screenHeight) BW_FIELD(AreaDisplay, screenFocused);
    // The area's form: what the page's form says of the readout and the screen.
    value_object<AreaContent>("AreaForm")
        BW_FIELD(AreaContent, readout) BW_FIELD(AreaContent, readoutBox) BW_FIELD(AreaContent, readoutFont)
        BW_FIELD(AreaContent, readoutInk) BW_FIELD(AreaContent, readoutGround) BW_FIELD(AreaContent, screenCaption)
        BW_FIELD(AreaContent, numberStyle);
    function("areaScene", &areaScene);
    function("motionScene", &motionScene);
    function("raysAsPicture", &RaysAsPicture);
    function("sheet", &sheet);
    function("projectorStrip", &projectorStrip);
    function("projectorStripHeight", &ProjectorStripHeight);
}

EMSCRIPTEN_BINDINGS(series)
{
    using namespace emscripten;
    class_<Series>("Series")
        .function("size", &Series::size)
        .function("remove", &Series::remove)
        .function("clear", &Series::clear)
        .function("row", &row)
        .function("leftOut", +[](const Series& series, std::size_t index) {
            return index < series.size() && series.rows()[index].leftOut;
        })
        // The CSV file's bytes as they are to be saved, byte order mark included (a text would lose it).
        .function("csvBytes", +[](const Series& series) {
            const std::string csv = SeriesCsv(series);
            return copyOf(reinterpret_cast<const unsigned char*>(csv.data()), csv.size());
        })
        .function("tabText", &SeriesTabText)
        .function("stored", &WriteStoredSeries);
    function("seriesHeadings", +[] { return list(SeriesColumns(), [](SeriesColumn c) { return ColumnInfo(c).heading; }); });
    function("plotAxisTitles", +[] { return list(PlotAxes(), [](const PlotAxis& a) { return AxisInfo(a).heading; }); });
    function("plotChoices", &plotChoices);
    function("rowCountText", &RowCountText);
    function("clearQuestionText", &ClearQuestionText);
}

EMSCRIPTEN_BINDINGS(info)
{
    using namespace emscripten;
    function("infoModelText", &InfoModelText);
    function("relativityParagraph", &RelativityParagraph);
    function("infoFigures", &infoFigures);
}
