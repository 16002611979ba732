/*
 * Writes a series as a table for spreadsheets, separated by semicolons or tabs, and as a stored
 * text that can be read back. Both tables come from one template and differ in separator, line end
 * and the treatment of headings. The stored text holds settings and left-out marks but no
 * measurements; RestoreSeries gets those from rows already measured or else from the meter. The
 * reader goes from format name and version over the field names to the rows and the end line that
 * counts them, and stops at the first problem.
 */
#include "SeriesFile.h"

#include "SharedTexts.h"
#include "SliderUnits.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

namespace storeTexts = texts::series::store;

// By this mark at the start spreadsheet programs recognise UTF-8. The CSV text begins with it, and
// the reader of stored series skips it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCsvSeparator = ';';
constexpr std::string_view kCsvLineEnd = "\r\n";
constexpr char kTab = '\t';
constexpr char kQuote = '"';

// The stored form's fixed words: part of the format, never translated.
constexpr std::string_view kStoredFormat = "Bahnwender-Messreihe";
constexpr int kStoredVersion = 2;
constexpr std::string_view kStoredFields = "Feldposition;Dispersionsposition;Divergenzposition;Schirmzeile;Ausgelassen";
// Version 1 stored the settings alone.
constexpr int kFirstVersion = 1;
constexpr std::string_view kFirstVersionFields = "Feldposition;Dispersionsposition;Divergenzposition;Schirmzeile";
constexpr std::string_view kStoredEnd = "Ende";
constexpr char kStoredSeparator = ';';
// The lines around the rows: the format, the field names and the end.
constexpr std::size_t kStoredFrameLines = 3;
constexpr std::size_t kSettingFieldCount = 4;
// Longer than any value of a field ("9000"), short enough that no int overflows.
constexpr std::size_t kMostDigits = 6;

// A heading as a CSV field: quoted (quotes doubled) where it holds a separator, quote or line end.
std::string csvField(const std::string& text)
{
    // The list contains the CSV separator itself, so a change of kCsvSeparator must be made here
    // too.
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted(1, kQuote);
    for (char c : text) {
        // A quote inside is written twice: a"b becomes "a""b" with its enclosing quotes.
        if (c == kQuote)
            quoted += kQuote;
        quoted += c;
    }
    return quoted + kQuote;
}

// A heading as a tab-separated field, which has no quoting: tabs and line ends become spaces.
std::string tabField(std::string text)
{
    for (char& c : text)
        if (c == kTab || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// Just the headings pass through `field`. The cells are numbers with a decimal comma, which
// clashes with neither the semicolon nor the tab.
template <typename Field>
std::string table(const Series& series, char separator, std::string_view lineEnd, Field field)
{
    std::string out;
    const auto& columns = SeriesColumns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out += separator;
        out += field(ColumnInfo(columns[c]).heading);
    }
    out += lineEnd;
    for (const SeriesRow& row : series.rows()) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out += separator;
            // An absent value adds no text, but its separator is already written, so the columns
            // after it keep their places.
            if (const std::optional<double> value = ColumnValue(row, columns[c]))
                out += SpreadsheetNumber(*value, ColumnInfo(columns[c]).decimals);
        }
        out += lineEnd;
    }
    return out;
}

StoredSeries refused(StoredSeriesProblem problem, std::string message, int line = 0)
{
    StoredSeries stored;
    stored.problem = problem;
    stored.line = line;
    stored.message = std::move(message);
    return stored;
}

StoredSeries malformed(int line)
{
    return refused(StoredSeriesProblem::Malformed, FillTemplate(storeTexts::malformed, {std::to_string(line)}), line);
}

// A whole number as the writer writes it: digits only, no sign, no leading zero.
std::optional<int> wholeNumber(std::string_view text)
{
    // The length is tested before any digit is added up, so the largest result is 999999. "0"
    // passes and "07" does not, which leaves one written form for each number.
    if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text.front() == '0'))
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The text split at a separator, every piece kept (empty ones too).
std::vector<std::string_view> split(std::string_view text, char separator)
{
    // The pieces are views into the text and must not outlive it. "a;;b" gives "a", "" and "b"; an
    // empty text gives one empty piece, so the first piece can be read without a check.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

bool within(int value, PositionRange range)
{
    return value >= range.first && value <= range.last;
}

struct StoredRow
{
    SeriesSetting setting;
    bool leftOut = false;
};

// A row of the version's form: the four positions, and from version 2 on the flag.
std::optional<StoredRow> rowOf(std::string_view line, int version)
{
    const std::vector<std::string_view> fields = split(line, kStoredSeparator);
    const bool flagged = version > kFirstVersion;
    // Version 1 needs exactly 4 fields, version 2 exactly 5. The end line has 2 and so fails here,
    // which lets the reader try each line as a row first.
    if (fields.size() != kSettingFieldCount + (flagged ? 1 : 0))
        return std::nullopt;
    StoredRow row;
    if (flagged) {
        if (fields.back() != "0" && fields.back() != "1")
            return std::nullopt;
        row.leftOut = fields.back() == "1";
    }
    std::array<int, kSettingFieldCount> values{};
    // Runs over the four numbers alone; the flag behind them has been dealt with above.
    for (std::size_t f = 0; f < kSettingFieldCount; ++f) {
        const std::optional<int> value = wholeNumber(fields[f]);
        if (!value)
            return std::nullopt;
        values[f] = *value;
    }
    SeriesSetting& setting = row.setting;
    // The order is the one in which WriteStoredSeries puts the values out.
    setting.positions = {values[0], values[1], values[2]};
    setting.screenRow = values[3];
    // Stops positions outside the sliders' and the screen's ranges before anything is traced with
    // them.
    if (!within(setting.positions.field, SliderPositionRange(Slider::Field))
        || !within(setting.positions.spread, SliderPositionRange(Slider::Spread))
        || !within(setting.positions.divergence, SliderPositionRange(Slider::Divergence))
        || !within(setting.screenRow, {kFirstScreenRow, kLastScreenRow}))
        return std::nullopt;
    return row;
}

} // namespace

std::string SpreadsheetNumber(double value, int decimals)
{
    std::string text = FormatNumber(value, decimals, NumberStyle{",", false});
    // Spreadsheets read a plain hyphen as a sign, so it replaces the formatter's minus: -1.5 with
    // one decimal comes out as "-1,5".
    if (text.compare(0, kMinusSign.size(), kMinusSign) == 0)
        text.replace(0, kMinusSign.size(), "-");
    return text;
}

std::string SeriesCsv(const Series& series)
{
    return std::string(kByteOrderMark) + table(series, kCsvSeparator, kCsvLineEnd, csvField);
}

std::string SeriesTabText(const Series& series)
{
    return table(series, kTab, "\n", tabField);
}

// One row at positions 10, 20 and 30 with screen row 400, not left out, gives four lines:
// "Bahnwender-Messreihe;2", the field names, "10;20;30;400;0" and "Ende;1".
std::string WriteStoredSeries(const Series& series)
{
    std::string out = std::string(kStoredFormat) + kStoredSeparator + std::to_string(kStoredVersion) + '\n';
    out += std::string(kStoredFields) + '\n';
    for (const SeriesRow& row : series.rows()) {
        const SeriesSetting& s = row.setting;
        for (int value : {s.positions.field, s.positions.spread, s.positions.divergence, s.screenRow})
            out += std::to_string(value) + kStoredSeparator;
        out += row.leftOut ? "1\n" : "0\n";
    }
    return out + std::string(kStoredEnd) + kStoredSeparator + std::to_string(series.size()) + '\n';
}

StoredSeries ReadStoredSeries(std::string_view text)
{
    // Past what the reader looks at there can only be more rows than a series keeps, or no series:
    // the lines before are read, the last one perhaps cut, and never the end line.
    const bool longer = text.size() > kMostStoredSeriesBytes;
    if (longer)
        text = text.substr(0, kMostStoredSeriesBytes);
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    // The last line end is remembered and then removed, since splitting would otherwise add an
    // empty line behind the end line. The end line is accepted below just when it was there.
    const bool ended = !longer && !text.empty() && text.back() == '\n';
    if (ended)
        text.remove_suffix(1);

    std::vector<std::string_view> lines = split(text, '\n');
    // Lets a text whose line ends became "\r\n" on its way read the same. This shortens the views
    // and leaves the text itself alone.
    for (std::string_view& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

    // There is a first line even for an empty text, which is then refused as not being a series.
    const std::vector<std::string_view> first = split(lines[0], kStoredSeparator);
    if (first.size() != 2 || first[0] != kStoredFormat)
        return refused(StoredSeriesProblem::NotASeries, std::string(storeTexts::notASeries));
    const std::optional<int> version = wholeNumber(first[1]);
    if (!version || *version < kFirstVersion)
        return malformed(1);
    // Told apart from a malformed text, so that the message can say that the form is newer than
    // this reader.
    if (*version > kStoredVersion)
        return refused(StoredSeriesProblem::NewerVersion, std::string(storeTexts::newerVersion));
    if (lines.size() < 2 || lines[1] != (*version == kFirstVersion ? kFirstVersionFields : kStoredFields))
        return malformed(2);

    // Every row up to the end line, which counts them: a text cut anywhere is refused, not read short.
    StoredSeries stored;
    for (std::size_t n = 2; n < lines.size(); ++n) {
        if (const std::optional<StoredRow> row = rowOf(lines[n], *version)) {
            // Reached with the 1001st valid row. Unlike the other refusals, this one returns the
            // first 1000 settings and marks along with the problem.
            if (stored.settings.size() == Series::kMostRows) {
                stored.problem = StoredSeriesProblem::TooLarge;
                stored.message = FillTemplate(storeTexts::tooLarge, {std::to_string(Series::kMostRows)});
                return stored;
            }
            stored.settings.push_back(row->setting);
            stored.leftOut.push_back(row->leftOut);
            continue;
        }
        const std::vector<std::string_view> end = split(lines[n], kStoredSeparator);
        // After three rows this must be "Ende;3". A count that is no whole number gives an empty
        // optional, which equals no int.
        const bool isEnd = end.size() == 2 && end[0] == kStoredEnd && wholeNumber(end[1]) == int(stored.settings.size());
        // The end line must also be the last one and be closed by a line end. `n` counts from 0,
        // the reported line from 1.
        if (!isEnd || n + 1 != lines.size() || !ended)
            return malformed(int(n) + 1);
        return stored;
    }
    return malformed(int(lines.size()) + 1);
}

Series RestoreSeries(const std::vector<SeriesSetting>& settings, SeriesMeter& meter, const Series& measured)
{
    Series series;
    for (const SeriesSetting& setting : settings) {
        const auto& rows = measured.rows();
        // Compares settings alone, so `measured` must come from the same field map as the meter's.
        // A match is copied and spares a new trace.
        const auto known = std::find_if(rows.begin(), rows.end(), [&](const SeriesRow& row) { return row.setting == setting; });
        // A full series ends the loop and drops the remaining settings. Until then each setting
        // adds one row, so row n belongs to setting n.
        if (!series.add(known != rows.end() ? *known : meter.measure(setting)))
            break;
    }
    return series;
}

Series RestoreSeries(const StoredSeries& stored, SeriesMeter& meter, const Series& measured)
{
    Series series = RestoreSeries(stored.settings, meter, measured);
    // Rows copied from `measured` bring their own marks, which the stored ones replace here. Both
    // bounds are needed, as the series may have fewer rows than there are marks, or more.
    for (std::size_t n = 0; n < series.size() && n < stored.leftOut.size(); ++n)
        series.setLeftOut(n, stored.leftOut[n]);
    return series;
}

} // namespace sim
