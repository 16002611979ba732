#pragma once

#include "RayTracer.h"
#include "TimeMarks.h"
#include "TracedPath.h"

#include <array>
#include <optional>
#include <vector>

namespace sim {

/// The five electrons in flight: where each is t ns after the five left the beam's origin (the
/// model origin, pixel (100, 92)) together, how it moves and what force acts on it there.
///
/// The clock is the time marks' (TimeMarks.h): t = 0 at the model origin, where every traced path
/// begins and the rays of a divergent beam part; each electron flies along its ray's unrounded path
/// at its own relativistic speed βc, so at t = 0.1 ns, 0.2 ns, … it stands on its ray's time marks.
/// The drawn ray's first ten pixels, from (kRayStartX, kRayStartY), are the beam's common way out of
/// the accelerator, where its rays have no directions of their own yet; the electrons are shown from
/// where they do.
///
/// The Lorentz force on an electron is F = e·v·B where the field acts on it (the steps on which the
/// tracer found field, TracedPath::fieldEdges), at right angles to its velocity and towards the centre
/// of its circle; elsewhere none. It is given in piconewtons (1 pN = 10⁻¹² N): at 6 MeV and B ≈ 145 mT
/// about 7 pN, numbers of a handy size where newtons would need a power of ten.
/// Only +, −, ×, ÷ and √ decide a position or a direction, so every edition puts the dots alike.

/// The time of one step forward or back: half the time marks' interval, so every second step stands
/// on a mark.
constexpr double kMotionStepNs = kTimeMarkIntervalNs / 2;

/// The slow motion's choices: seconds of playing for one ns of flight, the slowest last.
constexpr std::array<int, 4> kSecondsPerNs = {1, 2, 4, 10};
constexpr int kDefaultSecondsPerNs = 4;

/// The elementary charge in coulombs.
constexpr double kElementaryCharge = 1.602176634e-19;

/// One electron at a moment of its flight. Directions are unit vectors in area pixels (y down).
struct Electron
{
    int ray = 0;                 ///< 0 (the smallest momentum) to kRayCount − 1
    AreaPoint position{0, 0};    ///< on its unrounded path, where a pixel's centre is (x, y)
    AreaPoint direction{1, 0};   ///< of its velocity, along the path
    double beta = 0;             ///< its speed v/c
    double momentumMeV = 0;      ///< its momentum p in MeV/c
    bool inField = false;        ///< whether the magnet's field acts on it here
    AreaPoint forceDirection{0, 0}; ///< of the Lorentz force, towards the circle's centre; (0, 0) outside
    double forcePiconewton = 0;  ///< e·v·B in pN; 0 outside the field

    /// Its velocity in mm per ns (area pixels per ns).
    AreaPoint velocityMmPerNs() const;
    /// The Lorentz force's components in pN.
    AreaPoint forceComponents() const;
};

/// The electrons of a run.
class Motion
{
public:
    /// No electrons: a motion over no run.
    Motion() = default;
    /// The electrons on these paths (TraceRays with paths) in the field of this field position.
    Motion(const TracedPaths& paths, int fieldPosition);
    /// The same for a new run, in the buffers of the last one: a slider moved while the motion
    /// plays changes the paths in every frame.
    void assign(const TracedPaths& paths, int fieldPosition);

    /// The time at which the last electron leaves the area (or its path ends): the motion's end.
    double endNs() const { return endNs_; }

    /// Electron `ray` at time t (clamped to 0 and later); none once it has left the area, or on an
    /// empty path.
    std::optional<Electron> electron(int ray, double t) const;
    /// All five at time t.
    std::array<std::optional<Electron>, kRayCount> electrons(double t) const;

private:
    struct Ray
    {
        std::vector<AreaPoint> points;
        std::vector<long> fieldEdges;
        std::vector<double> along; ///< path length from the origin to each point, in mm
        double shownUntilMm = 0;   ///< where it leaves the area, or its path's length
        bool leaves = false;       ///< whether it leaves the area there
        double beta = 0;
        double momentumMeV = 0;
        double mmPerNs = 0;
    };

    std::array<Ray, kRayCount> rays_;
    double fieldTesla_ = 0;
    double endNs_ = 0;
};

/// The time one step forward (direction > 0) or back (direction < 0) from t: the next multiple of
/// kMotionStepNs that way, within 0 and end.
double StepTime(double t, int direction, double endNs);

/// The time after playing `seconds` from t at this slow motion (seconds per ns), at most end.
double PlayedTime(double t, double seconds, int secondsPerNs, double endNs);

} // namespace sim
