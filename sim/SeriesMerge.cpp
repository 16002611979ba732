#include "SeriesMerge.h"

#include "SharedTexts.h"

#include <algorithm>
#include <cstdint>

namespace sim {

namespace {

// For every row of the base: whether `changed` kept it; and the rows `changed` added after each
// base row (index 0: before the first), by the longest run of rows both have in order.
struct Changes
{
    std::vector<bool> kept;
    std::vector<std::vector<SeriesSetting>> added;
};

Changes changesFrom(const std::vector<SeriesSetting>& base, const std::vector<SeriesSetting>& changed)
{
    const std::size_t n = base.size(), m = changed.size();
    Changes changes{std::vector<bool>(n, false), std::vector<std::vector<SeriesSetting>>(n + 1)};
    // What they share at the start and the end needs no table; most changes are rows added at the end.
    std::size_t head = 0;
    while (head < n && head < m && base[head] == changed[head])
        ++head;
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && base[n - 1 - tail] == changed[m - 1 - tail])
        ++tail;
    const std::size_t rows = n - head - tail, columns = m - head - tail;
    // common[i][j]: the longest common run of base[head + i…] and changed[head + j…].
    std::vector<std::uint16_t> common((rows + 1) * (columns + 1), 0);
    const auto at = [columns](std::size_t i, std::size_t j) { return i * (columns + 1) + j; };
    for (std::size_t i = rows; i-- > 0;)
        for (std::size_t j = columns; j-- > 0;)
            common[at(i, j)] = base[head + i] == changed[head + j]
                ? std::uint16_t(common[at(i + 1, j + 1)] + 1)
                : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);

    for (std::size_t k = 0; k < head; ++k)
        changes.kept[k] = true;
    std::size_t i = 0, j = 0;
    // Rows added after base row head + i − 1 go into added[head + i].
    while (i < rows || j < columns) {
        if (i < rows && j < columns && base[head + i] == changed[head + j]) {
            changes.kept[head + i] = true;
            ++i;
            ++j;
        } else if (j < columns && (i == rows || common[at(i, j + 1)] >= common[at(i + 1, j)])) {
            changes.added[head + i].push_back(changed[head + j]);
            ++j;
        } else {
            ++i; // deleted
        }
    }
    for (std::size_t k = n - tail; k < n; ++k)
        changes.kept[k] = true;
    return changes;
}

} // namespace

SeriesMerge MergeSeries(const std::vector<SeriesSetting>& base, const std::vector<SeriesSetting>& mine,
                        const std::vector<SeriesSetting>& theirs)
{
    SeriesMerge merge;
    if (mine == base || theirs == mine) {
        merge.settings = theirs;
    } else if (theirs == base) {
        merge.settings = mine;
    } else {
        const Changes ours = changesFrom(base, mine);
        const Changes other = changesFrom(base, theirs);
        for (std::size_t k = 0; k <= base.size(); ++k) {
            if (k > 0 && ours.kept[k - 1] && other.kept[k - 1])
                merge.settings.push_back(base[k - 1]);
            const auto& theirsAdded = other.added[k];
            const auto& mineAdded = ours.added[k];
            merge.settings.insert(merge.settings.end(), theirsAdded.begin(), theirsAdded.end());
            if (mineAdded != theirsAdded)
                merge.settings.insert(merge.settings.end(), mineAdded.begin(), mineAdded.end());
        }
    }
    if (merge.settings.size() > Series::kMostRows) {
        merge.settings.clear();
        merge.tooLarge = true;
        return merge;
    }
    merge.changedByOther = merge.settings != mine;
    return merge;
}

std::string NotMergedText()
{
    return FillTemplate(texts::series::store::notMerged, {std::to_string(Series::kMostRows)});
}

std::vector<SeriesSetting> SettingsOf(const Series& series)
{
    std::vector<SeriesSetting> settings;
    settings.reserve(series.size());
    for (const SeriesRow& row : series.rows())
        settings.push_back(row.setting);
    return settings;
}

} // namespace sim
