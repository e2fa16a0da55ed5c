/*
 * Runs the login dialog. The bound fields move between the controls and values_ through
 * UpdateData, and the access mode held in values_ decides the labels and the port. A login reads
 * the fields, refuses a blank address, pings, installs the mode's driver and connects; each step
 * runs only when the one before it succeeded. A failed ping or connection leaves the dialog open
 * with the error on the address field.
 */
#include "app/LoginDlg.h"

#include <cstring>

#include "app/ManagerApp.h"
#include "comm/NetDrv.h"
#include "platform/Resources.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Direct control lets the community and user run longer than a server account's.
constexpr int kDirectTextLimit = 16;

// One replacement ping shared by all login dialogs; while it is empty, Ping uses the ICMP engine.
CLoginDlg::PingFunction& PingOverride()
{
    static CLoginDlg::PingFunction ping;
    return ping;
}

const Field<CLoginDlg::Values> kFields[] = {
    {IDC_LOGIN_ADDRESS, &CLoginDlg::Values::address, field::Address{}},
    {IDC_LOGIN_DIRECT, &CLoginDlg::Values::directControl, field::Check{}},
    {IDC_LOGIN_PASSWORD, &CLoginDlg::Values::password, field::Text{}},
    {IDC_LOGIN_USER, &CLoginDlg::Values::userName, field::Text{}},
    // Checked whatever the access mode: a port outside 1..65535 would be cut
    // to another port silently.
    {IDC_LOGIN_PORT, &CLoginDlg::Values::port, field::Range{1, 65535}},
};

} // namespace

CLoginDlg::CLoginDlg(ui::Window* parent) : CKDialog(IDD_LOGIN, parent)
{
    SetNoFontScaling(1);
    BindFields(values_, kFields);
}

void CLoginDlg::SetPingFunction(PingFunction ping) { PingOverride() = std::move(ping); }

int CLoginDlg::IsDirectControlAvailable() { return 1; }

bool CLoginDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    OnCommandId(IDC_LOGIN, [this] { OnLogin(); });
    OnCommandId(IDC_LOGIN_DIRECT, [this] { OnDirectControl(); });
    loginInProgress_ = false;
    // Kept apart because UpdateData(true) overwrites values_.address with what is typed.
    std::memcpy(openedAddress_, values_.address, sizeof openedAddress_);
    SetText(ui::LoadString(IDS_LOGIN) + " " + App().GetAppTitle());
    if (IsDirectControlAvailable() == 0) {
        values_.directControl = 0;
        EnableControl(IDC_LOGIN_DIRECT, false);
    }
    // For example, the user edit takes 16 characters when the dialog opens in direct control,
    // otherwise 10.
    const int limit = values_.directControl != 0 ? kDirectTextLimit : kTextLimit;
    for (int id : {IDC_LOGIN_USER, IDC_LOGIN_PASSWORD})
        if (auto* edit = Item<ui::Edit>(id))
            edit->SetLimitText(limit);
    ApplyMode();
    (void)UpdateData(false);
    // The person types the user first, or the password of the user the
    // dialog already names (after a log-out, say).
    SetFocusAtFirstShow(values_.userName.empty() ? IDC_LOGIN_USER : IDC_LOGIN_PASSWORD);
    return true;
}

void CLoginDlg::DoDataExchange(ui::DataExchange& dx) { CKDialog::DoDataExchange(dx); }

// Changes values_.port but not the port edit's text, so callers follow it with UpdateData(false).
void CLoginDlg::ApplyMode()
{
    const AppSettings& s = App().GetSettings();
    const bool direct = values_.directControl != 0;
    // Replaces whatever port was there, typed or preset by the caller, with the configured one.
    values_.port = direct ? s.snmpPort : s.serverPort;
    EnableControl(IDC_LOGIN_PORT, !direct);
    SetDlgItemText(IDC_LOGIN_ADDRESS_LABEL, ui::LoadString(direct ? IDS_NE_IP : IDS_SERVER_IP));
    SetDlgItemText(IDC_LOGIN_PASSWORD_LABEL, ui::LoadString(direct ? IDS_SNMP_COMMUNITY : IDS_PASSWORD));
}

void CLoginDlg::OnDirectControl()
{
    // The new state of the check box has to reach values_ first, since ApplyMode reads the mode
    // from there.
    if (!UpdateData(true))
        return;
    ApplyMode();
    (void)UpdateData(false);
}

int CLoginDlg::Ping()
{
    icmp::PingRequest request;
    std::memcpy(request.address.data(), values_.address, request.address.size());
    request.count = 1;
    request.timeoutMs = kPingTimeoutMs;
    request.dataSize = kPingDataSize;
    request.ttl = kPingTtl;
    icmp::NextPingSession(&request);
    const PingFunction& ping = PingOverride();
    // A replacement ping must also fill in the request's result: returning 0 with no replies still
    // counts as unreachable.
    const int rc = ping ? ping(&request) : icmp::PingHost(&request);
    if (rc == icmp::kPingNoService)
        return IDS_ERR_NO_ICMP;
    // Only an echo reply is the host answering; an ICMP error about the echo is not.
    return rc == 0 && request.Result().replies != 0 ? 0 : IDS_ERR_SERVER_UNREACHABLE;
}

void CLoginDlg::OnLogin()
{
    if (!UpdateData(true))
        return;
    const std::uint8_t blank[4] = {};
    if (std::memcmp(values_.address, blank, sizeof blank) == 0) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_LOGIN_ADDRESS);
        return;
    }
    const int refused = Ping();
    if (refused != 0) {
        ShowErrorById(refused, IDC_LOGIN_ADDRESS);
        return;
    }
    CManagerApp& app = App();
    // A driver that can't be installed skips the connection and ends in the same error as a failed
    // one.
    if (app.SetCommDriver(values_.directControl != 0 ? kCommDirect : kCommServer) == 0) {
        loginInProgress_ = true;
        Show(false);
        const int rc = app.GetCommDriver()->EmsConnect(values_.address, static_cast<std::uint16_t>(values_.port),
                                                      values_.userName.c_str(), values_.password.c_str());
        if (rc == 0) {
            loginInProgress_ = false;
            EndDialog(ui::IDOK);
            return;
        }
        // The dialog was hidden while connecting and must be visible again before the error points
        // at its address field.
        Show(true);
        // The address the dialog was opened with comes back into the control.
        std::memcpy(values_.address, openedAddress_, sizeof values_.address);
        (void)UpdateData(false);
        loginInProgress_ = false;
    }
    (void)app.SetCommDriver(kCommNone);
    // By now the driver has been set back to none, so the next attempt starts without one.
    ShowErrorById(IDS_ERR_SERVER_UNREACHABLE, IDC_LOGIN_ADDRESS);
}

} // namespace ovram
