// The current rate status windows of the line ports against real peers:
// the SHDSL window on the ports of a four-port card of the simulated NE
// (what each port shows, how far it steps, an ADSL port refused), the ADSL
// window's power commands (refused without the execute right, sent and read
// back with it), the frame's commands and the port selection that open
// them, and the server simulator, which serves the ADSL status but neither
// the SHDSL status nor the power command.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/NeRecord.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/Register.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/DialogOpeners.h"
#include "platform/TestDriver.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "res/ids/RateStatus.h"
#include "tests/app/ClientFixture.h"
#include "tests/xdsl/PortSelectionRow.h"
#include "xdsl/RateStatusDlgs.h"
#include "xdsl/RateStatusRows.h"
#include "xdsl/Register.h"

namespace ovram {
namespace {

constexpr int kColItem = 0;
constexpr int kColDown = 1;
constexpr int kColUp = 2;
constexpr int kColValue = 1;

// A four-port SHDSL card for these tests in slot 1 of the simulated NE: its
// model in the working directory's model file, the card in the NE's
// equipment (its current-alarm row, no alarm), and the status of its ports;
// port 4 has none.
const char kShdsl4Model[] = "\n[SHDSL-4]\nVENDORTYPE=1604\nNOTE=4-port SHDSL line card\nLEVEL=3\nPROVCLASS=06\n"
                            "MENUCLASS=1C\nCHILDCNT=4\nSUBPROVCLASSDEF=43\nCHILDFIXEDDEF=67\n";
const char kShdsl4Rows[] =
    "ent.2.12.1.3.1.1.1.10100 INTEGER ro 10100\n"
    "ent.2.12.1.3.1.1.2.10100 INTEGER ro 1604\n"
    "ent.2.12.1.3.1.1.3.10100 INTEGER ro 1604\n"
    "ent.2.12.1.3.1.1.4.10100 GAUGE ro 0\n"
    "ent.2.12.1.3.1.1.5.10100 GAUGE ro 1765700000\n"
    "ent.2.12.1.3.1.1.6.10100 INTEGER ro 0\n"
    "mib-2.10.48.1.2.1.2.101 GAUGE ro 5696000\n"
    "mib-2.10.48.1.2.1.3.101 GAUGE ro 2312000\n"
    "mib-2.10.48.1.2.1.4.101 HEX ro 00\n"
    "mib-2.10.48.1.5.1.1.101.1.2.1 INTEGER ro 6\n"
    "mib-2.10.48.1.5.1.2.101.1.2.1 INTEGER ro 12\n"
    "mib-2.10.48.1.5.1.1.101.2.1.1 INTEGER ro 7\n"
    "mib-2.10.48.1.5.1.2.101.2.1.1 INTEGER ro 11\n"
    "mib-2.10.48.1.2.1.2.102 GAUGE ro 4616000\n"
    "mib-2.10.48.1.2.1.3.102 GAUGE ro 999\n"
    "mib-2.10.48.1.2.1.4.102 HEX ro 40\n"
    "mib-2.10.48.1.5.1.1.102.1.2.1 INTEGER ro 9\n"
    "mib-2.10.48.1.5.1.2.102.1.2.1 INTEGER ro 10\n"
    "mib-2.10.48.1.5.1.1.102.2.1.1 INTEGER ro 8\n"
    "mib-2.10.48.1.5.1.2.102.2.1.1 INTEGER ro 9\n"
    "mib-2.10.48.1.2.1.2.103 GAUGE ro 3080000\n"
    "mib-2.10.48.1.2.1.3.103 GAUGE ro 2056000\n"
    "mib-2.10.48.1.2.1.4.103 HEX ro 80\n"
    "mib-2.10.48.1.5.1.1.103.1.2.1 INTEGER ro 14\n"
    "mib-2.10.48.1.5.1.2.103.1.2.1 INTEGER ro 8\n"
    "mib-2.10.48.1.5.1.1.103.2.1.1 INTEGER ro 15\n"
    "mib-2.10.48.1.5.1.2.103.2.1.1 INTEGER ro 7\n";
constexpr EntityIndex kShdslPort1 = 10101;
constexpr EntityIndex kShdslPort4 = 10104;
// Port 1 of the NE's ADSL-24 in slot 3: manual power management, in L0.
constexpr EntityIndex kAdslPort = 10301;
// Of the server simulator's sample network: port 1 of CO-A-DSLAM-1's
// ADSL-48, and port 1 of CO-A-DSLAM-2's SHDSL-24.
constexpr std::uint32_t kServerAdslNe = 1;
constexpr std::uint32_t kServerMixedNe = 2;
constexpr EntityIndex kServerAdslPort = 10101;
constexpr EntityIndex kServerShdslPort = 10201;

std::vector<std::string> Column(const std::vector<std::vector<std::string>>& cells, int column)
{
    std::vector<std::string> values;
    for (const auto& row : cells)
        values.push_back(static_cast<std::size_t>(column) < row.size() ? row[static_cast<std::size_t>(column)] : "?");
    return values;
}

bool Enabled(ui::Dialog& d, int id) { return d.Item<ui::Button>(id)->IsEnabled(); }

// What a rate status window shows: its port's name, the steps it offers
// (First and Previous, Next and Last, each pair alike) and its values.
struct Shown {
    std::string name;
    bool back = false;
    bool forward = false;
    std::vector<std::string> values;
};

// The cases share one log-on; the power commands change the NE, so each
// case finds it started afresh.
class RateStatusDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    // The simulated NE with the four-port card beside its own equipment.
    void LogOnWithShdsl4()
    {
        router.AcceptMessages();
        // The working directory is the suite's: the model is added once.
        const std::string models = dir.File("EntConf/EntInfo.dat");
        std::string text = test::ReadFile(models);
        if (text.find("[SHDSL-4]") == std::string::npos) {
            ASSERT_TRUE(test::AppendModelNames(text, {"SHDSL-4"}));
            test::WriteFile(models, text + kShdsl4Model);
        }
        LogInDirect(kShdsl4Rows);
    }
    std::string NameOf(EntityIndex port)
    {
        std::string name;
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(kDirectNe);
            ASSERT_NE(ne, nullptr);
            const char* text = store.FormatEntityName(ne, EntityIndexToAddress(port), 0, 1);
            name = text != nullptr ? text : "";
        });
        return name;
    }
    static Shown ShdslShown(ui::Dialog& d)
    {
        return {d.GetDlgItemText(IDC_SHDSL_RATE_PORT), Enabled(d, IDC_SHDSL_RATE_PREVIOUS),
                Enabled(d, IDC_SHDSL_RATE_NEXT), Column(ui::test::ListCells(d, IDC_LIST), kColValue)};
    }
    // Opens a window of the port; `act` runs once its first show is over,
    // then the window closes (unless it closed itself).
    template <class Dialog>
    void Open(int templateId, EntityIndex port, const std::function<void(ui::Dialog&, Dialog&)>& act)
    {
        router.On(templateId, [&](ui::Dialog& d) {
            act(d, dynamic_cast<Dialog&>(d));
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        OpenForEntity<Dialog>(kDirectNe, CEntityRef(port));
    }
    // The rate status right of every user class, for this case.
    void GiveRateStatusRight(char letter)
    {
        for (int userClass = 0; userClass < 3; ++userClass) {
            std::string rights;
            WithStore([&](CDataStore& store) {
                rights = store.Privileges().GetPrivilegeString(userClass).value_or("");
            });
            ASSERT_GT(rights.size(), static_cast<std::size_t>(PrivilegeFunction::RateStatus));
            rights[static_cast<std::size_t>(PrivilegeFunction::RateStatus)] = letter;
            SetRightsForCase(userClass, rights);
        }
    }
};

TEST_F(RateStatusDirect, ShdslPortsOfAFourPortCardShowTheirStatusAndSteps)
{
    LogOnWithShdsl4();
    const std::vector<std::string> noValues(kShdslRateRows, "");
    struct Case {
        EntityIndex port;
        bool back;
        bool forward;
        std::vector<std::string> values;
        const char* message; // the window closed with it; nullptr: it opened
    };
    const Case cases[] = {
        {kShdslPort1, false, true, {"2312", "5696", "--", "12", "6", "11", "7"}, nullptr},
        {10102, true, true, {"0", "4616", "Annex B", "10", "9", "9", "8"}, nullptr},
        {10103, true, true, {"2056", "3080", "Annex A", "8", "14", "7", "15"}, nullptr},
        // The NE has no status of port 4: the read fails and leaves the
        // values empty, the port's name and steps set.
        {kShdslPort4, true, false, noValues, "Fail to query"},
        {kAdslPort, false, false, {}, "Entity type is wrong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        router.messages.clear();
        Shown shown;
        bool opened = false;
        Open<CShdslCurrentRateStatusDlg>(IDD_SHDSL_RATE_STATUS, c.port, [&](ui::Dialog& d, CShdslCurrentRateStatusDlg&) {
            opened = !d.IsEnded();
            if (opened)
                shown = ShdslShown(d);
            if (opened && c.port == kShdslPort1)
                ui::test::SaveWindowPng(d, test::PicturePath("xdsl-shdsl-rate-status.png"));
        });
        if (c.message != nullptr) {
            ASSERT_FALSE(router.messages.empty());
            EXPECT_NE(router.messages.front().find(c.message), std::string::npos) << router.messages.front();
        } else {
            EXPECT_TRUE(router.messages.empty()) << router.messages.front();
        }
        if (c.port == kAdslPort) {
            EXPECT_FALSE(opened);
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(shown.name, NameOf(c.port));
        EXPECT_FALSE(shown.name.empty());
        EXPECT_EQ(shown.back, c.back);
        EXPECT_EQ(shown.forward, c.forward);
        EXPECT_EQ(shown.values, c.values);
    }
}

TEST_F(RateStatusDirect, TheStepsMoveAlongTheCard)
{
    LogOnWithShdsl4();
    std::vector<std::string> names;
    std::vector<std::string> rates;
    Open<CShdslCurrentRateStatusDlg>(IDD_SHDSL_RATE_STATUS, kShdslPort1, [&](ui::Dialog& d, CShdslCurrentRateStatusDlg&) {
        const auto note = [&] {
            names.push_back(d.GetDlgItemText(IDC_SHDSL_RATE_PORT));
            rates.push_back(ui::test::ListCells(d, IDC_LIST).at(kShdslRowCurrentRate).at(kColValue));
        };
        for (const int step : {IDC_SHDSL_RATE_NEXT, IDC_SHDSL_RATE_NEXT, IDC_SHDSL_RATE_PREVIOUS,
                               IDC_SHDSL_RATE_FIRST}) {
            EXPECT_TRUE(ui::test::Click(d, step)) << step;
            note();
        }
        // Last reaches port 4, whose status the NE lacks.
        EXPECT_TRUE(ui::test::Click(d, IDC_SHDSL_RATE_LAST));
        note();
        EXPECT_FALSE(Enabled(d, IDC_SHDSL_RATE_LAST));
        EXPECT_TRUE(Enabled(d, IDC_SHDSL_RATE_FIRST));
    });
    EXPECT_EQ(names, (std::vector<std::string>{NameOf(10102), NameOf(10103), NameOf(10102), NameOf(kShdslPort1),
                                               NameOf(kShdslPort4)}));
    EXPECT_EQ(rates, (std::vector<std::string>{"0", "2056", "0", "2312", ""}));
}

TEST_F(RateStatusDirect, APowerCommandNeedsTheExecuteRightAndTheLineIsReadAgain)
{
    // The SHDSL card in slot 1 is beside the ADSL card in slot 3 this case reads.
    LogOnWithShdsl4();
    struct Step {
        const char* what;
        int button;
        char right;
        const char* hint;
        const char* state;
        std::array<bool, 3> commands; // L0, L2, L3 enabled afterwards
    };
    const Step steps[] = {
        {"refused without the execute right", IDC_RATE_TO_L2, 'd', "No privilege", "L0", {false, true, true}},
        {"to L2", IDC_RATE_TO_L2, 'a', "", "L2", {true, false, true}},
        {"to L3", IDC_RATE_TO_L3, 'a', "", "L3 initiated by CO", {true, false, false}},
        {"back to L0", IDC_RATE_TO_L0, 'a', "", "L0", {false, true, true}},
    };
    Open<CAdslCurrentRateStatusDlg>(IDD_ADSL_RATE_STATUS, kAdslPort, [&](ui::Dialog& d, CAdslCurrentRateStatusDlg& dlg) {
        auto cells = ui::test::ListCells(d, IDC_LIST);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(kAdslRateRows));
        EXPECT_EQ(cells[kAdslRowCurrentRate][kColItem], "Current Tx Rate (Kbps)");
        EXPECT_EQ(cells[kAdslRowCurrentRate][kColDown], "8128");
        EXPECT_EQ(cells[kAdslRowCurrentRate][kColUp], "800");
        EXPECT_EQ(cells[kAdslRowSnrMargin][kColDown], "  8.5");
        EXPECT_EQ(cells[kAdslRowLineStandard][kColDown], "G.992.5 AnnexA");
        EXPECT_EQ(cells[kAdslRowPowerMode][kColDown], "Manual");
        EXPECT_EQ(cells[kAdslRowCurrentInp][kColDown], "200");
        EXPECT_EQ(d.GetDlgItemText(IDC_RATE_PORT), NameOf(kAdslPort));
        EXPECT_FALSE(Enabled(d, IDC_RATE_FIRST));
        EXPECT_TRUE(Enabled(d, IDC_RATE_LAST));
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-adsl-rate-status.png"));
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            GiveRateStatusRight(s.right);
            dlg.SetHintText("");
            EXPECT_TRUE(ui::test::Click(d, s.button));
            EXPECT_EQ(dlg.GetHintText(), s.hint);
            // What the NE reports now, read by hand.
            EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
            cells = ui::test::ListCells(d, IDC_LIST);
            EXPECT_EQ(cells[kAdslRowPowerState][kColDown], s.state);
            EXPECT_EQ((std::array<bool, 3>{Enabled(d, IDC_RATE_TO_L0), Enabled(d, IDC_RATE_TO_L2),
                                           Enabled(d, IDC_RATE_TO_L3)}),
                      s.commands);
        }
    });
    EXPECT_TRUE(router.messages.empty()) << router.messages.front();
}

TEST_F(RateStatusDirect, TheFramesCommandsAndThePortSelectionOpenTheWindowOfThePortsKind)
{
    LogOnWithShdsl4();
    RegisterXdslCommands();
    test::RegisterXdslPortSelection();
    struct Case {
        int command;
        EntityIndex selected; // 0: the NE
        int opened;
    };
    const Case cases[] = {
        {ID_XDSL_RATE_STATUS, kAdslPort, IDD_ADSL_RATE_STATUS},
        {ID_SHDSL_RATE_STATUS, kShdslPort1, IDD_SHDSL_RATE_STATUS},
        {ID_XDSL_RATE_STATUS, 0, IDD_XDSL_PORT_SELECTION},
        {ID_SHDSL_RATE_STATUS, 10100, IDD_XDSL_PORT_SELECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        std::vector<int> opened;
        int mode = 0;
        router.OnUnexpected([&](ui::Dialog& d) {
            // The wait dialog of a request is left to its request.
            if (d.GetTemplateId() == IDD_COMM_WAIT)
                return;
            opened.push_back(d.GetTemplateId());
            if (auto* selection = dynamic_cast<CXdslPortSelectionDlg*>(&d))
                mode = selection->GetMode();
            d.EndDialog(ui::IDCANCEL);
        });
        const EntityAddress selected = EntityIndexToAddress(c.selected);
        frame->SetSelectedNe(kDirectNe, c.selected != 0 ? &selected : nullptr);
        EXPECT_TRUE(frame->SendCommand(c.command, ui::CMD_MENU));
        EXPECT_EQ(opened, std::vector<int>{c.opened});
        EXPECT_EQ(mode, c.opened == IDD_XDSL_PORT_SELECTION ? CXdslPortSelectionDlg::kRateStatus : 0);
    }
    router.OnUnexpected({});
    // The selection's rate status mode opens the window of the chosen
    // port's kind; so do the port lists, through their openers.
    for (const bool shdsl : {false, true}) {
        SCOPED_TRACE(shdsl);
        const EntityIndex port = shdsl ? kShdslPort1 : kAdslPort;
        const int templateId = shdsl ? IDD_SHDSL_RATE_STATUS : IDD_ADSL_RATE_STATUS;
        std::string name;
        router.On(templateId, [&](ui::Dialog& d) {
            name = d.GetDlgItemText(shdsl ? IDC_SHDSL_RATE_PORT : IDC_RATE_PORT);
            d.EndDialog(ui::IDCANCEL);
        });
        const auto& open = Opener<opens::XdslPortFunction>();
        ASSERT_TRUE(open);
        open(CXdslPortSelectionDlg::kRateStatus, shdsl, kDirectNe, CEntityRef(port));
        EXPECT_EQ(name, NameOf(port));
        name.clear();
        router.On(templateId, [&](ui::Dialog& d) {
            name = d.GetDlgItemText(shdsl ? IDC_SHDSL_RATE_PORT : IDC_RATE_PORT);
            d.EndDialog(ui::IDCANCEL);
        });
        if (shdsl)
            Opener<opens::ShdslRateStatus>()(kDirectNe, CEntityRef(port));
        else
            Opener<opens::AdslRateStatus>()(kDirectNe, CEntityRef(port));
        EXPECT_EQ(name, NameOf(port));
    }
}

class RateStatusServer : public test::ClientFixture {
protected:
    // The server hands an NE's equipment out with its boards.
    void LoadEquipment(std::uint32_t neId)
    {
        std::vector<BoardRecord> boards;
        ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = neId}), 0);
    }
};

TEST_F(RateStatusServer, TheServerServesTheAdslStatusButNoPowerCommandAndNoShdslStatus)
{
    router.AcceptMessages();
    LogInServer();
    LoadEquipment(kServerAdslNe);
    LoadEquipment(kServerMixedNe);
    std::vector<std::string> down;
    std::array<bool, 3> commands{true, true, true};
    std::array<std::string, 3> tips;
    std::vector<std::string> messages;
    router.On(IDD_ADSL_RATE_STATUS, [&](ui::Dialog& d) {
        auto& dlg = dynamic_cast<CAdslCurrentRateStatusDlg&>(d);
        down = Column(ui::test::ListCells(d, IDC_LIST), kColDown);
        // Whatever the line's state, the server takes no power command:
        // each command's button says why, and reached all the same sends
        // nothing.
        commands = {Enabled(d, IDC_RATE_TO_L0), Enabled(d, IDC_RATE_TO_L2), Enabled(d, IDC_RATE_TO_L3)};
        tips = {d.GetDlgItem(IDC_RATE_TO_L0)->GetToolTip(), d.GetDlgItem(IDC_RATE_TO_L2)->GetToolTip(),
                d.GetDlgItem(IDC_RATE_TO_L3)->GetToolTip()};
        router.messages.clear();
        dlg.TransitTo(kPowerStateL2);
        messages = router.messages;
        d.EndDialog(ui::IDCANCEL);
    });
    OpenForEntity<CAdslCurrentRateStatusDlg>(kServerAdslNe, CEntityRef(kServerAdslPort));
    ASSERT_EQ(down.size(), static_cast<std::size_t>(kAdslRateRows));
    EXPECT_EQ(down[kAdslRowCurrentRate], "8000") << "the server carries bit/s, the row shows kbit/s";
    EXPECT_NE(down[kAdslRowPowerState], "");
    const std::string why = "Not in server mode: the server does not serve this table";
    EXPECT_EQ(commands, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(tips, (std::array<std::string, 3>{why, why, why}));
    EXPECT_EQ(messages, std::vector<std::string>{"Fail to update data:\n\n" + why});

    // The SHDSL status is a table of direct control: the read fails, and
    // the port's name and steps stay.
    router.messages.clear();
    Shown shown;
    router.On(IDD_SHDSL_RATE_STATUS, [&](ui::Dialog& d) {
        shown = {d.GetDlgItemText(IDC_SHDSL_RATE_PORT), d.Item<ui::Button>(IDC_SHDSL_RATE_PREVIOUS)->IsEnabled(),
                 d.Item<ui::Button>(IDC_SHDSL_RATE_NEXT)->IsEnabled(),
                 Column(ui::test::ListCells(d, IDC_LIST), kColValue)};
        d.EndDialog(ui::IDCANCEL);
    });
    OpenForEntity<CShdslCurrentRateStatusDlg>(kServerMixedNe, CEntityRef(kServerShdslPort));
    EXPECT_FALSE(shown.name.empty());
    EXPECT_FALSE(shown.back);
    EXPECT_TRUE(shown.forward);
    EXPECT_EQ(shown.values, std::vector<std::string>(kShdslRateRows, ""));
    ASSERT_FALSE(router.messages.empty());
}

} // namespace
} // namespace ovram
