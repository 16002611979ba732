/*
 * Samples the map once, border included; pixels outside the picture read CLR_INVALID and so count
 * as bearing field.
 */
#include "FieldMask.h"

namespace sim {

FieldMask::FieldMask(const FieldMap& fieldMap)
    : cells_(std::size_t(kStride) * std::size_t(kAreaHeight + 2))
{
    for (int y = -1; y <= kAreaHeight; ++y)
        for (int x = -1; x <= kAreaWidth; ++x)
            cells_[std::size_t((y + 1) * kStride + (x + 1))] = IsFieldFree(fieldMap.Pixels(x, y)) ? 0 : 1;
}

} // namespace sim
