/*
 * Shows an NE's secured host ranges in a list and edits one range, or the switch of the checks, in
 * a dialog of its own. The list reads the switch and then the ranges when it is first shown, and
 * keeps both in members. A change hands the stored value to the dialog, tells it whether the
 * opener's read succeeded, and after OK takes the value back without a new query. The range dialog
 * works on a copy of its addresses, so the stored ones change only after the write has succeeded.
 */
#include "ne/NeSecuredHostDlgs.h"

#include <cstring>
#include <span>
#include <vector>

#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/ListCommands.h"
#include "kit/ListRecords.h"
#include "kit/PduTraceSuspend.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeSettings.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// List pictures: a range in force, and one whose start lies above its end.
constexpr int kImageInForce = 33;
constexpr int kImageInverted = 34;

struct Service {
    std::uint32_t bit;
    const char* name;
    int box;
};
// The order here is the order of the names in SecuredHostServicesText, and each entry also gives
// the modify dialog one check box.
constexpr Service kServices[] = {{kServiceSnmp, "SNMP", IDC_SERVICE_SNMP},
                                 {kServiceTelnet, "TELNET", IDC_SERVICE_TELNET},
                                 {kServiceFtp, "FTP", IDC_SERVICE_FTP},
                                 {kServiceTftp, "TFTP", IDC_SERVICE_TFTP}};

bool Inverted(const SecuredHostRecord& r) { return IpToUInt32(r.from) > IpToUInt32(r.to); }

// Ranges sort by their start, then by their end, whichever address column
// was clicked.
int CompareRanges(const SecuredHostRecord& a, const SecuredHostRecord& b)
{
    const std::uint32_t fa = IpToUInt32(a.from), fb = IpToUInt32(b.from);
    if (fa != fb)
        return fa < fb ? -1 : 1;
    const std::uint32_t ta = IpToUInt32(a.to), tb = IpToUInt32(b.to);
    // Comparing avoids subtracting: the difference of two 32-bit unsigned addresses may not fit in
    // an int and would then give the wrong sign.
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

ListColumn<SecuredHostRecord> RangeColumn(std::uint8_t (SecuredHostRecord::*address)[4])
{
    // Only the text of the usual address column is taken; its own order is replaced by
    // CompareRanges, so both address columns sort alike.
    return {AddressColumn(address).text, CompareRanges};
}

// An address typed in full, false for a blank control.
bool ReadAddress(CKDialog& dialog, int controlId, std::uint8_t* out)
{
    // An address with fewer than four parts filled in fails just as a blank one does, and out is
    // then left untouched.
    auto* control = dialog.Item<ui::IpAddressControl>(controlId);
    std::uint32_t value = 0;
    if (control->IsBlank() || control->GetAddress(value) != 4)
        return false;
    const IpAddr ip = UInt32ToIp(value);
    CopyIpAddress(out, ip.data());
    return true;
}

} // namespace

// For 0xA0 the bits 0x80 and 0x20 match, which gives "SNMP,FTP". Bits without an entry in the
// table are passed over, and 0 gives an empty text.
std::string SecuredHostServicesText(std::uint32_t services)
{
    std::string text;
    for (const Service& s : kServices) {
        if ((services & s.bit) == 0)
            continue;
        if (!text.empty())
            text += ',';
        text += s.name;
    }
    return text;
}

// ---- one range -----------------------------------------------------------

CNeSecuredHostDlg::CNeSecuredHostDlg(ui::Window* parent) : CKDialog(IDD_NE_SECURED_HOST, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::SecuredHosts),
                 .needs = Needs::Ne,
                 .okWaitsForRead = true,
                 .writes = kTableSecuredHosts,
                 .writesFrom = WritesFrom::OpenerRow});
    // Every box is bound to the same services member but to a different bit of it, so the boxes
    // share one value.
    std::vector<Field<SecuredHostRecord>> services;
    for (const Service& s : kServices)
        services.push_back({s.box, &SecuredHostRecord::services, field::Bits{s.bit}});
    BindFields(record_, std::span<const Field<SecuredHostRecord>>(services));
}

void CNeSecuredHostDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    SetDlgItemText(IDC_SECURED_HOST_INDEX, std::to_string(static_cast<int>(record_.index)));
    // The two address controls are not among the bound fields, so they are filled by hand here and
    // read by hand in OnOK.
    Item<ui::IpAddressControl>(IDC_SECURED_HOST_FROM)->SetAddress(IpToUInt32(record_.from));
    Item<ui::IpAddressControl>(IDC_SECURED_HOST_TO)->SetAddress(IpToUInt32(record_.to));
    (void)UpdateData(false);
}

void CNeSecuredHostDlg::OnOK()
{
    ClearHintAndOutlines();
    // The range as read, with what its controls hold now.
    SecuredHostRecord r = record_;
    if (!ReadAddress(*this, IDC_SECURED_HOST_FROM, r.from)) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_SECURED_HOST_FROM);
        return;
    }
    if (!ReadAddress(*this, IDC_SECURED_HOST_TO, r.to)) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_SECURED_HOST_TO);
        return;
    }
    // Checked only after both ends have been read, since the comparison needs two full addresses.
    if (Inverted(r)) {
        ShowErrorById(IDS_ERR_START_AFTER_STOP, IDC_SECURED_HOST_FROM, 0, IDC_SECURED_HOST_TO);
        return;
    }
    // The boxes set or clear their own services; bits no box names go back
    // as the NE holds them.
    if (!UpdateData(true))
        return;
    // UpdateData stored the boxes in record_, not in the copy r, so the services must be carried
    // over before r is written.
    r.services = record_.services;
    if (Write(comm::RecordAction::Modify, r) != 0)
        return;
    // Reached only after a successful write, so GetRecord gives the opener the range as it was
    // sent.
    record_ = r;
    EndDialog(ui::IDOK);
}

// ---- the list ------------------------------------------------------------

CNeSecuredHostListDlg::CNeSecuredHostListDlg(ui::Window* parent) : CKListDialog(IDD_NE_SECURED_HOST_LIST, parent)
{
    SetAccessMode(kAccessShow);
    SetContract({.open = ByMode(PrivilegeFunction::SecuredHosts), .needs = Needs::Ne, .reads = kTableSecuredHosts});
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = "SecHost",
                 .commands = {{.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); },
                               .needsRow = true}}});
    OnCommandId(IDC_SECURED_HOST_CHANGE_STATE, [this] { OnChangeState(); });
}

bool CNeSecuredHostListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // The columns must keep the order of ColumnIndex: index, from, to, services.
    BindRecords(IDS_COL_SECURED_HOSTS, rows_,
                {Column(&SecuredHostRecord::index), RangeColumn(&SecuredHostRecord::from),
                 RangeColumn(&SecuredHostRecord::to),
                 TextColumn<SecuredHostRecord>([](const SecuredHostRecord& r) {
                     return SecuredHostServicesText(r.services);
                 })});
    return true;
}

void CNeSecuredHostListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // Lives to the end of the function and so covers both queries.
    const CPduTraceSuspend trace;
    std::vector<NeSettingRecord> state;
    // A failed query and an empty answer both leave state_ without a value, which OnChangeState
    // later passes on as not read.
    if (Query<kTableSecuredHostSwitch>(state, IDS_FAIL_QUERY) == 0 && !state.empty()) {
        state_ = state.front().value;
        ShowState(*state_ == kSwitchOn);
    }
    // Whatever a failed read left behind is dropped: OnModify takes a selected row as proof that
    // the read succeeded.
    if (Query<kTableSecuredHosts>(rows_, IDS_FAIL_QUERY) != 0)
        rows_.clear();
    ShowRows();
}

void CNeSecuredHostListDlg::ShowRows()
{
    FillBoundList(IDC_LIST);
    auto* list = Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // The item data, not the row's place on the screen, is the index into rows_; the two
        // differ once the list is sorted.
        const auto at = static_cast<std::size_t>(list->GetItemData(row));
        if (at < rows_.size())
            SetItemImage(row, Inverted(rows_[at]) ? kImageInverted : kImageInForce, IDC_LIST);
    }
    UpdateListCommands();
}

void CNeSecuredHostListDlg::ShowState(bool enabled)
{
    SetDlgItemText(IDC_SECURED_HOST_STATE, enabled ? "enable" : "disable");
}

void CNeSecuredHostListDlg::OnModify()
{
    // Without a selection the hint line asks for one.
    const std::optional<StoredRow> row = SelectedStoredRow(rows_.size());
    if (!row)
        return;
    CNeSecuredHostDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.SetRecord(rows_[row->index]);
    // The list holds rows only when its read succeeded.
    dlg.CarryOpenerRead(true);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // The stored index still fits, because rows_ is not changed while the dialog is open.
    rows_[row->index] = dlg.GetRecord();
    ShowRows();
}

void CNeSecuredHostListDlg::OnChangeState()
{
    CSecuredHostSettingDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    // The state goes as the list read it: a state nobody read is no
    // setting to switch off.
    dlg.SetState(state_.value_or(kSecuredHostsOff));
    dlg.CarryOpenerRead(state_.has_value());
    if (dlg.DoModal() == ui::IDOK) {
        state_ = dlg.GetState();
        ShowState(*state_ == kSwitchOn);
    }
}

} // namespace ovram
