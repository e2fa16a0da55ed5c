// The graph window over a list of the caller's and the live chart: how rows
// and columns become series and points, titles, axes, gaps, colours of the
// settings, tools, the person's buttons, and the live chart's sliding window,
// pause and restart.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fault_pm/GraphDlg.h"
#include "fault_pm/RealTimeGraphDlg.h"
#include "kit/MessageOps.h"
#include "platform/Chart.h"
#include "platform/FileDialog.h"
#include "res/ids/Charts.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "tests/fault_pm/AlarmClient.h"

namespace ovram {
namespace {

// A list of the caller's: a window with a report list, headers and rows.
class ListOwner {
public:
    // Fills the list the way the graph dialog will read it: a header for each column, then the
    // rows. Every row needs at least one cell because rows[r][0] creates its item; a row shorter
    // than the headers just leaves its last cells unset.
    ListOwner(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows)
        : dialog(IDD_ADSL_CURRENT_PM)
    {
        // The window has to exist before Item can look up its list. gtest's ASSERT macros cannot
        // be used in a constructor, so a failure is only recorded here.
        EXPECT_TRUE(dialog.Create());
        list = dialog.Item<ui::ListView>(IDC_LIST);
        for (std::size_t c = 0; c < headers.size(); ++c)
            list->InsertColumn(static_cast<int>(c), headers[c], ui::ListView::kLeft, 60);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Inserting the item already sets column 0, so the cell loop starts at 1.
            list->InsertItem(static_cast<int>(r), rows[r][0]);
            for (std::size_t c = 1; c < rows[r].size(); ++c)
                list->SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
        }
    }
    // The graph dialogs are handed the raw list pointer, so an owner must outlive the DoModal that
    // reads it. The tests declare the owner before the dialog for that reason.
    ~ListOwner() { dialog.DestroyWindow(); }
    ui::Dialog dialog;
    ui::ListView* list = nullptr;
};

// "1 2 - 4": the values of a series' points, "-" for a gap.
std::string Values(const ui::Chart& chart, int s)
{
    // The separator goes in front of every point except the first, so a series without points
    // gives an empty string and there is no trailing blank to allow for in the expected texts.
    std::string out;
    for (int p = 0; p < chart.PointCount(s); ++p) {
        const ui::ChartPoint pt = chart.GetPoint(s, p);
        std::ostringstream v;
        // Default stream formatting drops trailing zeros: 100.0 reads "100" and 1.5 reads "1.5",
        // which is how the expected strings are written.
        v << pt.y;
        out += (p ? " " : "") + (pt.isNull ? std::string("-") : v.str());
    }
    return out;
}

// Labels of a series' points in the same format as Values. A gap still contributes its label, so a
// series valued "8 9 -" is labelled "t1 t2 t3".
std::string Labels(const ui::Chart& chart, int s)
{
    std::string out;
    for (int p = 0; p < chart.PointCount(s); ++p)
        out += (p ? " " : "") + chart.GetPoint(s, p).label;
    return out;
}

// True when each of the three colour bytes is 0x00, 0x40, 0x80 or 0xC0. For example 0x4080C0
// passes, while 0xFF0000 fails on its 0xFF byte, so the colours the settings tests configure can't
// be mistaken for random ones.
bool RandomComponents(ui::Color c)
{
    for (int shift : {0, 8, 16}) {
        const unsigned v = (c >> shift) & 0xFF;
        if (v != 0x00 && v != 0x40 && v != 0x80 && v != 0xC0)
            return false;
    }
    return true;
}

// Each test registers a handler with the client's router for the dialog it opens, then calls
// DoModal. The handler does the checks while the window is up and clicks OK to let DoModal return.
class GraphDlgTest : public ::testing::Test {
protected:
    void SetUp() override { client.AddSampleNetwork(); }
    // The handlers set in a test capture its local variables by reference. Clearing them here
    // keeps a later test from calling into variables that are gone.
    void TearDown() override
    {
        ui::SetChartPrintHandler({});
        ui::SetChartEditorHandler({});
        ui::SetFileDialogAnswerer({});
    }
    // Puts a chart template into the client's directory and returns its path. The temporary stream
    // is closed at the end of its statement, so the text is completely written before a dialog
    // opens the file. Writing the same name again replaces the content.
    std::string WriteTemplate(const std::string& name, const std::string& text)
    {
        const std::string path = client.dir.Path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    test::AlarmClient client;
};

// Side-sorted history rows: time label, side, LOSs, ESs, SESs, UASs, cells.
const std::vector<std::string> kHeaders = {"Create Time", "Side", "  LOSs ", "ESs", "SESs", "UASs", "Tx Cells"};

// One series as the chart should show it; values and labels are in the format of Values() and
// Labels(), and right selects the axis.
struct Expected {
    const char* title;
    bool right;
    const char* values;
    const char* labels;
};

// Input and outcome of one grouping. Blocks split the rows into consecutive runs, interleave deals
// them out in turn, and chunks split the column list. A negative column number puts that column on
// the right axis: -6 is column 6, right. Suffixes are separated by "|", and series lists the
// outcome in chart order.
struct GroupingCase {
    const char* name;
    std::vector<std::vector<std::string>> rows;
    std::uint8_t blocks, interleave, chunks;
    int labelColumn;
    std::vector<int> columns;
    const char* suffixes;
    std::vector<Expected> series;
};

// Runs each grouping through a real dialog. With blocks, the order of the series is all columns of
// the first block, then all columns of the second, so two blocks of five columns give ten series
// with "LOSs (RT)" at index 5.
TEST_F(GraphDlgTest, RowsAndColumnsBecomeSeriesTitledPlacedAndValuedAsGrouped)
{
    // Three CO rows followed by three RT rows, so two blocks cut exactly between the sides. The
    // "---" in the last cell has to come out as a gap, not as zero.
    const std::vector<std::vector<std::string>> sides = {
        {"t1", "CO", "1", "10", "100", "0", "5"},  {"t2", "CO", "2", "20", "200", "0", "6"},
        {"t3", "CO", "3", "30", "300", "0", "7"},  {"t1", "RT", "4", "40", "400", "0", "8"},
        {"t2", "RT", "5", "50", "500", "0", "9"},  {"t3", "RT", "6", "60", "600", "0", "---"},
    };
    // Seven rows in two blocks leave 7 / 2 = 3 rows for each; the RT block is rows 3 to 5 and the
    // added t4 row is left out.
    std::vector<std::vector<std::string>> odd = sides;
    odd.push_back({"t4", "RT", "7", "70", "700", "0", "11"});
    // LOSs has one number among its two cells and stays as "- 3". ESs ("900 / 0.4" and an empty
    // cell) and UASs ("x", "y") hold no plain number in either row, so they give no series at all.
    const std::vector<std::vector<std::string>> gaps = {
        {"a", "CO", "---", "900 / 0.4", "12", "x", "1.5"},
        {"b", "CO", "3", "", "13", "y", "2.5"},
    };
    // Two cases worked through: interleave 2 sends rows 0, 2, 4 to the first sub-series and rows
    // 1, 3, 5 to the second, giving LOSs "1 3 5" and "2 4 6" with labels from column 1. Two chunks
    // over four columns give columns 2 and 3 the first suffix, and columns 4 and 6 the second.
    const GroupingCase cases[] = {
        {"two blocks of sides, one column on the right", sides, 2, 1, 1, 0, {2, 3, 4, 5, -6}, "CO|RT",
         {{"LOSs (CO)", false, "1 2 3", "t1 t2 t3"},
          {"ESs (CO)", false, "10 20 30", "t1 t2 t3"},
          {"SESs (CO)", false, "100 200 300", "t1 t2 t3"},
          {"UASs (CO)", false, "0 0 0", "t1 t2 t3"},
          {"Tx Cells (CO)", true, "5 6 7", "t1 t2 t3"},
          {"LOSs (RT)", false, "4 5 6", "t1 t2 t3"},
          {"ESs (RT)", false, "40 50 60", "t1 t2 t3"},
          {"SESs (RT)", false, "400 500 600", "t1 t2 t3"},
          {"UASs (RT)", false, "0 0 0", "t1 t2 t3"},
          {"Tx Cells (RT)", true, "8 9 -", "t1 t2 t3"}}},
        {"an odd row count drops the last row", odd, 2, 1, 1, 0, {2, -6}, "CO|RT",
         {{"LOSs (CO)", false, "1 2 3", "t1 t2 t3"},
          {"Tx Cells (CO)", true, "5 6 7", "t1 t2 t3"},
          {"LOSs (RT)", false, "4 5 6", "t1 t2 t3"},
          {"Tx Cells (RT)", true, "8 9 -", "t1 t2 t3"}}},
        {"interleaved rows alternate over sub-series", sides, 1, 2, 1, 1, {2}, "odd|even",
         {{"LOSs (odd)", false, "1 3 5", "CO CO RT"}, {"LOSs (even)", false, "2 4 6", "CO CO RT"}}},
        {"chunks of columns take the suffixes", sides, 1, 1, 2, 0, {2, 3, 4, -6}, "first|second",
         {{"LOSs (first)", false, "1 2 3 4 5 6", "t1 t2 t3 t1 t2 t3"},
          {"ESs (first)", false, "10 20 30 40 50 60", "t1 t2 t3 t1 t2 t3"},
          {"SESs (second)", false, "100 200 300 400 500 600", "t1 t2 t3 t1 t2 t3"},
          {"Tx Cells (second)", true, "5 6 7 8 9 -", "t1 t2 t3 t1 t2 t3"}}},
        {"gaps: a dash, a count with a rate, an empty cell; text columns go", gaps, 1, 1, 1, 0, {2, 3, 4, 5, -6},
         nullptr,
         {{"LOSs", false, "- 3", "a b"},
          {"SESs", false, "12 13", "a b"},
          {"Tx Cells", true, "1.5 2.5", "a b"}}},
    };
    for (const GroupingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListOwner owner(kHeaders, c.rows);
        CGraphDlg dlg;
        // The arguments are the heading, then the bottom, left and right axis titles; the checks
        // at the end of the handler follow that mapping.
        dlg.SetAxisTitles("History", "Create Time", "Seconds / Times", "Cells / Bits");
        dlg.SetSeriesNames(c.suffixes);
        dlg.SetLayout(c.blocks, c.interleave, owner.list);
        dlg.SetSeries(c.chunks, c.labelColumn, c.columns);
        // Registered before DoModal, because DoModal does not return until the handler's click has
        // closed the dialog.
        client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
            ui::Chart& chart = *dlg.GetChart();
            // A failed ASSERT leaves only this lambda. It stands before the loop because the loop
            // indexes c.series by the chart's own series number.
            ASSERT_EQ(chart.SeriesCount(), static_cast<int>(c.series.size()));
            for (int s = 0; s < chart.SeriesCount(); ++s) {
                const Expected& e = c.series[static_cast<std::size_t>(s)];
                // The header is "  LOSs " with blanks around it, and the title must come out
                // trimmed as "LOSs (CO)".
                EXPECT_EQ(chart.SeriesTitle(s), e.title) << "series " << s;
                EXPECT_EQ(chart.SeriesAxis(s), e.right ? ui::ChartAxis::Right : ui::ChartAxis::Left) << e.title;
                EXPECT_EQ(Values(chart, s), e.values) << e.title;
                EXPECT_EQ(Labels(chart, s), e.labels) << e.title;
            }
            EXPECT_EQ(chart.HeaderLines(), std::vector<std::string>{"History"});
            EXPECT_EQ(chart.AxisTitle(ui::ChartAxis::Left), "Seconds / Times");
            EXPECT_EQ(chart.AxisTitle(ui::ChartAxis::Right), "Cells / Bits");
            EXPECT_EQ(chart.AxisTitle(ui::ChartAxis::Bottom), "Create Time");
            ui::test::Click(d, ui::IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    }
}

// Without a list or without columns, DoModal returns IDCANCEL and no handler is needed. With both
// given but too few rows, the window does open and is closed by OK like any other.
TEST_F(GraphDlgTest, NothingToChartClosesAtOnceAndTooFewRowsLeaveAnEmptyChart)
{
    ListOwner owner(kHeaders, {{"t1", "CO", "1", "2", "3", "4", "5"}});
    {
        // SetLayout is not called, so the dialog has columns but no list to read them from.
        CGraphDlg noList;
        noList.SetSeries(1, 0, {2});
        EXPECT_EQ(noList.DoModal(), ui::IDCANCEL);
    }
    {
        CGraphDlg noColumns;
        noColumns.SetLayout(1, 1, owner.list);
        noColumns.SetSeries(1, 0, std::span<const int>());
        EXPECT_EQ(noColumns.DoModal(), ui::IDCANCEL);
    }
    // One row over two blocks leaves 1 / 2 = 0 rows for each, so whatever series the chart makes
    // must be without points.
    CGraphDlg twoBlocksOneRow;
    twoBlocksOneRow.SetLayout(2, 1, owner.list);
    twoBlocksOneRow.SetSeries(1, 0, {2, 3});
    client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
        ui::Chart& chart = *twoBlocksOneRow.GetChart();
        for (int s = 0; s < chart.SeriesCount(); ++s)
            EXPECT_EQ(chart.PointCount(s), 0);
        ui::test::Click(d, ui::IDOK);
    });
    EXPECT_EQ(twoBlocksOneRow.DoModal(), ui::IDOK);
}

// Covers three series against settings for at most two colours, so the third one always gets a
// random colour.
TEST_F(GraphDlgTest, SeriesColoursComeFromTheSettingsForTheConfiguredCountElseByChance)
{
    struct Case {
        const char* count;
        const char* first;
        const char* second;
        std::optional<ui::Color> want0, want1; // nullopt: a colour of random components
    };
    // "zz" is no hexadecimal number and costs only its own series the configured colour. A count
    // of 1 ignores the second colour even though it is valid, and a count of 0 ignores both.
    const Case cases[] = {
        {"2", "FF0000", "00FF00", 0xFF0000, 0x00FF00},
        {"2", "FF0000", "zz", 0xFF0000, std::nullopt},
        {"1", "FF0000", "00FF00", 0xFF0000, std::nullopt},
        {"0", "FF0000", "00FF00", std::nullopt, std::nullopt},
    };
    ListOwner owner(kHeaders, {{"t1", "CO", "1", "2", "3", "4", "5"}, {"t2", "CO", "1", "2", "3", "4", "5"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SERIESCOLORCNT ") + c.count + " second " + c.second);
        // Written before the dialog is built, so the settings are in place whenever it reads them.
        // Each round overwrites all three keys, leaving nothing over from the round before.
        client.WriteIni("CHART", "SERIESCOLORCNT", c.count);
        client.WriteIni("CHART", "SERIESCOLOR1", c.first);
        client.WriteIni("CHART", "SERIESCOLOR2", c.second);
        CGraphDlg dlg;
        dlg.SetLayout(1, 1, owner.list);
        dlg.SetSeries(1, 0, {2, 3, 4});
        client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
            ui::Chart& chart = *dlg.GetChart();
            ASSERT_EQ(chart.SeriesCount(), 3);
            const std::optional<ui::Color> want[] = {c.want0, c.want1, std::nullopt};
            for (int s = 0; s < 3; ++s) {
                if (want[s])
                    EXPECT_EQ(chart.SeriesColor(s), *want[s]) << "series " << s;
                else
                    EXPECT_TRUE(RandomComponents(chart.SeriesColor(s))) << std::hex << chart.SeriesColor(s);
                // Reading point 0 relies on the list having rows; the two rows above provide it.
                EXPECT_EQ(chart.GetPoint(s, 0).color, chart.SeriesColor(s)) << "a point takes its series' colour";
            }
            ui::test::Click(d, ui::IDOK);
        });
        dlg.DoModal();
    }
}

// The lines are placed halfway between the smallest and the largest value of the series on their
// axis, not at the average. A side without series switches off its value line and its arrow.
TEST_F(GraphDlgTest, ValueLinesSitAtTheMiddleOfTheirValuesOrGoInactiveWithTheirSide)
{
    // The order of these lines fixes the tool indices used below: 0 to 2 are the left, right and
    // bottom value lines, 3 and 4 the left and right arrows.
    const std::string tools = "TOOL VALUELINE LEFT\nTOOL VALUELINE RIGHT\nTOOL VALUELINE BOTTOM\n"
                              "TOOL AXISARROW LEFT\nTOOL AXISARROW RIGHT\n";
    // Four series are more than any case here charts, so the template is accepted and its own
    // titles stay.
    std::string series;
    for (int i = 0; i < 4; ++i)
        series += "SERIES LINE \"from the file " + std::to_string(i) + "\" 0x0000FF LEFT\n";
    struct Case {
        const char* name;
        std::vector<int> columns;
        std::vector<bool> active;   // left line, right line, bottom line, left arrow, right arrow
        std::vector<double> values; // of the three lines where active
    };
    // For "left only", columns 2 and 3 run together from 1 to 30, so the line sits at (1 + 30) / 2
    // = 15.5. For "both sides", the left is (1 + 3) / 2 = 2 and the right (100 + 300) / 2 = 200.
    // The 0 given for an inactive line is not compared.
    const Case cases[] = {
        {"both sides", {2, -4}, {true, true, true, true, true}, {2, 200, 1}},
        {"left only", {2, 3}, {true, false, true, true, false}, {15.5, 0, 1}},
        {"right only", {-2}, {false, true, true, false, true}, {0, 2, 1}},
    };
    // Row d has a dash in every charted column; counted as zero, it would pull the left middle
    // from 2 down to 1.5.
    ListOwner owner(kHeaders, {{"a", "CO", "1", "10", "100", "", ""},
                               {"b", "CO", "2", "20", "200", "", ""},
                               {"c", "CO", "3", "30", "300", "", ""},
                               {"d", "CO", "-", "-", "-", "", ""}});
    const std::string file = WriteTemplate("tools.chart", series + tools);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphDlg dlg;
        dlg.SetTemplateFile(file.c_str());
        dlg.SetAxisTitles("With tools", nullptr, nullptr, nullptr);
        dlg.SetLayout(1, 1, owner.list);
        dlg.SetSeries(1, 0, c.columns);
        client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
            ui::Chart& chart = *dlg.GetChart();
            ASSERT_EQ(chart.ToolCount(), 5);
            EXPECT_EQ(chart.SeriesTitle(0), "from the file 0") << "the template's series are used as they are";
            EXPECT_EQ(chart.HeaderLines(), std::vector<std::string>{"With tools"});
            for (int t = 0; t < 5; ++t) {
                EXPECT_EQ(chart.Tool(t).active, c.active[static_cast<std::size_t>(t)]) << "tool " << t;
                // Arrows carry no value to compare, and the t < 3 test also keeps the index inside
                // the three entries of c.values.
                if (t < 3 && c.active[static_cast<std::size_t>(t)]) {
                    EXPECT_DOUBLE_EQ(chart.Tool(t).value, c.values[static_cast<std::size_t>(t)]) << "tool " << t;
                }
            }
            ui::test::Click(d, ui::IDOK);
        });
        dlg.DoModal();
    }
}

// A template is used whole or not at all: in each case the chart must look as if no file had been
// named, with titles built from headers and suffixes.
TEST_F(GraphDlgTest, ATemplateThatCannotServeTheGroupingIsForgottenForTheDefaultSetUp)
{
    ListOwner owner(kHeaders, {{"a", "CO", "1", "10", "100", "0", "5"}, {"b", "RT", "2", "20", "200", "0", "6"}});
    // Two blocks of three columns make six series, while the first file has only two. In the
    // second file the first line is good, yet "one" must not survive as a title. An empty text
    // stands for a path where no file is written.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"fewer series than the grouping makes", "SERIES LINE \"one\" 0x0000FF LEFT\nSERIES LINE \"two\" 0x0000FF LEFT\n"},
        {"a line that does not parse", "SERIES LINE \"one\" 0x0000FF LEFT\nSERIES BAR \"two\"\n"},
        {"no file at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            c.text.empty() ? client.dir.Path() + "/missing.chart" : WriteTemplate("short.chart", c.text);
        CGraphDlg dlg;
        dlg.SetTemplateFile(file.c_str());
        dlg.SetSeriesNames("CO|RT");
        dlg.SetLayout(2, 1, owner.list);
        dlg.SetSeries(1, 0, {2, 3, 4});
        client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
            ui::Chart& chart = *dlg.GetChart();
            // An empty name shows that the dialog dropped the template, not merely that it could
            // not use it this time.
            EXPECT_TRUE(dlg.GetTemplateFile().empty());
            ASSERT_EQ(chart.SeriesCount(), 6);
            EXPECT_EQ(chart.SeriesTitle(0), "LOSs (CO)");
            EXPECT_EQ(chart.SeriesTitle(5), "SESs (RT)");
            // Index 5 is block 1, column 2 of three (1 * 3 + 2), which is SESs of the RT row.
            EXPECT_EQ(Values(chart, 5), "200");
            ui::test::Click(d, ui::IDOK);
        });
        dlg.DoModal();
    }
}

// One pass through the window's buttons. The steps build on each other: all series are shown again
// before the legend is clicked, and the editor comes last because it renames and recolours a
// series.
TEST_F(GraphDlgTest, TheButtonsShowHideSwitchPrintSaveAndEditTheChart)
{
    // Has to be set before the dialog opens, since the button's visibility is checked there.
    client.WriteIni("CHART", "EDITBUTTON", "1");
    ListOwner owner(kHeaders, {{"t1", "CO", "1", "10", "100", "0", "5"},
                               {"t2", "CO", "4", "12", "130", "0", "6"},
                               {"t3", "CO", "2", "---", "90", "0", "7"},
                               {"t4", "CO", "6", "14", "120", "0", "8"},
                               {"t1", "RT", "3", "30", "300", "0", "9"},
                               {"t2", "RT", "5", "33", "310", "0", "10"},
                               {"t3", "RT", "1", "31", "280", "0", "9"},
                               {"t4", "RT", "2", "36", "290", "0", "12"}});
    CGraphDlg dlg;
    dlg.SetAxisTitles("CO-A-DSLAM-1 ADSL History PM", "Create Time", "Seconds / Times", "Cells / Bits");
    dlg.SetSeriesNames("CO|RT");
    dlg.SetLayout(2, 1, owner.list);
    dlg.SetSeries(1, 0, {2, 3, -6});
    std::vector<ui::ChartPrintRequest> printed;
    ui::SetChartPrintHandler([&](const ui::ChartPrintRequest& r) { printed.push_back(r); });
    std::vector<std::string> saved;
    // The answers differ by call: the first save gets a .png name, the second a .pdf name. The
    // list is tested for being empty before the new name is added, which is what makes the first
    // call differ.
    ui::SetFileDialogAnswerer([&](const ui::FileDialogRequest& r) -> std::optional<std::string> {
        EXPECT_FALSE(r.open);
        saved.push_back(client.dir.Path() + (saved.empty() ? "/chart.png" : "/chart.pdf"));
        return saved.back();
    });
    // Plays the person in the editor: changes only the first series and returns true to accept the
    // change.
    ui::SetChartEditorHandler([](std::vector<ui::ChartSeriesLook>& looks) {
        looks[0].title = "Renamed";
        looks[0].color = 0x00FF00;
        return true;
    });
    client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
        ui::Chart& chart = *dlg.GetChart();
        // Gives the new window time to draw before its picture is taken and its legend is clicked.
        test::Pump(100);
        chart.Flush();
        ui::test::SaveWindowPng(d, test::PicturePath("graph-dialog.png"));

        EXPECT_TRUE(d.Item<ui::Button>(IDC_MODIFY)->IsShownFlag()) << "EDITBUTTON shows Edit Chart";
        // The caption names the mode a click would switch to, so it reads 3D while the chart is
        // flat and 2D afterwards.
        EXPECT_EQ(d.GetDlgItemText(IDC_CHART_3D), "3&D");
        ui::test::Click(d, IDC_CHART_3D);
        EXPECT_TRUE(chart.Is3D());
        EXPECT_EQ(d.GetDlgItemText(IDC_CHART_3D), "2&D");

        // In this dialog the control with this id hides every series, and IDC_EXPORT_APPEND below
        // shows them all again.
        ui::test::Click(d, IDC_EXPORT_HEADER);
        for (int s = 0; s < chart.SeriesCount(); ++s)
            EXPECT_FALSE(chart.IsSeriesShown(s));
        ui::test::Click(d, IDC_EXPORT_APPEND);
        for (int s = 0; s < chart.SeriesCount(); ++s)
            EXPECT_TRUE(chart.IsSeriesShown(s));
        ui::test::ClickLegend(chart, 1);
        EXPECT_FALSE(chart.IsSeriesShown(1)) << "the legend's box hides its series";

        ui::test::Click(d, IDC_PRINT_CHART);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].title, GetAppTitle());
        EXPECT_FALSE(printed[0].page.IsNull());

        ui::test::Click(d, IDC_SAVE_CHART);
        ui::test::Click(d, IDC_SAVE_CHART);
        ASSERT_EQ(saved.size(), 2u);
        // The heads of the files prove that the format follows the extension. A PNG file begins
        // with one non-text byte before the letters "PNG", hence the comparison from index 1.
        std::ifstream png(saved[0], std::ios::binary), pdf(saved[1], std::ios::binary);
        std::string pngHead(8, '\0'), pdfHead(5, '\0');
        png.read(pngHead.data(), 8);
        pdf.read(pdfHead.data(), 5);
        EXPECT_EQ(pngHead.substr(1, 3), "PNG");
        EXPECT_EQ(pdfHead, "%PDF-");

        ui::test::Click(d, IDC_MODIFY);
        EXPECT_EQ(chart.SeriesTitle(0), "Renamed");
        EXPECT_EQ(chart.SeriesColor(0), 0x00FF00u);
        ui::test::Click(d, ui::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
}

// Dragging from left to right zooms the bottom axis only; dragging back from right to left undoes
// it and also returns both side axes to automatic scaling.
TEST_F(GraphDlgTest, ZoomIsHorizontalAndUndoingItScalesBothSidesAgain)
{
    std::vector<std::vector<std::string>> rows;
    // Left values are the squares 0 to 361 and right values fall from 100 to 81, so the two sides
    // need different scales. Row 7 has the value 49, used for the tip below.
    for (int i = 0; i < 20; ++i)
        rows.push_back({"p" + std::to_string(i), "CO", std::to_string(i * i), "", "", "", std::to_string(100 - i)});
    ListOwner owner(kHeaders, rows);
    CGraphDlg dlg;
    dlg.SetLayout(1, 1, owner.list);
    dlg.SetSeries(1, 0, {2, -6});
    client.router.On(IDD_GRAPH, [&](ui::Dialog& d) {
        ui::Chart& chart = *dlg.GetChart();
        test::Pump(100);
        chart.Flush();
        // Both points lie at y 0, so the drag has no height. They are screen positions taken
        // before the zoom and are used again, swapped, to undo it.
        const ui::Point a = chart.PointOf(5, 0), b = chart.PointOf(10, 0);
        ui::test::DragChart(chart, a, b);
        ASSERT_TRUE(chart.IsZoomed());
        EXPECT_NEAR(chart.AxisRange(ui::ChartAxis::Bottom).min, 5, 0.2);
        EXPECT_NEAR(chart.AxisRange(ui::ChartAxis::Bottom).max, 10, 0.2);
        // Scrolling takes both side axes out of automatic scaling; without it the later check that
        // undoing the zoom restores them would prove nothing.
        ASSERT_TRUE(ui::test::ClickAxisArrow(chart, ui::ChartAxis::Left, true));
        ASSERT_TRUE(ui::test::ClickAxisArrow(chart, ui::ChartAxis::Right, false));
        EXPECT_FALSE(chart.IsAxisAutomatic(ui::ChartAxis::Left)) << "the arrow scrolled the left axis";
        EXPECT_FALSE(chart.IsAxisAutomatic(ui::ChartAxis::Right));
        // The scrolling moved the left axis, so the chart is brought up to date before the
        // position of point 7 is asked for.
        chart.Flush();
        const ui::Point tip = chart.PointOf(7, 49);
        EXPECT_EQ(chart.TipAt(tip), "p7: 49");
        ui::test::DragChart(chart, b, a);
        EXPECT_FALSE(chart.IsZoomed());
        EXPECT_TRUE(chart.IsAxisAutomatic(ui::ChartAxis::Left));
        EXPECT_TRUE(chart.IsAxisAutomatic(ui::ChartAxis::Right));
        ui::test::Click(d, ui::IDOK);
    });
    dlg.DoModal();
}

// ---- the live chart ------------------------------------------------------------

class LiveChartTest : public GraphDlgTest {
protected:
    // Like Values, but for the x positions, which show whether a sliding chart keeps counting or
    // starts over.
    std::string XValues(const ui::Chart& chart, int s)
    {
        std::string out;
        for (int p = 0; p < chart.PointCount(s); ++p) {
            std::ostringstream v;
            v << chart.GetPoint(s, p).x;
            out += (p ? " " : "") + v.str();
        }
        return out;
    }
};

// Follows one live chart through its states: not yet open, sliding, stopped and restarted. A
// second chart then runs with a limit of zero points.
TEST_F(LiveChartTest, EachSeriesKeepsTheLastPointsAndIgnoresPointsItMustNotTake)
{
    CRealTimeGraphDlg dlg;
    // The sign of a style selects the axis, negative being the right one, and its size selects the
    // prototype series that is copied.
    const std::int16_t styles[] = {1, -2};
    dlg.SetSeries(2, "Total|Each", styles);
    dlg.SetMaxPoints(3);
    dlg.SetGridOption(1);
    // Sent before DoModal has created the chart; the point must be dropped, not kept for later.
    const double before[] = {99, 99};
    dlg.AddPoints(before, "early");
    client.router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& d) {
        ui::Chart& chart = *dlg.GetChart();
        EXPECT_EQ(chart.PointCount(0), 0) << "a point before the chart was up";
        // Five points against a limit of three: points 0 and 1 fall out, leaving x "2 3 4" and
        // values 20, 30, 40. The x positions are not renumbered as the window slides.
        for (int i = 0; i < 5; ++i) {
            const double v[] = {10.0 * i, 1.0 * i};
            dlg.AddPoints(v, std::to_string(i).c_str());
        }
        EXPECT_EQ(XValues(chart, 0), "2 3 4");
        EXPECT_EQ(Values(chart, 0), "20 30 40");
        EXPECT_EQ(Labels(chart, 1), "2 3 4");
        ui::ChartGrid& grid = *dlg.GetGrid();
        EXPECT_TRUE(grid.IsShownFlag());
        // The grid slides with the chart and lists the oldest point first, so row 2 is the newest.
        // Column 0 holds the label and column 1 the first series.
        ASSERT_EQ(grid.RowCount(), 3);
        EXPECT_EQ(grid.ColumnTitle(1), "Total");
        EXPECT_EQ(grid.CellText(2, 0), "4");
        EXPECT_EQ(grid.CellText(2, 1), "40");

        // Valid series are 0 and 1. Indices on both sides of that range are ignored, so the total
        // stays at 2 series times 3 points.
        dlg.AddPoint(2, 7, "beyond");
        dlg.AddPoint(-1, 7, "before");
        EXPECT_EQ(chart.PointCount(0) + chart.PointCount(1), 6);

        ui::test::Click(d, IDC_STOP);
        EXPECT_TRUE(dlg.IsPaused());
        EXPECT_FALSE(d.Item<ui::Button>(IDC_STOP)->IsEnabled());
        EXPECT_TRUE(d.Item<ui::Button>(IDC_PLAY)->IsEnabled());
        const double stopped[] = {500, 500};
        // Points arriving while stopped are lost, not queued: after Play the chart is empty and
        // these values do not appear.
        dlg.AddPoints(stopped, "stopped");
        EXPECT_EQ(Values(chart, 0), "20 30 40") << "stopped: nothing changes";

        // Play clears the old points before new ones arrive, and the x counter starts again from 0
        // instead of continuing at 5.
        ui::test::Click(d, IDC_PLAY);
        EXPECT_FALSE(dlg.IsPaused());
        EXPECT_EQ(chart.PointCount(0), 0);
        const double again[] = {1, 2};
        dlg.AddPoints(again, "again");
        EXPECT_EQ(XValues(chart, 0), "0") << "restart begins at x 0";
        test::Pump(50);
        ui::test::Click(d, ui::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);

    // Asking for 0 points falls back to the setting, so the setting must be 0 as well for the
    // limit to be really zero.
    client.WriteIni("CHART", "MAXPOINT", "0");
    CRealTimeGraphDlg none;
    none.SetSeries(1, "x", nullptr);
    none.SetMaxPoints(0);
    client.router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& d) {
        none.AddPoint(0, 1, "kept none");
        EXPECT_EQ(none.GetChart()->PointCount(0), 0) << "no point is kept";
        EXPECT_FALSE(none.GetGrid()->IsShownFlag()) << "without the grid option";
        ui::test::Click(d, ui::IDOK);
    });
    none.DoModal();
}

// Values beyond the limits are cut, not refused: 70 series become 64, a name of 40 characters
// becomes 31, and a point limit of 40000 becomes 30000.
TEST_F(LiveChartTest, SeriesCountNamesStylesAndThePointsKeptAreBounded)
{
    std::string names;
    // Only name 3 is overlong. It sits well inside the first 64, so the cut can be read back both
    // from the dialog and from the chart's title.
    for (int i = 0; i < 70; ++i)
        names += (i ? "|" : "") + (i == 3 ? std::string(40, 'n') : "s" + std::to_string(i));
    std::vector<std::int16_t> styles(70, 1);
    styles[0] = -2;
    styles[1] = 1;
    // Of 0x1FF only the byte 0xFF counts, and read as signed that is -1.
    styles[2] = 0x1FF; // the low byte: -1
    CRealTimeGraphDlg dlg;
    dlg.SetSeries(70, names.c_str(), styles.data());
    EXPECT_EQ(dlg.GetSeriesCount(), 64);
    EXPECT_EQ(dlg.GetSeriesName(3), std::string(31, 'n'));
    EXPECT_EQ(dlg.GetSeriesStyle(2), -1);

    // Asking for 0 takes the setting, up to its cap of 30000. Any other request shown here wins
    // over the setting: 7 asked against 250 gives 7.
    const struct {
        const char* setting;
        std::uint16_t asked;
        std::uint16_t kept;
    } kept[] = {{"40000", 0, 30000}, {"250", 0, 250}, {"250", 7, 7}};
    for (const auto& k : kept) {
        client.WriteIni("CHART", "MAXPOINT", k.setting);
        CRealTimeGraphDlg d;
        d.SetMaxPoints(k.asked);
        EXPECT_EQ(d.GetMaxPoints(), k.kept) << "MAXPOINT " << k.setting << ", asked " << k.asked;
    }

    // Opens the 70-series dialog from the top of the test, not one of the short-lived ones in the
    // loop.
    client.router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& d) {
        ui::Chart& chart = *dlg.GetChart();
        ASSERT_EQ(chart.SeriesCount(), 64);
        EXPECT_EQ(chart.SeriesKind(0), ui::ChartSeriesKind::Line) << "style -2: a copy of the first prototype";
        EXPECT_EQ(chart.SeriesAxis(0), ui::ChartAxis::Right);
        EXPECT_EQ(chart.SeriesKind(1), ui::ChartSeriesKind::Volume) << "style 1: a copy of the second";
        EXPECT_EQ(chart.SeriesAxis(1), ui::ChartAxis::Left);
        EXPECT_EQ(chart.SeriesTitle(3), std::string(31, 'n'));
        ui::test::Click(d, ui::IDOK);
    });
    dlg.DoModal();
}

// Uses every style, each axis and the grid together, mainly to produce a picture; the only checks
// are on the points and rows kept.
TEST_F(LiveChartTest, ALiveChartOfEightSeriesDrawsItsLegendAxesAndGrid)
{
    CRealTimeGraphDlg dlg;
    static constexpr std::int16_t kStyles[] = {1, 2, -1, -2, 1, 2, -1, -2};
    dlg.SetAxisTitles("CO-A-DSLAM-1 1-1-3 / CO Current 15 Min", "Elapsed Time (Seconds)", "Cells", "Rate (Kbps)");
    dlg.SetSeries(8, "TxCells/Total|TxCells/Delta|TxRate/Avg|TxRate/Each|RxCells/Total|RxCells/Delta|RxRate/Avg|RxRate/Each",
                  kStyles);
    dlg.SetMaxPoints(30);
    dlg.SetGridOption(1);
    client.router.On(IDD_REALTIME_GRAPH, [&](ui::Dialog& d) {
        double tx = 0, rx = 0;
        // This adds 41 points, e from 0 to 40, against a limit of 30, so e 11 to 40 remain,
        // labelled "22" to "80".
        for (int e = 0; e <= 40; ++e) {
            const double dt = 900 + 300 * std::sin(e / 3.0), dr = 2000 + 500 * std::cos(e / 4.0);
            tx += dt;
            rx += dr;
            // The totals tx and rx only grow, while dt and dr swing up and down. std::max keeps
            // the first point, where e is 0, from dividing by zero. The eight values must follow
            // the order of the names given to SetSeries.
            const double v[] = {tx, dt, tx * 0.424 / std::max(1, e * 2), dt * 0.212, rx, dr, rx * 0.424 / std::max(1, e * 2),
                                dr * 0.212};
            dlg.AddPoints(v, std::to_string(e * 2).c_str());
        }
        test::Pump(150);
        dlg.GetChart()->Flush();
        ui::test::SaveWindowPng(d, test::PicturePath("live-chart.png"));
        EXPECT_EQ(dlg.GetChart()->PointCount(7), 30);
        EXPECT_EQ(dlg.GetGrid()->RowCount(), 30);
        ui::test::Click(d, ui::IDOK);
    });
    dlg.DoModal();
}

} // namespace
} // namespace ovram
