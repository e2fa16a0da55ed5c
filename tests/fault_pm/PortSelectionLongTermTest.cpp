// The xDSL port selection (which dialog each mode opens for each line kind
// and context, its refusals and preselection) and the long-term collection
// (the items under the context entity, adding one, the interval asked and
// the collected records with their chart), against the server simulator.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "core/NeRecord.h"
#include "fault_pm/GraphDlg.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/LongTermPmDlgs.h"
#include "fault_pm/Register.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/KDialog.h"
#include "platform/Chart.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Charts.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "tests/fault_pm/PortPmFixture.h"

namespace ovram {
namespace {

constexpr std::uint32_t kAdslNe = 1;  // DSL-2000: slot 1 ADSL-48, slot 5 controller
constexpr std::uint32_t kMixedNe = 2; // DSL-4000: slot 1 ADSL-48, slot 2 SHDSL-24
// An item of port 102 (slot 1) whose window has passed, as the simulator's
// store of long-term items (class 30) takes it.
const char* const kPastItemOfPort102 =
    "store-add 30 1 0:6=1|6:8=102|14:2=0|16:20=2026-01-01 05:00:00|36:20=2026-01-02 06:00:00";
constexpr int kCidCollectedCo = 33;

std::string HintOf(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d).GetHintText(); }

// The cases share a log-on where they log on as the same user, the server's
// data loaded again for each.
class PortSelection : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::PortPmFixture> {
protected:
    void TearDown() override
    {
        SuiteClientFixture::TearDown();
        for (int command : FaultPmCommands())
            CMainFrame::RegisterCommand(command, nullptr);
    }

    std::vector<int> opened;
    std::vector<std::string> notes;
    std::vector<int> modes;

    // Runs the selection in a mode on an NE and entity; in the selection,
    // `act` runs (Query pressed by it or not), then the selection closes.
    void RunSelection(int mode, std::uint32_t neId, EntityIndex entity, const std::function<void(ui::Dialog&)>& act)
    {
        router.On(IDD_XDSL_PORT_SELECTION, [&](ui::Dialog& d) {
            act(d);
            ui::test::Click(d, ui::IDCANCEL);
        });
        OpenXdslPortSelection(neId, CEntityRef(entity), mode);
    }
    // Every dialog no action waits for is noted and closed (the wait
    // dialog of a request is left to its request); a message's text is noted.
    void NoteUnexpected()
    {
        router.OnUnexpected([this](ui::Dialog& d) {
            if (d.GetTemplateId() == IDD_COMM_WAIT)
                return;
            if (d.GetTemplateId() == IDD_MESSAGE_BOX)
                notes.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
            else
                opened.push_back(d.GetTemplateId());
            if (auto* selection = dynamic_cast<CXdslPortSelectionDlg*>(&d))
                modes.push_back(selection->GetMode());
            d.EndDialog(ui::IDCANCEL);
        });
    }
};

TEST_F(PortSelection, EachModeOpensTheDialogOfItsLineKindOrRefusesIt)
{
    LogInServer();
    LoadEquipment(kAdslNe);
    LoadEquipment(kMixedNe);
    constexpr int kRefused = -1;
    constexpr int kNothing = 0; // admitted, its dialog comes from another folder
    // An SHDSL port's dialogs read tables the server does not serve: in
    // server mode the selection says so and opens nothing.
    constexpr int kNotServed = -2;
    struct Case {
        const char* name;
        int mode;
        std::uint32_t ne;
        EntityIndex context;
        int opened;
    };
    const Case cases[] = {
        {"current PM, ADSL port", 1, kAdslNe, 10101, IDD_ADSL_CURRENT_PM},
        {"history PM, ADSL port", 2, kAdslNe, 10101, IDD_ADSL_HISTORY_PM},
        {"current PM, SHDSL port", 1, kMixedNe, 10201, kNotServed},
        {"history PM, SHDSL port", 2, kMixedNe, 10201, kNotServed},
        {"history PM, the SHDSL card in context: its first port", 2, kMixedNe, 10200, kNotServed},
        {"current PM, the NE in context: its first line port", 1, kMixedNe, 1, IDD_ADSL_CURRENT_PM},
        {"rate status, SHDSL port", 3, kMixedNe, 10201, kNotServed},
        {"bits allocation, ADSL port", 4, kMixedNe, 10101, kNothing},
        {"bits allocation, SHDSL port", 4, kMixedNe, 10201, kRefused},
        {"loop monitoring, SHDSL port", 5, kMixedNe, 10201, kRefused},
        {"loop diagnosis, SHDSL port", 6, kMixedNe, 10201, kRefused},
        {"single-ended loop test, SHDSL port", 7, kMixedNe, 10201, kRefused},
    };
    NoteUnexpected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        notes.clear();
        std::string hint;
        RunSelection(c.mode, c.ne, c.context, [&](ui::Dialog& d) {
            ui::test::Click(d, ui::IDOK);
            hint = HintOf(d);
            // The selection stays open for the next port.
            EXPECT_TRUE(d.Item<ui::Button>(ui::IDOK)->IsEnabled());
        });
        EXPECT_EQ(opened, c.opened > 0 ? std::vector<int>{c.opened} : std::vector<int>{});
        EXPECT_EQ(hint, c.opened == kRefused ? "Entity type is wrong" : "");
        EXPECT_EQ(notes, c.opened == kNotServed
                             ? std::vector<std::string>{"Fail to query:\n\nNot in server mode: the server does not "
                                                        "serve this table"}
                             : std::vector<std::string>{});
    }
}

// In direct control the NE serves its SHDSL ports: their dialogs open
// (what the simulated NE then answers of their counters is theirs).
TEST_F(PortSelection, AnShdslPortOpensItsOwnDialogsWhereTheyAreServed)
{
    LogInDirect();
    NoteUnexpected();
    const struct {
        int mode;
        int opened;
    } cases[] = {{1, IDD_SHDSL_CURRENT_PM}, {2, IDD_SHDSL_HISTORY_PM}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        opened.clear();
        notes.clear();
        RunSelection(c.mode, kDirectNe, 10201, [&](ui::Dialog& d) { ui::test::Click(d, ui::IDOK); });
        EXPECT_EQ(opened, std::vector<int>{c.opened});
        for (const std::string& note : notes)
            EXPECT_EQ(note.find("does not serve"), std::string::npos) << note;
    }
}

TEST_F(PortSelection, CommandsOpenTheSelectedPortsWindowOrTheSelectionInTheirMode)
{
    RegisterFaultPmCommands();
    LogInServer();
    LoadEquipment(kAdslNe);
    LoadEquipment(kMixedNe);
    NoteUnexpected();
    struct Case {
        int command;
        std::uint32_t ne;
        EntityIndex selected;
        int opened;
        int mode; // of the selection, 0 without one
    };
    const Case cases[] = {
        {ID_XDSL_CURRENT_PM, kAdslNe, 10101, IDD_ADSL_CURRENT_PM, 0},
        {ID_XDSL_CURRENT_PM, kAdslNe, 10100, IDD_XDSL_PORT_SELECTION, 1},
        {ID_XDSL_HISTORY_PM, kAdslNe, 10101, IDD_ADSL_HISTORY_PM, 0},
        {ID_XDSL_HISTORY_PM, kAdslNe, 0, IDD_XDSL_PORT_SELECTION, 2},
        {ID_TRUNK_PORT_PM, kAdslNe, 10501, IDD_TRUNK_PORT_PM, 0},
        {ID_XDSL_LONG_TERM_PM, kAdslNe, 0, IDD_LONG_TERM_PM_LIST, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        opened.clear();
        modes.clear();
        const EntityAddress selected = EntityIndexToAddress(c.selected);
        frame->SetSelectedNe(c.ne, c.selected != 0 ? &selected : nullptr);
        EXPECT_TRUE(frame->SendCommand(c.command, ui::CMD_MENU));
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.front(), c.opened);
        EXPECT_EQ(modes, c.mode != 0 ? std::vector<int>{c.mode} : std::vector<int>{});
    }
}

TEST_F(PortSelection, PreselectsByNumberKeepsTheNeAcrossLocationsAndClosesOnABadMode)
{
    LogInServer();
    LoadEquipment(kAdslNe);
    LoadEquipment(kMixedNe);
    // An SHDSL port of slot 2: the slot combo's item 1 is slot 2, and the
    // port number picks the port.
    RunSelection(2, kMixedNe, 10205, [&](ui::Dialog& d) {
        EXPECT_EQ(Selected(d, IDC_SEL_NE), kMixedNe);
        EXPECT_EQ(Selected(d, IDC_SEL_SLOT), 2u);
        EXPECT_EQ(Selected(d, IDC_SEL_PORT), 5u);
        // Another location that holds the NE too keeps it; the whole
        // network (item 0) holds every NE. The sample names no company:
        // the whole network is "<Root>", as everywhere.
        auto* locations = d.Item<ui::ComboBox>(IDC_SEL_LOCATION);
        EXPECT_EQ(locations->GetLBText(locations->FindItemData(0)), "<Root>");
        ui::test::ChooseItem(*locations, locations->FindItemData(1));
        EXPECT_EQ(Selected(d, IDC_SEL_NE), kMixedNe);
        ui::test::ChooseItem(*locations, locations->FindItemData(3));
        EXPECT_NE(Selected(d, IDC_SEL_NE), kMixedNe) << "location 3 does not hold NE 2";
    });
    // A mode outside 1..7 closes without a word.
    NoteUnexpected();
    OpenXdslPortSelection(kAdslNe, CEntityRef(1), 8);
    EXPECT_TRUE(notes.empty());
    // An NE out of service cannot be queried.
    WithStore([](CDataStore& s) { s.FindNe(kAdslNe)->root.SetInService(0); });
    RunSelection(1, kAdslNe, 1, [&](ui::Dialog& d) { EXPECT_FALSE(d.Item<ui::Button>(ui::IDOK)->IsEnabled()); });
    WithStore([](CDataStore& s) { s.FindNe(kAdslNe)->root.SetInService(1); });
}

TEST_F(PortSelection, PreselectionTakesTheNumbersWhereTheCombosSkipAPosition)
{
    // The log-on reads the definitions this case changes.
    LogOnAfreshNow();
    LogOnAfreshNextCase();
    // A line card whose first position holds an uplink port: the port
    // combo starts at port 2, so port 5 is its fourth item, not its fifth.
    const std::string models = dir.File("EntConf/EntInfo.dat");
    std::string text = test::ReadFile(models);
    ASSERT_TRUE(test::AppendModelNames(text, {"ADSL-16U"}));
    text += "\n[ADSL-16U]\nVENDORTYPE=1116\nNOTE=ADSL line card with an uplink\nLEVEL=3\nPROVCLASS=01\n"
            "MENUCLASS=03\nCHILDCNT=17\nSUBPROVCLASS1=41\nCHILDFIXED1=65\nSUBPROVCLASSDEF=40\nCHILDFIXEDDEF=64\n";
    test::WriteFile(models, text);
    // The card in slot 3 of NE 1, as the server's boards place it.
    serverAtStart = {"store-add 49 1 0:8=10300|8:8=1116|16:8=1116|140:2=1|142:2=1|144:2=1|146:2=2"};
    LogInServer();
    LoadEquipment(kAdslNe);
    NoteUnexpected();
    RunSelection(1, kAdslNe, 10305, [&](ui::Dialog& d) {
        EXPECT_EQ(Selected(d, IDC_SEL_SLOT), 3u);
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_SEL_PORT)->GetItemData(0), 2u) << "the uplink position is left out";
        EXPECT_EQ(Selected(d, IDC_SEL_PORT), 5u);
        ui::test::Click(d, ui::IDOK);
    });
    EXPECT_EQ(opened, std::vector<int>{IDD_ADSL_CURRENT_PM});
}

TEST_F(PortSelection, ModesCheckTheirRightsAtOpen)
{
    LogInServerAs("viewer", "viewer1", test::SourcePath("tools/server_sim/network.dat"));
    LoadEquipment(kAdslNe);
    struct Case {
        int mode;
        bool opens;
    };
    // The viewer may query everything and modify nothing: the loop tests ask 'm'.
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}, {6, false}, {7, false}};
    NoteUnexpected();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        bool shown = false;
        notes.clear();
        if (c.opens)
            router.On(IDD_XDSL_PORT_SELECTION, [&](ui::Dialog& d) {
                shown = true;
                // A user bound to a location starts there, without the whole network.
                EXPECT_EQ(Selected(d, IDC_SEL_LOCATION), 2u);
                EXPECT_EQ(d.Item<ui::ComboBox>(IDC_SEL_LOCATION)->FindItemData(0), -1);
                ui::test::Click(d, ui::IDCANCEL);
            });
        OpenXdslPortSelection(kAdslNe, CEntityRef(1), c.mode);
        EXPECT_EQ(shown, c.opens);
        EXPECT_EQ(notes, c.opens ? std::vector<std::string>{} : std::vector<std::string>{"No privilege"});
    }
}

// ---- long-term collection ------------------------------------------------------

class LongTermPm : public PortSelection {};

TEST_F(LongTermPm, ListsTheItemsUnderTheContextAndMarksThosePast)
{
    LogInServer();
    LoadEquipment(kAdslNe);
    LoadEquipment(kMixedNe);
    // An item of slot 1 whose window has passed, and one of another slot.
    Control(kPastItemOfPort102);
    Control("store-add 30 1 0:6=1|6:8=301|14:2=0|16:20=2026-12-01 00:00:00|36:20=2027-01-01 00:00:00");
    struct Case {
        const char* name;
        EntityIndex context;
        std::vector<std::string> ports; // PhyIdx of the rows
    };
    const Case cases[] = {
        {"the NE: all its items", 1, {"10101", "10102", "10301"}},
        {"slot 1: its ports' items", 10100, {"10101", "10102"}},
        {"one port", 10102, {"10102"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ports;
        std::vector<int> images;
        router.On(IDD_LONG_TERM_PM_LIST, [&](ui::Dialog& d) {
            auto& list = dynamic_cast<CKDialog&>(d);
            for (int row = 0; row < d.Item<ui::ListView>(IDC_LIST)->GetItemCount(); ++row) {
                ports.push_back(d.Item<ui::ListView>(IDC_LIST)->GetItemText(row, 4));
                images.push_back(list.GetItemImage(row));
            }
            ui::test::Click(d, ui::IDCANCEL);
        });
        CXdslLongTermPmListDlg dlg;
        const CEntityRef context(c.context);
        dlg.SetNeEntity(static_cast<int>(kAdslNe), &context);
        dlg.DoModal();
        EXPECT_EQ(ports, c.ports);
        for (std::size_t i = 0; i < ports.size(); ++i)
            EXPECT_EQ(images[i], ports[i] == "10102" ? 25 : -1) << ports[i];
    }
}

TEST_F(LongTermPm, QueryAsksTheItemsHoursAndShowsTheCollectedRecordsWithTheirChart)
{
    LogInServer();
    LoadEquipment(kAdslNe);
    LoadEquipment(kMixedNe);
    // A record outside the item's window is not shown.
    Control("store-add " + std::to_string(kCidCollectedCo)
            + " 1 0:8=101|8:4=9|84:20=2027-01-15 00:15:00");
    std::vector<ui::DateTime> window;
    ui::DateTime typedTo{};
    std::string typedRefusal;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::pair<std::string, double>> series;
    router.On(IDD_GRAPH, [&](ui::Dialog& g) {
        ui::Chart& c = *dynamic_cast<CGraphDlg&>(g).GetChart();
        for (int s = 0; s < c.SeriesCount(); ++s)
            series.emplace_back(c.SeriesTitle(s), c.PointCount(s) == 1 ? c.GetPoint(s, 0).y : -1);
        test::Pump(50);
        ui::test::SaveWindowPng(g, test::PicturePath("long-term-pm-chart.png"));
        ui::test::Click(g, ui::IDOK);
    });
    router.On(IDD_LONG_TERM_PM, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            std::vector<std::string> cells;
            for (int c = 0; c < list->GetColumnCount(); ++c)
                cells.push_back(list->GetItemText(row, c));
            rows.push_back(cells);
        }
        EXPECT_TRUE(d.Item<ui::Button>(IDC_GRAPH)->IsEnabled());
        ui::test::Click(d, IDC_GRAPH);
        ui::test::Click(d, ui::IDCANCEL);
    });
    router.On(IDD_LONG_TERM_PM_INTERVAL, [&](ui::Dialog& d) {
        for (int id : {IDC_LT_FROM_DATE, IDC_LT_FROM_HOUR, IDC_TO_DATE, IDC_LT_TO_HOUR})
            window.push_back(d.Item<ui::DateTimeControl>(id)->GetTime());
        EXPECT_NE(d.GetDlgItemText(IDC_SEL_PORT), "");
        // Typed dates: one the dialog reads (commas are not the picker's
        // own separators), and one that is none, which stops OK once.
        auto* to = d.Item<ui::DateTimeControl>(IDC_TO_DATE);
        ui::test::TypeDate(*to, "2026,12,30", ui::test::TypingEnd::FocusLeaves);
        typedTo = to->GetTime();
        ui::test::TypeDate(*d.Item<ui::DateTimeControl>(IDC_LT_FROM_DATE), "12/1/2026",
                           ui::test::TypingEnd::FocusLeaves);
        ui::test::Click(d, ui::IDOK);
        typedRefusal = HintOf(d);
        ui::test::Click(d, ui::IDOK);
        ui::test::Click(d, ui::IDCANCEL);
    });
    router.On(IDD_LONG_TERM_PM_LIST, [&](ui::Dialog& d) {
        ui::test::ClickRow(d, IDC_LIST, 0);
        ui::test::Click(d, IDC_SHOW);
        ui::test::Click(d, ui::IDCANCEL);
    });
    CXdslLongTermPmListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kAdslNe), nullptr);
    dlg.DoModal();
    // The item's own hours: 2026-12-01 00hr. to 2026-12-31 00hr.
    ASSERT_EQ(window.size(), 4u);
    EXPECT_EQ((std::vector<int>{window[0].year, window[0].month, window[0].day, window[1].hour}),
              (std::vector<int>{2026, 12, 1, 0}));
    EXPECT_EQ((std::vector<int>{window[2].year, window[2].month, window[2].day, window[3].hour}),
              (std::vector<int>{2026, 12, 31, 0}));
    EXPECT_EQ((std::vector<int>{typedTo.year, typedTo.month, typedTo.day}), (std::vector<int>{2026, 12, 30}));
    EXPECT_EQ(typedRefusal, "Please enter a date between 1971/01/01 and 2037/12/31, as year/month/day.");
    // The sample's CO and RT record of 2026-12-01 00:15.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"12-01 00:15", "CO", "1", "2", "3", "4", "1000 / 0.5", "2000 / 0.9",
                                                 "5", "1", "0"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"12-01 00:15", "RT", "0", "1", "0", "0", "---", "---", "7", "---",
                                                 "---"}));
    // One point per series and block; the cell columns are gaps and drop out.
    std::vector<std::pair<std::string, double>> loss;
    for (const auto& s : series)
        if (s.first.find("LOSs") != std::string::npos)
            loss.push_back(s);
    ASSERT_EQ(loss.size(), 2u);
    EXPECT_EQ(loss[0].second, 1);
    EXPECT_EQ(loss[1].second, 0);
    EXPECT_NE(loss[0].first.find("CO"), std::string::npos);
}

TEST_F(LongTermPm, AddTakesWholeHoursAndRefusesAStopBeforeTheStart)
{
    LogInServer();
    LoadEquipment(kAdslNe);
    LoadEquipment(kMixedNe);
    const std::time_t start = std::time(nullptr);
    std::tm tm{};
    (void)localtime_r(&start, &tm);
    const ui::DateTime day{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0};
    const ui::DateTime earlierDay{tm.tm_year + 1899, tm.tm_mon + 1, tm.tm_mday, 0, 0, 0};
    std::string refused;
    int rowsAfter = 0;
    router.On(IDD_ADD_LONG_TERM_PM_ITEM, [&](ui::Dialog& d) {
        EXPECT_EQ(Selected(d, IDC_SEL_SLOT), 1u);
        EXPECT_EQ(Selected(d, IDC_SEL_PORT), 2u) << "the selected row's port";
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_TO_DATE), earlierDay);
        ui::test::Click(d, ui::IDOK);
        refused = HintOf(d);
        // Start and stop in the same hour.
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_TO_DATE), day);
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_LT_TO_HOUR),
                             d.Item<ui::DateTimeControl>(IDC_LT_FROM_HOUR)->GetTime());
        ui::test::Click(d, ui::IDOK);
    });
    Control(kPastItemOfPort102);
    router.On(IDD_LONG_TERM_PM_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ui::test::ClickRow(d, IDC_LIST, list->GetItemCount() - 1);
        ui::test::Click(d, IDC_ADD);
        rowsAfter = list->GetItemCount();
        const int added = rowsAfter - 1;
        EXPECT_EQ(list->GetItemText(added, 4), "10102");
        EXPECT_EQ(list->GetItemText(added, 2), list->GetItemText(added, 3)) << "the same hour";
        EXPECT_EQ(list->GetItemText(added, 2).substr(0, 4), std::to_string(tm.tm_year + 1900));
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("long-term-pm-list.png"));
        ui::test::Click(d, ui::IDCANCEL);
    });
    CXdslLongTermPmListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kAdslNe), nullptr);
    dlg.DoModal();
    EXPECT_EQ(refused, "Start value shouldn't be greater than Stop value");
    EXPECT_EQ(rowsAfter, 3);
}

} // namespace
} // namespace ovram
