// The NE's clock, time-server and DNS dialogs against the simulated NE (its
// clock 1999-06-01 12:00:00 in GMT+8; SNTP every 3600 minutes from ntp1.lab
// and ntp2.lab, the first a timing source; DNS 10.0.0.53 and 10.0.0.54), and
// the clock against the server simulator, whose NE 2 reports an up time of
// 90,061 seconds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/DateTime.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"
#include "ne/NeClockHelpers.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeSystemTimeDlg.h"
#include "ne/NeTimeServerSettingDlg.h"
#include "ne/NeTimeServerStatusDlg.h"
#include "ne/Register.h"
#include "platform/TestDriver.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeLog.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

// The hint for a period that was typed and is not accepted. 1440 minutes are one full day.
constexpr const char* kRangeRefusal = "Please enter an integer between 1 and 1440.";

// The stored period is in minutes and is split into hours and minutes without a limit: 2000 gives
// 33 hours and 20 minutes, as 33 * 60 is 1980. A full day shows as 24:00 and does not wrap to
// 0:00.
TEST(NeTimeServerPeriod, ShowsWhatTheNeHoldsAlsoOutsideWhatMayBeTyped)
{
    struct Case {
        std::uint32_t stored;
        int hours, minutes;
    } const cases[] = {{0, 0, 0}, {1, 0, 1}, {90, 1, 30}, {1439, 23, 59}, {1440, 24, 0}, {2000, 33, 20}, {3600, 60, 0}};
    for (const Case& c : cases) {
        const ne_clock::Period p = ne_clock::ShownPeriod(c.stored);
        EXPECT_EQ(p.hours, c.hours) << c.stored;
        EXPECT_EQ(p.minutes, c.minutes) << c.stored;
    }
}

TEST(NeDnsServerAddress, TakesNoneOrAHost)
{
    struct Case {
        std::uint8_t a[4];
        bool ok;
    } const cases[] = {
        {{0, 0, 0, 0}, true},       {{192, 168, 1, 10}, true},   {{192, 168, 1, 0}, false},
        {{192, 168, 1, 255}, false}, {{0, 0, 0, 5}, false},       {{224, 0, 0, 1}, false},
        {{239, 1, 1, 1}, false},     {{223, 1, 1, 1}, true},      {{240, 1, 1, 1}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ne_clock::IsDnsServerAddress(c.a), c.ok)
            << int(c.a[0]) << "." << int(c.a[1]) << "." << int(c.a[2]) << "." << int(c.a[3]);
}

// With drives a dialog through one modal run, while NeClock asks the NE directly. Cases can thus
// compare what a dialog shows with what the NE really holds.
class NeClockDialogs : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // Opens the dialog as its command does and runs act once it has read the NE.
    template <class Dialog>
    void With(std::uint32_t neId, int templateId, std::function<void(Dialog&)> act, int end = ui::IDCANCEL)
    {
        // The action and end code are captured by value, so the handler holds its own copies. It
        // ends the dialog only if the action has not, as a successful Set or OK already does so.
        router.On(templateId, [act, end](ui::Dialog& d) {
            act(static_cast<Dialog&>(d));
            if (!d.IsEnded())
                d.EndDialog(end);
        });
        Dialog dlg;
        // The NE has to be set before DoModal, because the dialog reads that NE while it opens.
        dlg.SetNeEntity(static_cast<int>(neId));
        dlg.DoModal();
        // A dialog that did not open would leave its handler queued and the action's checks unrun.
        // Without this line such a case would pass.
        EXPECT_EQ(router.Pending(templateId), 0u) << "the dialog did not open";
    }
    // Reads the clock through the driver and not through a dialog. A failed query is reported with
    // EXPECT, since ASSERT cannot be used in a function that returns a value, and an empty answer
    // gives a zeroed record.
    NeTimeRecord NeClock()
    {
        std::vector<NeTimeRecord> clock;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableNeClock, clock, {.neId = kDirectNe}), 0);
        return clock.empty() ? NeTimeRecord{} : clock.front();
    }
    // The cast to a reference throws if the dialog is not a CKDialog, so a wrong dialog cannot
    // pass as one with an empty hint.
    static std::string Hint(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d).GetHintText(); }
    static void SetAddress(ui::Dialog& d, int id, std::uint32_t address)
    {
        // Takes the address as one number with the first octet in the highest byte, so 0xC0A8010A
        // is 192.168.1.10.
        d.Item<ui::IpAddressControl>(id)->SetAddress(address);
    }
};

TEST_F(NeClockDialogs, UpTimeShowsDaysAndRunsOnEachSecond)
{
    LogInServer();
    const std::uint32_t ne = 2;
    With<CNeSystemTimeDlg>(ne, IDD_NE_SYSTEM_TIME, [](CNeSystemTimeDlg& d) {
        // 90,061 seconds are 86,400 + 3,600 + 60 + 1, hence one day, one hour, one minute and one
        // second.
        EXPECT_EQ(d.GetDlgItemText(IDC_NE_UP_TIME), "1 days  01:01:01");
        const ui::DateTime before = d.Item<ui::DateTimeControl>(IDC_NE_TIME)->GetTime();
        // On a busy machine the window's own timer may have ticked before
        // the first show was over: each tick shows one second more.
        d.Tick();
        const std::string first = d.GetDlgItemText(IDC_NE_UP_TIME);
        d.Tick();
        const std::string second = d.GetDlgItemText(IDC_NE_UP_TIME);
        const std::string head = "1 days  01:01:";
        ASSERT_EQ(first.substr(0, head.size()), head) << first;
        ASSERT_EQ(second.substr(0, head.size()), head) << second;
        // Compares two readings with each other and not with fixed texts, so an extra timer tick
        // before the first reading does no harm.
        EXPECT_EQ(std::stoi(second.substr(head.size())), std::stoi(first.substr(head.size())) + 1)
            << first << " then " << second;
        const ui::DateTime after = d.Item<ui::DateTimeControl>(IDC_NE_TIME)->GetTime();
        // Two ticks were made since `before`. Adding 60 before the remainder keeps the result
        // right when the minute turns: from 59 to 1 gives (1 - 59 + 60) % 60 = 2.
        EXPECT_EQ((after.second - before.second + 60) % 60, 2) << "the clock runs on from the NE's reading";
        // And the window's own timer keeps it going.
        EXPECT_TRUE(test::WaitFor(
            [&] {
                ui::ProcessEvents(20);
                return d.GetDlgItemText(IDC_NE_UP_TIME) != "1 days  01:01:02";
            },
            test::kFunctionWait));
        ui::test::SaveWindowPng(d, test::PicturePath("ne-system-time.png"));
    });
}

TEST_F(NeClockDialogs, SetDateTimeWritesTheNesClockAndZone)
{
    LogInDirect();
    With<CNeSystemTimeDlg>(kDirectNe, IDD_NE_SYSTEM_TIME, [](CNeSystemTimeDlg& d) {
        const ui::DateTime shown = d.Item<ui::DateTimeControl>(IDC_NE_DATE)->GetTime();
        EXPECT_EQ(shown.year, 1999);
        EXPECT_EQ(d.GetDlgItemText(IDC_NE_TIME_ZONE), "8");
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_NE_DATE), {2024, 2, 29, 0, 0, 0});
        // Date and time are separate controls that together make the clock to be written. The day
        // is 29 February 2024, so a leap day has to come through as well.
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_NE_TIME), {2024, 2, 29, 10, 20, 30});
        EXPECT_TRUE(ui::test::Type(d, IDC_NE_TIME_ZONE, "14"));
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        // The refusal must also keep what was entered: only the zone is typed again below, and the
        // date and time sent are still those set above.
        EXPECT_FALSE(d.IsEnded()) << "a zone past GMT+13 is refused";
        EXPECT_TRUE(ui::test::Type(d, IDC_NE_TIME_ZONE, "-3"));
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        EXPECT_TRUE(d.IsEnded()) << "the dialog closes once the NE took the time";
    });
    const NeTimeRecord clock = NeClock();
    // Read back from the NE after the dialog has closed. The time is the one entered, and the
    // negative zone must survive as a signed value.
    EXPECT_EQ(FormatDateTime(static_cast<std::time_t>(clock.dateTime)), "2024-02-29 10:20:30");
    EXPECT_EQ(clock.timeZone, -3);
}

TEST_F(NeClockDialogs, ADateTypedIntoTheNesDateBecomesItsClock)
{
    LogInDirect();
    With<CNeSystemTimeDlg>(kDirectNe, IDD_NE_SYSTEM_TIME, [this](CNeSystemTimeDlg& d) {
        auto* date = d.Item<ui::DateTimeControl>(IDC_NE_DATE);
        // Commas are not the picker's own separators: the dialog reads them.
        ui::test::TypeDate(*date, "2024,2,29", ui::test::TypingEnd::FocusLeaves);
        const ui::DateTime typed = date->GetTime();
        EXPECT_EQ(typed.year, 2024);
        EXPECT_EQ(typed.month, 2);
        EXPECT_EQ(typed.day, 29);
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_NE_TIME), {2024, 2, 29, 10, 20, 30});
        // A text that is no date leaves the date, and Set refuses it
        // rather than send the date the person tried to replace.
        for (const char* noDate : {"no date", "19992024/06/01"}) {
            SCOPED_TRACE(noDate);
            ui::test::TypeDate(*date, noDate, ui::test::TypingEnd::FocusLeaves);
            // The picker keeps its last valid date, 29 February, although the text typed over it
            // cannot be read.
            EXPECT_EQ(date->GetTime().day, 29);
            EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(Hint(d), "Please enter a date between 1971/01/01 and 2037/12/31, as year/month/day.");
            // The NE must still hold its own year. The picker's date is already 2024, so a Set
            // that ignored the bad text would show here.
            EXPECT_NE(FormatDateTime(static_cast<std::time_t>(NeClock().dateTime)).substr(0, 4), "2024")
                << "nothing was written";
        }
        // The picker's date, shown again, is what a second press sends.
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
    });
    // The date typed with commas and the time set before the refusals both reach the NE in the
    // end.
    EXPECT_EQ(FormatDateTime(static_cast<std::time_t>(NeClock().dateTime)), "2024-02-29 10:20:30");
}

TEST_F(NeClockDialogs, TheRunningClockLeavesWhatThePersonEntered)
{
    LogInDirect();
    With<CNeSystemTimeDlg>(kDirectNe, IDD_NE_SYSTEM_TIME, [](CNeSystemTimeDlg& d) {
        auto* date = d.Item<ui::DateTimeControl>(IDC_NE_DATE);
        auto* time = d.Item<ui::DateTimeControl>(IDC_NE_TIME);
        // The last second of a day: a clock that still ran would show the next day.
        ui::test::ChangeTime(*date, {2025, 6, 1, 0, 0, 0});
        ui::test::ChangeTime(*time, {2025, 6, 1, 23, 59, 59});
        const std::string upTime = d.GetDlgItemText(IDC_NE_UP_TIME);
        // Two ticks would carry a running clock from 23:59:59 to 00:00:01 on 2 June, so day, hour
        // and second would all change.
        d.Tick();
        d.Tick();
        EXPECT_EQ(date->GetTime().day, 1);
        EXPECT_EQ(time->GetTime().hour, 23);
        EXPECT_EQ(time->GetTime().second, 59);
        // Entering a date or time stops only the shown clock. The up time has no input and goes on
        // with the same ticks.
        EXPECT_NE(d.GetDlgItemText(IDC_NE_UP_TIME), upTime) << "the NE's up time still counts";
        // Refresh shows the NE's clock again, which runs on.
        EXPECT_TRUE(ui::test::Click(d, IDC_REFRESH));
        // Refresh drops the entered values: the year is the NE's 1999 again.
        EXPECT_EQ(date->GetTime().year, 1999);
        const int second = time->GetTime().second;
        d.Tick();
        // The clock ticks again after the refresh. The remainder covers a reading of 59, which is
        // followed by 0.
        EXPECT_EQ(time->GetTime().second, (second + 1) % 60);
    });
}

// The handler for the setting dialog is queued first but runs only when Modify is clicked in the
// status dialog further down. The status dialog is therefore checked with the NE's old values
// before the click and with the new ones after it.
TEST_F(NeClockDialogs, TimeServerStatusAdjustsAndTheSettingKeepsTheNesRange)
{
    LogInDirect();
    // The setting: the NE's 3600 minutes show as they are, beyond the day
    // a person may type.
    router.On(IDD_NE_TIME_SERVER_SETTING, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_HOURS), "60");
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_MINUTES), "0");
        ui::test::SaveWindowPng(d, test::PicturePath("ne-time-server-setting.png"));
        // Each case is typed into the same open dialog, so it must set all the fields it depends
        // on.
        struct Case {
            const char* hours;
            const char* minutes;
            const char* name;
            const char* refusal;
        } const cases[] = {
            {"0", "0", "ntp1.lab", kRangeRefusal},
            {"24", "30", "ntp1.lab", kRangeRefusal},
            {"60", "5", "ntp1.lab", kRangeRefusal},
            {"1", "30", "ntp 1", "Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'"},
        };
        for (const Case& c : cases) {
            // The first three periods are 0, 1470 and 3605 minutes and lie outside 1 to 1440. The
            // last is 90 minutes, which is valid, so its refusal comes from the blank in the
            // server name.
            EXPECT_TRUE(ui::test::Type(d, IDC_PERIOD_HOURS, c.hours));
            EXPECT_TRUE(ui::test::Type(d, IDC_PERIOD_MINUTES, c.minutes));
            EXPECT_TRUE(ui::test::Type(d, IDC_TIME_SERVER1, c.name));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded()) << c.hours << " h " << c.minutes << " min, " << c.name;
            EXPECT_EQ(Hint(d), c.refusal);
        }
        // Hours and minutes still hold 1 and 30 from the last case. Only the name needs
        // correcting, and OK then writes a period of 90 minutes.
        EXPECT_TRUE(ui::test::Type(d, IDC_TIME_SERVER1, "time.lab"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded());
    });
    With<CNeTimeServerStatusDlg>(kDirectNe, IDD_NE_TIME_SERVER_STATUS, [&](CNeTimeServerStatusDlg& d) {
        // Only the date is compared, because the clock may already have moved on by a second.
        EXPECT_EQ(d.GetDlgItemText(IDC_NE_CLOCK_TEXT).substr(0, 10), "1999-06-01");
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_PROTOCOL), "SNTP");
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_HOURS), "60");
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_SERVER1), "ntp1.lab");
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_SERVER_STATUS1), "network timing source");
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_SERVER_STATUS3), "not set");
        const std::string clock = d.GetDlgItemText(IDC_NE_CLOCK_TEXT);
        d.Tick();
        // Both texts are parsed to seconds, so one tick counts as one even where the minute or
        // hour turns.
        EXPECT_EQ(ParseDateTime(d.GetDlgItemText(IDC_NE_CLOCK_TEXT).c_str()), ParseDateTime(clock.c_str()) + 1);
        // And the window's own timer keeps it going.
        const std::string ticked = d.GetDlgItemText(IDC_NE_CLOCK_TEXT);
        // The timer's ticks arrive only while events are processed, so the wait has to pump them
        // itself.
        EXPECT_TRUE(test::WaitFor(
            [&] {
                ui::ProcessEvents(20);
                return d.GetDlgItemText(IDC_NE_CLOCK_TEXT) != ticked;
            },
            test::kFunctionWait))
            << "the status clock stands at " << ticked;
        ui::test::SaveWindowPng(d, test::PicturePath("ne-time-server-status.png"));
        EXPECT_TRUE(d.IsControlEnabled(IDC_ADJUST_TIME));
        EXPECT_TRUE(ui::test::Click(d, IDC_ADJUST_TIME));
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        // The click on Modify returned after the setting dialog had closed. The status dialog must
        // have taken over the new values without a press of Refresh.
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_HOURS), "1");
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_MINUTES), "30");
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_SERVER1), "time.lab");
    });
    // The only message box of the whole case comes from Adjust Time. The refused settings are
    // reported as hints in the dialog.
    EXPECT_EQ(Boxes(), std::vector<std::string>{
                           "Complete updating time. Please press \"Refresh\" button to refresh status after a few seconds."});
}

// A period the NE holds beyond a day is no value the person typed: OK with
// nothing touched writes it back as it is, not cut to a day.
TEST_F(NeClockDialogs, AnUntouchedPeriodBeyondADayIsWrittenBackAsTheNeHoldsIt)
{
    LogInDirect();
    // Reads the stored period from the NE itself, in minutes. No row gives 0, which fails both
    // comparisons with 3600.
    const auto period = [&] {
        std::vector<TimeServerRecord> rows;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableTimeServers, rows, {.neId = kDirectNe}), 0);
        return rows.empty() ? 0u : static_cast<std::uint32_t>(rows.front().updatePeriod);
    };
    // The case means something only if the NE starts with more than a day, so it stops here
    // otherwise.
    ASSERT_EQ(period(), 3600u);
    bool ended = false;
    With<CNeTimeServerSettingDlg>(kDirectNe, IDD_NE_TIME_SERVER_SETTING, [&](CNeTimeServerSettingDlg& d) {
        // Only the server name is changed. The period fields keep the 60 hours they were filled
        // with, a value that would be refused if typed.
        EXPECT_TRUE(ui::test::Type(d, IDC_TIME_SERVER1, "time.lab"));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        ended = d.IsEnded();
        EXPECT_EQ(d.GetHintText(), "");
    });
    EXPECT_TRUE(ended);
    // Writing the name must leave the period at 3600 and not cut it to 1440.
    EXPECT_EQ(period(), 3600u);
}

TEST_F(NeClockDialogs, SettingOrAdjustingTheClockAsksModifyOnTheNesWhileQueryOpensTheDialogs)
{
    LogInDirect();
    // In direct control class 2 holds 'q' on every function.
    SetUserClassForCase(2);
    // Starts as true, the failing value, so the check below also fails if the action never ran.
    bool setEnabled = true;
    std::string setHint, adjustHint;
    With<CNeSystemTimeDlg>(kDirectNe, IDD_NE_SYSTEM_TIME, [&](CNeSystemTimeDlg& d) {
        EXPECT_EQ(d.Item<ui::DateTimeControl>(IDC_NE_DATE)->GetTime().year, 1999) << "the NE's clock was read";
        setEnabled = d.IsControlEnabled(IDC_MODIFY) != 0;
        // A changed date makes a forbidden write visible: the NE's clock would then no longer read
        // 1999.
        ui::test::ChangeTime(*d.Item<ui::DateTimeControl>(IDC_NE_DATE), {2024, 2, 29, 0, 0, 0});
        // However Set Date/Time is reached while its button stands disabled.
        d.SendCommand(IDC_MODIFY);
        // The command was sent without the button, so the dialog has to check the right itself and
        // not rely on the disabled control.
        setHint = Hint(d);
        EXPECT_FALSE(d.IsEnded());
    });
    With<CNeTimeServerStatusDlg>(kDirectNe, IDD_NE_TIME_SERVER_STATUS, [&](CNeTimeServerStatusDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_PROTOCOL), "SNTP");
        EXPECT_FALSE(d.IsControlEnabled(IDC_MODIFY));
        // Adjust Time is sent the same way. It must give the same refusal, and the empty list of
        // boxes below shows that it did not go on to report success.
        d.SendCommand(IDC_ADJUST_TIME);
        adjustHint = Hint(d);
    });
    EXPECT_FALSE(setEnabled);
    EXPECT_EQ(setHint, "No privilege");
    EXPECT_EQ(adjustHint, "No privilege");
    EXPECT_EQ(FormatDateTime(static_cast<std::time_t>(NeClock().dateTime)).substr(0, 10), "1999-06-01");
    EXPECT_TRUE(Boxes().empty()) << "Adjust Time reported an adjustment";
}

TEST_F(NeClockDialogs, AdjustTimeWaitsForSntpWithAServer)
{
    // An NE without a protocol, whose stored period is 0, shown as it is.
    LogInDirect("ent.2.1.22.1.0 INTEGER rw 0\nent.2.1.22.2.0 GAUGE rw 0\n");
    router.On(IDD_NE_TIME_SERVER_SETTING, [](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_HOURS), "0");
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_MINUTES), "0");
        // At 0 hours the minutes can still be stepped. They are locked only at 24 hours, where any
        // minute more would pass 1440.
        EXPECT_TRUE(dynamic_cast<CKDialog&>(d).IsControlEnabled(IDC_PERIOD_MINUTES_SPIN));
        // Down from 0 hours wraps to a whole day, which has no minutes.
        ui::test::Step(*d.Item<ui::SpinControl>(IDC_PERIOD_HOURS_SPIN), -1);
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_HOURS), "24");
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_MINUTES), "0");
        EXPECT_FALSE(dynamic_cast<CKDialog&>(d).IsControlEnabled(IDC_PERIOD_MINUTES_SPIN));
        // One step below 24 the minutes are open to input again, so the lock follows the hours
        // both ways.
        ui::test::Step(*d.Item<ui::SpinControl>(IDC_PERIOD_HOURS_SPIN), -1);
        EXPECT_EQ(d.GetDlgItemText(IDC_PERIOD_HOURS), "23");
        EXPECT_TRUE(dynamic_cast<CKDialog&>(d).IsControlEnabled(IDC_PERIOD_MINUTES_SPIN));
        // SNTP, but no server named.
        EXPECT_TRUE(ui::test::Choose(d, IDC_TIME_PROTOCOL, 1));
        for (int id : {IDC_TIME_SERVER1, IDC_TIME_SERVER2, IDC_TIME_SERVER3})
            EXPECT_TRUE(ui::test::Type(d, id, ""));
        // OK accepts SNTP with all three names empty, and 23 hours are 1380 minutes, which is
        // within the range.
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    With<CNeTimeServerStatusDlg>(kDirectNe, IDD_NE_TIME_SERVER_STATUS, [](CNeTimeServerStatusDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_PROTOCOL), "<none>");
        // Adjust Time needs both a protocol and a server. This is the state without a protocol;
        // after Modify the protocol is there but no server, and the button must stay disabled.
        EXPECT_FALSE(d.IsControlEnabled(IDC_ADJUST_TIME)) << "<none>";
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        EXPECT_EQ(d.GetDlgItemText(IDC_TIME_PROTOCOL), "SNTP");
        EXPECT_FALSE(d.IsControlEnabled(IDC_ADJUST_TIME)) << "SNTP without a server";
    });
}

TEST_F(NeClockDialogs, DnsServersRefuseNetworkAndBroadcastAddresses)
{
    LogInDirect();
    With<CNeDnsServerSettingDlg>(kDirectNe, IDD_NE_DNS_SERVER_SETTING, [](CNeDnsServerSettingDlg& d) {
        std::uint32_t first = 0;
        // The result 4 says that all four parts of the address are filled in.
        EXPECT_EQ(d.Item<ui::IpAddressControl>(IDC_DNS_FIRST)->GetAddress(first), 4);
        EXPECT_EQ(first, 0x0A000035u) << "10.0.0.53";
        ui::test::SaveWindowPng(d, test::PicturePath("ne-dns-servers.png"));
        for (std::uint32_t refused : {0xC0A80100u, 0xC0A801FFu}) {
            SetAddress(d, IDC_DNS_SECOND, refused);
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            EXPECT_FALSE(d.IsEnded()) << std::hex << refused;
            EXPECT_EQ(Hint(d), "incorrect IP address");
        }
        SetAddress(d, IDC_DNS_SECOND, 0xC0A8010Au);
        // Clearing the first server while the second is set must be accepted: the dialog does not
        // ask for them to be filled in order.
        SetAddress(d, IDC_DNS_FIRST, 0);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << "0.0.0.0 stands for no server";
    });
    std::vector<DnsServerRecord> dns;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableDnsServers, dns, {.neId = kDirectNe}), 0);
    // Both servers are held in one record, so the NE answers with a single row.
    ASSERT_EQ(dns.size(), 1u);
    const DnsServerRecord& r = dns.front();
    // The octets are copied to int vectors so that they are compared as numbers and a failure
    // prints them as such.
    EXPECT_EQ((std::vector<int>{r.first[0], r.first[3], r.second[0], r.second[1], r.second[2], r.second[3]}),
              (std::vector<int>{0, 0, 192, 168, 1, 10}));
}

// The other cases construct their dialogs themselves. This one goes through the frame and checks
// that each command opens the right dialog for the selected NE.
TEST_F(NeClockDialogs, TheFramesCommandsOpenTheDialogsForItsNe)
{
    RegisterNeCommands();
    LogInDirect();
    // The commands take their NE from the frame's selection, so it has to be set before they are
    // sent.
    frame->SetSelectedNe(kDirectNe, nullptr);
    std::vector<int> opened;
    for (int id : {IDD_NE_SYSTEM_TIME, IDD_NE_DNS_SERVER_SETTING, IDD_NE_TIME_SERVER_STATUS})
        router.On(id, [&opened](ui::Dialog& d) {
            opened.push_back(d.GetTemplateId());
            // The dialog must have been given the selected NE, not merely have opened.
            EXPECT_EQ(dynamic_cast<CKDialog&>(d).GetNeId(), static_cast<int>(kDirectNe));
            d.EndDialog(ui::IDCANCEL);
        });
    for (int command : {ID_NE_SYSTEM_TIME, ID_DNS_SERVERS, ID_TIME_SERVERS})
        EXPECT_TRUE(frame->SendCommand(command, ui::CMD_MENU)) << command;
    // Each command returns after its dialog has closed, so the ids stand in the order of the
    // commands and show which dialog belongs to which.
    EXPECT_EQ(opened, (std::vector<int>{IDD_NE_SYSTEM_TIME, IDD_NE_DNS_SERVER_SETTING, IDD_NE_TIME_SERVER_STATUS}));
}

} // namespace
} // namespace ovram
