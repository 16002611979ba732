#pragma once

#include "ImageFieldMap.h"
#include "RayTracer.h"

#include <ostream>
#include <random>
#include <string>
#include <vector>

// The slider ranges, the built-in field map and the seed that the sweeps share.
namespace sweep {

constexpr int kMaxField = 9000;
constexpr int kMaxSpread = 300;
constexpr int kMaxDivergence = 100;
constexpr int kRandomSettings = 3000;
constexpr unsigned kRandomSeed = 20130901;

/// The spread and divergence positions at the ends of their ranges.
struct Corner
{
    const char* name;
    int spread;
    int divergence;
};

constexpr Corner kCorners[] = {{"Narrow", 0, 0},
                               {"Divergent", 0, kMaxDivergence},
                               {"Spread", kMaxSpread, 0},
                               {"SpreadAndDivergent", kMaxSpread, kMaxDivergence}};

inline void PrintTo(const Corner& corner, std::ostream* os)
{
    *os << corner.name;
}

/// The same kRandomSettings slider settings on every run, drawn uniformly from the slider ranges.
inline std::vector<sim::SliderPositions> randomSettings()
{
    std::mt19937 random(kRandomSeed);
    std::uniform_int_distribution<int> field(0, kMaxField);
    std::uniform_int_distribution<int> spread(0, kMaxSpread);
    std::uniform_int_distribution<int> divergence(0, kMaxDivergence);
    std::vector<sim::SliderPositions> settings;
    for (int n = 0; n < kRandomSettings; ++n)
        settings.push_back({field(random), spread(random), divergence(random)});
    return settings;
}

inline const sim::PixelFieldMap& builtInMap()
{
    static const sim::PixelFieldMap map = fieldMapFromImage(builtInFieldMapImage());
    return map;
}

/// The built-in map prepared for the tracer once, as the window does.
inline const sim::FieldMask& builtInMask()
{
    static const sim::FieldMask mask(builtInMap());
    return mask;
}

inline std::string describe(const sim::SliderPositions& p)
{
    return "field " + std::to_string(p.field) + ", spread " + std::to_string(p.spread) + ", divergence "
        + std::to_string(p.divergence);
}

} // namespace sweep
