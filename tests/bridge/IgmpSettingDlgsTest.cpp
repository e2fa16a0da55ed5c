// The NE-wide IGMP settings: how the NE's records read and go back (modes
// and versions it may report, clamped numbers), then the three dialogs
// against the server simulator (tables 495 and 493; 494 is direct-only) and
// the simulated NE (the sample's proxy mode, IGMPv3 queries, automatic
// report version, snooping aging 300 s, proxy robustness 3 and interval 20).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/IgmpSettingDlgs.h"
#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "kit/KDialog.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeIgmp.h"
#include "tests/bridge/OneNeFixture.h"

namespace ovram {
namespace {

using igmp::SnoopingProxyValues;

// What the NE holds shows as it is: a code no button names checks none, a
// number outside its range stays, so that what goes back is what was read.
TEST(IgmpSettingValues, TheNesRecordShowsAsReadAndUnknownCodesCheckNoButton)
{
    struct Case {
        const char* name;
        IgmpSettingRecord wire;
        SnoopingProxyValues shown;
    };
    // One interval and one retry count fill both the snooping and the proxy field. The two leave
    // values differ, 1 for snooping and 2 for proxy, so an exchange of them would show.
    auto record = [](std::uint32_t mode, std::uint32_t query, std::uint32_t report, std::uint32_t aging,
                     std::uint32_t interval, std::uint8_t retries) {
        IgmpSettingRecord r{};
        r.value0 = mode;
        r.queryVersion = query;
        r.reportVersion = report;
        r.value8 = aging;
        r.snoopingQueryInterval = interval;
        r.value16 = interval;
        r.snoopingQueryRetries = retries;
        r.value12 = retries;
        r.snoopingImmediateLeave = 1;
        r.flag20 = 2;
        return r;
    };
    // The counterpart of record: the same numbers as the dialog's values, with the mode and the
    // versions given as button constants instead of the NE's codes.
    auto values = [](int mode, int query, int report, std::uint32_t aging, std::uint32_t interval,
                     std::uint32_t retries) {
        SnoopingProxyValues v;
        v.mode = mode;
        v.queryVersion = query;
        v.reportVersion = report;
        v.agingTime = aging;
        v.snoopingInterval = v.proxyInterval = interval;
        v.snoopingRetries = v.proxyRetries = retries;
        v.snoopingLeave = 1;
        v.proxyLeave = 2;
        return v;
    };
    using namespace igmp;
    // The NE's modes are 1 snooping, 2 proxy and 3 disabled, and its versions 2, 3 and 100 for
    // automatic. Any other code, such as mode 7 or version 4, must load as kNoButton, while an
    // aging time of 9999 or 0 is passed on unchanged.
    const Case cases[] = {
        {"snooping, v3, auto", record(1, 3, 100, 300, 125, 3), values(kModeSnooping, kVersion3, kVersionAuto, 300, 125, 3)},
        {"proxy, v2", record(2, 2, 2, 1, 1, 1), values(kModeProxy, kVersion2, kVersion2, 1, 1, 1)},
        {"disabled written as 3", record(3, 2, 3, 600, 6000, 5), values(kModeDisabled, kVersion2, kVersion3, 600, 6000, 5)},
        {"unknown mode and versions 4 and 0", record(7, 4, 0, 30, 100, 2), values(kNoButton, kNoButton, kNoButton, 30, 100, 2)},
        {"below the ranges", record(0, 2, 2, 0, 0, 0), values(kNoButton, kVersion2, kVersion2, 0, 0, 0)},
        {"above the ranges", record(1, 2, 2, 9999, 7000, 9), values(kModeSnooping, kVersion2, kVersion2, 9999, 7000, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole set of values, so a field loaded from the wrong place fails even in a
        // case that is about the mode.
        EXPECT_EQ(Loaded(c.wire), c.shown);
    }
}

TEST(IgmpSettingValues, WhatIsSentNamesTheModeAndVersionsAsTheNeWritesThem)
{
    using namespace igmp;
    const struct {
        int mode;
        int version;
        std::uint32_t wireMode;
        std::uint32_t wireVersion;
    } cases[] = {{kModeDisabled, kVersion2, 3, 2}, {kModeSnooping, kVersion3, 1, 3}, {kModeProxy, kVersionAuto, 2, 100}};
    IgmpSettingRecord read{};
    // A marker in a field the dialog does not show; it has to come through Built unchanged.
    read.flag4 = 7;
    for (const auto& c : cases) {
        SnoopingProxyValues shown = Loaded(read);
        // With no button checked in what was shown, the mode and both versions count as changed.
        // Built must then write their codes instead of handing back the zeros that were read.
        shown.mode = shown.queryVersion = shown.reportVersion = kNoButton;
        SnoopingProxyValues v = shown;
        v.mode = c.mode;
        v.queryVersion = v.reportVersion = c.version;
        // Built takes the values now entered, the values first shown and the record read. The
        // difference between the first two decides what is replaced in the third.
        const IgmpSettingRecord r = Built(v, shown, read);
        EXPECT_EQ(r.value0, c.wireMode);
        EXPECT_EQ(r.queryVersion, c.wireVersion);
        EXPECT_EQ(r.reportVersion, c.wireVersion);
        EXPECT_EQ(r.flag4, 7u) << "unused, sent as read";
        // Closes the circle for each mode: kModeDisabled goes out as 3, and 3 loads as
        // kModeDisabled again.
        EXPECT_EQ(Loaded(r).mode, v.mode) << "reads back as sent";
    }
    // A version of 4 the NE reported checks no button and goes back as 4,
    // also when the person changes another value.
    IgmpSettingRecord odd = read;
    // Loading turns this 4 into kNoButton, so the values alone can no longer tell what the NE
    // said; only the record read still holds it.
    odd.queryVersion = 4;
    odd.value8 = 30;
    const SnoopingProxyValues shown = Loaded(odd);
    EXPECT_EQ(Built(shown, shown, odd).queryVersion, 4u);
    SnoopingProxyValues aging = shown;
    // Just the aging time differs from what was shown. value8 goes from 30 to 45, and the version,
    // kNoButton on both sides, counts as unchanged and stays 4.
    aging.agingTime = 45;
    const IgmpSettingRecord changed = Built(aging, shown, odd);
    EXPECT_EQ(changed.queryVersion, 4u);
    EXPECT_EQ(changed.value8, 45u);
}

// ---- against the server simulator: tables 495 and 493 ----------------------

constexpr std::uint16_t kCidIgmp = 116;
constexpr std::uint16_t kCidMulticastAge = 82;

// The cases of each suite share one log-on; they write the peer, so each
// finds its data fresh (the NE with the case's rows).
class IgmpServer : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::OneNeFixture> {
public:
    // Public: the cases' openers call them.
    std::size_t Writes(std::uint16_t cid)
    {
        std::size_t n = 0;
        // Counts the requests with this id that are not queries. The server's list grows during a
        // case, so a case with several passes takes the count before and after and compares the
        // difference.
        for (const sim::SimRequest& r : server->Requests())
            n += r.cid == cid && r.fid != comm::kFidQuery ? 1 : 0;
        return n;
    }
    template <class Record>
    Record OnServer(TableCode table)
    {
        // Asks through the comm driver and not through a dialog, so the cases see what the peer
        // holds. With no row it returns an empty record instead of calling front on an empty
        // vector.
        std::vector<Record> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), table, Record{}, rows, {.neId = neId}), 0);
        return rows.empty() ? Record{} : rows.front();
    }
    template <class Dialog>
    int Run(int templateId, std::function<void(ui::Dialog&)> act)
    {
        // Opens a dialog of the given type on the NE, runs the action in it and returns how it
        // ended. The handler is registered before DoModal, which does not return until the dialog
        // has ended.
        Dialog dlg;
        dlg.SetNeEntity(static_cast<int>(neId));
        router.On(templateId, [act](ui::Dialog& d) {
            act(d);
            // An accepted OK has already ended the dialog, and its IDOK must stand. If OK was
            // refused or never pressed, the dialog is cancelled here, so IDCANCEL tells the caller
            // that nothing was accepted.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        return dlg.DoModal();
    }
    // A member because the openers in the failed-read case capture nothing and reach the fixture
    // through their parameter.
    bool okEnabled = false;
};

TEST_F(IgmpServer, SnoopingProxyOkSendsNothingUnchangedAndAsksBySnoopingOtherwise)
{
    LogOnServer();
    // The first two passes expect the mode to stay 2, so the sample has to start there.
    ASSERT_EQ(OnServer<IgmpSettingRecord>(kTableIgmpSettings).value0, 2u) << "the sample runs the proxy";
    struct Case {
        const char* name;
        int click; // 0: nothing changed
        bool yes;
        const char* question;
        std::size_t writes;
        std::uint32_t modeAfter;
    };
    // The passes build on each other, as the server keeps what was written: the mode stays 2 when
    // unchanged and when refused, then goes to 1, then to 3. Reordering them changes the expected
    // modes and questions.
    const Case cases[] = {
        {"unchanged", 0, true, nullptr, 0, 2},
        {"to disabled, refused", IDC_IGMP_MODE_DISABLE, false, "Are you sure to modify the data?", 0, 2},
        {"to snooping", IDC_IGMP_MODE_SNOOPING, true, "IGMP snooping may be malfunctioned", 1, 1},
        {"to disabled", IDC_IGMP_MODE_DISABLE, true, "Are you sure to modify the data?", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Writes(kCidIgmp);
        router.messages.clear();
        std::string asked;
        bool okEnabled = false;
        const int result = Run<CIgmpSnoopingProxySettingDlg>(IDD_IGMP_SNOOPING_PROXY_SETTING, [&](ui::Dialog& d) {
            okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled();
            if (c.click != 0) {
                EXPECT_TRUE(ui::test::Click(d, c.click));
            }
            // The question comes up while OK is being clicked, so its answer has to be ready
            // beforehand. The unchanged pass expects no question and prepares none.
            if (c.question != nullptr)
                Answer(c.yes, &asked);
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        EXPECT_TRUE(okEnabled);
        // Pressing OK with nothing changed still ends in IDOK, though nothing is sent. A refused
        // question leaves the dialog open, and Run then cancels it.
        EXPECT_EQ(result, c.yes ? ui::IDOK : ui::IDCANCEL);
        if (c.question != nullptr) {
            EXPECT_NE(asked.find(c.question), std::string::npos) << asked;
        }
        EXPECT_EQ(Writes(kCidIgmp) - before, c.writes);
        EXPECT_EQ(OnServer<IgmpSettingRecord>(kTableIgmpSettings).value0, c.modeAfter);
        // The text after the expectation is evaluated only when it fails, so front is not called
        // on an empty list.
        EXPECT_TRUE(router.messages.empty()) << router.messages.front();
    }
}

TEST_F(IgmpServer, AFailedReadLeavesOkDisabledInEachDialog)
{
    LogOnServer();
    struct Case {
        const char* name;
        int templateId;
        // The dialog class is a template argument of Run and cannot be a value in the table, so
        // each row brings a function that names its own class.
        std::function<int(IgmpServer&)> open;
        bool fault; // else the table is direct-only
    };
    const Case cases[] = {
        {"snooping and proxy", IDD_IGMP_SNOOPING_PROXY_SETTING,
         [](IgmpServer& t) { return t.Run<CIgmpSnoopingProxySettingDlg>(IDD_IGMP_SNOOPING_PROXY_SETTING, [&t](ui::Dialog& d) { t.okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled(); }); },
         true},
        {"snooping", IDD_IGMP_SNOOPING_SETTING,
         [](IgmpServer& t) { return t.Run<CIgmpSnoopingSettingDlg>(IDD_IGMP_SNOOPING_SETTING, [&t](ui::Dialog& d) { t.okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled(); }); },
         true},
        {"proxy, direct-only", IDD_IGMP_PROXY_SETTING,
         [](IgmpServer& t) { return t.Run<CIgmpProxySettingDlg>(IDD_IGMP_PROXY_SETTING, [&t](ui::Dialog& d) { t.okEnabled = d.GetDlgItem(ui::IDOK)->IsEnabled(); }); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        router.messages.clear();
        if (c.fault) {
            // The dialog reads as it opens, so the fault has to be set before that. The
            // direct-only table needs none, since the server does not serve it.
            ASSERT_EQ(server->Control("fault-ne " + std::to_string(neId) + " the NE is busy"), "ok");
        }
        // Starts as true, so an opener whose handler never ran would fail the check below instead
        // of passing it.
        okEnabled = true;
        (void)c.open(*this);
        EXPECT_FALSE(okEnabled);
        ASSERT_EQ(router.messages.size(), 1u) << "the driver's failure, once";
    }
    // Over the three dialogs nothing but queries may have gone out under either id.
    EXPECT_EQ(Writes(kCidIgmp) + Writes(kCidMulticastAge), 0u);
}

TEST_F(IgmpServer, DisablingSnoopingWritesTheAgingTheNeReported)
{
    LogOnServer();
    const IgmpSnoopingRecord before = OnServer<IgmpSnoopingRecord>(kTableMcastAging);
    ASSERT_EQ(before.enabled, 1u);
    // The aging the disable pass must send back, and a value different from the 50 typed, so the
    // two cannot be mistaken for each other.
    ASSERT_EQ(before.agingTime, 260u);
    struct Case {
        const char* name;
        int state;
        std::uint32_t enabled;
        std::uint32_t aging;
    };
    // Typed 50 each time; only Enable writes it.
    const Case cases[] = {{"disable", IDC_IGMP_DISABLE, 0, 260}, {"enable", IDC_IGMP_ENABLE, 1, 50}};
    // Disable has to run first, while the NE still reports 260. After the enable pass it holds 50,
    // and the expected 260 would no longer fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string asked;
        bool readOnlyAfter = false;
        const int result = Run<CIgmpSnoopingSettingDlg>(IDD_IGMP_SNOOPING_SETTING, [&](ui::Dialog& d) {
            auto& k = dynamic_cast<CKDialog&>(d);
            // Enable is clicked before typing in both passes, because the aging field is read-only
            // while Disable is chosen and the second pass opens on the NE the first one disabled.
            EXPECT_TRUE(ui::test::Click(d, IDC_IGMP_ENABLE));
            EXPECT_TRUE(ui::test::Type(d, IDC_IGMP_VALUE1, "50"));
            EXPECT_TRUE(ui::test::Click(d, c.state));
            // Taken before OK, while the dialog still shows the state just chosen.
            readOnlyAfter = k.IsControlReadOnly(IDC_IGMP_VALUE1) != 0;
            Answer(true, &asked);
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        });
        EXPECT_EQ(result, ui::IDOK);
        EXPECT_EQ(asked, "Are you sure to modify the data?");
        EXPECT_EQ(readOnlyAfter, c.state == IDC_IGMP_DISABLE);
        const IgmpSnoopingRecord after = OnServer<IgmpSnoopingRecord>(kTableMcastAging);
        EXPECT_EQ(after.enabled, c.enabled);
        EXPECT_EQ(after.agingTime, c.aging);
    }
}

// ---- against the simulated NE ----------------------------------------------

// The same helpers against the simulated NE.
using IgmpDirect = IgmpServer;

TEST_F(IgmpDirect, SnoopingProxyShowsTheNesValuesAndCorrectsAnEditWhenItIsLeft)
{
    // A query version of 4 the NE reports checks no button.
    LogOnDirect("ent.2.1.16.3.2.0 INTEGER rw 4\n");
    int mode = -1, query = -1, report = -1;
    std::string aging, retries, proxyRetries, afterZero, afterBig;
    const int result = Run<CIgmpSnoopingProxySettingDlg>(IDD_IGMP_SNOOPING_PROXY_SETTING, [&](ui::Dialog& d) {
        // Each button is turned into the NE's code for it, 2 for proxy, 2 for version 2 and 100
        // for automatic; -1 means the button is not checked.
        mode = d.IsDlgButtonChecked(IDC_IGMP_MODE_PROXY) ? 2 : -1;
        query = d.IsDlgButtonChecked(IDC_IGMP_QUERY_V2) ? 2 : -1;
        report = d.IsDlgButtonChecked(IDC_IGMP_REPORT_AUTO) ? 100 : -1;
        aging = d.GetDlgItemText(IDC_IGMP_SNOOP_AGING);
        retries = d.GetDlgItemText(IDC_IGMP_SNOOP_RETRIES);
        proxyRetries = d.GetDlgItemText(IDC_IGMP_PROXY_RETRIES);
        ui::test::SaveWindowPng(d, test::PicturePath("igmp-snooping-proxy-setting.png"));
        EXPECT_TRUE(ui::test::Type(d, IDC_IGMP_SNOOP_AGING, "0"));
        // The correction happens when the field loses the focus, which this command imitates. The
        // 0 just typed becomes 1, the lowest value allowed.
        d.SendCommand(IDC_IGMP_SNOOP_AGING, ui::EN_KILLFOCUS);
        afterZero = d.GetDlgItemText(IDC_IGMP_SNOOP_AGING);
        EXPECT_TRUE(ui::test::Type(d, IDC_IGMP_PROXY_INTERVAL, "9999"));
        // The same at the upper end: 9999 is brought down to 6000.
        d.SendCommand(IDC_IGMP_PROXY_INTERVAL, ui::EN_KILLFOCUS);
        afterBig = d.GetDlgItemText(IDC_IGMP_PROXY_INTERVAL);
        // Replaces the corrected 1 with a value inside the range, so the number found on the NE
        // later can be told from both the 300 read and the correction.
        EXPECT_TRUE(ui::test::Type(d, IDC_IGMP_SNOOP_AGING, "45"));
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(query, -1) << "no version button stands for 4";
    EXPECT_EQ(report, 100);
    EXPECT_EQ(aging, "300");
    EXPECT_EQ(retries, "3");
    EXPECT_EQ(proxyRetries, "3");
    EXPECT_EQ(afterZero, "1");
    EXPECT_EQ(afterBig, "6000");
    EXPECT_EQ(result, ui::IDOK);
    // The helper queries over whichever connection the log-on made, so here it reads the simulated
    // NE.
    const auto written = OnServer<IgmpSettingRecord>(kTableIgmpSettings);
    EXPECT_EQ(written.value8, 45u);
    EXPECT_EQ(written.queryVersion, 4u) << "the 4 went back as read with the change";
    EXPECT_EQ(written.reportVersion, 100u);
    // The mode was not touched and goes back as the 2 that was read, along with the changed aging
    // time.
    EXPECT_EQ(written.value0, 2u);
    EXPECT_TRUE(router.messages.empty());
}

TEST_F(IgmpDirect, ProxyRefusesAnIntervalAboveAByteAndWritesTheNesValuesWhenDisabled)
{
    LogOnDirect();
    std::string hint, robustness, interval;
    bool spinOn = false, leaveOn = false, spinOffAfter = true;
    bool stillOpen = false;
    const int result = Run<CIgmpProxySettingDlg>(IDD_IGMP_PROXY_SETTING, [&](ui::Dialog& d) {
        auto& k = dynamic_cast<CKDialog&>(d);
        robustness = d.GetDlgItemText(IDC_IGMP_VALUE1);
        interval = d.GetDlgItemText(IDC_IGMP_VALUE2);
        spinOn = d.GetDlgItem(IDC_IGMP_VALUE2_SPIN)->IsEnabled();
        leaveOn = d.GetDlgItem(IDC_IGMP_LEAVE)->IsEnabled();
        ui::test::SaveWindowPng(d, test::PicturePath("igmp-proxy-setting.png"));
        // The spin counts up to 6000 seconds; the byte does not hold 300.
        d.SetDlgItemText(IDC_IGMP_VALUE2, "300");
        Answer(true);
        // 300 is within the spin's range but above 255, so OK is refused: the dialog stays open,
        // the hint names the range, and the same window is used for the second attempt.
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        stillOpen = !d.IsEnded();
        hint = k.GetHintText();
        // Switched off, the interval shown is not what goes back.
        d.SetDlgItemText(IDC_IGMP_VALUE2, "9");
        EXPECT_TRUE(ui::test::Click(d, IDC_IGMP_DISABLE));
        // Both must be off: choosing Disable takes away the interval's spin and the leave box
        // together.
        spinOffAfter = !d.GetDlgItem(IDC_IGMP_VALUE2_SPIN)->IsEnabled() && !d.GetDlgItem(IDC_IGMP_LEAVE)->IsEnabled();
        Answer(true);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(robustness, "3");
    EXPECT_EQ(interval, "20");
    EXPECT_TRUE(spinOn);
    EXPECT_TRUE(leaveOn);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(hint, "Please enter an integer between 0 and 255.");
    EXPECT_TRUE(spinOffAfter);
    EXPECT_EQ(result, ui::IDOK);
    const auto written = OnServer<IgmpProxyRecord>(kTableIgmpProxy);
    EXPECT_EQ(written.enabled, 0u);
    // Like the interval, the robustness goes back as the NE gave it, although the proxy is being
    // switched off.
    EXPECT_EQ(written.robustness, 3u);
    EXPECT_EQ(written.queryInterval, 20u) << "the NE's interval, not the 9 typed";
    EXPECT_EQ(written.immediateLeave, 0u);
}

} // namespace
} // namespace ovram
