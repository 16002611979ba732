#pragma once

#include "Series.h"

#include <string>
#include <vector>

namespace sim {

/// One kept series, two editors: two windows on one file, two tabs of one page. Each remembers
/// the kept rows as it last read or wrote them (the base); when it finds them changed by the other
/// before it writes, both changes are put together instead of the last writer's winning.
struct SeriesMerge
{
    /// The rows of both, in order; empty when they could not be put together.
    std::vector<SeriesSetting> settings;
    /// Together they hold more rows than a series keeps: nothing is merged, and each keeps its own.
    bool tooLarge = false;
    /// The other's changes reached this editor's rows: rows taken there came in, or rows it deleted went.
    bool changedByOther = false;
};

/// Puts together what `mine` and `theirs` each made of `base`. A row of the base stays unless
/// either deleted it ("Messreihe löschen" deletes them all); the rows either added come in at
/// their places, the other's first where both added at one place, and once where both added the
/// same. Rows are told apart by their settings and places: the same setting taken twice is two
/// rows. Where one of them left the base as it was, the result is exactly the other.
SeriesMerge MergeSeries(const std::vector<SeriesSetting>& base, const std::vector<SeriesSetting>& mine,
                        const std::vector<SeriesSetting>& theirs);

/// What an editor is told where the two could not be merged: "… mehr als 1000 Zeilen …".
std::string NotMergedText();

/// The settings of a series' rows, in order.
std::vector<SeriesSetting> SettingsOf(const Series& series);

} // namespace sim
