// The login dialog: the fields of each mode, the refusals before anything is
// sent (blank address, port out of range), the ping that must be answered,
// and a host that answers the ping but refuses the connection.
#include <gtest/gtest.h>

#include <string>

#include "app/LoginDlg.h"
#include "app/ManagerApp.h"
#include "comm/NetDrv.h"
#include "platform/Resources.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"

namespace ovram {
namespace {

using test::AppFixture;

// The tests steer the ping through pingResult, pingReplies and pingAnswers and read what was asked
// from pings, which they inherit from AppFixture. A test that runs several cases clears pings
// itself.
class LoginDlgTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The keys are written before LoadSettings reads them. The two ports differ so that the
        // port field tells which mode filled it: 19470 for the server, 1161 for direct control.
        SetIni("LINK", "SNMPPORT", "1161");
        SetIni("LINK", "SERVERPORT", "19470");
        ASSERT_EQ(MakeApp().LoadSettings(1), 1);
    }

    // Runs the dialog, acts on it, then leaves with Exit; the dialog's result.
    int Run(CLoginDlg& dlg, std::function<void(CLoginDlg&)> act)
    {
        // The handler is installed before DoModal, which does not return until the dialog has
        // ended. It holds act by value because the router, a member, outlives this call.
        router.OnOpen(IDD_LOGIN, [act](ui::Dialog& d) {
            auto& login = dynamic_cast<CLoginDlg&>(d);
            EXPECT_TRUE(test::WaitFirstShow(login));
            act(login);
            // An act that left the dialog open, as a refused login does, ends here with Cancel;
            // otherwise DoModal would keep waiting. An act that leaves early through ASSERT still
            // comes through here.
            if (!login.IsEnded())
                ui::test::Click(d, ui::IDCANCEL);
        });
        return dlg.DoModal();
    }
    static std::string Text(int id) { return ui::LoadString(id); }

    test::ModalRouter router;
};

TEST_F(LoginDlgTest, DirectControlSwitchesPortLabelsAndKeepsTheLimits)
{
    CLoginDlg dlg;
    dlg.GetValues().directControl = 0;
    EXPECT_EQ(Run(dlg, [](CLoginDlg& d) {
                  EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PORT), "19470");
                  EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_ADDRESS_LABEL), "Server IP");
                  EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PASSWORD_LABEL), "Password");
                  EXPECT_TRUE(d.Item<ui::Edit>(IDC_LOGIN_PORT)->IsEnabled());
                  EXPECT_TRUE(ui::test::SaveWindowPng(d, test::PicturePath("login-dialog.png")));
                  // One click must swap the port, both labels and the port field's state together:
                  // 19470 becomes 1161, which cannot be edited in this mode.
                  ui::test::Click(d, IDC_LOGIN_DIRECT);
                  EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PORT), "1161");
                  EXPECT_FALSE(d.Item<ui::Edit>(IDC_LOGIN_PORT)->IsEnabled());
                  EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_ADDRESS_LABEL), "NE IP");
                  EXPECT_EQ(d.GetDlgItemText(IDC_LOGIN_PASSWORD_LABEL), "SNMP Community");
                  EXPECT_EQ(d.Item<ui::Edit>(IDC_LOGIN_USER)->GetLimitText(), CLoginDlg::kTextLimit);
                  EXPECT_EQ(d.Item<ui::Edit>(IDC_LOGIN_PASSWORD)->GetLimitText(), CLoginDlg::kTextLimit);
              }),
              ui::IDCANCEL);

    CLoginDlg direct;
    // This dialog opens in direct control, and its password limit is 16. The one above opened in
    // server mode and keeps kTextLimit even after the switch.
    direct.GetValues().directControl = 1;
    (void)Run(direct, [](CLoginDlg& d) {
        EXPECT_EQ(d.Item<ui::Edit>(IDC_LOGIN_PASSWORD)->GetLimitText(), 16) << "a community may be longer";
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_LOGIN_DIRECT), 1);
    });
}

TEST_F(LoginDlgTest, RefusalsBeforeAnythingIsSent)
{
    // A stringId of 0 means that the hint is not compared with a fixed string but must name the
    // limit, 65535. The ports 0 and 65536 lie one step outside the range on either side.
    struct Case {
        const char* what;
        std::array<std::uint8_t, 4> address;
        const char* port;
        int stringId;
    } const cases[] = {
        {"blank address", {0, 0, 0, 0}, "19460", IDS_ERR_IP_ADDRESS},
        {"port 0", {127, 0, 0, 1}, "0", 0},
        {"port above 65535", {127, 0, 0, 1}, "65536", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pings.clear();
        CLoginDlg dlg;
        std::copy(c.address.begin(), c.address.end(), dlg.GetValues().address);
        EXPECT_EQ(Run(dlg, [&](CLoginDlg& d) {
                      ASSERT_TRUE(ui::test::Type(d, IDC_LOGIN_PORT, c.port));
                      ASSERT_TRUE(ui::test::Type(d, IDC_LOGIN_USER, "admin"));
                      ui::test::Click(d, IDC_LOGIN);
                      EXPECT_FALSE(d.IsEnded());
                      if (c.stringId != 0) {
                          EXPECT_EQ(d.GetHintText(), Text(c.stringId));
                      } else {
                          EXPECT_NE(d.GetHintText().find("65535"), std::string::npos) << d.GetHintText();
                      }
                  }),
                  ui::IDCANCEL);
        // A refusal made from the fields alone may leave neither a ping nor a driver behind.
        EXPECT_TRUE(pings.empty()) << "nothing was sent";
        EXPECT_EQ(app->GetCommDriver()->IsInitialised(), 0);
    }
}

TEST_F(LoginDlgTest, AnAddressThatDoesNotAnswerThePingIsNotConnected)
{
    // result is what the ping call returns and answers how many answers came back, while replies
    // stay at 0 throughout. The second case has one answer and no reply, so an answer alone must
    // not count as reachable.
    struct Case {
        const char* what;
        int result;
        std::uint32_t answers;
        int stringId;
    } const cases[] = {
        {"no answer", 0, 0, IDS_ERR_SERVER_UNREACHABLE},
        {"a host-unreachable answer", 0, 1, IDS_ERR_SERVER_UNREACHABLE},
        {"no ICMP service", icmp::kPingNoService, 0, IDS_ERR_NO_ICMP},
        {"bad request", icmp::kPingBadRequest, 0, IDS_ERR_SERVER_UNREACHABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pings.clear();
        pingResult = c.result;
        pingReplies = 0;
        pingAnswers = c.answers;
        CLoginDlg dlg;
        const std::uint8_t address[4] = {127, 0, 0, 1};
        std::copy(address, address + 4, dlg.GetValues().address);
        EXPECT_EQ(Run(dlg, [&](CLoginDlg& d) {
                      ui::test::Click(d, IDC_LOGIN);
                      EXPECT_EQ(d.GetHintText(), Text(c.stringId));
                  }),
                  ui::IDCANCEL);
        ASSERT_EQ(pings.size(), 1u);
        const icmp::PingRequest& p = pings[0];
        EXPECT_EQ(p.count, 1);
        EXPECT_EQ(p.timeoutMs, 2000);
        EXPECT_EQ(p.dataSize, 64);
        EXPECT_EQ(p.ttl, 255);
        EXPECT_EQ(p.address[0], 127);
        EXPECT_EQ(app->GetCommDriver()->IsInitialised(), 0) << "no driver is installed";
    }
    // The loop compares the hint with the loaded string; this makes sure that the string itself
    // speaks of ICMP.
    EXPECT_NE(Text(IDS_ERR_NO_ICMP).find("ICMP"), std::string::npos);
}

TEST_F(LoginDlgTest, RefusedConnectionRemovesTheDriverAndShowsTheOpeningAddressAgain)
{
    // A free port has no listener, so the connection is refused after the ping has succeeded.
    // SetUp has already loaded 19470, hence the second LoadSettings.
    SetIni("LINK", "SERVERPORT", std::to_string(test::FreeTcpPort()));
    ASSERT_EQ(app->LoadSettings(1), 1);
    CLoginDlg dlg;
    const std::uint8_t opened[4] = {127, 0, 0, 1};
    std::copy(opened, opened + 4, dlg.GetValues().address);
    EXPECT_EQ(Run(dlg, [&](CLoginDlg& d) {
                  // The person typed another address that answers the ping.
                  d.Item<ui::IpAddressControl>(IDC_LOGIN_ADDRESS)->SetAddress(0x7F000002);
                  ui::test::Type(d, IDC_LOGIN_USER, "admin");
                  ui::test::Click(d, IDC_LOGIN);
                  EXPECT_FALSE(d.IsEnded());
                  EXPECT_TRUE(d.IsVisible());
                  EXPECT_EQ(d.GetHintText(), Text(IDS_ERR_SERVER_UNREACHABLE));
                  std::uint32_t shown = 0;
                  EXPECT_EQ(d.Item<ui::IpAddressControl>(IDC_LOGIN_ADDRESS)->GetAddress(shown), 4);
                  EXPECT_EQ(shown, 0x7F000001u);
              }),
              ui::IDCANCEL);
    EXPECT_EQ(app->GetCommDriver()->IsInitialised(), 0) << "the driver is removed again";
}

} // namespace
} // namespace ovram
