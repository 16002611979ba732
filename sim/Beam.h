#pragma once

#include "FieldMask.h"
#include "Measurements.h"
#include "RayTracer.h"
#include "StartVelocity.h"
#include "TracedPath.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sim {

/// "Strahl": a beam of many electrons, each with its own momentum and start direction, drawn
/// independently of each other, traced with the five rays' equation of motion and step.
///
/// What the spreads mean. The five rays stand at −2 … +2 steps of the spread and of the divergence:
/// ray i has the momentum ratio 1 + (i − 3)·s/3 and, without a spread, the start slope
/// vy/vx = (i − 3)·d/3 (s, d = slider position / 1000). The beam takes one such step as its standard
/// deviation, so the five rays mark −2σ … +2σ of it:
///   - the momentum p/p₀ − 1 is normal with σ_p = s/3, the spread slider's value in % (DispersionPercent);
///   - the start slope vy/vx is normal with σ = d/3, which makes the start angle's standard deviation
///     σ_α = atan(d/3) to within 0,1 % (at most 1,9°, where tan α and α hardly differ).
/// An electron of momentum ratio m and slope u starts at the model origin with v = 3m·(1, u)/√(1 + u²):
/// its model speed 3m stands for its momentum, as the rays' does.
///
/// The draws are the same in every build: std::mt19937_64 (whose output the C++ standard fixes) from
/// the seed, 53 bits of each output as a double in [0, 1), and Marsaglia's polar method with a
/// logarithm of this file's own made of +, −, ×, ÷, and √, which IEEE arithmetic rounds alike in GCC,
/// Clang and Emscripten. The tracing is plain double arithmetic of the same operations, so the same
/// seed gives the same beam and the same picture in both editions. Electron n's draws depend on the
/// seed and n alone: a larger beam keeps the smaller one's electrons, and moving a slider moves the
/// same electrons.

constexpr int kBeamElectronsMin = 100;
constexpr int kBeamElectronsMax = 10000;
constexpr int kBeamElectronsDefault = 2000;
constexpr std::uint32_t kBeamSeedDefault = 1;
/// Draws beyond this many standard deviations are drawn again (one in 500 million).
constexpr double kBeamDrawLimit = 6.0;

/// σ_p / p₀ for a spread position: s/3, a fraction (0,01 for 1 %).
double BeamMomentumSigma(int spreadPosition);
/// σ of the start slope vy/vx for a divergence position: d/3.
double BeamSlopeSigma(int divergencePosition);
/// σ_α in degrees: atan(d/3). For the legend; the draws use the slope.
double BeamAngleSigmaDeg(int divergencePosition);

/// The seed "Neu würfeln" takes after `seed`: a fixed mix of it, so both editions go through the
/// same beams; never the seed itself.
std::uint32_t NextBeamSeed(std::uint32_t seed);

/// ln x for x > 0 from +, −, ×, ÷ alone (within a few units in the last place of std::log).
double PortableLog(double x);

/// Two independent standard normal numbers: one for the momentum, one for the slope.
struct BeamDraw
{
    double momentum = 0;
    double slope = 0;
};

/// The draws of electrons 0 to count − 1 of the beam with this seed.
std::vector<BeamDraw> BeamDraws(std::uint32_t seed, int count);

/// The slit on the screen row: its middle (x in the area, like a ray's crossing) and its width in mm.
/// An electron passes where it crosses within width / 2 of the middle.
struct Slit
{
    double centre = 0;
    double width = 0;

    bool operator==(const Slit& o) const { return centre == o.centre && width == o.width; }
};

/// What a beam is traced for: the three slider positions, the number of electrons and the seed,
/// the screen row where the spectrum is taken and the slit, if any, that stands on it.
struct BeamSetting
{
    SliderPositions positions;
    int electrons = kBeamElectronsDefault;
    std::uint32_t seed = kBeamSeedDefault;
    int screenRow = kDefaultScreenRow;
    std::optional<Slit> slit;

    bool operator==(const BeamSetting& o) const;
    bool operator!=(const BeamSetting& o) const { return !(*this == o); }
};

/// The momentum bands of the colours "Farben nach Impuls": the electrons nearest to each of the
/// five rays' momenta, band 0 the smallest (momentum draw below −1,5σ), band 4 the largest.
constexpr int kBeamBands = kRayCount;
int BeamBand(const BeamDraw& draw);

/// An electron's momentum ratio p/p₀ and its start velocity in model units.
struct BeamStart
{
    double momentumRatio = 1;
    Velocity velocity;
};
BeamStart BeamStartOf(const SliderPositions& positions, const BeamDraw& draw);

/// Where an electron of momentum ratio `momentumRatio` starting along the axis crosses the screen
/// row (x in the area), traced as the beam is; none when it does not reach it.
std::optional<double> BeamAxisCrossing(const FieldMask& mask, const SliderPositions& positions, int screenRow,
                                       double momentumRatio = 1.0, long maxSteps = kPictureStepLimit);

/// Where electrons along the axis cross the screen row over their momentum: a straight line fitted
/// to 41 of them whose crossings span about ±10 mm of the screen around p₀'s (reachPercent either
/// side of p₀). A step more or less in the field turns an electron by k·dt (0,23° at field 2013),
/// 1,2 mm at row 540, so single crossings climb in fine stairs; the line smooths them.
struct DispersionLine
{
    double referenceX = 0;   ///< the line's crossing for p₀
    double mmPerPercent = 0; ///< its slope, the dispersion D at the row
    double reachPercent = 0;
};
/// None when fewer than two of those electrons reach the row.
std::optional<DispersionLine> FitDispersionLine(const FieldMask& mask, const SliderPositions& positions, int screenRow,
                                               long maxSteps = kPictureStepLimit);

/// How many times each area pixel is entered by an electron's path, per momentum band (saturating
/// at 65 535). The beam's cloud is drawn from it (FillBeamCloud).
class BeamRaster
{
public:
    static constexpr int kPixels = kAreaWidth * kAreaHeight;
    /// Each band's counts row by row, then a spare cell for the steps outside the area.
    static constexpr int kBandStride = kPixels + 1;

    BeamRaster();
    int count(int band, int x, int y) const { return counts_[std::size_t(band * kBandStride + y * kAreaWidth + x)]; }
    /// Band b's counts, row by row.
    const std::uint16_t* band(int b) const { return counts_.data() + std::size_t(b) * kBandStride; }
    /// All bands, for the tracer to count into.
    std::uint16_t* data() { return counts_.data(); }
    void clear();

private:
    std::vector<std::uint16_t> counts_;
};

/// A tick of the momentum scale under the spectrum: Δp/p₀ in % and where electrons of that momentum
/// starting along the axis cross the screen row.
struct MomentumTick
{
    double percent = 0;
    double x = 0;
};

/// What arrives at the screen row.
struct BeamSpectrum
{
    int screenRow = kDefaultScreenRow;
    /// Electrons crossing the row within the area, per mm: histogram[c] is column c (0 to 719); of
    /// them, those that pass the slit (all without one).
    std::vector<int> histogram;
    std::vector<int> passedHistogram;
    int reached = 0;
    /// The columns of the first and the last count; none when no electron reached the row.
    std::optional<int> firstColumn, lastColumn;
    /// Mean and standard deviation of the crossings, in area mm; σ needs two electrons.
    std::optional<double> meanX, sigmaMm;
    /// The dispersion line's (FitDispersionLine) place for p₀ and its slope D in mm per % of momentum.
    std::optional<double> referenceX;
    std::optional<double> dispersionMmPerPercent;
    /// The momentum scale over the histogram's columns, every tickStepPercent (MomentumTickStep), each
    /// tick on a cubic fitted to electrons along the axis over the scale's range.
    std::vector<MomentumTick> ticks;
    double tickStepPercent = 0;
};

/// What passes the slit.
struct SlitReading
{
    Slit slit;
    int passed = 0;
    /// Of all electrons of the beam traced.
    double passedPercent = 0;
    /// Δp/p₀ of the electrons that pass, in %: the standard deviation (two or more) and the full
    /// width, largest minus smallest (one or more).
    std::optional<double> bandSigmaPercent;
    std::optional<double> bandFullPercent;
};

/// A traced beam in figures, plain data that can be copied to another thread.
struct BeamSummary
{
    BeamSetting setting;
    int traced = 0;  ///< electrons traced so far (of setting.electrons)
    int trapped = 0; ///< of those, stopped by the step limit inside the area
    double momentumSigmaPercent = 0;
    double angleSigmaDeg = 0;
    BeamSpectrum spectrum;
    std::optional<SlitReading> slit;
};

/// The electrons' paths kept for flying them as dots: every kBeamSampleEvery-th position and the
/// last, in area pixels.
constexpr int kBeamSampleEvery = 16;

struct BeamDot
{
    AreaPoint point;
    int band = 0;
};

/// A position of an electron in flight, in area pixels; floats, as ten thousand flights are kept.
struct FlightPoint
{
    float x = 0;
    float y = 0;
};

struct BeamFlight
{
    /// Electron n's positions are points[first[n]] … points[first[n + 1] − 1]: the start, every
    /// kBeamSampleEvery-th step, then its last position after `steps[n]` steps.
    std::vector<FlightPoint> points;
    std::vector<std::uint32_t> first{0};
    std::vector<std::uint32_t> steps;
    /// Nanoseconds per step of each electron: its path per step over its real speed β·c.
    std::vector<float> nsPerStep;
    std::vector<std::uint8_t> band;

    /// Where each electron is `ns` nanoseconds after leaving the origin, on the same clock as the
    /// five rays' time marks; electrons whose path has ended by then are left out.
    std::vector<BeamDot> dotsAt(double ns) const;
};

/// Traces a beam electron by electron, in chunks, over a field mask that must outlive it. One thread
/// at a time; the results are read between chunks (run's callback) and copied for another thread.
///
/// A front end keeps one on its tracing thread and restart()s it for every newer setting: the window's
/// thread run()s it with an atomic flag that the next slider step sets; the page's worker advance()s it
/// a chunk at a time and looks for a newer message in between. After each chunk it sends on what the
/// picture needs: summary(), the cloud's pixels (FillBeamCloud) and, for motion, flight(). The first
/// chunk is small, so the beam begins to show at once; the five rays never wait for it.
class BeamTrace
{
public:
    /// Every how many electrons the cancel flag is looked at.
    static constexpr int kCancelEvery = 256;
    /// run's chunks: a small first one for a quick first picture, then larger ones.
    static constexpr int kFirstChunk = 250;
    static constexpr int kChunk = 1000;

    /// maxStepsPerElectron: the step limit over a picture of one's own (an electron held in the field
    /// ends there, counted as trapped); keepFlight: keep the positions for flying the electrons as dots.
    BeamTrace(const BeamSetting& setting, const FieldMask& mask, long maxStepsPerElectron = kPictureStepLimit,
              bool keepFlight = true);

    /// Begins again with another setting, keeping the buffers (and the draws, for the same seed and
    /// no more electrons): what a front end's thread does for every newer setting.
    void restart(const BeamSetting& setting);

    const BeamSetting& setting() const { return setting_; }
    int traced() const { return traced_; }
    bool done() const { return traced_ == setting_.electrons; }
    bool cancelled() const { return cancelled_; }

    /// Traces up to `count` more electrons; looks at `cancel` every kCancelEvery electrons and stops
    /// early, for good, when it is set. Returns how many were traced.
    int advance(int count, const std::atomic<bool>* cancel = nullptr);
    /// Traces the rest in chunks, calling chunkDone after each; false when cancelled.
    bool run(const std::function<void(const BeamTrace&)>& chunkDone = {}, const std::atomic<bool>* cancel = nullptr);

    const BeamRaster& raster() const { return raster_; }
    const BeamFlight& flight() const { return flight_; }
    /// Per electron traced: where it first crossed the screen row (NaN: never), and whether it
    /// passed the slit (always, without one).
    const std::vector<double>& crossings() const { return crossings_; }
    const std::vector<std::uint8_t>& passed() const { return passed_; }
    /// The draws of the electrons, at least setting().electrons of them.
    const std::vector<BeamDraw>& draws() const { return draws_; }
    /// Steps taken by all electrons traced so far.
    long long steps() const { return steps_; }

    /// The figures of the electrons traced so far (traces the momentum scale's few electrons).
    BeamSummary summary() const;

private:
    void traceRange(int begin, int end);

    BeamSetting setting_;
    const FieldMask& mask_;
    long maxSteps_;
    bool keepFlight_;
    std::vector<BeamDraw> draws_; // at least setting_.electrons
    int traced_ = 0;
    bool cancelled_ = false;
    int trapped_ = 0;
    long long steps_ = 0;
    BeamRaster raster_;
    BeamFlight flight_;
    std::vector<double> crossings_;
    std::vector<std::uint8_t> passed_;
    std::optional<DispersionLine> line_;
    // The scale's ticks, traced again only when its range or step changes.
    struct TickCache
    {
        int from, to;
        double step;
        std::vector<MomentumTick> ticks;
    };
    mutable std::optional<TickCache> ticks_;
};

/// The step of the momentum scale's ticks for a dispersion of D mm per %: the smallest of 0,1 ×,
/// 0,2 ×, 0,5 × a power of ten % whose ticks stand at least minSpacing mm apart; 0 without dispersion.
double MomentumTickStep(double dispersionMmPerPercent, double minSpacing);

/// The cloud as pixels: 720 × 570, 4 bytes a pixel (red, green, blue, opacity; not premultiplied), row
/// by row, for a front end to show as Picture::BeamCloud. Faint and additive: a pixel's opacity grows
/// with the share of the electrons that pass it, so the cloud looks alike for 100 or 10 000 electrons;
/// its colour is the rays' blue, or with coloursByMomentum the bands' colours mixed by their counts
/// (the middle one alone where the momenta do not differ).
void FillBeamCloud(const BeamRaster& raster, int electrons, bool coloursByMomentum, bool momentaDiffer,
                   std::uint8_t* rgba);

} // namespace sim
