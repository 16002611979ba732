#pragma once

#include "DrawingTarget.h"

#include <string>
#include <vector>

/// A drawing target that only counts: the steps of every ray, how many of its points lay outside
/// the simulation area, and where it ended. Keeps no points, so whole-range sweeps stay fast.
class StepCounter final : public sim::DrawingTarget
{
public:
    struct Ray
    {
        long steps = 0;         ///< LineTo calls, one per integration step
        long pointsOutside = 0; ///< LineTo points outside 1..720 × 1..570
        int endX = 0;
        int endY = 0;
    };

    const std::vector<Ray>& rays() const { return rays_; }

    /// What is wrong with the latest run, or an empty string: every one of the five rays must take
    /// minSteps to maxSteps steps and end with its first point outside the area.
    std::string problems(long minSteps, long maxSteps) const;

    void Refresh() override { rays_.clear(); }
    void SetPen(int, sim::TColor) override {}
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;

private:
    std::vector<Ray> rays_;
};
