#pragma once

#include "Series.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

/// A number as the spreadsheet files write it: decimal comma, no grouping, and an ASCII
/// hyphen-minus, since LibreOffice and Excel take U+2212 for text, not for a minus sign.
std::string SpreadsheetNumber(double value, int decimals);

/// The series as a CSV file that German spreadsheets open with a double click: UTF-8 with a byte
/// order mark, semicolons between fields, one header row of headings with units, then one line per
/// row with the table's cells (empty where the table's are).
///
/// Lines end in CR LF, as RFC 4180 has it and Excel writes its own, so that the file reads alike
/// on every system (LibreOffice and Excel take LF too, old Windows editors do not).
std::string SeriesCsv(const Series& series);

/// The same cells separated by tabs, lines ending in LF, for the clipboard, from which a
/// spreadsheet or a word processor takes them as a table. (The systems' clipboards turn LF into
/// their own line ends.)
std::string SeriesTabText(const Series& series);

/// The stored form of a series, kept by the page in its local storage and by the window in the
/// user's data folder: a line naming the format and its version, one naming the fields, then each
/// row's setting and whether it is left out of the fit (1) or not (0), and a last line with the
/// number of rows. Only the settings are stored: the numbers are measured from them again, exactly
/// as they were, and always as the program now shows them.
///
///     Bahnwender-Messreihe;2
///     Feldposition;Dispersionsposition;Divergenzposition;Schirmzeile;Ausgelassen
///     2013;0;100;540;0
///     Ende;1
///
/// Version 1, which had no fifth field, is read too.
std::string WriteStoredSeries(const Series& series);

/// Why a stored series was not read, or not all of it.
enum class StoredSeriesProblem
{
    None,
    TooLarge,     ///< more rows than a series keeps: the first kMostRows are read all the same
    NotASeries,   ///< does not begin as the stored form does
    NewerVersion, ///< written by a later version of the format
    Malformed,    ///< a line that is not as the format has it, or a value out of its range
};

/// The longest text the reader looks at: a full series takes under 20 000 bytes.
constexpr std::size_t kMostStoredSeriesBytes = 65536;

struct StoredSeries
{
    /// Every row's setting, in order; empty when not read, the first kMostRows when TooLarge.
    std::vector<SeriesSetting> settings;
    std::vector<bool> leftOut; ///< for each setting, whether its row is left out of the fit
    StoredSeriesProblem problem = StoredSeriesProblem::None;
    int line = 0;                        ///< the line at fault for Malformed, counted from 1
    std::string message;                 ///< German, for the user; empty when read
};

/// Reads the stored form; anything else, a text cut short included, is refused as a whole with its
/// reason, whatever it holds. A UTF-8 byte order mark at the start and CR LF line ends are accepted.
/// A series with more rows than a series keeps (a text longer than kMostStoredSeriesBytes can only
/// be that, or no series) is read up to that many rows and said to be too large: the caller keeps
/// the whole text aside before anything is written in its place.
StoredSeries ReadStoredSeries(std::string_view text);

/// The rows measured again at the stored settings, in order (as many as the series takes). Rows of
/// `measured` at a setting are taken over instead of being measured again: a setting always
/// measures the same.
Series RestoreSeries(const std::vector<SeriesSetting>& settings, SeriesMeter& meter, const Series& measured = {});
/// The same, with the rows left out of the fit as they were stored.
Series RestoreSeries(const StoredSeries& stored, SeriesMeter& meter, const Series& measured = {});

} // namespace sim
