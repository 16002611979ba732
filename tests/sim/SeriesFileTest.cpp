// A series out of the program: the CSV file, the copied table, and the stored form read back.
#include "SeriesFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace sim;

namespace {

const std::string kStoredHead =
    "Bahnwender-Messreihe;2\nFeldposition;Dispersionsposition;Divergenzposition;Schirmzeile;Ausgelassen\n";
// The first version stored the settings alone.
const std::string kFirstVersionHead =
    "Bahnwender-Messreihe;1\nFeldposition;Dispersionsposition;Divergenzposition;Schirmzeile\n";

const PixelFieldMap& whiteMap()
{
    // Filled once, on the first call, and shared from then on. It has no grey block, so twoRows
    // passes nullopt where the test with a grey block passes that map's LowestFieldRow.
    static const PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    return map;
}

// Two rows: field position 1 (1/B above 10 000, paths that miss the screen) and a fan with hits left
// of the middle path.
Series twoRows()
{
    const FieldMask mask(whiteMap());
    SeriesMeter meter(mask, std::nullopt);
    Series series;
    series.add(meter.measure({{1, 0, 0}, 540}));
    // Measured like any other row, then its hits and its width are overwritten, so that the
    // rounding of the written cells can be checked on known numbers.
    SeriesRow fan = meter.measure({{2013, 300, 0}, 540});
    // The value -40.25 is exact in binary and lies halfway between two one-digit decimals, so it
    // shows which way a tie is rounded. The width below fits the outer hits: 41 - (-40.25) =
    // 81.25, again a tie.
    const double hits[] = {-40.25, -20, 0, 19.96, 41};
    for (std::size_t r = 0; r < 5; ++r)
        fan.measurements.rays[r].screenMm = hits[r];
    fan.measurements.widthMm = 81.25;
    series.add(fan);
    return series;
}

// Gives one piece more than there are separators, so "a;b;" becomes "a", "b" and an empty piece.
// The separator must not be empty, or the search would never move on.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0, end;
    while ((end = text.find(separator, start)) != std::string::npos) {
        pieces.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // Goes on behind the text just put in. Otherwise turning "\n" into "\r\n" would find the same
    // line feed again and never end. The text searched for must not be empty.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(SeriesCsvTest, GermanSpreadsheetFormat)
{
    const std::string csv = SeriesCsv(twoRows());
    // The mark takes three bytes, which are skipped below before the text is split; without it the
    // first column's name would lose its beginning.
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 byte order mark";
    // Three lines, each closed by CR LF, give four pieces, the last one empty. A line closed by a
    // line feed alone would not be split off and would show up in the loop below.
    const std::vector<std::string> lines = splitAt(csv.substr(3), "\r\n");
    ASSERT_EQ(lines.size(), 4u) << "header, two rows, and the last line's end";
    EXPECT_EQ(lines.back(), "");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find('\n'), std::string::npos) << "every line ends in CR LF";

    const std::vector<std::string> header = splitAt(lines[0], ";");
    ASSERT_EQ(header.size(), std::size_t(kSeriesColumnCount));
    EXPECT_EQ(header[1], "B in mT");
    EXPECT_EQ(header[std::size_t(SeriesColumn::Hit1)], "x\xE2\x82\x81 in mm");

    const std::vector<std::string> slow = splitAt(lines[1], ";");
    // The cells are looked up by column number, so a row with too few of them has to stop the test
    // before that.
    ASSERT_EQ(slow.size(), std::size_t(kSeriesColumnCount));
    EXPECT_EQ(slow[std::size_t(SeriesColumn::FieldPosition)], "1");
    EXPECT_EQ(slow[std::size_t(SeriesColumn::InverseField)], "13855,940") << "no thousands separator";
    EXPECT_EQ(slow[std::size_t(SeriesColumn::Hit1)], "") << "a path that misses the screen";
    EXPECT_EQ(slow[std::size_t(SeriesColumn::FocusWidth)], "");

    const std::vector<std::string> fan = splitAt(lines[2], ";");
    // The spread is written as a percentage and not as the slider's position: position 300 stands
    // as 10,0.
    EXPECT_EQ(fan[std::size_t(SeriesColumn::Spread)], "10,0");
    EXPECT_EQ(fan[std::size_t(SeriesColumn::Hit1)], "-40,3") << "ASCII minus, rounded half away from zero";
    EXPECT_EQ(fan[std::size_t(SeriesColumn::Width)], "81,3");
}

TEST(SeriesCsvTest, CopiedTableHasTheSameCellsBetweenTabs)
{
    const Series series = twoRows();
    const std::string tabs = SeriesTabText(series);
    // Neither character may occur in the copied table, because the comparison below turns tabs
    // into semicolons and line feeds into CR LF; one already there would blur the result.
    EXPECT_EQ(tabs.find(';'), std::string::npos);
    EXPECT_EQ(tabs.find('\r'), std::string::npos);
    // Rebuilds the CSV file from the copied table, so both forms are held to the same cells, the
    // same rounding and the same order.
    EXPECT_EQ("\xEF\xBB\xBF" + replaced(replaced(tabs, "\t", ";"), "\n", "\r\n"), SeriesCsv(series));
}

TEST(StoredSeriesTest, WrittenAndReadBackAndMeasuredAgain)
{
    // White but for a grey block from x = 150 to 449 and from row 0 to 241, whose lowest row is
    // handed to the meter.
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    for (int y = 0; y <= 241; ++y)
        for (int x = 150; x < 450; ++x)
            map.setPixel(x, y, RGB(184, 184, 184));
    const FieldMask mask(map);
    SeriesMeter meter(mask, LowestFieldRow(map));
    Series series;
    // The second and third settings lie at the ends of the ranges, with screen rows 1 and 569. The
    // fourth repeats the first, because equal rows must be kept and not merged.
    for (const SeriesSetting& s : {SeriesSetting{{2013, 0, 100}, 540}, SeriesSetting{{9000, 300, 100}, 1},
                                   SeriesSetting{{0, 0, 0}, 569}, SeriesSetting{{2013, 0, 100}, 540}})
        series.add(meter.measure(s));
    // Rows are counted from 0, so this is the second one; it shows as the 1 that ends the second
    // line of the stored text.
    series.setLeftOut(1, true);

    const std::string text = WriteStoredSeries(series);
    // Each line holds field, spread, divergence, screen row and the flag for a row left out. The
    // closing line repeats the number of rows, so that missing ones are noticed.
    EXPECT_EQ(text, kStoredHead + "2013;0;100;540;0\n9000;300;100;1;1\n0;0;0;569;0\n2013;0;100;540;0\nEnde;4\n");
    const StoredSeries stored = ReadStoredSeries(text);
    ASSERT_EQ(stored.problem, StoredSeriesProblem::None) << stored.message;
    EXPECT_EQ(stored.message, "");

    // Measured values are not stored, only settings. The rows are measured again with the same
    // meter, which is why the columns can be compared for exact equality.
    const Series restored = RestoreSeries(stored, meter);
    ASSERT_EQ(restored.size(), series.size());
    for (std::size_t n = 0; n < series.size(); ++n) {
        EXPECT_EQ(restored.rows()[n].leftOut, n == 1) << "row " << n;
        for (SeriesColumn column : SeriesColumns())
            EXPECT_EQ(ColumnValue(restored.rows()[n], column), ColumnValue(series.rows()[n], column))
                << "row " << n << ", " << ColumnInfo(column).key;
    }

    // A series kept by the first version: its rows are all fitted.
    const StoredSeries first = ReadStoredSeries(kFirstVersionHead + "2013;0;100;540\n0;0;0;569\nEnde;2\n");
    // Texts of the first version have four fields and no flag. Each row read from one gets the
    // flag false.
    ASSERT_EQ(first.problem, StoredSeriesProblem::None) << first.message;
    EXPECT_EQ(first.leftOut, (std::vector<bool>{false, false}));
    EXPECT_EQ(RestoreSeries(first, meter).size(), 2u);

    // A series without rows is valid, so an empty result is told apart from a refusal by the
    // problem and not by the number of settings.
    const StoredSeries none = ReadStoredSeries(WriteStoredSeries(Series()));
    EXPECT_EQ(none.problem, StoredSeriesProblem::None);
    EXPECT_TRUE(none.settings.empty());
}

// A text to read and what the reader must say about it. The line is counted from 1 and is 0 where
// the problem belongs to no single line. A few cases are valid texts, with None as their problem.
struct BadStoreCase
{
    const char* name;
    std::string text;
    StoredSeriesProblem problem;
    int line;
};

// GoogleTest finds this function by its name in the type's own namespace and prints the case with
// it. So a failure shows the short name and not the text, which can be thousands of lines long.
void PrintTo(const BadStoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredSeriesInputTest : public testing::TestWithParam<BadStoreCase>
{
};

// Refused, but for a series larger than a series keeps: that one is read up to the cap.
TEST_P(StoredSeriesInputTest, AnythingElseIsRefusedWithItsReason)
{
    const BadStoreCase& c = GetParam();
    const StoredSeries stored = ReadStoredSeries(c.text);
    EXPECT_EQ(stored.problem, c.problem);
    EXPECT_EQ(stored.line, c.line);
    // A text that is read must bring at least one setting, so a valid but empty series does not
    // belong in this table.
    if (c.problem == StoredSeriesProblem::None) {
        EXPECT_EQ(stored.message, "");
        EXPECT_FALSE(stored.settings.empty());
    } else {
        EXPECT_NE(stored.message, "");
        // A text that is too large still gives its first kMostRows settings; each other problem
        // gives none, even if good rows came before the fault.
        EXPECT_EQ(stored.settings.size(), c.problem == StoredSeriesProblem::TooLarge ? Series::kMostRows : 0);
    }
}

// A stored series of `count` rows.
std::string rows(std::size_t count)
{
    std::string text = kStoredHead;
    for (std::size_t n = 0; n < count; ++n)
        text += "2013;0;100;540;1\n";
    return text + "Ende;" + std::to_string(count) + "\n";
}

using P = StoredSeriesProblem;

INSTANTIATE_TEST_SUITE_P(
    Table, StoredSeriesInputTest,
    testing::Values(
        BadStoreCase{"ByteOrderMarkAndCrLf",
                     "\xEF\xBB\xBF" + replaced(kStoredHead, "\n", "\r\n") + "2013;0;100;540;0\r\n1;2;3;4;1\r\nEnde;2\r\n",
                     P::None, 0},
        BadStoreCase{"Empty", "", P::NotASeries, 0},
        BadStoreCase{"SomethingElse", "{\"rows\":[[2013,0,100,540]]}", P::NotASeries, 0},
        BadStoreCase{"CsvOfTheTable", "\xEF\xBB\xBF" "Feldposition;B in mT\r\n2013;145,3\r\n", P::NotASeries, 0},
        BadStoreCase{"LinesEndingInCrAlone", replaced(kStoredHead, "\n", "\r"), P::NotASeries, 0},
        BadStoreCase{"NewerVersion", "Bahnwender-Messreihe;3\nFeld;Zeit\n1;2\n", P::NewerVersion, 0},
        BadStoreCase{"VersionNotANumber", "Bahnwender-Messreihe;1x\n", P::Malformed, 1},
        BadStoreCase{"VersionZero", "Bahnwender-Messreihe;0\n", P::Malformed, 1},
        BadStoreCase{"VersionTooLong", "Bahnwender-Messreihe;99999999999999999999\n", P::Malformed, 1},
        BadStoreCase{"NoFieldNames", "Bahnwender-Messreihe;1\n", P::Malformed, 2},
        BadStoreCase{"OtherFieldNames", "Bahnwender-Messreihe;1\nFeld;Dispersion;Divergenz;Schirm\n", P::Malformed, 2},
        BadStoreCase{"FieldNamesOfTheOtherVersion", "Bahnwender-Messreihe;2\nFeldposition;Dispersionsposition;"
                                                     "Divergenzposition;Schirmzeile\n", P::Malformed, 2},
        BadStoreCase{"FirstVersion", kFirstVersionHead + "2013;0;100;540\nEnde;1\n", P::None, 0},
        BadStoreCase{"FirstVersionWithAFlag", kFirstVersionHead + "2013;0;100;540;1\nEnde;1\n", P::Malformed, 3},
        BadStoreCase{"WithoutTheFlag", kStoredHead + "2013;0;100;540\n", P::Malformed, 3},
        BadStoreCase{"SixFields", kStoredHead + "2013;0;100;540;1;1\n", P::Malformed, 3},
        BadStoreCase{"FlagNeitherZeroNorOne", kStoredHead + "2013;0;100;540;2\n", P::Malformed, 3},
        BadStoreCase{"TrailingSeparator", kStoredHead + "2013;0;100;540;0;\n", P::Malformed, 3},
        BadStoreCase{"FieldBeyond9000", kStoredHead + "9001;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"SpreadBeyond300", kStoredHead + "2013;301;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"DivergenceBeyond100", kStoredHead + "2013;0;101;540;0\n", P::Malformed, 3},
        BadStoreCase{"ScreenRowZero", kStoredHead + "2013;0;100;0;0\n", P::Malformed, 3},
        BadStoreCase{"ScreenRow570", kStoredHead + "2013;0;100;570;0\n", P::Malformed, 3},
        BadStoreCase{"Negative", kStoredHead + "2013;0;100;540;0\n-1;0;100;540;0\n", P::Malformed, 4},
        BadStoreCase{"PlusSign", kStoredHead + "+1;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"Space", kStoredHead + "2013; 0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"LeadingZero", kStoredHead + "02013;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"Exponent", kStoredHead + "2e3;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"Decimal", kStoredHead + "2013.0;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"HugeNumber", kStoredHead + "99999999999999999999;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"WideDigits", kStoredHead + "\xEF\xBC\x92\xEF\xBC\x90;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"NulByte", kStoredHead + std::string("2013;0;1\0" "00;540;0\n", 17), P::Malformed, 3},
        BadStoreCase{"EmptyLineBetweenRows", kStoredHead + "2013;0;100;540;0\n\n2013;0;100;540;0\n", P::Malformed, 4},
        BadStoreCase{"TwoLineEndsAtTheEnd", kStoredHead + "2013;0;100;540;0\nEnde;1\n\n", P::Malformed, 4},
        BadStoreCase{"OnlyTheHead", kStoredHead, P::Malformed, 3},
        BadStoreCase{"NoEndLine", kStoredHead + "2013;0;100;540;0\n", P::Malformed, 4},
        BadStoreCase{"EndCountsOtherRows", kStoredHead + "2013;0;100;540;0\nEnde;2\n", P::Malformed, 4},
        BadStoreCase{"NoLastLineEnd", kStoredHead + "2013;0;100;540;0\nEnde;1", P::Malformed, 4},
        BadStoreCase{"RowAfterTheEnd", kStoredHead + "Ende;0\n2013;0;100;540;0\n", P::Malformed, 3},
        BadStoreCase{"AsManyRowsAsASeriesKeeps", rows(Series::kMostRows), P::None, 0},
        BadStoreCase{"MoreRowsThanASeriesKeeps", rows(Series::kMostRows + 1), P::TooLarge, 0},
        BadStoreCase{"LongerThanTheReaderLooksAt", rows(5000), P::TooLarge, 0},
        BadStoreCase{"GarbageLongerThanTheReaderLooksAt", kStoredHead + std::string(kMostStoredSeriesBytes, '1'),
                     P::Malformed, 3},
        BadStoreCase{"ASeriesCutShortBeforeTheCap", rows(500).substr(0, rows(500).size() - 20), P::Malformed, 502}),
    [](const testing::TestParamInfo<BadStoreCase>& info) { return std::string(info.param.name); });

TEST(StoredSeriesTest, MessageNamesTheLineAtFault)
{
    EXPECT_EQ(ReadStoredSeries(kStoredHead + "2013;0;100;540;0\n2013;0;100\nEnde;2\n").message,
              "Die gespeicherte Messreihe ist in Zeile 4 besch\xC3\xA4" "digt und wurde nicht geladen.");
}

// A stored text cut short anywhere is refused; whatever a damaged one holds, a text that is read
// gives settings within the sliders' ranges.
TEST(StoredSeriesTest, DamagedTextsAreRefusedOrGiveValidSettings)
{
    const std::string whole = kStoredHead + "2013;0;100;540;0\n9000;300;100;1;1\n0;0;0;569;0\nEnde;3\n";
    // The undamaged text has to be read in full first; otherwise the refusals below would prove
    // nothing.
    ASSERT_EQ(ReadStoredSeries(whole).settings.size(), 3u);
    // Tries each shorter beginning, from the empty text up to the one that lacks just the last
    // line feed.
    for (std::size_t length = 0; length < whole.size(); ++length)
        EXPECT_NE(ReadStoredSeries(whole.substr(0, length)).problem, StoredSeriesProblem::None) << "cut at " << length;

    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Some replacements leave a valid text: "2013" can become "2913", or a byte can be
        // replaced by itself. Others are refused, such as "9013", which is beyond 9000. So the
        // loop asks for no particular outcome, only for a consistent one.
        for (char byte : {'\0', 'x', ';', '\n', '\r', '9', '0', '-', '\xFF'}) {
            std::string damaged = whole;
            damaged[at] = byte;
            const StoredSeries read = ReadStoredSeries(damaged);
            // The message is empty exactly when there is no problem, whichever way the damaged
            // text was taken.
            EXPECT_EQ(read.problem == StoredSeriesProblem::None, read.message.empty());
            // A text refused as malformed brings no settings, so the range checks apply to texts
            // that were still accepted.
            for (const SeriesSetting& s : read.settings) {
                EXPECT_TRUE(s.positions.field >= 0 && s.positions.field <= 9000) << at;
                EXPECT_TRUE(s.positions.spread >= 0 && s.positions.spread <= 300) << at;
                EXPECT_TRUE(s.positions.divergence >= 0 && s.positions.divergence <= 100) << at;
                EXPECT_TRUE(s.screenRow >= kFirstScreenRow && s.screenRow <= kLastScreenRow) << at;
            }
        }
    }
}
