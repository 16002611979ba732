#pragma once

#include "NumberFormat.h"

#include <cstddef>
#include <string>

namespace sim {

/// The number of rows of a series in words: "1 Zeile", "12 Zeilen".
std::string RowCountText(std::size_t rows, const NumberStyle& style = {});

/// The question before a whole series is deleted, naming its rows.
std::string ClearQuestionText(std::size_t rows, const NumberStyle& style = {});

} // namespace sim
