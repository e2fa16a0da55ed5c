// The loop result pages: cell texts of the value marks and scaled values,
// the 512 tone rows and five rate rows an owner fills, the numeric sort of
// the tone list with ties in tone order, the chart read in tone order with
// the person's sort put back, and the page's menu greyed until a result.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "fault_pm/GraphDlg.h"
#include "kit/KDialog.h"
#include "platform/Chart.h"
#include "platform/TestDriver.h"
#include "res/ids/Charts.h"
#include "res/ids/LoopResult.h"
#include "res/ids/Menus.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/support/MenuAnswers.h"
#include "xdsl/LoopResultPages.h"

namespace ovram {
namespace {

TEST(LoopResultTexts, MarksAndScaledValues)
{
    const struct {
        std::int32_t value;
        std::uint8_t digits;
        const char* tone;
    } cases[] = {
        {-235, 1, "-23.5"},
        {-235, 0, "-235"},
        {15, 0, "15"},
        {5, 2, "0.05"},
        {0, 1, "0.0"},
        {kLoopNotAvailable, 1, "NA"},
        {kLoopNoValue, 1, "--"},
        {kLoopNoValue, 0, "--"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoopToneText(c.value, c.digits), c.tone) << c.value << " with " << int(c.digits) << " digits";
    EXPECT_EQ(LoopRateText(kLoopNoValue), "--");
    EXPECT_EQ(LoopRateText(8128000), "8128000");
    EXPECT_EQ(LoopRateText(-35), "-35") << "rates are not scaled";
}

// An owner of both pages, as the loop dialogs hold them: a tone page with
// tenths of a dB over its frame and a rate page beside it.
class COwnerDlg : public CKDialog {
public:
    COwnerDlg() : CKDialog(IDD_XDSL_BITS_ALLOCATION)
    {
        SetContract(kChecksNothingAtOpen);
        OnCommandId(ID_EXPORT, [this] { ++exports; });
    }
    CLoopTonePage tones;
    CLoopRatePage rates;
    int exports = 0;

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        tones.SetValueDigits(1);
        tones.SetUnitText("dB");
        if (!tones.Create(this, true) || !rates.Create(this, true))
            return false;
        tones.MoveToRect(GetDlgItem(IDC_BITS_PAGE_FRAME)->GetRectInParent());
        rates.MoveToRect({0, 0, 200, 100});
        rates.Show(false);
        tones.Show(true);
        return true;
    }
};

// The cells of one column of a page's list, top to bottom.
template <class Page>
std::vector<std::string> Column(const Page& page, int column)
{
    const ui::ListView& list = *page.List();
    std::vector<std::string> texts(static_cast<std::size_t>(list.GetItemCount()));
    for (std::size_t row = 0; row < texts.size(); ++row)
        texts[row] = list.GetItemText(static_cast<int>(row), column);
    return texts;
}

class LoopResultPages : public ::testing::Test {
protected:
    void TearDown() override { ui::SetPopupMenuAnswerer({}); }
    // Runs the owner modally with the action once it is up. Each page has
    // a first show of its own, 10 ms after it was made (later than the
    // owner's): it sorts the page's list by the page's sort column, so a
    // case acts on the pages once that is over, as a person would.
    void Run(const std::function<void(COwnerDlg&)>& action)
    {
        COwnerDlg dlg;
        router.On(IDD_XDSL_BITS_ALLOCATION, [&](ui::Dialog&) {
            EXPECT_TRUE(test::WaitFirstShow(dlg.tones)) << "the tone page's first show";
            EXPECT_TRUE(test::WaitFirstShow(dlg.rates)) << "the rate page's first show";
            action(dlg);
            dlg.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    test::BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(LoopResultPages, ToneRowsShowTheStoredValuesWithTheirUnitAndRateRowsTheirItems)
{
    Run([](COwnerDlg& dlg) {
        CLoopTonePage& page = dlg.tones;
        EXPECT_EQ(page.List()->GetColumnTitle(1), "Upstream (dB)");
        EXPECT_EQ(page.List()->GetColumnTitle(2), "Downstream (dB)");
        ASSERT_EQ(page.List()->GetItemCount(), 512);
        EXPECT_EQ(Column(page, 2), std::vector<std::string>(512, "--")) << "a new page shows no values";

        page.Upstream()[0] = 12;
        page.Upstream()[63] = kLoopNotAvailable;
        page.Downstream()[200] = -235;
        page.Downstream()[511] = 7;
        page.FillList();
        const std::vector<std::string> tones = Column(page, 0);
        const std::vector<std::string> up = Column(page, 1);
        const std::vector<std::string> down = Column(page, 2);
        EXPECT_EQ(tones[200], "200");
        EXPECT_EQ(page.List()->GetItemData(200), 200);
        EXPECT_EQ(up[0], "1.2");
        EXPECT_EQ(up[1], "--");
        EXPECT_EQ(up[63], "NA");
        for (int tone = 64; tone < 512; ++tone)
            ASSERT_EQ(up[static_cast<std::size_t>(tone)], "") << "tone " << tone << " has no upstream cell";
        EXPECT_EQ(down[200], "-23.5");
        EXPECT_EQ(down[511], "0.7");

        page.ClearValues();
        page.FillList();
        EXPECT_EQ(Column(page, 1)[0], "--");
        EXPECT_EQ(Column(page, 2)[200], "--");
        EXPECT_EQ(page.List()->GetItemCount(), 512) << "a refill never adds rows";

        CLoopRatePage& rates = dlg.rates;
        EXPECT_EQ(Column(rates, 0),
                  (std::vector<std::string>{"Attainable Rate (bps)", "Loop Attenuation (0.1 dB)",
                                            "Signal Attenuation (0.1 dB)", "SNR Margin (0.1 dB)",
                                            "Tx Power (0.1 dBm)"}));
        EXPECT_EQ(Column(rates, 1), std::vector<std::string>(5, "--"));
        rates.Downstream()[CLoopRatePage::kAttainableRate] = 8128000;
        rates.Upstream()[CLoopRatePage::kTxPower] = -35;
        rates.FillList();
        EXPECT_EQ(Column(rates, 1)[0], "8128000");
        EXPECT_EQ(Column(rates, 2)[4], "-35");
        EXPECT_EQ(Column(rates, 2)[0], "--");
    });
}

// Downstream values with ties: tones 3, 5 and 9 hold 2.0, tone 7 holds 1.0,
// tone 1 "NA"; all others "--".
void FillTies(CLoopTonePage& page)
{
    page.ClearValues();
    for (int tone : {3, 5, 9})
        page.Downstream()[static_cast<std::size_t>(tone)] = 20;
    page.Downstream()[7] = 10;
    page.Downstream()[1] = kLoopNotAvailable;
    page.FillList();
}

std::vector<std::intptr_t> Tones(const ui::ListView& list)
{
    std::vector<std::intptr_t> tones;
    for (int row = 0; row < list.GetItemCount(); ++row)
        tones.push_back(list.GetItemData(row));
    return tones;
}

TEST_F(LoopResultPages, SortingByDownstreamIsNumericWithTiesInToneOrderReversedWhenDescending)
{
    Run([](COwnerDlg& dlg) {
        CLoopTonePage& page = dlg.tones;
        FillTies(page);
        ui::ListView& list = *page.List();
        ui::test::ClickHeader(list, CLoopTonePage::kColDownstream);
        std::vector<std::intptr_t> order = Tones(list);
        // The numbers come last ascending, 1.0 before the three 2.0s, which
        // keep their tone order.
        ASSERT_EQ(order.size(), 512u);
        EXPECT_EQ(std::vector<std::intptr_t>(order.end() - 4, order.end()), (std::vector<std::intptr_t>{7, 3, 5, 9}));
        // The texts that are no number ("--", "NA") come first, "--" rows in tone order.
        EXPECT_EQ(order[0], 0);
        EXPECT_LT(std::find(order.begin(), order.end(), 2), std::find(order.begin(), order.end(), 4));

        ui::test::ClickHeader(list, CLoopTonePage::kColDownstream);
        EXPECT_EQ(page.GetSortDirection(), 2);
        order = Tones(list);
        EXPECT_EQ(std::vector<std::intptr_t>(order.begin(), order.begin() + 4), (std::vector<std::intptr_t>{9, 5, 3, 7}))
            << "descending reverses the ties too";
        EXPECT_EQ(order.back(), 0);

        // A refill keeps the person's order.
        page.Downstream()[100] = 30;
        page.FillList();
        EXPECT_EQ(list.GetItemData(0), 100);
    });
}

TEST_F(LoopResultPages, TheChartReadsTheTonesInOrderWithGapsAndTheSortIsPutBack)
{
    Run([this](COwnerDlg& dlg) {
        CLoopTonePage& page = dlg.tones;
        FillTies(page);
        page.Upstream()[10] = 45;
        page.FillList();
        page.SetChartTexts("", "Port 3", "Tone", "dB");
        ui::ListView& list = *page.List();
        ui::test::ClickHeader(list, CLoopTonePage::kColDownstream);
        ui::test::ClickHeader(list, CLoopTonePage::kColDownstream);
        const std::vector<std::intptr_t> before = Tones(list);

        struct Seen {
            std::string title;
            int points = 0;
            std::string label200{};
            bool gap0 = false, gap64 = false;
            double value = 0;
        };
        std::vector<Seen> seen;
        std::string header;
        router.OnOpen(IDD_GRAPH, [&](ui::Dialog& g) {
            ASSERT_EQ(g.GetTemplateId(), IDD_GRAPH);
            // A result filled in while the chart opens sorts the page again
            // by its own sort, before the chart reads the rows.
            page.FillList();
            auto& graph = dynamic_cast<CGraphDlg&>(g);
            ASSERT_TRUE(test::WaitFirstShow(graph)) << "the chart is drawn at its first show";
            ui::Chart& c = *graph.GetChart();
            EXPECT_EQ(c.AxisTitle(ui::ChartAxis::Bottom), "Tone");
            EXPECT_EQ(c.AxisTitle(ui::ChartAxis::Left), "dB");
            for (int s = 0; s < c.SeriesCount(); ++s) {
                Seen one{c.SeriesTitle(s), c.PointCount(s)};
                if (one.points == 512) {
                    one.label200 = c.GetPoint(s, 200).label;
                    one.gap0 = c.GetPoint(s, 0).isNull;
                    one.gap64 = c.GetPoint(s, 64).isNull;
                    one.value = c.GetPoint(s, s == 0 ? 10 : 9).y;
                }
                seen.push_back(one);
            }
            ui::test::Click(g, ui::IDOK);
        });
        page.OnGraph();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].title, "Upstream (dB)");
        EXPECT_EQ(seen[0].points, 512);
        EXPECT_EQ(seen[0].label200, "200") << "the points are in tone order";
        EXPECT_TRUE(seen[0].gap0) << "\"--\" is a gap, not 0";
        EXPECT_TRUE(seen[0].gap64) << "tones without an upstream cell are gaps";
        EXPECT_DOUBLE_EQ(seen[0].value, 4.5);
        EXPECT_EQ(seen[1].title, "Downstream (dB)");
        EXPECT_EQ(seen[1].label200, "200");
        EXPECT_DOUBLE_EQ(seen[1].value, 2.0);

        EXPECT_EQ(Tones(list), before) << "the list is sorted by Downstream descending again";
        EXPECT_EQ(page.GetSortColumn(), CLoopTonePage::kColDownstream);
        EXPECT_EQ(page.GetSortDirection(), 2);
    });
}

TEST_F(LoopResultPages, TheMenuGreysGraphAndExportUntilAResultAndExportReachesTheOwner)
{
    Run([](COwnerDlg& dlg) {
        CLoopTonePage& page = dlg.tones;
        test::OfferedMenu offered;
        test::AnswerMenus(offered, 0);
        ui::test::ClickCell(*page.List(), 0, 0, true);
        test::Pump(20);
        EXPECT_EQ(offered.enabled, std::vector<int>{ID_CLOSE});
        EXPECT_EQ(offered.grayed, (std::vector<int>{ID_GRAPH, ID_EXPORT}));

        page.SetHasResult(true);
        test::AnswerMenus(offered, ID_EXPORT);
        ui::test::ClickCell(*page.List(), 0, 0, true);
        test::Pump(20);
        EXPECT_EQ(offered.enabled, (std::vector<int>{ID_GRAPH, ID_EXPORT, ID_CLOSE}));
        EXPECT_EQ(dlg.exports, 1) << "the page's Export is the owner's";
    });
}

} // namespace
} // namespace ovram
