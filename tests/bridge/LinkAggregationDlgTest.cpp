// Link aggregation of the uplink ports: the LACP state letters, the setting
// dialog against the simulated NE (its sample data: aggregation disabled,
// port 2 in group 2, priorities 32768) and the server simulator, and the
// static aggregation switch, which only direct control serves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/LinkAggregationDlgs.h"
#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/TrunkLinks.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

TEST(LacpStateLetters, ListTheSetBitsInOrderWithoutATrailingComma)
{
    const struct {
        std::uint8_t state;
        const char* text;
    } cases[] = {{0x1D, "A,G,S,C"}, {0x00, ""}, {0x01, "A"}, {0x80, "E"},
                 {0xFF, "A,T,G,S,C,D,F,E"}, {0x42, "T,F"}};
    for (const auto& c : cases)
        EXPECT_EQ(LacpStateText(c.state), c.text) << int(c.state);
}

// Uplink ports 1 and 2 are 21 and 22 in the NE's trunk port table: column
// 1 the mode (1 subtend, 2 uplink), column 2 the port's VLANs.
const std::string kTrunkVlans = "ent.2.1.23.4.1.2.21 HEX rw 00\nent.2.1.23.4.1.2.22 HEX rw 00\n";
const std::string kPort2Subtend =
    "ent.2.1.23.4.1.1.21 INTEGER rw 2\nent.2.1.23.4.1.1.22 INTEGER rw 1\n" + kTrunkVlans;
const std::string kPort2Uplink =
    "ent.2.1.23.4.1.1.21 INTEGER rw 2\nent.2.1.23.4.1.1.22 INTEGER rw 2\n" + kTrunkVlans;
const std::string kLacpOn = "ent.2.13.3.0 INTEGER rw 1\n";
constexpr std::uint32_t kWireLacp = 1, kWireDisabled = 2, kWireStatic = 3;

// The cases share one log-on; OK writes the NE, so each case finds it
// started afresh with its rows (the port modes and the aggregation type,
// which the dialogs read as they open and as OK is pressed).
class LinkAggregationDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    LacpRecord OnNe()
    {
        std::vector<LacpRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableLinkAggregation, std::uint8_t{0}, rows,
                              {.neId = kDirectNe}),
                  0);
        return rows.empty() ? LacpRecord{} : rows.front();
    }
};

TEST_F(LinkAggregationDirect, AggregationIsRefusedWhilePort2IsASubtendPortAndDisablingIsNot)
{
    struct Case {
        const char* what;
        int typeButton;
        bool ends;
        std::uint32_t modeAfter;
    };
    const Case cases[] = {
        {"LACP", IDC_LAG_TYPE_LACP, false, kWireLacp},
        {"static", IDC_LAG_TYPE_STATIC, false, kWireLacp},
        // Disabling asks nothing of the port's mode.
        {"disable", IDC_LAG_TYPE_DISABLE, true, kWireDisabled},
    };
    LogInDirect(kPort2Subtend + kLacpOn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLinkAggregationSettingDlg dlg;
        dlg.SetNeEntity(static_cast<int>(kDirectNe));
        std::string hint;
        bool ended = false;
        router.On(IDD_LINK_AGGREGATION_SETTING, [&](ui::Dialog& d) {
            EXPECT_TRUE(dlg.IsControlEnabled(ui::IDOK)) << "the read succeeded";
            ASSERT_TRUE(ui::test::Click(d, c.typeButton));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = dlg.GetHintText();
            ended = d.IsEnded();
            if (!ended)
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(ended, c.ends) << hint;
        if (!c.ends) {
            EXPECT_EQ(hint, "\"Subtending function\"  and \"Link Aggregation\" are exclusive");
        }
        EXPECT_EQ(OnNe().mode, c.modeAfter);
    }
}

TEST_F(LinkAggregationDirect, StaticPutsPort2InGroup1AndStillWritesBothPriorities)
{
    LogInDirect(kPort2Uplink);
    CLinkAggregationSettingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::string groupBefore, groupAfter, port2Title;
    bool comboEnabled = true, priorityReadOnly = false;
    router.On(IDD_LINK_AGGREGATION_SETTING, [&](ui::Dialog& d) {
        CLacpPortPriorityPage& port2 = dlg.PortPage(2);
        port2Title = dlg.GetPageTitle(&port2);
        groupBefore = port2.GetDlgItemText(IDC_LACP_PORT_GROUP);
        // Under LACP the priority is typed; a static aggregation keeps it.
        ASSERT_TRUE(ui::test::Click(d, IDC_LAG_TYPE_LACP));
        ASSERT_TRUE(ui::test::Type(port2, IDC_LACP_PORT_PRIORITY, "100"));
        ASSERT_TRUE(ui::test::Click(d, IDC_LAG_TYPE_STATIC));
        groupAfter = port2.GetDlgItemText(IDC_LACP_PORT_GROUP);
        comboEnabled = port2.IsControlEnabled(IDC_LACP_PORT_GROUP) != 0;
        priorityReadOnly = port2.IsControlReadOnly(IDC_LACP_PORT_PRIORITY) != 0;
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("link-aggregation-setting.png"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << dlg.GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(port2Title, "Port GE2");
    EXPECT_EQ(groupBefore, "Group 2");
    EXPECT_EQ(groupAfter, "Group 1");
    EXPECT_FALSE(comboEnabled);
    EXPECT_TRUE(priorityReadOnly);
    const LacpRecord r = OnNe();
    EXPECT_EQ(r.mode, kWireStatic);
    EXPECT_EQ(r.setting28, 1) << "port 2's group";
    EXPECT_EQ(r.value30, 100) << "port 2's priority";
    EXPECT_EQ(r.value26, 32768) << "port 1's priority";
    EXPECT_EQ(r.systemPriority, 32768);
}

// Read as static with port 2 in group 2: the combo shows the group 1 that
// OK sends, not the group the NE named.
TEST_F(LinkAggregationDirect, AStaticAggregationReadWithPort2InGroup2ShowsAndWritesGroup1)
{
    LogInDirect(kPort2Uplink + "ent.2.13.3.0 INTEGER rw 3\n");
    CLinkAggregationSettingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::string group;
    router.On(IDD_LINK_AGGREGATION_SETTING, [&](ui::Dialog& d) {
        group = dlg.PortPage(2).GetDlgItemText(IDC_LACP_PORT_GROUP);
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << dlg.GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(group, "Group 1");
    EXPECT_EQ(OnNe().mode, kWireStatic);
    EXPECT_EQ(OnNe().setting28, 1);
}

TEST_F(LinkAggregationDirect, OkStaysDisabledForAUserWithoutTheModifyRight)
{
    LogInDirect(kPort2Uplink);
    // In direct control class 2 holds 'q' on every function.
    SetUserClassForCase(2);
    for (int templateId : {IDD_LINK_AGGREGATION_SETTING, IDD_TRUNK_LINK_AGGREGATION}) {
        SCOPED_TRACE(templateId);
        bool opened = false, okEnabled = true;
        router.On(templateId, [&](ui::Dialog& d) {
            opened = true;
            okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
            d.EndDialog(ui::IDCANCEL);
        });
        if (templateId == IDD_LINK_AGGREGATION_SETTING)
            OpenLinkAggregationSettingDialog(kDirectNe, CEntityRef{});
        else
            OpenTrunkLinkAggregationDialog(kDirectNe);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(okEnabled);
    }
}

TEST_F(LinkAggregationDirect, StaticAggregationOfTrunkPortsIsSwitchedOn)
{
    LogInDirect();
    CTrunkLinkAggregationDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    bool disableShown = false;
    router.On(IDD_TRUNK_LINK_AGGREGATION, [&](ui::Dialog& d) {
        disableShown = d.IsDlgButtonChecked(IDC_STATIC_LAG_DISABLE) != 0;
        ASSERT_TRUE(ui::test::Click(d, IDC_STATIC_LAG_ENABLE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << dlg.GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_TRUE(disableShown);
    std::vector<NeSettingRecord> rows;
    ASSERT_EQ(comm::Query(*app->GetCommDriver(), kTableTrunkAggregation, NeSettingRecord{0}, rows,
                          {.neId = kDirectNe}),
              0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().value, 1u);
}

// The server serves table 711 (its answer always says LACP) but neither
// 713 nor 717.
constexpr std::uint16_t kCidLacp = 120;

// The cases share one log-on; they arm a fault and write, so each finds the
// server's network loaded again (its faults and the requests it noted gone).
class LinkAggregationServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    std::uint32_t FirstNe() { return app->FirstNe()->neId; }
    LacpRecord OnServer()
    {
        std::vector<LacpRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableLinkAggregation, std::uint8_t{0}, rows,
                              {.neId = FirstNe()}),
                  0);
        return rows.empty() ? LacpRecord{} : rows.front();
    }
    std::size_t LacpWrites()
    {
        std::size_t n = 0;
        for (const sim::SimRequest& r : server->Requests())
            n += r.cid == kCidLacp && r.fid != comm::kFidQuery ? 1 : 0;
        return n;
    }
};

TEST_F(LinkAggregationServer, AFailedReadLeavesOkDisabledAndLacpEndsInTheFailureBoxOf717)
{
    LogInServer();
    ASSERT_NE(app->FirstNe(), nullptr);
    router.AcceptMessages();
    const LacpRecord before = OnServer();
    ASSERT_EQ(before.mode, kWireLacp) << "the sample runs LACP";

    // The read refused: OK never comes on, whatever the type.
    ASSERT_EQ(server->Control("fault-ne " + std::to_string(FirstNe()) + " the NE is busy"), "ok");
    bool okEnabled = true;
    router.On(IDD_LINK_AGGREGATION_SETTING, [&](ui::Dialog& d) {
        okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
        d.EndDialog(ui::IDCANCEL);
    });
    OpenLinkAggregationSettingDialog(FirstNe(), CEntityRef{});
    EXPECT_FALSE(okEnabled);

    // Read: OK would ask for port 2's mode, which the server does not keep:
    // it stands greyed and says why; reached all the same, it sends nothing.
    router.messages.clear();
    CLinkAggregationSettingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(FirstNe()));
    bool ended = true, lacpChecked = false;
    std::string tip;
    router.On(IDD_LINK_AGGREGATION_SETTING, [&](ui::Dialog& d) {
        lacpChecked = d.IsDlgButtonChecked(IDC_LAG_TYPE_LACP) != 0;
        ASSERT_TRUE(ui::test::Type(dlg, IDC_LAG_SYSTEM_PRIORITY, "100"));
        okEnabled = dlg.IsControlEnabled(ui::IDOK) != 0;
        tip = d.GetDlgItem(ui::IDOK)->GetToolTip();
        d.SendCommand(ui::IDOK);
        ended = d.IsEnded();
        if (!ended)
            d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(lacpChecked);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(tip, "Not in server mode: enabling needs uplink port 2's mode, which the server does not serve");
    EXPECT_FALSE(ended);
    EXPECT_EQ(router.messages,
              std::vector<std::string>{"Fail to query:\n\nNot in server mode: the server does not serve this table"});
    EXPECT_EQ(OnServer().systemPriority, before.systemPriority);
    EXPECT_EQ(LacpWrites(), 0u) << "nothing was written";
}

TEST_F(LinkAggregationServer, DisablingWritesWithoutAskingForThePortMode)
{
    LogInServer();
    ASSERT_NE(app->FirstNe(), nullptr);
    CLinkAggregationSettingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(FirstNe()));
    router.On(IDD_LINK_AGGREGATION_SETTING, [&](ui::Dialog& d) {
        ASSERT_TRUE(ui::test::Click(d, IDC_LAG_TYPE_DISABLE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << dlg.GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.Written().mode, kWireDisabled);
    EXPECT_EQ(LacpWrites(), 1u);
}

} // namespace
} // namespace ovram

namespace ovram {
namespace {

// The cases only read the NE, each with its own rows: one log-on.
class LinkAggregationStatus : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // Rows of both port pages and the type shown.
    struct Shown {
        std::string type;
        std::vector<std::string> port1, port2;
        std::vector<std::string> titles;
    };
    Shown Open(const char* picture = nullptr)
    {
        Shown shown;
        CLinkAggregationStatusDlg dlg;
        dlg.SetNeEntity(static_cast<int>(kDirectNe));
        router.On(IDD_LINK_AGGREGATION_STATUS, [&](ui::Dialog& d) {
            shown.type = d.GetDlgItemText(IDC_LAG_STATUS_TYPE);
            for (int row = 0; row < dlg.PortPage(1).GetItemCount(); ++row) {
                shown.port1.push_back(dlg.PortPage(1).GetValue(row));
                shown.port2.push_back(dlg.PortPage(2).GetValue(row));
            }
            shown.titles = {dlg.GetPageTitle(&dlg.PortPage(1)), dlg.GetPageTitle(&dlg.PortPage(2))};
            if (picture != nullptr) {
                test::Pump(50);
                ui::test::SaveWindowPng(d, test::PicturePath(picture));
            }
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        return shown;
    }
};

TEST_F(LinkAggregationStatus, UnderLacpShowsBothPortsStatesAsLetters)
{
    LogInDirect(kLacpOn);
    const Shown shown = Open("lacp-status.png");
    EXPECT_EQ(shown.type, "LACP");
    EXPECT_EQ(shown.titles, (std::vector<std::string>{"Port GE1", "Port GE2"}));
    ASSERT_EQ(shown.port1.size(), 13u);
    EXPECT_EQ(shown.port1, (std::vector<std::string>{"1", "0x8000", "00:11:22:33:44:55", "1", "0x8000", "1",
                                                     "A,G,S,C,D", "0x8000", "00:0a:0b:0c:0d:0e", "17", "0x8000", "5",
                                                     "A,G,S,C"}));
    EXPECT_EQ(shown.port2[6], "A,G,F") << "actor state 0x45";
    EXPECT_EQ(shown.port2[12], "") << "no partner state bit";
}

TEST_F(LinkAggregationStatus, WithoutLacpShowsTheTypeAndNoPortState)
{
    LogInDirect();
    const Shown shown = Open();
    EXPECT_EQ(shown.type, "disabled");
    ASSERT_EQ(shown.port1.size(), 13u) << "the item rows stand";
    for (std::size_t row = 0; row < shown.port1.size(); ++row) {
        EXPECT_EQ(shown.port1[row], "") << row;
        EXPECT_EQ(shown.port2[row], "") << row;
    }
}

} // namespace
} // namespace ovram
