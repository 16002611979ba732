#pragma once

namespace sim {

/// The middle ray's speed in model units: every ray's speed and momentum is measured against it.
constexpr double kMiddleSpeed = 3.0;

/// A velocity in model units, y upward.
struct Velocity
{
    double vx = 0;
    double vy = 0;
};

/// The start velocity of ray i (1 to 5) for speed spread s and divergence d:
/// (3 + (i − 3)·s, (i − 3)·d), evaluated in this order in the extended arithmetic E and rounded to
/// doubles, as the tracer starts its rays. Written once, so the instruments read exactly the
/// velocities the tracer ran with.
template <typename E>
Velocity StartVelocity(double s, double d, int i)
{
    const E middle(kMiddleSpeed);
    return {((middle - middle * E(s)) + E(double(i)) * E(s)).toDouble(),
            ((E(0.0) - middle * E(d)) + E(double(i)) * E(d)).toDouble()};
}

} // namespace sim
