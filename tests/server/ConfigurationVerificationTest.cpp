// One NE's configuration against the server's templates, with the server
// simulator: the identical flags it keeps per NE decide which kinds may be
// synchronised, and a synchronisation makes the kinds asked identical.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "res/ids/Menus.h"
#include "res/ids/ServerAdmin.h"
#include "server/ConfigurationVerificationDlg.h"
#include "server/Register.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

constexpr std::uint32_t kSampleNe = 1; // CO-A-DSLAM-1, 127.0.0.11

constexpr int kIdentical[] = {IDC_VERIFY_SAME_LINE,          IDC_VERIFY_SAME_PM_THRESHOLD,
                              IDC_VERIFY_SAME_IP_TRAFFIC,    IDC_VERIFY_SAME_MCAST_SERVICE,
                              IDC_VERIFY_SAME_MCAST_CHANNEL, IDC_VERIFY_SAME_ALARM_DEFS};
constexpr int kSync[] = {IDC_VERIFY_SYNC_LINE,          IDC_VERIFY_SYNC_PM_THRESHOLD,
                         IDC_VERIFY_SYNC_IP_TRAFFIC,    IDC_VERIFY_SYNC_MCAST_SERVICE,
                         IDC_VERIFY_SYNC_MCAST_CHANNEL, IDC_VERIFY_SYNC_ALARM_DEFS};

// Each case logs on to a network with the verify line it needs; the cases
// that ask for the same share the log-on, the server's data loaded again.
class ConfigurationVerification : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    struct Seen {
        std::string identical; // per row, in dialog order: '1' marked
        std::string syncable;  // per row: '1' box enabled
        bool serverToNe = false;
    };
    // Opens the dialog on the sample NE, reads the rows, runs `act` in it, and
    // closes it unless `act` did.
    Seen Open(const std::function<void(ui::Dialog&)>& act = {}, bool actCloses = false)
    {
        Seen seen;
        CConfigurationVerificationDlg dlg;
        dlg.SetLocationId(2);
        dlg.SetNeEntity(static_cast<int>(kSampleNe));
        router.On(IDD_CONFIGURATION_VERIFICATION, [&](ui::Dialog& d) {
            for (int id : kIdentical)
                seen.identical += dlg.IsDlgButtonChecked(id) != 0 ? '1' : '0';
            for (int id : kSync)
                seen.syncable += dlg.IsControlEnabled(id) != 0 ? '1' : '0';
            seen.serverToNe = dlg.IsControlEnabled(IDC_VERIFY_SERVER_TO_NE) != 0;
            if (act)
                act(d);
            if (!actCloses)
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        return seen;
    }
    std::size_t Synchronisations()
    {
        std::size_t n = 0;
        for (const sim::SimRequest& r : server->Requests())
            n += r.fid == comm::kFidDownload && r.neId == kSampleNe ? 1 : 0;
        return n;
    }
};

// The server's flags in its wire order (line, PM, IP traffic, alarm,
// channel, service); the dialog's rows are line, PM, IP traffic, service,
// channel, alarm.
TEST_F(ConfigurationVerification, OnlyAFlagOfOneMarksAKindIdentical)
{
    const struct {
        const char* serverFlags;
        const char* identical;
        const char* syncable;
    } cases[] = {
        {"111111", "111111", "000000"},
        {"120111", "100111", "011000"}, // 2 is not identical
        {"100100", "100001", "011110"},
        {"000000", "000000", "111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serverFlags);
        LogInServerWith("admin", "admin", std::string("verify ip=127.0.0.11 flags=") + c.serverFlags);
        const Seen seen = Open();
        EXPECT_EQ(seen.identical, c.identical);
        EXPECT_EQ(seen.syncable, c.syncable);
        EXPECT_FALSE(seen.serverToNe) << "nothing checked yet";
    }
}

TEST_F(ConfigurationVerification, ServerToNeSendsTheCheckedKindsAfterTheQuestion)
{
    LogInServerWith("admin", "admin", "verify ip=127.0.0.11 flags=000000");
    std::string question;
    bool enabledAfterCheck = false, enabledAfterUncheck = false;
    Open([&](ui::Dialog& d) {
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SYNC_PM_THRESHOLD));
        enabledAfterCheck = d.GetDlgItem(IDC_VERIFY_SERVER_TO_NE)->IsEnabled();
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SYNC_PM_THRESHOLD));
        enabledAfterUncheck = d.GetDlgItem(IDC_VERIFY_SERVER_TO_NE)->IsEnabled();
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SYNC_PM_THRESHOLD));
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SYNC_ALARM_DEFS));
        Answer(false, &question);
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SERVER_TO_NE));
        EXPECT_EQ(Synchronisations(), 0u) << "No sends nothing";
        ui::test::SaveWindowPng(d, test::PicturePath("configuration-verification.png"));
        Answer(true);
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SERVER_TO_NE));
    }, true);
    EXPECT_TRUE(enabledAfterCheck);
    EXPECT_FALSE(enabledAfterUncheck);
    EXPECT_EQ(question, "Are you sure to download configuration from server to NE?");
    EXPECT_EQ(Synchronisations(), 1u);
    // The server synchronised exactly the two kinds asked.
    EXPECT_EQ(Open().identical, "010001");
}

TEST_F(ConfigurationVerification, TheFrameCommandOpensItOnTheSelectedNe)
{
    LogInServerWith("admin", "admin", "verify ip=127.0.0.11 flags=000000");
    RegisterServerCommands();
    int neId = -1;
    router.On(IDD_CONFIGURATION_VERIFICATION, [&](ui::Dialog& d) {
        neId = static_cast<CKDialog&>(d).GetNeId();
        d.EndDialog(ui::IDCANCEL);
    });
    frame->SetSelectedLocation(2);
    frame->SetSelectedNe(kSampleNe, nullptr);
    ASSERT_TRUE(frame->SendCommand(ID_VERIFY_CONFIGURATION, ui::CMD_MENU));
    test::Pump(50);
    EXPECT_EQ(neId, static_cast<int>(kSampleNe));
}

TEST_F(ConfigurationVerification, ARoleThatMayOnlyQueryVerifiesButCannotSynchronise)
{
    LogInServerWith("viewer", "viewer1", "verify ip=127.0.0.11 flags=000000");
    std::string hint;
    const Seen seen = Open([&](ui::Dialog& d) {
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SYNC_LINE));
        ASSERT_TRUE(ui::test::Click(d, IDC_VERIFY_SERVER_TO_NE));
        hint = static_cast<CKDialog&>(d).GetHintText();
    });
    EXPECT_EQ(seen.syncable, "111111");
    EXPECT_EQ(Synchronisations(), 0u);
    EXPECT_EQ(hint, "No privilege");
}

} // namespace
} // namespace ovram
