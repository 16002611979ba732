// Two editors of one kept series: what each made of the rows they last shared is put together.
#include "SeriesMerge.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace sim;

namespace {

// Rows told apart by their field positions alone.
std::vector<SeriesSetting> rows(std::initializer_list<int> fields)
{
    std::vector<SeriesSetting> settings;
    for (int field : fields)
        settings.push_back({{field, 0, 0}, kDefaultScreenRow});
    return settings;
}

std::vector<int> fieldsOf(const std::vector<SeriesSetting>& settings)
{
    std::vector<int> fields;
    for (const SeriesSetting& s : settings)
        fields.push_back(s.positions.field);
    return fields;
}

struct MergeCase
{
    const char* name;
    std::vector<SeriesSetting> base, mine, theirs;
    std::vector<int> merged;
    bool changedByOther;
};

void PrintTo(const MergeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeriesMergeTest : public testing::TestWithParam<MergeCase>
{
};

} // namespace

TEST_P(SeriesMergeTest, NothingEitherTookIsLost)
{
    const MergeCase& c = GetParam();
    const SeriesMerge merge = MergeSeries(c.base, c.mine, c.theirs);
    EXPECT_FALSE(merge.tooLarge);
    EXPECT_EQ(fieldsOf(merge.settings), c.merged);
    EXPECT_EQ(merge.changedByOther, c.changedByOther);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeriesMergeTest,
    testing::Values(
        // Window A took 1 and 2, window B, started before, took 5: B finds A's rows and adds its own;
        // A's next row, 3, comes after B's.
        MergeCase{"SecondWriterKeepsTheFirstsRows", rows({}), rows({5}), rows({1, 2}), {1, 2, 5}, true},
        MergeCase{"FirstWriterKeepsTheSecondsRows", rows({1, 2}), rows({1, 2, 3}), rows({1, 2, 5}), {1, 2, 5, 3}, true},
        MergeCase{"OnlyTheOtherChanged", rows({1, 2}), rows({1, 2}), rows({1, 2, 3}), {1, 2, 3}, true},
        MergeCase{"OnlyThisOneChanged", rows({1}), rows({1, 2}), rows({1}), {1, 2}, false},
        MergeCase{"BothTookTheSame", rows({1}), rows({1, 2}), rows({1, 2}), {1, 2}, false},
        MergeCase{"TheOtherDeletedWhileThisOneTook", rows({1, 2, 3}), rows({1, 2, 3, 4}), rows({1, 3}), {1, 3, 4}, true},
        MergeCase{"ThisOneDeletedWhileTheOtherTook", rows({1, 2, 3}), rows({1, 3}), rows({1, 2, 3, 4}), {1, 3, 4}, true},
        MergeCase{"ClearedHereWhileTheOtherTook", rows({1, 2}), rows({}), rows({1, 2, 3}), {3}, true},
        MergeCase{"ClearedThereWhileThisOneTook", rows({1, 2}), rows({1, 2, 7}), rows({}), {7}, true},
        MergeCase{"BothDeletedTheSameRow", rows({1, 2, 3}), rows({1, 3, 8}), rows({1, 3}), {1, 3, 8}, false},
        MergeCase{"ASettingTakenTwiceIsTwoRows", rows({2}), rows({2, 2}), rows({2, 7}), {2, 7, 2}, true},
        MergeCase{"RowsOfBothBetweenKeptOnes", rows({1, 9}), rows({1, 4, 9}), rows({1, 6, 9}), {1, 6, 4, 9}, true}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// More rows together than a series keeps: nothing is merged, each keeps its own.
TEST(SeriesMergeLimitTest, TogetherBeyondTheCapIsNoMerge)
{
    std::vector<SeriesSetting> mine, theirs;
    for (int n = 0; n < 600; ++n) {
        mine.push_back({{n, 0, 0}, kDefaultScreenRow});
        theirs.push_back({{n, 1, 0}, kDefaultScreenRow});
    }
    const SeriesMerge merge = MergeSeries({}, mine, theirs);
    EXPECT_TRUE(merge.tooLarge);
    EXPECT_TRUE(merge.settings.empty());
    theirs.resize(400);
    EXPECT_EQ(MergeSeries({}, mine, theirs).settings.size(), Series::kMostRows);
}
