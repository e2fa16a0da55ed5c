/*
 * Shows one NE's clock and its time servers, and lets the user change the setting or have the NE
 * adjust its time. Opening the dialog starts a one-second tick and runs a refresh, which reads the
 * clock first and the servers second. The refresh also stores the protocol that the adjust command
 * later sends, so that command stays disabled until a read has shown it can be used. The setting
 * dialog does its own work on the same NE, and an OK there leads back to the refresh.
 */
#include "ne/NeTimeServerStatusDlg.h"

#include <ctime>
#include <vector>

#include "core/DateTime.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "ne/NeClockHelpers.h"
#include "ne/NeTimeServerSettingDlg.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeLog.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr std::uint32_t kProtocolSntp = 1;

// Both arrays follow the index of serverName and serverStatus in the record, so their order must
// match.
constexpr int kNames[] = {IDC_TIME_SERVER1, IDC_TIME_SERVER2, IDC_TIME_SERVER3};
constexpr int kStatuses[] = {IDC_TIME_SERVER_STATUS1, IDC_TIME_SERVER_STATUS2, IDC_TIME_SERVER_STATUS3};

} // namespace

CNeTimeServerStatusDlg::CNeTimeServerStatusDlg(ui::Window* parent) : CKDialog(IDD_NE_TIME_SERVER_STATUS, parent)
{
    OnCommandId(IDC_REFRESH, [this] { OnRefresh(); });
    OnCommandId(IDC_MODIFY, [this] { OnModify(); });
    OnCommandId(IDC_ADJUST_TIME, [this] { OnAdjustTime(); });
    // Adjusting the time sets the NE's clock: it asks what setting the
    // clock asks, 'm' on the NEs. What it sends is the protocol the time
    // servers' read showed, so it waits for that read.
    SetContract({.open = ByMode(PrivilegeFunction::TimeServers),
                 .needs = Needs::Ne,
                 .reads = kTableTimeServers,
                 .writes = kTableTimeProtocol,
                 .writeFunction = PrivilegeFunction::Nes,
                 .writesFrom = WritesFrom::Read});
}

void CNeTimeServerStatusDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    if (!MayUse(PrivilegeFunction::TimeServers, access::kModify))
        EnableControl(IDC_MODIFY, 0);
    // The NE's clock shows once read: this computer's would pass for the NE's.
    SetDlgItemText(IDC_NE_CLOCK_TEXT, "");
    clock_.Start();
    OnRefresh();
}

void CNeTimeServerStatusDlg::OnDestroyHook() { clock_.Stop(); }

void CNeTimeServerStatusDlg::OnTimerHook(int id)
{
    (void)clock_.OnTimer(id, [this] {
        // Returning true keeps the tick running.
        Tick();
        return true;
    });
}

void CNeTimeServerStatusDlg::Tick()
{
    // The displayed text is the clock's only state: each tick parses it, adds one second and
    // writes it back. While it is still blank or unreadable, a result of zero or less leaves it
    // alone.
    const std::time_t t = ParseDateTime(GetDlgItemText(IDC_NE_CLOCK_TEXT).c_str());
    if (t > 0)
        SetDlgItemText(IDC_NE_CLOCK_TEXT, FormatDateTime(t + 1));
}

void CNeTimeServerStatusDlg::OnRefresh()
{
    EnableControl(IDC_ADJUST_TIME, 0);
    // Until the servers are read again, no protocol goes out.
    (void)MarkRead(kNetDrvNoData);
    (void)BaseHost().SetPduTrace(0, 1);
    std::vector<NeTimeRecord> clock;
    // The servers are asked for only once the clock has come back with a row.
    if (Query<kTableNeClock>(clock, IDS_FAIL_QUERY) == 0 && !clock.empty()) {
        SetDlgItemText(IDC_NE_CLOCK_TEXT, FormatDateTime(static_cast<std::time_t>(clock.front().dateTime)));
        std::vector<TimeServerRecord> servers;
        int read = Query<kTableTimeServers>(servers, IDS_FAIL_QUERY);
        // A successful reply without rows counts as no data, so front() below is never called on
        // an empty vector.
        if (read == 0 && servers.empty())
            read = kNetDrvNoData;
        if (MarkRead(read) == 0) {
            const TimeServerRecord& r = servers.front();
            SetDlgItemText(IDC_TIME_PROTOCOL,
                           ui::LoadString(r.protocol == kProtocolSntp ? IDS_TIME_PROTOCOL_SNTP : IDS_TIME_PROTOCOL_NONE));
            // The period is in minutes: 90 shows as 1 hour and 30 minutes.
            SetDlgItemText(IDC_PERIOD_HOURS, std::to_string(r.updatePeriod / 60));
            SetDlgItemText(IDC_PERIOD_MINUTES, std::to_string(r.updatePeriod % 60));
            bool anyName = false;
            for (int i = 0; i < 3; ++i) {
                // strnlen stops at the array's size, since a name that fills it may have no
                // terminator.
                const std::string name(r.serverName[i], strnlen(r.serverName[i], sizeof r.serverName[i]));
                anyName = anyName || !name.empty();
                SetDlgItemText(kNames[i], name);
                SetDlgItemText(kStatuses[i], ne_clock::ServerStatusText(r.serverStatus[i]));
            }
            protocol_ = r.protocol;
            // Adjusting needs SNTP and at least one named server.
            EnableControl(IDC_ADJUST_TIME, protocol_ == kProtocolSntp && anyName ? 1 : 0);
        }
    }
    (void)BaseHost().SetPduTrace(1, 1);
}

void CNeTimeServerStatusDlg::OnModify()
{
    CNeTimeServerSettingDlg dlg;
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessModify);
    if (dlg.DoModal() == ui::IDOK)
        OnRefresh();
}

void CNeTimeServerStatusDlg::OnAdjustTime()
{
    const NeSettingRecord adjust{protocol_};
    if (Write(comm::RecordAction::Modify, adjust) == 0)
        (void)ShowMessageBoxById(IDS_DONE_UPDATE_TIME);
}

} // namespace ovram
