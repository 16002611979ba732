#pragma once

#include "AreaScene.h"
#include "DrawingTarget.h"
#include "FieldMask.h"
#include "Motion.h"
#include "Measurements.h"
#include "PlotFrame.h"
#include "RayRecorder.h"
#include "RayTracer.h"
#include "Series.h"
#include "SeriesTaking.h"
#include "ViewLink.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

/// The options of the picture a lesson switches on and off.
struct LessonOptions
{
    bool values = false;            ///< "Messwerte"
    bool screen = false;            ///< "Schirm"
    bool grid = false;              ///< "Raster"
    bool coloursByMomentum = false; ///< "Farben nach Impuls"
    bool timeMarks = false;         ///< "Zeitmarken"
    bool withValues = false;        ///< "mit Messwerten": the values beside a saved or printed picture
    bool projector = false;         ///< "Projektor"
    bool circle = false;            ///< "Kreisbahn": the fitted circle with its centre and radius
    bool construction = false;      ///< "Konstruktion": Barber's rule drawn in

    bool operator==(const LessonOptions& o) const;
    bool operator!=(const LessonOptions& o) const { return !(*this == o); }
};

/// "Bewegung": the electrons flying along the rays shown, and how they are shown.
struct MotionState
{
    bool on = false;      ///< "Bewegung"; off, nothing of the area changes
    bool playing = false; ///< the clock runs
    bool arrows = false;  ///< "Pfeile": velocity and Lorentz force on each electron
    double t = 0;         ///< the flight time shown, in ns since the five left the beam's origin
    int secondsPerNs = kDefaultSecondsPerNs; ///< the slow motion: seconds of playing for 1 ns
    std::optional<int> picked;               ///< the electron whose values show, 0 to kRayCount − 1

    bool operator==(const MotionState& o) const;
    bool operator!=(const MotionState& o) const { return !(*this == o); }
};

/// The run shown: the rays as the tracer drew them, their unrounded paths, and what it computed.
struct ShownRun
{
    SliderPositions positions;
    std::vector<RecordedRay> rays;
    TracedPaths paths;
    TraceQuantities quantities;
};

/// The state of a lesson, held once for both editions: the three slider positions, the options of
/// the picture, the screen's row, the run shown with its paths, the readout and the series. The
/// window's and the page's controls, the link, the pictures and the series all read it and write
/// it; listeners hear what changed.
class Lesson
{
public:
    /// What changed, as bits.
    enum Change : unsigned
    {
        Positions = 1,
        Run = 2,
        Options = 4,
        ScreenRow = 8,
        Readout = 16,
        SeriesRows = 32,
        FitChoice = 64,
        MotionChanged = 128,
    };
    using Listener = std::function<void(unsigned changes)>;

    /// Over this field map, which must outlive the lesson. `maxStepsPerRay` as for TraceRays.
    explicit Lesson(const FieldMap& fieldMap, long maxStepsPerRay = kNoStepLimit);

    const SliderPositions& positions() const { return positions_; }
    void setPositions(const SliderPositions& positions);

    /// "Start": traces the rays at the positions onto the target, each ray in its pen (the tracer's,
    /// or its colour by momentum), and keeps the run as the one shown.
    void trace(DrawingTarget& target);
    /// Draws the rays shown onto the target again, in the pens the options now give them.
    void redrawRays(DrawingTarget& target) const;
    /// The run shown; none before the first run.
    const std::optional<ShownRun>& shown() const { return shown_; }
    /// Forgets the run shown, as when the rays are taken off the picture.
    void forgetRun();

    /// The readout's text: the speed dispersion of the latest run, none for a beam of equal speeds
    /// (the form's own caption then shows). Changes only when updateReadout() is asked for.
    const std::optional<std::string>& readout() const { return readout_; }
    void updateReadout(const NumberStyle& style);

    const LessonOptions& options() const { return options_; }
    void setOptions(const LessonOptions& options);
    int screenRow() const { return screenRow_; }
    /// Moves the screen, kept within the rows it can stand in.
    void setScreenRow(int row);

    /// The measurements at the positions and the screen's row: of the run shown where it is at the
    /// positions, otherwise of a run traced unseen, which changes nothing shown.
    const Measurements& measurements();
    /// Where each ray of those runs crosses the screen's row, x in the area.
    std::array<std::optional<double>, kRayCount> screenHits();

    /// What the area shows, for the scene (AreaScene.h). The readout's place, font and colours and
    /// the screen's caption are the form's, which the front end gives.
    AreaContent areaContent(const AreaContent& form);

    /// The view a link carries, and opening one: every good part of the fragment over the view
    /// shown; false, and nothing changed, when not one part is good.
    ViewSetting view() const;
    bool openView(std::string_view fragment);
    void showView(const ViewSetting& view);

    /// "Bewegung". The electrons fly on the paths of the run shown; a new run while they play starts
    /// them again at the origin, a new run while they stand keeps their time.
    const MotionState& motion() const { return motion_; }
    /// Puts the motion as the area shows it into a content areaContent() gave (none while off): all
    /// that changes from one frame of the playing motion to the next.
    void putMotion(AreaContent& content) const;
    /// The electrons of the run shown; none before the first run.
    const Motion& electrons() const { return electrons_; }
    /// On starts paused at t = 0 (so a reader who wants no motion is never surprised by it); off
    /// forgets the time and the electron picked.
    void setMotionOn(bool on);
    void setArrows(bool on);
    /// Plays from where the motion stands, from the start when it stands at its end.
    void setPlaying(bool playing);
    /// One time step (kMotionStepNs) forward or back per step, within the motion; pauses.
    void stepMotion(int steps);
    /// Back to t = 0, playing or not.
    void rewindMotion();
    /// Seconds of playing for 1 ns of flight, one of kSecondsPerNs.
    void setSlowMotion(int secondsPerNs);
    /// Moves a playing motion on by this much of the wall clock, in seconds; at the motion's end
    /// it stops there.
    void advanceMotion(double seconds);
    /// A click or a tap on the area, paused: picks the electron there (ElectronAt), or none; true
    /// when what is picked changed.
    bool pickElectron(AreaPoint point, const AreaDisplay& display);

    /// The measurement series of the lesson.
    Series& series() { return series_; }
    const Series& series() const { return series_; }
    /// Tells the listeners that the series' rows changed.
    void seriesChanged() { notify(SeriesRows); }
    /// "Messwert übernehmen": measures the positions with the screen's row into the series; the
    /// hint why not (the series is full), none when taken.
    std::optional<std::string> takeRow(const NumberStyle& style);
    /// "Reihe aufnehmen" from the positions and the screen's row, as TakeSeries says.
    SeriesTaken takeSeries(const SeriesRequest& request, const NumberStyle& style);
    /// Replaces the rows by those of a stored series (its text), measured again; the message why
    /// not, none when read. A series over the row cap is read up to the cap all the same; one that
    /// cannot be read leaves the series as it is.
    std::optional<std::string> restoreSeries(std::string_view stored);
    /// What another editor of the same store (a second tab) stored, put together with the rows
    /// here over what both last shared (SeriesMerge.h).
    struct SeriesMerged
    {
        /// "merged": its changes are in the rows now; "both": together too many rows, nothing
        /// merged; "aside": it cannot be read; "": nothing new.
        std::string kind;
        std::string message;
    };
    SeriesMerged mergeSeries(std::string_view stored);
    /// The rows as they are now were kept: the store holds them.
    void seriesKept();
    /// Leaves the row at `index` out of the fitted line, or takes it in again (a stored flag of the
    /// row); false when there is no such row or it is so already.
    bool setRowLeftOut(std::size_t index, bool leftOut);
    /// "Gerade durch den Ursprung": the shape of the line fitted to every plot of the series.
    FitShape fitShape() const { return fitShape_; }
    void setFitShape(FitShape shape);
    /// The plot of y over x with the line of the lesson's shape, and that fit with its uncertainties.
    PlotFrame plotFrame(const PlotAxis& x, const PlotAxis& y) const;
    SeriesFit seriesFit(const PlotAxis& x, const PlotAxis& y) const;
    /// Measures settings unseen for the series, over the lesson's field map.
    SeriesMeter& meter() { return meter_; }

    const FieldMask& fieldMask() const { return fieldMask_; }
    std::optional<int> lowestFieldRow() const { return lowestFieldRow_; }

    /// Calls the listener after every change, with what changed.
    void subscribe(Listener listener);

private:
    void notify(unsigned changes);
    void changeMotion(const MotionState& motion);
    /// The run measured: the one shown where it is at the positions, else one traced unseen.
    const ShownRun& measuredRun();

    const FieldMask fieldMask_;
    const std::optional<int> lowestFieldRow_;
    const long maxStepsPerRay_;
    SliderPositions positions_;
    LessonOptions options_;
    int screenRow_ = kDefaultScreenRow;
    std::optional<ShownRun> shown_;
    std::optional<std::string> readout_;
    RayRecorder recorder_;
    ShownRun unseen_;
    bool unseenValid_ = false;
    std::optional<Measurements> measurements_;
    Series series_;
    FitShape fitShape_ = FitShape::Free;
    /// The rows as the store held them when last read or written here: what two editors share.
    std::vector<SeriesSetting> sharedRows_;
    SeriesMeter meter_;
    MotionState motion_;
    Motion electrons_;
    std::vector<Listener> listeners_;
};

} // namespace sim
