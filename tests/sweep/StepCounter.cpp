/*
 * Turns drawing calls into one tally per ray, opened by MoveTo and extended by each LineTo, from
 * which problems() judges the run once tracing has ended.
 */
#include "StepCounter.h"

#include "FieldMap.h"
#include "RayTracer.h"

namespace {

bool insideArea(int x, int y)
{
    return x >= 1 && x <= sim::kAreaWidth && y >= 1 && y <= sim::kAreaHeight;
}

} // namespace

void StepCounter::MoveTo(int x, int y)
{
    Ray ray;
    ray.endX = x;
    ray.endY = y;
    rays_.push_back(ray);
}

void StepCounter::LineTo(int x, int y)
{
    // A LineTo without a MoveTo before it opens a ray too, as back() needs a non-empty vector.
    if (rays_.empty())
        rays_.emplace_back();
    Ray& ray = rays_.back();
    ++ray.steps;
    if (!insideArea(x, y))
        ++ray.pointsOutside;
    ray.endX = x;
    ray.endY = y;
}

std::string StepCounter::problems(long minSteps, long maxSteps) const
{
    if (rays_.size() != std::size_t(sim::kRayCount))
        return std::to_string(rays_.size()) + " rays instead of " + std::to_string(sim::kRayCount);
    std::string found;
    for (std::size_t r = 0; r < rays_.size(); ++r) {
        const Ray& ray = rays_[r];
        const std::string name = "ray " + std::to_string(r + 1) + ": ";
        if (ray.steps < minSteps || ray.steps > maxSteps)
            found += name + std::to_string(ray.steps) + " steps; ";
        // Ending outside is not enough: if steps 900 and 901 both lie outside, pointsOutside is 2
        // and the ray ran on past its exit.
        if (insideArea(ray.endX, ray.endY))
            found += name + "ends inside the area at (" + std::to_string(ray.endX) + ", "
                + std::to_string(ray.endY) + "); ";
        else if (ray.pointsOutside != 1)
            found += name + "goes on after leaving the area; ";
    }
    return found;
}
