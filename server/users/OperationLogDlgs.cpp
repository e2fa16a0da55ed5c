/*
 * Narrows the users' operation log to an operator, a location, an NE and a time window, then reads
 * the matching entries into a sortable list. The criteria dialog checks the window in OnOK, copies
 * the choices into a list dialog on the stack and runs it modally, without closing itself, so the
 * criteria are there again when the list closes. The setters must run before DoModal, because the
 * list's OnInitDialog already makes the first read. Refresh builds the query anew from those
 * settings each time.
 */
#include "server/users/OperationLogDlgs.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/DateTime.h"
#include "core/NeRecord.h"
#include "kit/BaseHost.h"
#include "kit/DateUserString.h"
#include "core/StoreLock.h"
#include "platform/Resources.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Strings.h"
#include "res/ids/Users.h"
#include "server/users/UserAdminCombos.h"

namespace ovram {

namespace {

constexpr const char* kDateFormat = "yyy/MM/dd";
// The edits take any whole number of ten digits.
constexpr std::int64_t kLargestTyped = 9999999999;

// Entry n of the operation text, or an empty cell when the text splits into fewer parts: with two
// parts, n = 2 gives "". The length is bounded by the field's size, so a text that fills the field
// without a terminator is not read past its end.
std::string Piece(const UserOperationLogRecord& r, std::size_t n)
{
    const std::vector<std::string> parts = SplitOperationText(std::string(r.text, strnlen(r.text, sizeof r.text)));
    return n < parts.size() ? parts[n] : std::string();
}

} // namespace

// ---- the criteria -------------------------------------------------------------

CUserOperationLogCriteriaDlg::CUserOperationLogCriteriaDlg() : CKDialog(IDD_USER_OPERATION_LOG_CRITERIA)
{
    SetContract({.open = ByMode(PrivilegeFunction::OperationLog)});
    static const Field<Fields> kFields[] = {
        {IDC_LOG_FROM_ON, &Fields::fromOn, field::Check{}},
        {IDC_LOG_TO_ON, &Fields::toOn, field::Check{}},
    };
    BindFields(fields_, kFields);
    OnCommandId(IDC_LOG_FROM_ON, [this] { OnTimeBoxes(); });
    OnCommandId(IDC_LOG_TO_ON, [this] { OnTimeBoxes(); });
    OnCommandCode(IDC_LOG_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
    for (int id : {IDC_LOG_FROM_DATE, IDC_LOG_TO_DATE})
        OnNotifyId(id, ui::DTN_USERSTRING, [](ui::NotifyInfo& n) { (void)OnDateUserString(n); });
}

bool CUserOperationLogCriteriaDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    InitTimeWindowPickers(*this, {IDC_LOG_FROM_DATE, IDC_LOG_FROM_TIME, IDC_LOG_TO_DATE, IDC_LOG_TO_TIME},
                          kDateFormat);
    FillScopeUsers(*Item<ui::ComboBox>(IDC_LOG_OPERATOR), GetUserName());

    CDataStore& store = BaseHost().Store();
    // A user scope of 0 is the whole network; any other value limits the login user to a part of
    // it.
    const bool scoped = store.UserScope() != 0;
    auto location = static_cast<std::uint32_t>(GetLocationId());
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    {
        CStoreLock lock(store);
        // The record is used only inside this block, while the lock is held; without the lock, or
        // with no NE set, the location given to the dialog stays.
        const CNeRecord* ne = lock.Held() && neId != 0 ? store.FindNe(neId) : nullptr;
        // For an unscoped operator the NE's own location wins over the one set on the dialog, so
        // that the NE combo below is filled for the location the NE belongs to.
        if (ne != nullptr && !scoped)
            location = static_cast<std::uint32_t>(ne->locationId);
    }
    FillScopeLocations(*Item<ui::ComboBox>(IDC_LOG_LOCATION), !scoped, location);
    // Filled after the location combo, because the NEs offered depend on the location selected
    // there.
    FillLocationNes(*Item<ui::ComboBox>(IDC_LOG_NE), SelectedData(*Item<ui::ComboBox>(IDC_LOG_LOCATION)), neId);
    (void)UpdateData(false);
    // Must follow UpdateData(false), which is what puts the ticks of fields_ into the check boxes
    // read here.
    OnTimeBoxes();
    return true;
}

// Reads the check boxes and not fields_, which catches up with the screen only at the
// UpdateData(true) in OnOK.
void CUserOperationLogCriteriaDlg::OnTimeBoxes()
{
    const int from = IsDlgButtonChecked(IDC_LOG_FROM_ON);
    const int to = IsDlgButtonChecked(IDC_LOG_TO_ON);
    EnableControl(IDC_LOG_FROM_DATE, from);
    EnableControl(IDC_LOG_FROM_TIME, from);
    EnableControl(IDC_LOG_TO_DATE, to);
    EnableControl(IDC_LOG_TO_TIME, to);
}

void CUserOperationLogCriteriaDlg::OnLocationChanged()
{
    auto* location = Item<ui::ComboBox>(IDC_LOG_LOCATION);
    auto* nes = Item<ui::ComboBox>(IDC_LOG_NE);
    // Taken before the refill replaces the combo's contents, so the same NE can be asked for again
    // under the new location.
    const std::uint32_t chosenNe = SelectedData(*nes);
    FillLocationNes(*nes, SelectedData(*location), chosenNe);
    // A location without NEs is not kept: the selection goes back to the first entry and the NEs
    // are loaded for location 0. Moving the selection from code does not run this handler again,
    // hence the second fill.
    if (nes->GetCount() == 0) {
        (void)location->SetCurSel(0);
        FillLocationNes(*nes, 0, chosenNe);
    }
}

// Joins the date of one picker with the time of day of the other, as local time: 2024/03/05 and
// 14:30:00 give 14:30 on that day. A time that cannot be converted (negative) becomes 0, which the
// list takes as no bound.
std::uint32_t CUserOperationLogCriteriaDlg::PickedTime(int dateId, int timeId) const
{
    const ui::DateTime d = Item<ui::DateTimeControl>(dateId)->GetTime();
    const ui::DateTime t = Item<ui::DateTimeControl>(timeId)->GetTime();
    const std::time_t v = LocalCalendarToTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
    return v < 0 ? 0 : static_cast<std::uint32_t>(v);
}

void CUserOperationLogCriteriaDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::uint32_t from = PickedTime(IDC_LOG_FROM_DATE, IDC_LOG_FROM_TIME);
    const std::uint32_t to = PickedTime(IDC_LOG_TO_DATE, IDC_LOG_TO_TIME);
    // The order matters only when both bounds are on. Equal times pass: from 1000 to 1000 is
    // accepted, from 1000 to 999 is refused.
    if (fields_.fromOn != 0 && fields_.toOn != 0 && to < from) {
        ShowErrorById(IDS_ERR_START_AFTER_STOP, IDC_LOG_FROM_DATE, 0, IDC_LOG_FROM_TIME, IDC_LOG_TO_DATE,
                      IDC_LOG_TO_TIME);
        return;
    }
    auto* operatorCombo = Item<ui::ComboBox>(IDC_LOG_OPERATOR);
    const int chosen = operatorCombo->GetCurSel();
    CUserOperationLogListDlg list;
    // Entry 0 and no selection (-1) both mean no particular operator and pass an empty name.
    list.SetUserName(chosen > 0 ? operatorCombo->GetLBText(chosen).c_str() : "");
    list.SetNeEntity(static_cast<int>(SelectedData(*Item<ui::ComboBox>(IDC_LOG_NE))));
    list.SetLocationId(static_cast<int>(SelectedData(*Item<ui::ComboBox>(IDC_LOG_LOCATION))));
    // The pickers hold a time even when greyed, so an unticked bound is replaced by 0 here.
    list.SetTimeBounds(fields_.fromOn != 0 ? from : 0, fields_.toOn != 0 ? to : 0);
    list.DoModal();
}

// ---- the list ---------------------------------------------------------------------

CUserOperationLogListDlg::CUserOperationLogListDlg() : CKListDialog(IDD_USER_OPERATION_LOG_LIST)
{
    SetContract({.open = ByMode(PrivilegeFunction::OperationLog), .reads = kTableOperationLog});
    DeclareList({.menu = list_menu::kGeneric, .exportStem = "UserLog"});
    DeclarePaging({.table = kTableOperationLog, .largestTyped = kLargestTyped});
}

bool CUserOperationLogListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetTitle(title::kUser, nullptr, nullptr, 1);
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    // Looks the name up by id when a cell needs it. Id 0 gives an empty cell, an id not found
    // gives the unknown-NE text, and the name is copied into a string before the lock is released.
    const auto neName = [](const UserOperationLogRecord& r) -> std::string {
        if (r.neId == 0)
            return {};
        CStoreLock lock(BaseHost().Store());
        const CNeRecord* ne = lock.Held() ? BaseHost().Store().FindNe(r.neId) : nullptr;
        return ne != nullptr ? std::string(ne->name) : ui::LoadString(IDS_UNKNOWN_NE_NAME);
    };
    // Binds the columns to records_, so it has to come before the first Refresh, which fills the
    // list through this binding.
    BindRecords(IDS_COL_OPERATION_LOG, records_,
                {Column(&UserOperationLogRecord::sequence), Column(&UserOperationLogRecord::userName),
                 {[](const UserOperationLogRecord& r) { return FormatDateTime(r.time); },
                  [](const UserOperationLogRecord& a, const UserOperationLogRecord& b) {
                      // Sorts by the raw time, not by its formatted text. Times 5 and 7 give 0 - 1
                      // = -1; subtracting them directly could wrap if they are unsigned.
                      return (a.time > b.time) - (a.time < b.time);
                  }},
                 AddressColumn(&UserOperationLogRecord::ip), TextColumn<UserOperationLogRecord>(neName),
                 TextColumn<UserOperationLogRecord>([](const UserOperationLogRecord& r) { return Piece(r, 0); }),
                 TextColumn<UserOperationLogRecord>([](const UserOperationLogRecord& r) { return Piece(r, 1); }),
                 TextColumn<UserOperationLogRecord>([](const UserOperationLogRecord& r) { return Piece(r, 2); })});
    (void)Refresh(false);
    // The result of the first read is ignored, so the window opens even when it fails, with an
    // empty list.
    return true;
}

int CUserOperationLogListDlg::Refresh(bool /*silent*/)
{
    // Emptied and redrawn before the request, so a failed read leaves an empty list and not
    // entries of an earlier query.
    records_.clear();
    FillBoundList(IDC_LIST);
    OperationLogQuery query{};
    const std::string user = GetUserName();
    // Copies at most the field's size less one; the query starts zeroed, so the name stays
    // terminated even when it is cut.
    std::memcpy(query.userName, user.data(), std::min(user.size(), sizeof query.userName - 1));
    query.startTime = from_;
    query.endTime = to_;
    std::vector<UserOperationLogRecord> page;
    const int rc =
        MarkRead(QueryPage(query, &OperationLogQuery::firstRecord, &OperationLogQuery::recordCount, page));
    if (rc != 0)
        return rc;
    // The page is read into a local vector and replaces records_ only after success.
    records_ = std::move(page);
    FillBoundList(IDC_LIST);
    AutoSizeColumns(IDC_LIST);
    return 0;
}

} // namespace ovram
