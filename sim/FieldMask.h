#pragma once

#include "FieldMap.h"

#include <cassert>
#include <cstdint>
#include <vector>

namespace sim {

/// A field map prepared for the tracer: one byte per pixel that says whether the field acts there,
/// for the area and a one-pixel border around it, which holds every pixel a field test can look at.
/// A test is then a single load, with no bounds check and no colour to decode. Built once per map;
/// the map is not needed afterwards.
class FieldMask
{
public:
    explicit FieldMask(const FieldMap& fieldMap);

    /// Whether the field acts at (x, y), for -1 ≤ x ≤ 720 and -1 ≤ y ≤ 570.
    bool BearsField(int x, int y) const
    {
        assert(x >= -1 && x <= kAreaWidth && y >= -1 && y <= kAreaHeight);
        return cells_[std::size_t((y + 1) * kStride + (x + 1))] != 0;
    }

private:
    static constexpr int kStride = kAreaWidth + 2;

    std::vector<std::uint8_t> cells_;
};

} // namespace sim
