#include "Beam.h"

#include "Kinematics.h"
#include "RayStyle.h"
#include "Scene.h"
#include "SharedData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace sim {

namespace {

constexpr double kTimeStep = 0.002;
constexpr double kPixelsPerUnit = 100.0;
constexpr int kOriginX = 100;
constexpr int kOriginY = 92;
// The rays' first field test looks at (92, 96), which is field-free, so does the beam's.
constexpr int kFirstTestX = 92;
constexpr int kFirstTestY = 96;
constexpr double kPositionsPerUnit = 1000.0;
constexpr double kPi = 3.14159265358979323846;
// The dispersion line is fitted to electrons along the axis whose crossings span about ±10 mm of
// the screen around p₀'s (found first from two electrons at ±2 %), at least ±0,2 % and at most ±20 %.
constexpr double kDispersionReachMm = 10.0;
constexpr double kFirstGuessPercent = 2.0;
constexpr double kLeastReachPercent = 0.2;
constexpr double kMostReachPercent = 20.0;
constexpr int kDispersionElectrons = 41;
// The scale's cubic is fitted to this many electrons over its range.
constexpr int kScaleElectrons = 61;
// No more ticks than this; the scale reaches at least this far either side of p₀.
constexpr int kMostTicks = 41;
constexpr double kScaleReachMm = 40.0;
// A scale needs a dispersion of at least this (mm per %), and spans momenta within these (Δp/p₀ in %).
constexpr double kLeastScaleDispersion = 0.1;
constexpr double kScaleLeastPercent = -60.0;
constexpr double kScaleMostPercent = 100.0;

double NaN()
{
    return std::numeric_limits<double>::quiet_NaN();
}

// Round(p), half to even, for |p| < 2^31: adding 1.5 · 2^52 leaves no fraction bits, so the sum is
// rounded right there (the default rounding), and the integer stands in the low bits of its
// significand, in two's complement. No branch, no libm, and no conversion to an integer, which
// WebAssembly without its saturating conversions does with range checks.
int roundHalfEven(double p)
{
    constexpr double kShift = 0x1.8p52;
    const double shifted = p + kShift;
    std::uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    return int(std::int32_t(std::uint32_t(bits)));
}

double uniform(std::mt19937_64& generator)
{
    return double(generator() >> 11) * 0x1.0p-53;
}

// Marsaglia's polar method: a point drawn in the unit disc gives two independent normal numbers.
BeamDraw normalPair(std::mt19937_64& generator)
{
    for (;;) {
        const double a = 2.0 * uniform(generator) - 1.0;
        const double b = 2.0 * uniform(generator) - 1.0;
        const double q = a * a + b * b;
        if (q >= 1.0 || q == 0.0)
            continue;
        const double f = std::sqrt(-2.0 * PortableLog(q) / q);
        const BeamDraw draw{a * f, b * f};
        if (std::abs(draw.momentum) <= kBeamDrawLimit && std::abs(draw.slope) <= kBeamDrawLimit)
            return draw;
    }
}

// The electrons being traced, side by side: each stage of a step runs for all of them back to back,
// so the chains of dependent operations of different electrons overlap, as the five rays' do.
// A lane whose electron ends takes the next one.
constexpr int kLanes = 8;

struct Lanes
{
    int count = 0;
    int electron[kLanes];
    int bandStart[kLanes];       // where the electron's band begins in the raster
    long steps[kLanes];
    long nextEvent[kLanes];      // the step of its next sample or of the step limit
    double x[kLanes], y[kLanes]; // model units
    double vx[kLanes], vy[kLanes];
    double xBefore[kLanes], yBefore[kLanes]; // before the step
    int px[kLanes], py[kLanes];  // the pixel the next field test looks at
    int lastPixel[kLanes];       // the raster index counted last
    bool crossed[kLanes];
    std::vector<FlightPoint> flight[kLanes];
};

AreaPoint areaPoint(double x, double y)
{
    return {kPixelsPerUnit * x + kOriginX, kOriginY - kPixelsPerUnit * y};
}

FlightPoint flightPoint(double x, double y)
{
    const AreaPoint p = areaPoint(x, y);
    return {float(p.x), float(p.y)};
}

// Where the straight step from (x0, y0) to (x1, y1), in model units, reaches the middle of pixel
// row `row` for the first time: x in the area; none when it does not. A step moves less than a
// pixel (at most 0,6 · 1,6 of one), so a step that reaches the row ends on pixel row row − 1 to row + 1.
std::optional<double> rowCrossing(double x0, double y0, double x1, double y1, int row)
{
    const AreaPoint a = areaPoint(x0, y0);
    const AreaPoint b = areaPoint(x1, y1);
    const double before = a.y - row;
    const double after = b.y - row;
    if ((before < 0 && after >= 0) || (before > 0 && after <= 0))
        return a.x + before / (before - after) * (b.x - a.x);
    return std::nullopt;
}

// One electron on its own, traced exactly as the lanes trace each of theirs: for the reference
// electrons of the dispersion and the momentum scale.
std::optional<double> axisCrossing(const FieldMask& mask, double k, int row, double ratio, long maxSteps)
{
    const double speed = kMiddleSpeed * ratio;
    double x = 0, y = 0, vx = speed, vy = 0;
    int px = kFirstTestX, py = kFirstTestY;
    for (long steps = 1;; ++steps) {
        if (mask.BearsField(px, py)) {
            const double ax = -vy * k;
            const double ay = vx * k;
            vx = ax * kTimeStep + vx;
            vy = ay * kTimeStep + vy;
        }
        const double x0 = x, y0 = y;
        x = vx * kTimeStep + x;
        y = vy * kTimeStep + y;
        px = roundHalfEven(kPixelsPerUnit * x) + kOriginX;
        py = kOriginY - roundHalfEven(kPixelsPerUnit * y);
        if (const auto crossing = rowCrossing(x0, y0, x, y, row))
            return crossing;
        if (!RayGoesOn(px, py) || (maxSteps > 0 && steps >= maxSteps))
            return std::nullopt;
    }
}

double fieldCoefficient(const SliderPositions& positions)
{
    return -positions.field / kPositionsPerUnit;
}

// Electrons along the axis at p₀ · (1 + δ), δ from `from` to `to` % in count even steps: δ in % as
// x, their crossings of the row as y; those that miss the row are left out.
std::vector<AreaPoint> axisCrossings(const FieldMask& mask, double k, int row, double from, double to, int count,
                                     long maxSteps)
{
    std::vector<AreaPoint> points;
    for (int n = 0; n < count; ++n) {
        const double percent = count > 1 ? from + (to - from) * n / (count - 1) : from;
        if (const auto x = axisCrossing(mask, k, row, 1.0 + percent / 100.0, maxSteps))
            points.push_back({percent, *x});
    }
    return points;
}

// The least-squares polynomial of degree up to 3 through the points, in u = (x − middle) / half so
// that the equations stay well conditioned. Only +, −, ×, ÷: the same in every build.
struct Polynomial
{
    double middle = 0;
    double half = 1;
    std::array<double, 4> c{};

    double operator()(double x) const
    {
        const double u = (x - middle) / half;
        return ((c[3] * u + c[2]) * u + c[1]) * u + c[0];
    }
    double slope(double x) const
    {
        const double u = (x - middle) / half;
        return ((3 * c[3] * u + 2 * c[2]) * u + c[1]) / half;
    }
};

std::optional<Polynomial> fitPolynomial(const std::vector<AreaPoint>& points, int degree)
{
    if (points.size() < std::size_t(degree) + 1)
        return std::nullopt;
    Polynomial p;
    const auto [least, most] = std::minmax_element(points.begin(), points.end(),
                                                   [](const AreaPoint& a, const AreaPoint& b) { return a.x < b.x; });
    p.middle = (least->x + most->x) / 2;
    p.half = (most->x - least->x) / 2;
    if (!(p.half > 0))
        return std::nullopt;
    const int n = degree + 1;
    // The normal equations A c = b, solved by elimination with the largest pivot.
    double a[4][5] = {};
    for (const AreaPoint& point : points) {
        const double u = (point.x - p.middle) / p.half;
        double powers[7] = {1, u, 0, 0, 0, 0, 0};
        for (int i = 2; i < 7; ++i)
            powers[i] = powers[i - 1] * u;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                a[i][j] += powers[i + j];
            a[i][n] += powers[i] * point.y;
        }
    }
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        if (a[pivot][col] == 0)
            return std::nullopt;
        std::swap(a[col], a[pivot]);
        for (int row = 0; row < n; ++row) {
            if (row == col)
                continue;
            const double f = a[row][col] / a[col][col];
            for (int j = col; j <= n; ++j)
                a[row][j] -= f * a[col][j];
        }
    }
    for (int i = 0; i < n; ++i)
        p.c[std::size_t(i)] = a[i][n] / a[i][i];
    return p;
}

} // namespace

double BeamMomentumSigma(int spreadPosition)
{
    return DispersionPercent(spreadPosition / kPositionsPerUnit) / 100.0;
}

double BeamSlopeSigma(int divergencePosition)
{
    return divergencePosition / kPositionsPerUnit / kMiddleSpeed;
}

double BeamAngleSigmaDeg(int divergencePosition)
{
    return std::atan(BeamSlopeSigma(divergencePosition)) * 180.0 / kPi;
}

std::uint32_t NextBeamSeed(std::uint32_t seed)
{
    // SplitMix64's finaliser: every bit of the seed stirs every bit of the result.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    const std::uint32_t next = std::uint32_t(z ^ (z >> 32));
    return next == seed ? next + 1 : next;
}

double PortableLog(double x)
{
    constexpr double kLn2 = 0.693147180559945309417;
    constexpr double kSqrtHalf = 0.707106781186547524401;
    // x = m · 2^e exactly, m in [√½, √2); ln m = 2 artanh f with f = (m − 1)/(m + 1), |f| ≤ 0,172,
    // whose series in f² has shrunk below 10^-17 after eleven terms.
    int e = 0;
    double m = std::frexp(x, &e);
    if (m < kSqrtHalf) {
        m *= 2.0;
        --e;
    }
    const double f = (m - 1.0) / (m + 1.0);
    const double s = f * f;
    double series = 1.0 / 21.0;
    for (int k = 19; k >= 1; k -= 2)
        series = series * s + 1.0 / k;
    return e * kLn2 + 2.0 * f * series;
}

std::vector<BeamDraw> BeamDraws(std::uint32_t seed, int count)
{
    std::mt19937_64 generator(seed);
    std::vector<BeamDraw> draws(std::size_t(std::max(count, 0)));
    for (BeamDraw& draw : draws)
        draw = normalPair(generator);
    return draws;
}

bool BeamSetting::operator==(const BeamSetting& o) const
{
    return positions == o.positions && electrons == o.electrons && seed == o.seed && screenRow == o.screenRow
        && slit == o.slit;
}

int BeamBand(const BeamDraw& draw)
{
    const int nearest = draw.momentum < 0 ? -int(-draw.momentum + 0.5) : int(draw.momentum + 0.5);
    return std::clamp(nearest, -kBeamBands / 2, kBeamBands / 2) + kBeamBands / 2;
}

BeamStart BeamStartOf(const SliderPositions& positions, const BeamDraw& draw)
{
    const double ratio = 1.0 + BeamMomentumSigma(positions.spread) * draw.momentum;
    const double slope = BeamSlopeSigma(positions.divergence) * draw.slope;
    const double speed = kMiddleSpeed * ratio / std::sqrt(1.0 + slope * slope);
    return {ratio, {speed, speed * slope}};
}

std::optional<double> BeamAxisCrossing(const FieldMask& mask, const SliderPositions& positions, int screenRow,
                                       double momentumRatio, long maxSteps)
{
    return axisCrossing(mask, fieldCoefficient(positions), screenRow, momentumRatio, maxSteps);
}

std::optional<DispersionLine> FitDispersionLine(const FieldMask& mask, const SliderPositions& positions, int screenRow,
                                               long maxSteps)
{
    // The crossings of electrons along the axis climb over the momentum in fine stairs (a step more
    // or less in the field), so the dispersion is a fitted line's slope, not two electrons'.
    const double k = fieldCoefficient(positions);
    double reach = kFirstGuessPercent;
    const auto below = axisCrossing(mask, k, screenRow, 1.0 - kFirstGuessPercent / 100.0, maxSteps);
    const auto above = axisCrossing(mask, k, screenRow, 1.0 + kFirstGuessPercent / 100.0, maxSteps);
    if (below && above && *above != *below)
        reach = std::clamp(kDispersionReachMm * 2.0 * kFirstGuessPercent / std::abs(*above - *below),
                           kLeastReachPercent, kMostReachPercent);
    const auto line = fitPolynomial(axisCrossings(mask, k, screenRow, -reach, reach, kDispersionElectrons, maxSteps), 1);
    if (!line)
        return std::nullopt;
    return DispersionLine{(*line)(0.0), line->slope(0.0), reach};
}

BeamRaster::BeamRaster() : counts_(std::size_t(kBeamBands) * kBandStride, 0) {}

void BeamRaster::clear()
{
    std::fill(counts_.begin(), counts_.end(), std::uint16_t(0));
}

std::vector<BeamDot> BeamFlight::dotsAt(double ns) const
{
    std::vector<BeamDot> dots;
    dots.reserve(steps.size());
    for (std::size_t n = 0; n < steps.size(); ++n) {
        const double step = ns / nsPerStep[n];
        if (!(step >= 0) || step > steps[n])
            continue;
        // Samples every kBeamSampleEvery steps, the last one after steps[n].
        const double at = step / kBeamSampleEvery;
        const std::size_t last = first[n + 1] - 1 - first[n];
        std::size_t i = std::min(std::size_t(at), last > 0 ? last - 1 : 0);
        const FlightPoint& a = points[first[n] + i];
        const FlightPoint& b = points[first[n] + std::min(i + 1, last)];
        const double stepA = double(i) * kBeamSampleEvery;
        const double stepB = i + 1 == last ? double(steps[n]) : stepA + kBeamSampleEvery;
        const double t = stepB > stepA ? (step - stepA) / (stepB - stepA) : 0.0;
        dots.push_back({{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}, band[n]});
    }
    return dots;
}

BeamTrace::BeamTrace(const BeamSetting& setting, const FieldMask& mask, long maxStepsPerElectron, bool keepFlight)
    : mask_(mask), maxSteps_(maxStepsPerElectron), keepFlight_(keepFlight)
{
    restart(setting);
}

void BeamTrace::restart(const BeamSetting& setting)
{
    const bool sameDraws = setting.seed == setting_.seed && setting.electrons <= int(draws_.size());
    setting_ = setting;
    setting_.electrons = std::clamp(setting_.electrons, 0, kBeamElectronsMax);
    if (!sameDraws)
        draws_ = BeamDraws(setting_.seed, setting_.electrons);
    traced_ = 0;
    cancelled_ = false;
    trapped_ = 0;
    steps_ = 0;
    raster_.clear();
    flight_.points.clear();
    flight_.first.assign(1, 0);
    flight_.steps.clear();
    flight_.nsPerStep.clear();
    flight_.band.clear();
    crossings_.clear();
    passed_.clear();
    crossings_.reserve(std::size_t(setting_.electrons));
    passed_.reserve(std::size_t(setting_.electrons));
    line_ = FitDispersionLine(mask_, setting_.positions, setting_.screenRow, maxSteps_);
    ticks_.reset();
}

int BeamTrace::advance(int count, const std::atomic<bool>* cancel)
{
    const int start = traced_;
    const int end = std::min(setting_.electrons, traced_ + std::max(count, 0));
    while (traced_ < end && !cancelled_) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled_ = true;
            break;
        }
        const int next = std::min(end, traced_ + kCancelEvery);
        traceRange(traced_, next);
        traced_ = next;
    }
    return traced_ - start;
}

bool BeamTrace::run(const std::function<void(const BeamTrace&)>& chunkDone, const std::atomic<bool>* cancel)
{
    while (!done() && !cancelled_) {
        advance(traced_ == 0 ? kFirstChunk : kChunk, cancel);
        if (chunkDone && !cancelled_)
            chunkDone(*this);
    }
    return !cancelled_;
}

// Electrons begin to end − 1, with the equation and the step of the five rays (RayTracer.cpp) in
// plain double arithmetic: where the field test finds field, a = k · (−vy, vx) and v ← a·dt + v,
// then x ← v·dt + x; the pixel is 100·x rounded half to even from the model origin (100, 92). An
// electron ends with the step whose pixel leaves the area, at the step limit, or where it crosses
// the screen row outside the slit.
void BeamTrace::traceRange(int begin, int end)
{
    const double k = fieldCoefficient(setting_.positions);
    const int row = setting_.screenRow;
    const bool slit = setting_.slit.has_value();
    const double slitCentre = slit ? setting_.slit->centre : 0.0;
    const double slitHalf = slit ? setting_.slit->width / 2.0 : 0.0;
    constexpr long kNever = std::numeric_limits<long>::max();
    const long limit = maxSteps_ > 0 ? maxSteps_ : kNever;
    crossings_.resize(std::size_t(end), NaN());
    passed_.resize(std::size_t(end), 0);
    if (keepFlight_) {
        flight_.steps.resize(std::size_t(end), 0);
        flight_.nsPerStep.resize(std::size_t(end), 0.0f);
        flight_.band.resize(std::size_t(end), 0);
    }
    // The flights of the electrons that ended, in the order they ended: electron, first point, count.
    std::vector<FlightPoint> ended;
    std::vector<std::array<std::uint32_t, 3>> endedSpans;
    std::uint16_t* const counts = raster_.data();

    // The step after `step` at which an electron is sampled or meets the step limit.
    const auto nextEvent = [&](long step) {
        return std::min(keepFlight_ ? (step / kBeamSampleEvery + 1) * kBeamSampleEvery : kNever, limit);
    };
    Lanes lanes;
    // Electrons of nearly the same momentum follow nearly the same path: traced side by side, they
    // share the raster's cache lines. The order changes no sum.
    std::vector<int> order(std::size_t(end - begin));
    for (int e = begin; e < end; ++e)
        order[std::size_t(e - begin)] = e;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return draws_[std::size_t(a)].momentum < draws_[std::size_t(b)].momentum;
    });
    int next = begin;
    const auto fill = [&](int n) {
        const int e = order[std::size_t(next++ - begin)];
        const BeamStart start = BeamStartOf(setting_.positions, draws_[std::size_t(e)]);
        const int band = BeamBand(draws_[std::size_t(e)]);
        lanes.electron[n] = e;
        lanes.bandStart[n] = band * BeamRaster::kBandStride;
        lanes.steps[n] = 0;
        lanes.nextEvent[n] = nextEvent(0);
        lanes.x[n] = 0;
        lanes.y[n] = 0;
        lanes.vx[n] = start.velocity.vx;
        lanes.vy[n] = start.velocity.vy;
        lanes.px[n] = kFirstTestX;
        lanes.py[n] = kFirstTestY;
        lanes.lastPixel[n] = -1;
        lanes.crossed[n] = false;
        if (keepFlight_) {
            lanes.flight[n].clear();
            lanes.flight[n].push_back(flightPoint(0, 0));
            const double path = kPixelsPerUnit * kMiddleSpeed * start.momentumRatio * kTimeStep; // mm per step
            const double beta = Beta(MomentumMeV(100.0 * start.momentumRatio));
            flight_.nsPerStep[std::size_t(e)] = float(path / (beta * kSpeedOfLightMmPerNs));
            flight_.band[std::size_t(e)] = std::uint8_t(band);
        }
    };
    const auto finish = [&](int n, bool trapped) {
        const int e = lanes.electron[n];
        steps_ += lanes.steps[n];
        trapped_ += trapped;
        if (keepFlight_) {
            if (lanes.steps[n] % kBeamSampleEvery != 0)
                lanes.flight[n].push_back(flightPoint(lanes.x[n], lanes.y[n]));
            flight_.steps[std::size_t(e)] = std::uint32_t(lanes.steps[n]);
            endedSpans.push_back({std::uint32_t(e), std::uint32_t(ended.size()), std::uint32_t(lanes.flight[n].size())});
            ended.insert(ended.end(), lanes.flight[n].begin(), lanes.flight[n].end());
        }
    };
    // Takes lane n's electron out; the last lane moves into its place.
    const auto remove = [&](int n) {
        const int last = --lanes.count;
        if (n == last)
            return;
        lanes.electron[n] = lanes.electron[last];
        lanes.bandStart[n] = lanes.bandStart[last];
        lanes.steps[n] = lanes.steps[last];
        lanes.nextEvent[n] = lanes.nextEvent[last];
        lanes.x[n] = lanes.x[last];
        lanes.y[n] = lanes.y[last];
        lanes.vx[n] = lanes.vx[last];
        lanes.vy[n] = lanes.vy[last];
        lanes.xBefore[n] = lanes.xBefore[last];
        lanes.yBefore[n] = lanes.yBefore[last];
        lanes.px[n] = lanes.px[last];
        lanes.py[n] = lanes.py[last];
        lanes.lastPixel[n] = lanes.lastPixel[last];
        lanes.crossed[n] = lanes.crossed[last];
        std::swap(lanes.flight[n], lanes.flight[last]);
    };

    while (lanes.count < kLanes && next < end)
        fill(lanes.count++);
    while (lanes.count > 0) {
        const int count = lanes.count;
        // The field acts according to the pixel reached by the previous step; the velocity first.
        for (int n = 0; n < count; ++n) {
            if (mask_.BearsField(lanes.px[n], lanes.py[n])) {
                const double ax = -lanes.vy[n] * k;
                const double ay = lanes.vx[n] * k;
                lanes.vx[n] = ax * kTimeStep + lanes.vx[n];
                lanes.vy[n] = ay * kTimeStep + lanes.vy[n];
            }
        }
        // Then the position with the new velocity and its pixel; every pixel the path enters counts
        // once for it, without a branch (which way it goes is as good as random): a pixel outside
        // the area counts in a spare cell.
        for (int n = 0; n < count; ++n) {
            lanes.xBefore[n] = lanes.x[n];
            lanes.yBefore[n] = lanes.y[n];
            lanes.x[n] = lanes.vx[n] * kTimeStep + lanes.x[n];
            lanes.y[n] = lanes.vy[n] * kTimeStep + lanes.y[n];
            const int px = roundHalfEven(kPixelsPerUnit * lanes.x[n]) + kOriginX;
            const int py = kOriginY - roundHalfEven(kPixelsPerUnit * lanes.y[n]);
            lanes.px[n] = px;
            lanes.py[n] = py;
            ++lanes.steps[n];
            const bool inside = unsigned(px) < unsigned(kAreaWidth) && unsigned(py) < unsigned(kAreaHeight);
            const int pixel = inside ? py * kAreaWidth + px : BeamRaster::kPixels;
            std::uint16_t& cell = counts[lanes.bandStart[n] + pixel];
            cell = std::uint16_t(cell + ((pixel != lanes.lastPixel[n]) & (cell != 0xFFFF)));
            lanes.lastPixel[n] = pixel;
        }
        // What happens seldom: a sample, the step limit, the screen row, the end.
        for (int n = 0; n < lanes.count;) {
            const bool goesOn = RayGoesOn(lanes.px[n], lanes.py[n]);
            const bool nearRow = !lanes.crossed[n] && unsigned(lanes.py[n] - row + 1) <= 2u;
            const bool event = lanes.steps[n] >= lanes.nextEvent[n];
            if (goesOn && !nearRow && !event) {
                ++n;
                continue;
            }
            bool trapped = false;
            if (event) {
                if (keepFlight_ && lanes.steps[n] % kBeamSampleEvery == 0)
                    lanes.flight[n].push_back(flightPoint(lanes.x[n], lanes.y[n]));
                trapped = goesOn && lanes.steps[n] >= limit;
                lanes.nextEvent[n] = nextEvent(lanes.steps[n]);
            }
            bool stopped = false;
            if (nearRow) {
                // The first time the path reaches the screen row.
                if (const auto x = rowCrossing(lanes.xBefore[n], lanes.yBefore[n], lanes.x[n], lanes.y[n], row)) {
                    lanes.crossed[n] = true;
                    const std::size_t e = std::size_t(lanes.electron[n]);
                    crossings_[e] = *x;
                    const bool through = !slit || std::abs(*x - slitCentre) <= slitHalf;
                    passed_[e] = through;
                    stopped = !through;
                }
            }
            if (goesOn && !stopped && !trapped) {
                ++n;
                continue;
            }
            finish(n, trapped);
            remove(n);
        }
        // New electrons only now, so that each begins with its first step.
        while (lanes.count < kLanes && next < end)
            fill(lanes.count++);
    }
    if (!slit)
        for (int e = begin; e < end; ++e)
            passed_[std::size_t(e)] = 1;

    if (keepFlight_) {
        std::sort(endedSpans.begin(), endedSpans.end());
        flight_.points.reserve(flight_.points.size() + ended.size());
        for (const auto& [e, first, size] : endedSpans) {
            flight_.points.insert(flight_.points.end(), ended.begin() + first, ended.begin() + first + size);
            flight_.first.push_back(std::uint32_t(flight_.points.size()));
        }
    }
}

double MomentumTickStep(double dispersionMmPerPercent, double minSpacing)
{
    const double d = std::abs(dispersionMmPerPercent);
    if (!(d > 0) || !std::isfinite(d))
        return 0;
    for (double decade = 0.01; decade <= 1000; decade *= 10)
        for (const double nice : {1.0, 2.0, 5.0})
            if (d * nice * decade >= minSpacing)
                return nice * decade;
    return 0;
}

BeamSummary BeamTrace::summary() const
{
    BeamSummary s;
    s.setting = setting_;
    s.traced = traced_;
    s.trapped = trapped_;
    s.momentumSigmaPercent = BeamMomentumSigma(setting_.positions.spread) * 100.0;
    s.angleSigmaDeg = BeamAngleSigmaDeg(setting_.positions.divergence);

    BeamSpectrum& spectrum = s.spectrum;
    spectrum.screenRow = setting_.screenRow;
    spectrum.histogram.assign(kAreaWidth, 0);
    if (line_) {
        spectrum.referenceX = line_->referenceX;
        spectrum.dispersionMmPerPercent = line_->mmPerPercent;
    }
    spectrum.passedHistogram.assign(kAreaWidth, 0);
    double sum = 0;
    for (int e = 0; e < traced_; ++e) {
        const double x = crossings_[std::size_t(e)];
        const int column = x >= -0.5 ? int(x + 0.5) : -1;
        if (column < 0 || column >= kAreaWidth)
            continue;
        ++spectrum.histogram[std::size_t(column)];
        spectrum.passedHistogram[std::size_t(column)] += passed_[std::size_t(e)];
        ++spectrum.reached;
        sum += x;
        spectrum.firstColumn = std::min(column, spectrum.firstColumn.value_or(column));
        spectrum.lastColumn = std::max(column, spectrum.lastColumn.value_or(column));
    }
    if (spectrum.reached > 0) {
        const double mean = sum / spectrum.reached;
        spectrum.meanX = mean;
        if (spectrum.reached > 1) {
            double squares = 0;
            for (int e = 0; e < traced_; ++e) {
                const double x = crossings_[std::size_t(e)];
                if (x >= -0.5 && x + 0.5 < kAreaWidth)
                    squares += (x - mean) * (x - mean);
            }
            spectrum.sigmaMm = std::sqrt(squares / (spectrum.reached - 1));
        }
    }

    // The scale: ticks every step over the columns that received electrons, on a cubic fitted to
    // electrons along the axis over that range (the stairs smoothed, the bend of a wide range kept).
    // The scale reaches at least kScaleReachMm either side of p₀, so that a narrow spectrum still
    // has labelled ticks beside its middle; a wide one takes a coarser step.
    // Where momentum hardly moves the crossing (no field, a screen above the magnet), no scale.
    const bool scale = line_ && std::abs(line_->mmPerPercent) >= kLeastScaleDispersion;
    double step = scale ? MomentumTickStep(line_->mmPerPercent, look::beam::tickSpacing) : 0;
    if (spectrum.firstColumn && scale && step > 0) {
        const double d = line_->mmPerPercent;
        const double left = std::min(*spectrum.firstColumn - 0.5 - line_->referenceX, -kScaleReachMm);
        const double right = std::max(*spectrum.lastColumn + 0.5 - line_->referenceX, kScaleReachMm);
        const double a = std::max(std::min(left / d, right / d), kScaleLeastPercent);
        const double b = std::min(std::max(left / d, right / d), kScaleMostPercent);
        int from = int(std::ceil(a / step));
        int to = int(std::floor(b / step));
        while (to - from >= kMostTicks && step > 0) {
            step = MomentumTickStep(1.0, 1.5 * step); // the next of 1, 2, 5 × a power of ten
            from = int(std::ceil(a / step));
            to = int(std::floor(b / step));
        }
        spectrum.tickStepPercent = step;
        if (step > 0 && from <= to) {
            if (!ticks_ || ticks_->from != from || ticks_->to != to || ticks_->step != step) {
                ticks_ = TickCache{from, to, step, {}};
                const double k = fieldCoefficient(setting_.positions);
                const auto cubic = fitPolynomial(axisCrossings(mask_, k, setting_.screenRow, from * step - line_->reachPercent,
                                                               to * step + line_->reachPercent, kScaleElectrons, maxSteps_),
                                                 3);
                if (cubic)
                    for (int i = from; i <= to; ++i)
                        ticks_->ticks.push_back({i * step, (*cubic)(i * step)});
            }
            spectrum.ticks = ticks_->ticks;
        }
    }

    if (setting_.slit) {
        SlitReading reading;
        reading.slit = *setting_.slit;
        const double sigma = BeamMomentumSigma(setting_.positions.spread);
        double least = 0, most = 0, total = 0;
        for (int e = 0; e < traced_; ++e) {
            if (!passed_[std::size_t(e)] || std::isnan(crossings_[std::size_t(e)]))
                continue;
            const double percent = 100.0 * sigma * draws_[std::size_t(e)].momentum;
            least = reading.passed ? std::min(least, percent) : percent;
            most = reading.passed ? std::max(most, percent) : percent;
            total += percent;
            ++reading.passed;
        }
        reading.passedPercent = traced_ > 0 ? 100.0 * reading.passed / traced_ : 0.0;
        if (reading.passed > 0)
            reading.bandFullPercent = most - least;
        if (reading.passed > 1) {
            const double mean = total / reading.passed;
            double squares = 0;
            for (int e = 0; e < traced_; ++e) {
                if (!passed_[std::size_t(e)] || std::isnan(crossings_[std::size_t(e)]))
                    continue;
                const double d = 100.0 * sigma * draws_[std::size_t(e)].momentum - mean;
                squares += d * d;
            }
            reading.bandSigmaPercent = std::sqrt(squares / (reading.passed - 1));
        }
        s.slit = reading;
    }
    return s;
}

void FillBeamCloud(const BeamRaster& raster, int electrons, bool coloursByMomentum, bool momentaDiffer,
                   std::uint8_t* rgba)
{
    namespace beam = look::beam;
    std::array<Rgba, kBeamBands> colours;
    for (int b = 0; b < kBeamBands; ++b) {
        const TColor c = RayColour(b, coloursByMomentum, clBlue, momentaDiffer);
        colours[std::size_t(b)] = {redOf(c), greenOf(c), blueOf(c), 255};
    }
    // Opacity = most · share / (share + half): a pixel that half of `half` of all electrons pass is
    // half as opaque as the most; the curve stays below the most and never saturates hard.
    const double scale = electrons > 0 ? 1.0 / electrons : 0.0;
    const double most = beam::cloudMostOpacity;
    const double half = beam::cloudHalfShare;
    std::array<const std::uint16_t*, kBeamBands> bands;
    for (int b = 0; b < kBeamBands; ++b)
        bands[std::size_t(b)] = raster.band(b);
    for (int i = 0; i < BeamRaster::kPixels; ++i) {
        std::uint8_t* p = rgba + 4 * std::size_t(i);
        int total = 0;
        int r = 0, g = 0, bl = 0;
        for (int b = 0; b < kBeamBands; ++b) {
            const int c = bands[std::size_t(b)][i];
            total += c;
            r += c * colours[std::size_t(b)].r;
            g += c * colours[std::size_t(b)].g;
            bl += c * colours[std::size_t(b)].b;
        }
        if (total == 0) {
            p[0] = p[1] = p[2] = p[3] = 0;
            continue;
        }
        const double share = total * scale;
        p[0] = std::uint8_t(r / total);
        p[1] = std::uint8_t(g / total);
        p[2] = std::uint8_t(bl / total);
        p[3] = std::uint8_t(roundHalfEven(most * share / (share + half)));
    }
}

} // namespace sim
