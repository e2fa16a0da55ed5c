/*
 * Turns the controls of the query form into one set of criteria and opens the alarm and event
 * dialog with it. On first show the NE, entity and model choices are filled under the store lock,
 * and the check boxes then decide which groups of controls are enabled. Choosing a model lists its
 * defined alarms with check boxes, and each row carries its alarm index as item data. Collect
 * reads everything back, refuses an empty alarm choice or a reversed time window, and writes 0 for
 * a limit that is switched off. OnOK passes the result on only when Collect returns 0.
 */
#include "fault_pm/AlarmEventCriteriaDlg.h"

#include <ctime>

#include "core/EntityModel.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "fault_pm/EntityPickers.h"
#include "kit/BaseHost.h"
#include "kit/DateUserString.h"
#include "platform/Resources.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/MainFrame.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The pickers take what the record's seconds since 1970 can hold.
// The entity models, by their level: NE, shelf, slot, port.
constexpr int kModelLevels[] = {kLevelNe, kLevelShelf, kLevelSlot, kLevelPort};

// These id lists close with a 0 entry and are handed to EnableControls without a count, so a new
// id goes before the 0.
constexpr std::uint16_t kSeverityRadios[] = {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR,
                                             IDC_SEVERITY_WARNING, IDC_SEVERITY_INFO, 0};
constexpr std::uint16_t kFromControls[] = {IDC_FROM_DATE, IDC_FROM_TIME, 0};
constexpr std::uint16_t kToControls[] = {IDC_TO_DATE, IDC_TO_TIME, 0};
constexpr std::uint16_t kModelControls[] = {IDC_CRITERIA_MODEL, IDC_LIST, 0};

// Models of these two types belong to no particular NE type, so FillModels offers them whichever
// NE is chosen.
bool IsAnyNe(std::uint32_t neVendorType) { return neVendorType == kTypeEmpty || neVendorType == kTypeUnknown; }

} // namespace

CAlarmEventCriteriaDlg::CAlarmEventCriteriaDlg(ui::Window* parent)
    : CKDialog(IDD_ALARM_EVENT_CRITERIA, parent), entity_(*this, {IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT})
{
    SortCellsBy(IDC_LIST, {{CellOrder::Text}, {CellOrder::Text}});
    static const Field<Fields> kFields[] = {
        {IDC_CRITERIA_MODEL_ON, &Fields::modelOn, field::Check{}},
        {IDC_FROM_ON, &Fields::fromOn, field::Check{}},
        {IDC_TO_ON, &Fields::toOn, field::Check{}},
        {IDC_CRITERIA_SEVERITY_ON, &Fields::severityOn, field::Check{}},
        {IDC_SEVERITY_CRITICAL, &Fields::severity, field::Radio{.first = 1}},
        {IDC_CRITERIA_ONLY_ACK, &Fields::onlyAcknowledged, field::Check{}},
    };
    BindFields(fields_, kFields);
    OnCommandId(IDC_FROM_ON, [this] { OnTimeCheck(); });
    OnCommandId(IDC_TO_ON, [this] { OnTimeCheck(); });
    OnCommandId(IDC_CRITERIA_SEVERITY_ON, [this] { OnSeverityCheck(); });
    OnCommandId(IDC_CRITERIA_MODEL_ON, [this] { OnModelCheck(); });
    OnCommandCode(IDC_FILTER_SHELF, ui::CBN_SELCHANGE, [this] { OnShelfChanged(); });
    OnCommandCode(IDC_FILTER_SLOT, ui::CBN_SELCHANGE, [this] { OnSlotChanged(); });
    OnCommandCode(IDC_FILTER_PORT, ui::CBN_SELCHANGE, [this] { OnPortChanged(); });
    OnCommandCode(IDC_CRITERIA_MODEL, ui::CBN_SELCHANGE, [this] { OnModelChanged(); });
    for (int id : {IDC_FROM_DATE, IDC_TO_DATE})
        OnNotifyId(id, ui::DTN_USERSTRING, [](ui::NotifyInfo& n) { (void)OnDateUserString(n); });
    // Matches the initial active_ of 0; SetMode replaces it when the kind is set.
    SetContract({.open = ByMode(PrivilegeFunction::AlarmHistory), .needs = Needs::NeOrChosenLocation});
}

void CAlarmEventCriteriaDlg::SetMode(int active)
{
    active_ = active;
    // The privilege follows the kind, so both change together. Any non-zero value counts as
    // active.
    SetContract({.open = ByMode(active_ != 0 ? PrivilegeFunction::ActiveAlarms : PrivilegeFunction::AlarmHistory),
                 .needs = Needs::NeOrChosenLocation});
}

void CAlarmEventCriteriaDlg::OnFirstShowHook()
{
    CDataStore& store = BaseHost().Store();
    if (GetNeId() != 0) {
        const CStoreLock hold(store, kStorePassWaitMs);
        // The NE's own location replaces the one the caller set. If the lock is not obtained or
        // the NE is not found, the caller's location stays.
        if (const CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr)
            SetLocationId(ne->locationId);
    }
    SetTitle(title::kText | title::kBefore, active_ != 0 ? "Active" : "History", nullptr, 1);
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_ALARM_EVENT_CRITERIA, IDC_LIST);
    SetRowColorMode(kRowColorsByImage);
    SetRowColors(static_cast<int>(AlarmRowColors().size()), AlarmRowColors().data());
    // The NE itself is no entity of its own here.
    if (GetEntity().Index() == 1) {
        const CEntityRef none(EntityIndex{0});
        SetNeEntity(GetNeId(), &none);
    }
    {
        // One lock spans both lookups and every use of the two pointers. Without an NE record the
        // name reads IDS_ALL, and FillModels gets null and drops its test of the NE type.
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const CLocationRecord* location =
            hold ? store.FindLocation(static_cast<std::uint32_t>(GetLocationId())) : nullptr;
        SetDlgItemText(IDC_SELECTED_LOCATION, location != nullptr ? location->name : "");
        SetDlgItemText(IDC_CRITERIA_NE, ne != nullptr ? std::string(ne->name) : ui::LoadString(IDS_ALL));
        entity_.Fill(ne, GetEntity().Address());
        FillModels(ne);
    }
    fields_.severityOn = 0;
    // Critical is preselected, but it counts for nothing while severityOn is 0.
    fields_.severity = 1;
    InitTimes();
    (void)UpdateData(false);
    // These handlers begin by reading the controls back into fields_, so they must run after
    // UpdateData(false) has written the starting values; earlier, they would overwrite them with
    // the old control states.
    OnTimeCheck();
    OnSeverityCheck();
    OnModelCheck();
}

void CAlarmEventCriteriaDlg::InitTimes()
{
    InitTimeWindowPickers(*this, {IDC_FROM_DATE, IDC_FROM_TIME, IDC_TO_DATE, IDC_TO_TIME}, kCriteriaDateFormat);
    // The history starts with both ends of the window on, the active alarms with both off, which
    // Collect turns into times of 0.
    fields_.fromOn = fields_.toOn = active_ != 0 ? 0 : 1;
}

void CAlarmEventCriteriaDlg::OnShelfChanged() { entity_.OnShelfChanged(); }

void CAlarmEventCriteriaDlg::OnSlotChanged() { entity_.OnSlotChanged(); }

void CAlarmEventCriteriaDlg::OnPortChanged() { entity_.OnPortChanged(); }

void CAlarmEventCriteriaDlg::FillModels(const CNeRecord* ne)
{
    auto& combo = *Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
    combo.ResetContent();
    CDataStore& store = BaseHost().Store();
    const std::uint32_t neType = ne != nullptr ? ne->root.GetDetectedType() : 0;
    const CModelCatalog& models = store.Models();
    // The outer loop runs over the levels, so the models are added as NE, shelf, slot and port
    // models, in catalog order within a level.
    for (int level : kModelLevels)
        for (std::size_t i = 0; i < models.ModelCount(); ++i) {
            const CEntityModel* m = models.ModelAt(i);
            if (m == nullptr || m->level != level)
                continue;
            if (ne != nullptr && m->neVendorType != neType && !IsAnyNe(m->neVendorType))
                continue;
            // The vendor type is stored at the index AddString returned; OnModelChanged and
            // Collect read it back to identify the model.
            const int at = combo.AddString(m->name);
            (void)combo.SetItemData(at, m->vendorType);
        }
    (void)combo.SetCurSel(combo.GetCount() > 0 ? 0 : -1);
}

void CAlarmEventCriteriaDlg::OnModelCheck()
{
    if (!UpdateData(true))
        return;
    EnableControls(kModelControls, fields_.modelOn);
    // Switching on refills the list and so clears earlier ticks. Switching off only disables the
    // controls, and Collect then ignores whatever is still ticked.
    if (fields_.modelOn != 0)
        OnModelChanged();
}

void CAlarmEventCriteriaDlg::OnModelChanged()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    CDataStore& store = BaseHost().Store();
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        const auto* combo = Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
        const int at = combo->GetCurSel();
        // With no selection, no lock or an unknown type the model is null, the loop does not run
        // and the list stays empty.
        const CEntityModel* model = hold && at >= 0 ? store.FindEntityModel(combo->GetItemData(at)) : nullptr;
        for (std::uint8_t i = 0; model != nullptr && i < CEntityModel::kAlarmCount; ++i) {
            const CEntityAlarmDef* def = model->GetAlarmDef(i);
            if (def == nullptr || def->defined == 0)
                continue;
            // The row number differs from the alarm index as soon as an undefined alarm is skipped
            // or the list is sorted, so the index goes into the item data, where Collect finds it.
            const int row = list->InsertItem(list->GetItemCount(), def->name, SeverityIcon(def->severity));
            (void)list->SetItemText(row, 1, def->text);
            (void)list->SetItemData(row, i);
        }
    }
    // Sizing and sorting need only the list, so they wait until the store lock has been released.
    AutoSizeColumns(IDC_LIST);
    SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
}

void CAlarmEventCriteriaDlg::OnTimeCheck()
{
    if (!UpdateData(true))
        return;
    EnableControls(kFromControls, fields_.fromOn);
    EnableControls(kToControls, fields_.toOn);
}

void CAlarmEventCriteriaDlg::OnSeverityCheck()
{
    if (!UpdateData(true))
        return;
    EnableControls(kSeverityRadios, fields_.severityOn);
}

// Returns -1 when the controls cannot be read, apart from the refusals' string ids. After any
// non-zero result the handover is incomplete and must not be used.
int CAlarmEventCriteriaDlg::Collect(Handover& out)
{
    if (!UpdateData(true))
        return -1;
    out = Handover{};
    AlarmEventCriteria& c = out.criteria;
    c.active = active_;
    if (fields_.modelOn != 0) {
        const auto* list = Item<ui::ListView>(IDC_LIST);
        std::uint32_t mask = 0;
        // Each ticked row sets the bit of its alarm index: indexes 0, 3 and 5 give 1 + 8 + 32 =
        // 41. The & 31 keeps the shift inside the 32 bits.
        for (const int row : CheckedRows(IDC_LIST))
            mask |= 1u << (static_cast<unsigned>(list->GetItemData(row)) & 31u);
        // A mask of 0 is what an unticked model box leaves, so a ticked box with no alarm chosen
        // is refused instead of passed on.
        if (mask == 0) {
            ShowErrorById(IDS_ERR_SELECT_ONE, IDC_LIST);
            return IDS_ERR_SELECT_ONE;
        }
        const auto* combo = Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
        c.modelType = combo->GetCurSel() >= 0 ? combo->GetItemData(combo->GetCurSel()) : 0;
        c.alarmMask = mask;
    }
    const std::uint32_t from = PickedTime(*this, IDC_FROM_DATE, IDC_FROM_TIME);
    const std::uint32_t to = PickedTime(*this, IDC_TO_DATE, IDC_TO_TIME);
    // The order matters only when both ends are in use. Equal times pass, so a window may be a
    // single second.
    if (fields_.fromOn != 0 && fields_.toOn != 0 && to < from) {
        ShowErrorById(IDS_ERR_START_AFTER_STOP, IDC_FROM_DATE, IDC_FROM_DATE, IDC_TO_DATE, IDC_FROM_TIME,
                      IDC_TO_TIME);
        return IDS_ERR_START_AFTER_STOP;
    }
    c.fromTime = fields_.fromOn != 0 ? from : 0;
    c.toTime = fields_.toOn != 0 ? to : 0;
    // 0 stands for every severity; 1 to 5 pick one.
    c.severity = fields_.severityOn != 0 ? fields_.severity : 0;
    c.onlyAcknowledged = fields_.onlyAcknowledged;

    const CEntityRangeCombos::Pick pick = entity_.Picked();
    c.subtree = pick.subtree;
    const EntityAddress e = pick.entity;
    out.locationId = GetLocationId();
    out.neId = GetNeId();
    out.entity = CEntityRef(&e);
    return 0;
}

void CAlarmEventCriteriaDlg::OnOK()
{
    Handover h;
    // Collect has already shown the reason for a refusal, so nothing more is reported here.
    if (Collect(h) != 0)
        return;
    CAlarmEventDlg dlg;
    dlg.SetLocationId(h.locationId);
    dlg.SetNeEntity(h.neId, &h.entity);
    // The criteria must be in place before DoModal, because the dialog takes its privilege and
    // builds its query from them while opening. The base OnOK is not called, which is what keeps
    // this dialog open.
    dlg.Criteria() = h.criteria;
    dlg.DoModal();
}

} // namespace ovram
