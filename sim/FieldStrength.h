#pragma once

namespace sim {

/// The magnetic flux density that one step of the field slider stands for, in millitesla.
constexpr double kMilliteslaPerFieldPosition = 0.0721712;

/// The field B at a position of the field slider, in millitesla.
constexpr double fieldInMillitesla(int fieldPosition)
{
    return kMilliteslaPerFieldPosition * fieldPosition;
}

} // namespace sim
