/*
 * Lets the person pick an NE, sends the server one request about it and logs the outcome. One
 * class does the work for both dialogs; a Family value supplies what differs: template, command
 * table and head format. Changing the location refills the NE box and then goes through
 * OnNeChanged, which decides whether the action button is usable. OnAction adds one line to log_,
 * and the result box is always rewritten from that string.
 */
#include "ne/ServerCheckDlgs.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "core/icmp/EchoPacket.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "ne/DiagnosticPickers.h"
#include "ne/IcmpDiagnosticDlg.h"
#include "res/ids/Diagnostics.h"

namespace ovram {

namespace {

// LineHead passes an unsigned long, five unsigned values and a string, in this order. A head
// format must keep those conversions in that order, or snprintf reads its arguments wrongly.
constexpr CServerCheckDlg::Family kPingFromServer{IDD_PING_NE_FROM_SERVER, kTableIcmpCheck,
                                                  "%4lu/%02u/%02u %02u:%02u:%02u ping [%s] - "};
// The check's head has no blank between the date and the time, as the
// server's own logs of it read.
constexpr CServerCheckDlg::Family kSnmpCheck{IDD_CHECK_NE_SNMP_CONNECTION, kTableSnmpCheck,
                                             "%4lu/%02u/%02u%02u:%02u:%02u check [%s] - "};

std::string LineHead(const char* format, const std::string& neName)
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: a tm_mon of 0 prints as 01.
    // A head longer than 127 characters is cut, which a very long NE name can cause.
    char head[128];
    std::snprintf(head, sizeof head, format, static_cast<unsigned long>(t.tm_year + 1900),
                  static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday),
                  static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min),
                  static_cast<unsigned>(t.tm_sec), neName.c_str());
    return head;
}

} // namespace

CServerCheckDlg::CServerCheckDlg(const Family& family, ui::Window* parent)
    : CKDialog(family.templateId, parent), family_(family)
{
    SetContract(kChecksNothingAtOpen);
    OnCommandCode(IDC_DIAG_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
    OnCommandCode(IDC_DIAG_NE, ui::CBN_SELCHANGE, [this] { OnNeChanged(); });
    OnCommandId(IDC_CHECK_ACTION, [this] { OnAction(); });
    OnCommandId(IDC_DIAG_CLEAR, [this] {
        // Both the string and the box are emptied; with log_ left alone, the next check would
        // bring the old lines back.
        log_.clear();
        SetDlgItemText(IDC_DIAG_RESULT, "");
    });
}

bool CServerCheckDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    Item<ui::Edit>(IDC_DIAG_RESULT)->SetFont(
        ui::FontSpec::Points(CIcmpDiagnosticDlg::kResultFace, CIcmpDiagnosticDlg::kResultPoints));
    return true;
}

void CServerCheckDlg::OnFirstShowHook()
{
    FillDiagPickers(*this);
    // Called directly so that address and button fit the NE chosen at opening.
    OnNeChanged();
}

void CServerCheckDlg::OnLocationChanged()
{
    RefillDiagNeCombo(*this);
    OnNeChanged();
}

void CServerCheckDlg::OnNeChanged()
{
    // Address and button are reset first and restored only at the end, so each early return leaves
    // the action disabled.
    SetDlgItemText(IDC_DIAG_ADDRESS, "");
    EnableControl(IDC_CHECK_ACTION, 0);
    if (Item<ui::ComboBox>(IDC_DIAG_NE)->GetCount() == 0)
        return;
    std::string address;
    {
        // The record is read only under the lock. Its address is copied out as text, and the
        // controls are updated after the lock is released.
        const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
        if (const CNeRecord* ne = BaseHost().Store().FindNe(SelectedComboData(*this, IDC_DIAG_NE)))
            address = icmp::DottedIpv4({ne->ip[0], ne->ip[1], ne->ip[2], ne->ip[3]});
    }
    if (address.empty())
        return;
    SetDlgItemText(IDC_DIAG_ADDRESS, address);
    EnableControl(IDC_CHECK_ACTION, 1);
}

void CServerCheckDlg::OnAction()
{
    auto* combo = Item<ui::ComboBox>(IDC_DIAG_NE);
    const int at = combo->GetCurSel();
    if (at < 0)
        return;
    const std::uint32_t neId = combo->GetItemData(at);
    // The head is stamped before the request goes out, so the line tells when the check began.
    std::string line = LineHead(family_.head, combo->GetLBText(at));
    std::string peerText;
    const int rc = RunRequest(0, neId, [&](comm::CNetDrv& driver, const comm::RequestOptions& given) {
        comm::RequestOptions options = given;
        options.errorText = &peerText;
        // Neither check reads its one-byte record.
        const std::uint8_t unused = 0;
        std::vector<std::uint8_t> none;
        return comm::Command(driver, family_.table, unused, none, options);
    });
    // The reply error is tested first because the general non-zero test would otherwise turn the
    // peer's text into "failed".
    if (rc == kNetDrvReplyError)
        line += peerText + "\r\n";
    else if (rc != 0)
        line += "failed\r\n";
    else
        line += "ok\r\n";
    log_ += line;
    SetDlgItemText(IDC_DIAG_RESULT, log_);
    // Puts the caret after the last character, so the newest line is the one in view.
    Item<ui::Edit>(IDC_DIAG_RESULT)->SetSel(static_cast<int>(log_.size()), -1);
}

CPingNeFromServerDlg::CPingNeFromServerDlg(ui::Window* parent) : CServerCheckDlg(kPingFromServer, parent) {}

CCheckNeSnmpConnectionDlg::CCheckNeSnmpConnectionDlg(ui::Window* parent) : CServerCheckDlg(kSnmpCheck, parent) {}

} // namespace ovram
