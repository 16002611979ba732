/*
 * Holds a lesson's state and tells its listeners, as change bits, what became different. Most
 * setters compare with the value held and return silently when nothing changes; otherwise they
 * store first and notify last, so a listener reads the new state. A traced run stays on show while
 * the sliders move on, and measurements then come from a second run traced without drawing.
 * Measurements are cached until the positions, the screen's row or the run shown change. The
 * readout follows neither the sliders nor a run by itself: updateReadout() has to be called.
 */
#include "Lesson.h"

#include "SeriesMerge.h"
#include "SharedData.h"

#include "InstrumentTexts.h"
#include "MotionScene.h"
#include "PathGeometry.h"
#include "RayStyle.h"
#include "SeriesFile.h"

#include <algorithm>
#include <utility>

namespace sim {

// setOptions() relies on this to detect a change: an option left out here could be switched alone
// without being stored or announced.
bool LessonOptions::operator==(const LessonOptions& o) const
{
    return values == o.values && screen == o.screen && grid == o.grid && coloursByMomentum == o.coloursByMomentum
        && timeMarks == o.timeMarks && withValues == o.withValues && projector == o.projector
        && circle == o.circle && construction == o.construction;
}

// The meter is built from the three members before it. Members are initialised in the order of
// their declaration, so meter_ must stay declared after them.
Lesson::Lesson(const FieldMap& fieldMap, long maxStepsPerRay)
    : fieldMask_(fieldMap)
    , lowestFieldRow_(LowestFieldRow(fieldMap))
    , maxStepsPerRay_(maxStepsPerRay)
    , meter_(fieldMask_, lowestFieldRow_, maxStepsPerRay)
{
}

void Lesson::setPositions(const SliderPositions& positions)
{
    if (positions == positions_)
        return;
    positions_ = positions;
    // The run shown stays, and unseen_ needs no reset because measuredRun() compares its
    // positions.
    measurements_.reset();
    notify(Positions);
}

void Lesson::trace(DrawingTarget& target)
{
    RayPens pens(target);
    pens.setByMomentum(options_.coloursByMomentum);
    // The pens are set before tracing, since the rays are drawn while they are traced.
    pens.setMomentaDiffer(MomentaDiffer(positions_));
    RayRecorder recorder(&pens);
    ShownRun run;
    run.positions = positions_;
    TraceRays(positions_, recorder, fieldMask_, run.quantities, maxStepsPerRay_, &run.paths);
    run.rays = recorder.rays();
    // The run is built aside and moved in whole; from here on its paths must be read from shown_,
    // as run has been emptied.
    shown_ = std::move(run);
    measurements_.reset();
    unsigned changes = Run;
    // Playing electrons start again at 0; standing ones keep their time, cut to the new end: 3.0
    // ns becomes 2.5 if the new run ends at 2.5. The pick is dropped because it belonged to the
    // old paths. motion_ is written directly, not through changeMotion(), so that run and motion
    // reach the listeners in one call.
    if (motion_.on) {
        electrons_.assign(shown_->paths, positions_.field);
        motion_.t = motion_.playing ? 0.0 : std::min(motion_.t, electrons_.endNs());
        motion_.picked.reset();
        changes |= MotionChanged;
    }
    notify(changes);
}

void Lesson::redrawRays(DrawingTarget& target) const
{
    if (!shown_)
        return;
    RayPens pens(target);
    pens.setByMomentum(options_.coloursByMomentum);
    // Judged by the positions of the run shown, as the sliders may have moved since.
    pens.setMomentaDiffer(MomentaDiffer(shown_->positions));
    ReplayRays(shown_->rays, 1, clBlue, pens);
}

void Lesson::forgetRun()
{
    shown_.reset();
    // The motion's switch stays as it is: putMotion() shows nothing without a run, and the next
    // trace() fills the electrons again if it is on.
    electrons_ = Motion();
    measurements_.reset();
    notify(Run);
}

void Lesson::updateReadout(const NumberStyle& style)
{
    auto text = ReadoutText(positions_.spread, shown_ ? shown_->quantities.s : 0.0, style);
    if (text == readout_)
        return;
    readout_ = std::move(text);
    notify(Readout);
}

void Lesson::setOptions(const LessonOptions& options)
{
    if (options == options_)
        return;
    options_ = options;
    notify(Options);
}

void Lesson::setScreenRow(int row)
{
    // Clamped before the comparison, so pushing the screen beyond the edge it already stands at
    // counts as no change.
    row = std::clamp(row, kFirstScreenRow, kLastScreenRow);
    if (row == screenRow_)
        return;
    screenRow_ = row;
    measurements_.reset();
    notify(ScreenRow);
}

// The reference points into shown_ or unseen_, so it holds only until that run is replaced.
const ShownRun& Lesson::measuredRun()
{
    if (shown_ && shown_->positions == positions_)
        return *shown_;
    // The flag is needed because an unseen_ that was never traced still has default positions,
    // which could equal the sliders' and pass for a finished run.
    if (!unseenValid_ || unseen_.positions != positions_) {
        unseen_.positions = positions_;
        TraceRays(positions_, recorder_, fieldMask_, unseen_.quantities, maxStepsPerRay_, &unseen_.paths);
        unseen_.rays = recorder_.rays();
        unseenValid_ = true;
    }
    return unseen_;
}

const Measurements& Lesson::measurements()
{
    if (!measurements_) {
        const ShownRun& run = measuredRun();
        measurements_ = Measure(run.rays, run.paths, positions_, lowestFieldRow_, screenRow_);
    }
    return *measurements_;
}

std::array<std::optional<double>, kRayCount> Lesson::screenHits()
{
    // Starts with no crossing for each ray, so rays missing from the run stay without one.
    std::array<std::optional<double>, kRayCount> hits{};
    const ShownRun& run = measuredRun();
    for (std::size_t r = 0; r < hits.size() && r < run.rays.size(); ++r)
        hits[r] = RowCrossing(run.rays[r], screenRow_);
    return hits;
}

// Starts from the form's content and overwrites what the lesson decides; the form's readout stays
// when the lesson has none. The result points into shown_ and electrons_ rather than owning
// copies, so it must be built anew after trace() or forgetRun(). The screen hits belong to the
// slider positions, while paths, circles and construction belong to the run shown.
AreaContent Lesson::areaContent(const AreaContent& form)
{
    AreaContent content = form;
    content.grid = options_.grid;
    content.fieldSign = options_.values;
    content.screen = options_.screen;
    content.screenRow = screenRow_;
    if (options_.screen)
        content.hits = screenHits();
    content.coloursByMomentum = options_.coloursByMomentum;
    content.timeMarks = options_.timeMarks;
    content.momentaDiffer = shown_ ? MomentaDiffer(shown_->positions) : true;
    content.paths = shown_ ? &shown_->paths : nullptr;
    putMotion(content);
    if (readout_)
        content.readout = *readout_;
    content.circles.clear();
    content.construction.reset();
    if (shown_ && (options_.circle || options_.construction)) {
        // Of the run shown, which the drawings lie over, even while the sliders have moved on.
        const bool current = shown_->positions == positions_;
        // The cache holds measurements at the slider positions, so it serves only while these
        // match the run shown. Otherwise the run is measured here and the cache left alone.
        const Measurements m = current ? measurements()
                                       : Measure(shown_->rays, shown_->paths, shown_->positions, lowestFieldRow_,
                                                 screenRow_);
        if (options_.circle)
            content.circles = CircleDrawings(m, shown_->paths, options_.coloursByMomentum);
        if (options_.construction)
            content.construction = Construction(m, shown_->paths, shown_->positions);
    }
    return content;
}

std::optional<std::string> Lesson::takeRow(const NumberStyle& style)
{
    // Checked before measuring, so a full series costs no trace.
    if (series_.room() == 0)
        return SeriesFullHint(style);
    series_.add(meter_.measure({positions_, screenRow_}));
    notify(SeriesRows);
    return std::nullopt;
}

SeriesTaken Lesson::takeSeries(const SeriesRequest& request, const NumberStyle& style)
{
    SeriesTaken taken = TakeSeries(request, {positions_, screenRow_}, meter_, series_, style);
    if (taken.rowsAdded > 0)
        notify(SeriesRows);
    return taken;
}

std::optional<std::string> Lesson::restoreSeries(std::string_view stored)
{
    const StoredSeries read = ReadStoredSeries(stored);
    const bool whole = read.problem == StoredSeriesProblem::None;
    // Rows that could be read are taken even when a problem is reported, and the message is still
    // returned. A whole but empty store empties the series.
    if (whole || !read.settings.empty()) {
        series_ = RestoreSeries(read, meter_);
        notify(SeriesRows);
    }
    // After an incomplete read nothing counts as shared, so the next mergeSeries() starts from an
    // empty common state.
    sharedRows_ = whole ? read.settings : std::vector<SeriesSetting>();
    return whole ? std::nullopt : std::optional<std::string>(read.message);
}

Lesson::SeriesMerged Lesson::mergeSeries(std::string_view stored)
{
    const StoredSeries theirs = ReadStoredSeries(stored);
    if (theirs.problem != StoredSeriesProblem::None)
        return {"aside", theirs.message};
    // A three-way merge: the rows last shared are the base against which both sides' changes are
    // seen. The base moves on only afterwards; set earlier, it would equal their rows and hide
    // what they changed. It moves on even when nothing is merged, but not when the store is
    // unreadable.
    const SeriesMerge merged = MergeSeries(sharedRows_, SettingsOf(series_), theirs.settings);
    sharedRows_ = theirs.settings;
    if (merged.tooLarge)
        return {"both", NotMergedText()};
    if (!merged.changedByOther)
        return {};
    series_ = RestoreSeries(merged.settings, meter_, series_);
    notify(SeriesRows);
    return {"merged", std::string(texts::series::store::otherTab)};
}

bool Lesson::setRowLeftOut(std::size_t index, bool leftOut)
{
    // The range test comes first, so the row is read only if it exists.
    if (index >= series_.size() || series_.rows()[index].leftOut == leftOut)
        return false;
    series_.setLeftOut(index, leftOut);
    notify(SeriesRows);
    return true;
}

void Lesson::setFitShape(FitShape shape)
{
    if (shape == fitShape_)
        return;
    fitShape_ = shape;
    notify(FitChoice);
}

PlotFrame Lesson::plotFrame(const PlotAxis& x, const PlotAxis& y) const
{
    // Plot and fit are given the same shape, so the line drawn and the values from seriesFit()
    // agree.
    return FramePlot(series_, x, y, fitShape_);
}

SeriesFit Lesson::seriesFit(const PlotAxis& x, const PlotAxis& y) const
{
    return FitSeries(series_, x, y, fitShape_);
}

void Lesson::seriesKept()
{
    // To be called after a successful save; otherwise the next merge works from an outdated base.
    sharedRows_ = SettingsOf(series_);
}

ViewSetting Lesson::view() const
{
    // Values go by position, so the order must match the members of ViewSetting. Projector,
    // withValues and the motion are not part of a view.
    return {positions_,      options_.values,    options_.screen, screenRow_, options_.grid, options_.coloursByMomentum,
            options_.timeMarks, options_.circle, options_.construction};
}

bool Lesson::openView(std::string_view fragment)
{
    const std::optional<ViewSetting> read = ReadViewLink(fragment, view());
    if (!read)
        return false;
    showView(*read);
    return true;
}

void Lesson::showView(const ViewSetting& view)
{
    // Works on a copy of the current options, so those a view does not carry stay as they are. The
    // setters below notify separately, up to three times, and a listener called for the options
    // still sees the old row and positions. No rays are traced here.
    LessonOptions options = options_;
    options.values = view.values;
    options.screen = view.screen;
    options.grid = view.grid;
    options.coloursByMomentum = view.coloursByMomentum;
    options.timeMarks = view.timeMarks;
    options.circle = view.circle;
    options.construction = view.construction;
    setOptions(options);
    setScreenRow(view.screenRow);
    setPositions(view.positions);
}

bool MotionState::operator==(const MotionState& o) const
{
    return on == o.on && playing == o.playing && arrows == o.arrows && t == o.t && secondsPerNs == o.secondsPerNs
           && picked == o.picked;
}

void Lesson::changeMotion(const MotionState& motion)
{
    if (motion == motion_)
        return;
    motion_ = motion;
    notify(MotionChanged);
}

void Lesson::setMotionOn(bool on)
{
    // The electrons are followed only while they are shown: a run costs nothing more without.
    if (on && !motion_.on)
        electrons_ = shown_ ? Motion(shown_->paths, shown_->positions.field) : Motion();
    // Arrows and slow motion survive; time, playing and pick start afresh, even if the motion was
    // on already.
    changeMotion(MotionState{on, false, motion_.arrows, 0.0, motion_.secondsPerNs, std::nullopt});
}

void Lesson::putMotion(AreaContent& content) const
{
    const bool shown = motion_.on && shown_;
    content.motion = shown ? &electrons_ : nullptr;
    content.motionTime = shown ? motion_.t : 0.0;
    content.arrows = shown && motion_.arrows;
    content.pickedElectron = shown ? motion_.picked : std::nullopt;
}

void Lesson::setArrows(bool on)
{
    MotionState motion = motion_;
    motion.arrows = on;
    changeMotion(motion);
}

void Lesson::setPlaying(bool playing)
{
    MotionState motion = motion_;
    // Asking to play while the motion is off leaves it standing.
    motion.playing = playing && motion_.on;
    if (motion.playing && motion_.t >= electrons_.endNs())
        motion.t = 0;
    if (motion.playing)
        motion.picked.reset(); // the values belong to a moment, not to the electron
    changeMotion(motion);
}

void Lesson::stepMotion(int steps)
{
    if (!motion_.on)
        return;
    MotionState motion = motion_;
    motion.playing = false;
    // Negative steps go back; the pick is kept, so the same electron can be followed step by step.
    motion.t = std::clamp(motion_.t + steps * kMotionStepNs, 0.0, electrons_.endNs());
    changeMotion(motion);
}

void Lesson::rewindMotion()
{
    MotionState motion = motion_;
    motion.t = 0;
    motion.picked.reset();
    changeMotion(motion);
}

void Lesson::setSlowMotion(int secondsPerNs)
{
    // A value outside the list is ignored without a notification.
    if (std::find(kSecondsPerNs.begin(), kSecondsPerNs.end(), secondsPerNs) == kSecondsPerNs.end())
        return;
    MotionState motion = motion_;
    motion.secondsPerNs = secondsPerNs;
    changeMotion(motion);
}

void Lesson::advanceMotion(double seconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!motion_.on || !motion_.playing || !(seconds > 0))
        return;
    MotionState motion = motion_;
    // If secondsPerNs is 2, half a second of playing moves the flight on by 0.25 ns.
    motion.t = motion_.t + seconds / motion_.secondsPerNs;
    if (motion.t >= electrons_.endNs()) {
        // Stops exactly at the end, where setPlaying() recognises it and starts from 0 again.
        motion.t = electrons_.endNs();
        motion.playing = false;
    }
    changeMotion(motion);
}

bool Lesson::pickElectron(AreaPoint point, const AreaDisplay& display)
{
    if (!motion_.on || motion_.playing || !shown_)
        return false;
    MotionState motion = motion_;
    motion.picked = ElectronAt(electrons_, motion_.t, point, display);
    // Compared before changeMotion(), which overwrites motion_ and would make both sides equal.
    const bool changed = motion.picked != motion_.picked;
    changeMotion(motion);
    return changed;
}

void Lesson::subscribe(Listener listener)
{
    listeners_.push_back(std::move(listener));
}

void Lesson::notify(unsigned changes)
{
    // Listeners run at once, in the order they subscribed. None may subscribe another from inside
    // its call, since that can move the vector being walked.
    for (const Listener& listener : listeners_)
        listener(changes);
}

} // namespace sim
