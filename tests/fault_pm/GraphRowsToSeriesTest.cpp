// How the graph window turns a list's rows into series, without a window:
// which row and column each point comes from, the label of series 0's row,
// and cells that are no number as gaps rather than zeros.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fault_pm/GraphDlg.h"

namespace ovram {
namespace {

TEST(GraphCellValue, OnlyAWholeFiniteNumberIsAValue)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"15", 15.0},         {"-23.5", -23.5}, {"0", 0.0},   {"--", std::nullopt},
        {"NA", std::nullopt}, {"", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"900 / 0.4", std::nullopt}, {"12dB", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GraphCellValue(c.text), c.value) << '"' << c.text << '"';
}

// A tone table as the loop pages hold it: tone, upstream (tones 0..3 only),
// downstream.
struct Table {
    std::vector<std::vector<std::string>> rows;
    std::string operator()(int row, int column) const
    {
        return rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
};

TEST(GraphRowsToSeries, ToneRowsBecomeTwoSeriesLabelledByToneWithGaps)
{
    Table t{{{"0", "--", "NA"}, {"1", "2", "15"}, {"2", "NA", "--"}, {"3", "3.5", "0"}, {"4", "", "7"}, {"5", "", "--"}}};
    const int columns[] = {1, 2};
    const std::vector<GraphSeriesRows> series =
        GraphRowsToSeries(static_cast<int>(t.rows.size()), t, 1, 1, 1, 0, columns);
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].column, 1);
    EXPECT_EQ(series[1].column, 2);
    const std::vector<std::string> labels = {"0", "1", "2", "3", "4", "5"};
    EXPECT_EQ(series[0].labels, labels);
    EXPECT_EQ(series[1].labels, labels);
    EXPECT_EQ(series[0].rows, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const std::vector<std::optional<double>> up = {std::nullopt, 2.0, std::nullopt, 3.5, std::nullopt, std::nullopt};
    const std::vector<std::optional<double>> down = {std::nullopt, 15.0, std::nullopt, 0.0, 7.0, std::nullopt};
    EXPECT_EQ(series[0].values, up) << "marks and empty cells are gaps";
    EXPECT_EQ(series[1].values, down) << "a 0 stays a value";
}

TEST(GraphRowsToSeries, BlocksInterleaveAndChunksPlaceRowsAndColumns)
{
    // Rows a1 a2 b1 b2 (two blocks), columns 1 and -2 (the right axis).
    Table t{{{"a1", "1", "10"}, {"a2", "2", "20"}, {"b1", "3", "30"}, {"b2", "4", "x"}}};
    const int columns[] = {1, -2};
    const struct {
        const char* what;
        std::uint8_t blocks, interleave, chunks;
        std::vector<std::vector<int>> rows;      // per series
        std::vector<int> column;                 // per series
        std::vector<std::vector<std::string>> labels;
    } cases[] = {
        {"one block", 1, 1, 1, {{0, 1, 2, 3}, {0, 1, 2, 3}}, {1, -2}, {{"a1", "a2", "b1", "b2"}, {"a1", "a2", "b1", "b2"}}},
        {"two blocks", 2, 1, 1, {{0, 1}, {0, 1}, {2, 3}, {2, 3}}, {1, -2, 1, -2},
         {{"a1", "a2"}, {"a1", "a2"}, {"a1", "a2"}, {"a1", "a2"}}},
        {"interleaved pairs", 1, 2, 1, {{0, 2}, {0, 2}, {1, 3}, {1, 3}}, {1, -2, 1, -2},
         {{"a1", "b1"}, {"a1", "b1"}, {"a1", "b1"}, {"a1", "b1"}}},
        {"two chunks of two blocks", 2, 1, 2, {{0, 1}, {2, 3}, {0, 1}, {2, 3}}, {1, 1, -2, -2},
         {{"a1", "a2"}, {"a1", "a2"}, {"a1", "a2"}, {"a1", "a2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<GraphSeriesRows> series = GraphRowsToSeries(4, t, c.blocks, c.interleave, c.chunks, 0, columns);
        ASSERT_EQ(series.size(), c.rows.size());
        for (std::size_t s = 0; s < series.size(); ++s) {
            EXPECT_EQ(series[s].rows, c.rows[s]) << "series " << s;
            EXPECT_EQ(series[s].column, c.column[s]) << "series " << s;
            EXPECT_EQ(series[s].labels, c.labels[s]) << "series " << s << " takes series 0's labels";
        }
    }
    // The right-axis column reads its cells by the column's number; "x" is a gap.
    const std::vector<GraphSeriesRows> one = GraphRowsToSeries(4, t, 1, 1, 1, -1, columns);
    EXPECT_EQ(one[1].values, (std::vector<std::optional<double>>{10.0, 20.0, 30.0, std::nullopt}));
    EXPECT_EQ(one[0].labels, std::vector<std::string>(4, "")) << "no label column: no labels";
    EXPECT_TRUE(GraphRowsToSeries(0, t, 1, 1, 1, 0, columns).empty());
}

} // namespace
} // namespace ovram
