/*
 * Fills the text templates for a series' row count and for the question that embeds it.
 */
#include "SeriesTexts.h"

#include "SharedTexts.h"

namespace sim {

std::string RowCountText(std::size_t rows, const NumberStyle& style)
{
    // Zero takes the plural template, like 2 and above.
    if (rows == 1)
        return std::string(texts::series::window::oneRow);
    return FillTemplate(texts::series::window::rowCount, {FormatNumber(double(rows), 0, style)});
}

std::string ClearQuestionText(std::size_t rows, const NumberStyle& style)
{
    return FillTemplate(texts::series::window::clearQuestion, {RowCountText(rows, style)});
}

} // namespace sim
