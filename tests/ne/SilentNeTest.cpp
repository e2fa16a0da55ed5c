// The client in direct control while the NE's SNMP agent stops answering (its
// host still answers the echo) and when it comes back: the NE's state says
// so, the dialogs opened meanwhile really ask the NE, say that it failed and
// show nothing they did not read; and a log-on whose requests go unanswered
// says what to check.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "kit/KDialog.h"
#include "ne/NeDlg.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerStatusDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/NeLog.h"
#include "tests/app/ClientFixture.h"
#include "tools/ne_sim/SimulatedNe.h"

namespace ovram {
namespace {

// The NE's port held while its snmpd is down, so that no socket another test
// opens meanwhile takes it before the NE starts there again; what comes to
// it goes unanswered, as to a silent NE.
class PortHold {
public:
    explicit PortHold(int port) : fd_(nesim::BindLoopbackUdp(port)) {}
    ~PortHold() { Release(); }
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;
    bool Held() const { return fd_ >= 0; }
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Each case logs on of its own, with waits of its own: two stop the NE
// under the client, the third tests the log-on itself.
class SilentNe : public test::ClientFixture {
protected:
    SilentNe()
    {
        // The program's own message boxes, as the person reads them.
        router.OnUnexpected([this](ui::Dialog& d) {
            if (d.GetTemplateId() != IDD_MESSAGE_BOX)
                return;
            messages.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
            d.EndDialog(ui::IDOK);
        });
    }
    // Every message shown so far, boxes of either kind.
    std::vector<std::string> Told()
    {
        std::vector<std::string> all = Boxes();
        all.insert(all.end(), messages.begin(), messages.end());
        return all;
    }
    std::vector<std::string> messages;

    // The NE's own service state as the data store holds it.
    bool NeInService()
    {
        CNeRecord* record = Client().FindNe(kDirectNe);
        return record != nullptr && IsEntityInService(record, 1) != 0;
    }
    // Runs the user interface and its idle cycles, which wake the alarm
    // poll, until the NE's state is `inService`.
    bool WaitForService(bool inService)
    {
        return test::WaitFor(
            [&] {
                ui::ProcessEvents(20);
                (void)Client().GetCommDriver()->CanRequest();
                return NeInService() == inService;
            },
            std::chrono::seconds(60));
    }
    template <class Dialog>
    void Open(int templateId, std::function<void(Dialog&)> look)
    {
        router.On(templateId, [look](ui::Dialog& d) {
            look(static_cast<Dialog&>(d));
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        Dialog dlg;
        dlg.SetNeEntity(static_cast<int>(kDirectNe));
        dlg.DoModal();
        EXPECT_EQ(router.Pending(templateId), 0u) << "the dialog did not open";
    }
    static bool Shown(ui::Dialog& d, int id)
    {
        const ui::Window* w = d.GetDlgItem(id);
        return w != nullptr && w->IsVisible();
    }
};

// Opened right after the NE stopped, while the alarm poll still waits for
// it: the dialog's read cannot start before the driver gives up on the poll,
// and the person is told all the same.
TEST_F(SilentNe, ADialogOpenedWhileThePollWaitsSaysItsReadFailed)
{
    ASSERT_TRUE(test::StartDirectNe(ne, Ini(), "", {3000, 3})) << "snmpd did not come up";
    LogIn("admin", "private");
    ASSERT_TRUE(WaitForService(true));
    ne.Stop();
    const std::size_t before = Told().size();
    Open<CNeSystemTimeDlg>(IDD_NE_SYSTEM_TIME, [](CNeSystemTimeDlg& d) {
        EXPECT_FALSE(d.IsControlEnabled(IDC_MODIFY));
        EXPECT_FALSE(Shown(d, IDC_NE_DATE)) << "a date nobody read";
    });
    const std::vector<std::string> boxes = Told();
    ASSERT_EQ(boxes.size(), before + 1) << "the failed read is reported";
    EXPECT_EQ(boxes.back().rfind("Fail to query:", 0), 0u) << boxes.back();
}

TEST_F(SilentNe, IsTakenOutOfServiceAndItsDialogsShowOnlyWhatTheyRead)
{
    // Short waits: one second and one retry per request.
    ASSERT_TRUE(test::StartDirectNe(ne, Ini(), "", {1000, 1})) << "snmpd did not come up";
    LogIn("admin", "private");
    ASSERT_TRUE(WaitForService(true));
    const int port = ne.Port();
    ne.Stop();
    PortHold hold(port);
    ASSERT_TRUE(hold.Held()) << "the NE's port was taken as its snmpd stopped";
    ASSERT_TRUE(WaitForService(false)) << "the NE stopped answering and its state did not say so";

    const std::size_t before = Told().size();
    Open<CNeSystemTimeDlg>(IDD_NE_SYSTEM_TIME, [](CNeSystemTimeDlg& d) {
        for (int id : {IDC_NE_DATE, IDC_NE_TIME, IDC_NE_TIME_ZONE, IDC_NE_UP_TIME})
            EXPECT_FALSE(Shown(d, id)) << "control " << id << " shows a value nobody read";
        EXPECT_FALSE(d.IsControlEnabled(IDC_MODIFY));
        d.Tick();
        EXPECT_FALSE(Shown(d, IDC_NE_DATE)) << "the running clock shows no clock of its own";
        ui::test::SaveWindowPng(d, test::PicturePath("ne-system-time-silent.png"));
    });
    Open<CNeDnsServerSettingDlg>(IDD_NE_DNS_SERVER_SETTING, [](CNeDnsServerSettingDlg& d) {
        for (int id : {IDC_DNS_FIRST, IDC_DNS_SECOND, IDC_DNS_THIRD})
            EXPECT_TRUE(d.Item<ui::IpAddressControl>(id)->IsBlank()) << "control " << id;
        EXPECT_FALSE(d.IsControlEnabled(ui::IDOK)) << "nothing read, nothing to write";
    });
    Open<CNeTimeServerStatusDlg>(IDD_NE_TIME_SERVER_STATUS, [](CNeTimeServerStatusDlg& d) {
        d.Tick();
        EXPECT_EQ(d.GetDlgItemText(IDC_NE_CLOCK_TEXT), "") << "no clock stands in for the NE's";
    });
    // The NE dialog reads the NE twice (its identity, its MIB-2 group): one
    // time-out is told once, and the second read is not waited for.
    Open<CNeDlg>(IDD_NE, [](CNeDlg& d) { EXPECT_FALSE(d.HasMib2Record()); });
    const std::vector<std::string> boxes = Told();
    ASSERT_EQ(boxes.size(), before + 4) << "each dialog says once that its read failed";
    for (std::size_t k = before; k < boxes.size(); ++k)
        EXPECT_EQ(boxes[k], "Fail to query:\n\ntransaction timeout") << "the read went out and was not answered";

    nesim::SimulatedNeOptions again;
    again.dataFile = nesim::SourceFile("tools/ne_sim/ne_direct.dat");
    again.port = port;
    hold.Release();
    ASSERT_TRUE(ne.Start(again));
    ASSERT_TRUE(WaitForService(true)) << "the NE answers again and is still shown out of service";
    Open<CNeSystemTimeDlg>(IDD_NE_SYSTEM_TIME, [](CNeSystemTimeDlg& d) {
        EXPECT_TRUE(Shown(d, IDC_NE_DATE));
        EXPECT_EQ(d.Item<ui::DateTimeControl>(IDC_NE_DATE)->GetTime().year, 1999);
        EXPECT_TRUE(d.IsControlEnabled(IDC_MODIFY));
    });
}

TEST_F(SilentNe, ALogOnTheNeLeavesUnansweredSaysWhatToCheck)
{
    ASSERT_TRUE(test::StartDirectNe(ne, Ini(), "", {1000, 0}));
    CManagerApp& a = MakeApp();
    ASSERT_EQ(a.LoadSettings(1), 1);
    router.On(IDD_LOGIN, TypeLogin("admin", "no-such-community"));
    router.On(IDD_LOGIN, Press(ui::IDCANCEL));
    // The person sees the wait box while the NE is waited for.
    bool waited = false;
    router.On(IDD_COMM_WAIT, [&](ui::Dialog&) { waited = true; });
    EXPECT_NE(a.Login("admin"), 1);
    EXPECT_TRUE(waited) << "no wait box while the log-on waited";
    const std::vector<std::string> boxes = Told();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Fail to query SNMP communities:\n\ntransaction timeout\n\n", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find("127.0.0.1:" + std::to_string(ne.Port()) + " did not answer"), std::string::npos);
    EXPECT_NE(boxes[0].find("SNMP community"), std::string::npos);
}

} // namespace
} // namespace ovram
