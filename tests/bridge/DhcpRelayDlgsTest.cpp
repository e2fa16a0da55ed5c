// The DHCP relay dialogs: which addresses may be relay servers, the action
// a broadcast-control read shows, and against the simulated NE (its data
// file: relay on, option 82 off, servers 192.0.2.67 active and 10.9.9.9 not
// in service, broadcast control on at 300 packets a second with action 7)
// the setting with and without servers, the server list's add and delete
// and the broadcast control's limits; through the server simulator the
// tables it serves, and the one it does not.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bridge/DhcpRelayDlgs.h"
#include "comm/TypedRequest.h"
#include "core/NetAddress.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeDhcp.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

DhcpRelayServerRecord Server(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    DhcpRelayServerRecord r{};
    r.address[0] = a;
    r.address[1] = b;
    r.address[2] = c;
    r.address[3] = d;
    return r;
}

TEST(RelayServerAddress, HostAddressesOnly)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"10.0.0.0", false},    {"192.168.1.255", false}, {"224.0.0.1", false}, {"239.255.255.254", false},
        {"0.1.2.3", false},     {"0.0.0.0", false},       {"240.1.1.1", true},  {"10.1.1.1", true},
        {"223.255.255.254", true},
    };
    for (const auto& c : cases) {
        const IpAddr ip = ParseIpAddress(c.text);
        std::uint8_t address[4];
        std::copy(ip.begin(), ip.end(), address);
        EXPECT_EQ(IsRelayServerAddress(address), c.accepted) << c.text;
    }
}

// The cases share one log-on in each mode; they write the NE (and the
// server), so each finds its peer's data fresh.
class DhcpRelay : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    std::uint32_t NeId() { return static_cast<std::uint32_t>(Client().FirstNe()->neId); }
    template <class Record>
    std::vector<Record> OnNe(TableCode table)
    {
        std::vector<Record> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), table, Record{}, rows, {.neId = NeId()}), 0);
        return rows;
    }
    DhcpSettingRecord SettingOnNe()
    {
        const auto rows = OnNe<DhcpSettingRecord>(kTableDhcpRelay);
        return rows.empty() ? DhcpSettingRecord{9, 9} : rows.front();
    }
    std::vector<std::string> ServersOnNe()
    {
        std::vector<std::string> texts;
        for (const DhcpRelayServerRecord& s : OnNe<DhcpRelayServerRecord>(kTableDhcpRelayServers))
            texts.push_back(FormatIpAddress(s.address));
        return texts;
    }
    // Deletes a server as another client would.
    void DeleteOnNe(const DhcpRelayServerRecord& server)
    {
        std::vector<std::uint8_t> echo;
        ASSERT_EQ(comm::Delete(test::Pass(), *app->GetCommDriver(), kTableDhcpRelayServerDelete, server, echo,
                               {.neId = NeId()}),
                  0);
    }
    struct Seen {
        bool relayEnable = false, relayEnabled = false, option82Enable = false, okEnabled = false;
        std::string hint;
    };
    // Opens DHCP Setting, notes what it shows, then runs `act`.
    Seen OpenSetting(std::function<void(ui::Dialog&, CDhcpSettingDlg&)> act)
    {
        Seen seen;
        CDhcpSettingDlg dlg;
        dlg.SetNeEntity(static_cast<int>(NeId()));
        router.On(IDD_DHCP_SETTING, [&](ui::Dialog& d) {
            seen.relayEnable = d.IsDlgButtonChecked(IDC_DHCP_RELAY_ENABLE) != 0;
            seen.relayEnabled = d.GetDlgItem(IDC_DHCP_RELAY_ENABLE)->IsEnabled();
            seen.option82Enable = d.IsDlgButtonChecked(IDC_DHCP_OPTION82_ENABLE) != 0;
            seen.okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
            seen.hint = dlg.GetHintText();
            act(d, dlg);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        return seen;
    }
};

TEST_F(DhcpRelay, TheSettingShowsTheNesSwitchesAndWritesTheChoice)
{
    LogInDirect();
    const Seen seen = OpenSetting([](ui::Dialog& d, CDhcpSettingDlg&) {
        ASSERT_TRUE(ui::test::Click(d, IDC_DHCP_RELAY_DISABLE));
        ASSERT_TRUE(ui::test::Click(d, IDC_DHCP_OPTION82_ENABLE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_TRUE(seen.relayEnable);
    EXPECT_TRUE(seen.relayEnabled);
    EXPECT_FALSE(seen.option82Enable);
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(SettingOnNe().relayEnabled, 0u);
    EXPECT_EQ(SettingOnNe().secondFlag, 1u);
}

TEST_F(DhcpRelay, WithoutServersTheRelayCannotBeSwitchedOn)
{
    LogInDirect();
    // The servers go while the dialog is open: Enable is refused at OK.
    const Seen racing = OpenSetting([&](ui::Dialog& d, CDhcpSettingDlg& dlg) {
        DeleteOnNe(Server(192, 0, 2, 67));
        DeleteOnNe(Server(10, 9, 9, 9));
        ASSERT_TRUE(ui::test::Click(d, IDC_DHCP_OPTION82_ENABLE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(dlg.GetHintText(), "Relay function can't be enabled due to no DHCP servers");
    });
    EXPECT_TRUE(racing.relayEnable);
    EXPECT_EQ(SettingOnNe().secondFlag, 0u) << "nothing was sent";
    // Opened without servers: greyed, and a note says why (while the dialog
    // opens its hint goes to a box). The relay the NE has on shows so and
    // is never switched off by an OK nobody chose it for: OK refuses it.
    router.AcceptMessages();
    std::string refusal;
    const Seen none = OpenSetting([&](ui::Dialog& d, CDhcpSettingDlg& dlg) {
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_FALSE(d.IsEnded());
        refusal = dlg.GetHintText();
    });
    EXPECT_TRUE(none.relayEnable);
    EXPECT_FALSE(none.relayEnabled);
    EXPECT_TRUE(none.okEnabled);
    EXPECT_EQ(router.messages, std::vector<std::string>{"Relay function  is disabled due to no DHCP servers"});
    EXPECT_EQ(refusal, "Relay function can't be enabled due to no DHCP servers");
    EXPECT_EQ(SettingOnNe().relayEnabled, 1u) << "the relay stays as the NE has it";
}

TEST_F(DhcpRelay, TheServerListAddsRefusesAndDeletes)
{
    LogInDirect();
    CDhcpRelayServerListDlg dlg;
    dlg.SetNeEntity(static_cast<int>(NeId()));
    std::vector<std::vector<std::string>> first, afterAdds, afterDelete;
    std::vector<int> images;
    std::vector<std::string> refused;
    router.On(IDD_DHCP_RELAY_SERVER_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        first = ui::test::ListCells(d, IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row)
            images.push_back(list->GetItemImage(row, 0));
        // Refused addresses keep the add dialog open; 10.1.1.1 goes in.
        router.On(IDD_DHCP_RELAY_SERVER, [&](ui::Dialog& a) {
            for (const char* bad : {"10.0.0.0", "192.168.1.255", "224.0.0.1", "0.1.2.3", "0.0.0.0"}) {
                ASSERT_TRUE(ui::test::Type(a, IDC_DHCP_SERVER_IP, bad));
                ASSERT_TRUE(ui::test::Click(a, ui::IDOK));
                if (!a.IsEnded())
                    refused.push_back(static_cast<CKDialog&>(a).GetHintText());
            }
            ASSERT_TRUE(ui::test::Type(a, IDC_DHCP_SERVER_IP, "10.1.1.1"));
            ASSERT_TRUE(ui::test::Click(a, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        // A listed address refreshes its row.
        router.On(IDD_DHCP_RELAY_SERVER, [&](ui::Dialog& a) {
            ASSERT_TRUE(ui::test::Type(a, IDC_DHCP_SERVER_IP, "10.9.9.9"));
            ASSERT_TRUE(ui::test::Click(a, ui::IDOK));
        });
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        afterAdds = ui::test::ListCells(d, IDC_LIST);
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("dhcp-relay-servers.png"));
        EXPECT_FALSE(d.GetDlgItem(IDC_DELETE)->IsEnabled());
        ASSERT_TRUE(ui::test::ClickRow(d, IDC_LIST, 0));
        EXPECT_TRUE(d.GetDlgItem(IDC_DELETE)->IsEnabled());
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, IDC_DELETE));
        afterDelete = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(first, (Rows{{"1", " 10.  9.  9.  9", "0"}, {"2", "192.  0.  2. 67", "0"}}));
    EXPECT_EQ(images, (std::vector<int>{CDhcpRelayServerListDlg::kImageDisabled,
                                        CDhcpRelayServerListDlg::kImageEnabled}));
    EXPECT_EQ(refused, std::vector<std::string>(5, "incorrect IP address"));
    EXPECT_EQ(afterAdds.size(), 3u) << "10.9.9.9 kept one row";
    EXPECT_EQ(afterDelete.size(), 2u);
    EXPECT_EQ(ServersOnNe(), (std::vector<std::string>{"10.1.1.1", "192.0.2.67"}));
}

// The NE's action 7 is none the list names: it shows as its number and goes
// back as 7 while the person leaves it; a rate typed stays within its range.
TEST_F(DhcpRelay, BroadcastControlKeepsAnUnknownActionAndTheRateTypedInRange)
{
    LogInDirect();
    CDhcpBroadcastControlDlg dlg;
    dlg.SetNeEntity(static_cast<int>(NeId()));
    std::string rate, action;
    bool enabled = false;
    std::vector<std::string> hints;
    router.On(IDD_DHCP_BROADCAST_CONTROL, [&](ui::Dialog& d) {
        rate = d.GetDlgItemText(IDC_DHCP_BC_RATE);
        action = d.GetDlgItemText(IDC_DHCP_BC_ACTION);
        enabled = d.IsDlgButtonChecked(IDC_DHCP_BC_ENABLE) != 0;
        for (const char* typed : {"0", "100001"}) {
            ASSERT_TRUE(ui::test::Type(d, IDC_DHCP_BC_RATE, typed));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            if (!d.IsEnded())
                hints.push_back(dlg.GetHintText());
        }
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("dhcp-broadcast-control.png"));
        ASSERT_TRUE(ui::test::Type(d, IDC_DHCP_BC_RATE, "100000"));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK) << dlg.GetHintText();
    EXPECT_EQ(rate, "300");
    EXPECT_EQ(action, "7");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(hints, std::vector<std::string>(2, "Please enter an integer between 1 and 100000."));
    const auto onNe = OnNe<DhcpBroadcastControlRecord>(kTableDhcpBroadcastControl);
    ASSERT_EQ(onNe.size(), 1u);
    EXPECT_EQ(onNe[0].adminState, 1u);
    EXPECT_EQ(onNe[0].rateLimit, 100000u);
    EXPECT_EQ(onNe[0].violationAction, 7u) << "action 7 written back as read";
}

// The server serves the relay setting and its servers, not the broadcast
// control: its driver's failure, once, and OK stays disabled.
TEST_F(DhcpRelay, ThroughTheServer)
{
    router.AcceptMessages();
    LogInServer();
    const Seen seen = OpenSetting([](ui::Dialog& d, CDhcpSettingDlg&) {
        ASSERT_TRUE(ui::test::Click(d, IDC_DHCP_OPTION82_ENABLE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_TRUE(seen.okEnabled);
    EXPECT_EQ(SettingOnNe().secondFlag, 1u);
    EXPECT_FALSE(ServersOnNe().empty());
    EXPECT_TRUE(router.messages.empty());
    CDhcpBroadcastControlDlg dlg;
    dlg.SetNeEntity(static_cast<int>(NeId()));
    bool okEnabled = true;
    router.On(IDD_DHCP_BROADCAST_CONTROL, [&](ui::Dialog& d) {
        okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(okEnabled);
    ASSERT_EQ(router.messages.size(), 1u);
}

} // namespace
} // namespace ovram
