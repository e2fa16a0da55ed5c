#include "fault_pm/AlarmEventCriteriaDlg.h"

#include <ctime>

#include "app/DateUserString.h"
#include "app/ManagerApp.h"
#include "core/EntityModel.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/ValueHelpers.h"
#include "fault_pm/AlarmPresentation.h"
#include "fault_pm/DataStoreHold.h"
#include "fault_pm/EntityPickers.h"
#include "platform/Resources.h"
#include "res/ids/AlarmHistory.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/MainFrame.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Item data of the entity combos besides the level numbers.
constexpr std::uint8_t kNoneItem = 0;
constexpr std::uint8_t kAllItem = 255;
// The pickers take what the record's seconds since 1970 can hold.
constexpr const char* kDateFormat = "yyyy/MM/dd";
// The entity models, by their level: NE, shelf, slot, port.
constexpr int kModelLevels[] = {kLevelNe, kLevelShelf, kLevelSlot, kLevelPort};

constexpr std::uint16_t kSeverityRadios[] = {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR,
                                             IDC_SEVERITY_WARNING, IDC_SEVERITY_INFO, 0};
constexpr std::uint16_t kFromControls[] = {IDC_FROM_DATE, IDC_FROM_TIME, 0};
constexpr std::uint16_t kToControls[] = {IDC_TO_DATE, IDC_TO_TIME, 0};
constexpr std::uint16_t kModelControls[] = {IDC_CRITERIA_MODEL, IDC_LIST, 0};
constexpr std::uint16_t kEntityCombos[] = {IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT, 0};

bool IsAnyNe(std::uint32_t neVendorType) { return neVendorType == kTypeEmpty || neVendorType == kTypeUnknown; }

std::uint32_t PickedTime(const ui::Dialog& dialog, int dateId, int timeId)
{
    const auto* date = dialog.Item<ui::DateTimeControl>(dateId);
    const auto* time = dialog.Item<ui::DateTimeControl>(timeId);
    if (date == nullptr || time == nullptr)
        return 0;
    const ui::DateTime d = date->GetTime();
    const ui::DateTime t = time->GetTime();
    const std::time_t v = LocalCalendarToTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
    return v < 0 ? 0 : static_cast<std::uint32_t>(v);
}

} // namespace

CAlarmEventCriteriaDlg::CAlarmEventCriteriaDlg(ui::Window* parent) : CKDialog(IDD_ALARM_EVENT_CRITERIA, parent)
{
    SortCellsBy(IDC_LIST, {{CellOrder::Text}, {CellOrder::Text}});
    static const Field<Fields> kFields[] = {
        {IDC_CRITERIA_MODEL_ON, &Fields::modelOn, field::Check{}},
        {IDC_FROM_ON, &Fields::fromOn, field::Check{}},
        {IDC_TO_ON, &Fields::toOn, field::Check{}},
        {IDC_CRITERIA_SEVERITY_ON, &Fields::severityOn, field::Check{}},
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
    SetContract({.open = ByMode(PrivilegeFunction::AlarmHistory), .needs = Needs::NeOrChosenLocation});
}

void CAlarmEventCriteriaDlg::SetMode(int active)
{
    active_ = active;
    SetContract({.open = ByMode(active_ != 0 ? PrivilegeFunction::ActiveAlarms : PrivilegeFunction::AlarmHistory),
                 .needs = Needs::NeOrChosenLocation});
}

void CAlarmEventCriteriaDlg::OnFirstShowHook()
{
    CManagerApp& app = App();
    if (GetNeId() != 0) {
        const CDataStoreHold hold(app);
        if (const CNeRecord* ne = hold ? app.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr)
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
        const CDataStoreHold hold(app);
        CNeRecord* ne = hold ? app.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        const CLocationRecord* location =
            hold ? app.FindLocation(static_cast<std::uint32_t>(GetLocationId())) : nullptr;
        SetDlgItemText(IDC_SELECTED_LOCATION, location != nullptr ? location->name : "");
        SetDlgItemText(IDC_CRITERIA_NE, ne != nullptr ? std::string(ne->name) : ui::LoadString(IDS_ALL));
        FillEntityCombos(ne);
        FillModels(ne);
    }
    fields_.severityOn = 0;
    for (int i = 0; kSeverityRadios[i] != 0; ++i)
        CheckDlgButton(kSeverityRadios[i], i == 0 ? 1 : 0);
    InitTimes();
    (void)UpdateData(false);
    OnTimeCheck();
    OnSeverityCheck();
    OnModelCheck();
}

void CAlarmEventCriteriaDlg::InitTimes()
{
    InitTimeWindowPickers(*this, {IDC_FROM_DATE, IDC_FROM_TIME, IDC_TO_DATE, IDC_TO_TIME}, kDateFormat);
    fields_.fromOn = fields_.toOn = active_ != 0 ? 0 : 1;
}

std::uint8_t CAlarmEventCriteriaDlg::Selected(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo != nullptr ? combo->GetCurSel() : -1;
    return at >= 0 ? static_cast<std::uint8_t>(combo->GetItemData(at)) : kNoneItem;
}

void CAlarmEventCriteriaDlg::OnlyItem(int comboId, bool all)
{
    auto* combo = Item<ui::ComboBox>(comboId);
    combo->ResetContent();
    const int at = combo->AddString(ui::LoadString(all ? IDS_ALL : IDS_NONE));
    (void)combo->SetItemData(at, all ? kAllItem : kNoneItem);
    (void)combo->SetCurSel(at);
    EnableControl(comboId, 0);
}

void CAlarmEventCriteriaDlg::DisableEntityCombos() { EnableControls(kEntityCombos, 0); }

void CAlarmEventCriteriaDlg::FillEntityCombos(CNeRecord* ne)
{
    if (ne == nullptr) {
        for (int id : {IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT})
            OnlyItem(id, true);
        return;
    }
    CManagerApp& app = App();
    const std::string none = ui::LoadString(IDS_NONE);
    const std::string all = ui::LoadString(IDS_ALL);
    const EntityAddress context = GetEntity().Address();
    auto appendAll = [&all](ui::ComboBox& combo) {
        const int at = combo.AddString(all);
        (void)combo.SetItemData(at, kAllItem);
    };
    auto& shelf = *Item<ui::ComboBox>(IDC_FILTER_SHELF);
    FillShelfComboEx(app, shelf, ne, context, none.c_str());
    if (shelf.GetCount() > 2)
        appendAll(shelf);
    const EntityAddress atShelf = MakeEntityAddress(1, Selected(IDC_FILTER_SHELF), 0, 0, 0);
    FillSlotComboEx(app, *Item<ui::ComboBox>(IDC_FILTER_SLOT), ne,
                    atShelf.count >= kLevelShelf && context.count >= kLevelSlot ? context : atShelf, none.c_str());
    const EntityAddress atSlot = MakeEntityAddress(1, Selected(IDC_FILTER_SHELF), Selected(IDC_FILTER_SLOT), 0, 0);
    FillPortComboEx(app, *Item<ui::ComboBox>(IDC_FILTER_PORT), ne,
                    atSlot.count >= kLevelSlot && context.count >= kLevelPort ? context : atSlot, none.c_str());
    const EntityAddress picked = MakeEntityAddress(1, Selected(IDC_FILTER_SHELF), Selected(IDC_FILTER_SLOT),
                                                   Selected(IDC_FILTER_PORT), 0);
    switch (picked.count) {
    case kLevelShelf:
        OnShelfChanged();
        break;
    case kLevelSlot:
        OnSlotChanged();
        break;
    case kLevelPort:
        OnPortChanged();
        break;
    default:
        (void)shelf.SetCurSel(shelf.GetCount() - 1);
        OnShelfChanged();
        break;
    }
}

void CAlarmEventCriteriaDlg::OnShelfChanged()
{
    const std::uint8_t shelf = Selected(IDC_FILTER_SHELF);
    if (FillBelow(IDC_FILTER_SLOT, MakeEntityAddress(1, shelf, 0, 0, 0), kLevelShelf, shelf))
        OnlyItem(IDC_FILTER_PORT, Selected(IDC_FILTER_SLOT) == kAllItem);
}

void CAlarmEventCriteriaDlg::OnSlotChanged()
{
    const std::uint8_t slot = Selected(IDC_FILTER_SLOT);
    (void)FillBelow(IDC_FILTER_PORT, MakeEntityAddress(1, Selected(IDC_FILTER_SHELF), slot, 0, 0), kLevelSlot,
                    slot);
}

bool CAlarmEventCriteriaDlg::FillBelow(int comboId, const EntityAddress& address, int level, std::uint8_t picked)
{
    CManagerApp& app = App();
    const CDataStoreHold hold(app);
    CNeRecord* ne = hold ? app.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
    if (ne == nullptr) {
        DisableEntityCombos();
        return false;
    }
    if (address.count != level) {
        // Below nothing there is nothing to pick; below all, all.
        OnlyItem(comboId, picked == kAllItem);
        return true;
    }
    auto& combo = *Item<ui::ComboBox>(comboId);
    EnableControl(comboId, 1);
    const std::string none = ui::LoadString(IDS_NONE);
    if (level == kLevelShelf)
        FillSlotComboEx(app, combo, ne, address, none.c_str());
    else
        FillPortComboEx(app, combo, ne, address, none.c_str());
    const int at = combo.AddString(ui::LoadString(IDS_ALL));
    (void)combo.SetItemData(at, kAllItem);
    (void)combo.SetCurSel(at);
    return true;
}

void CAlarmEventCriteriaDlg::OnPortChanged()
{
    CManagerApp& app = App();
    const CDataStoreHold hold(app);
    if (!hold || app.FindNe(static_cast<std::uint32_t>(GetNeId())) == nullptr)
        DisableEntityCombos();
}

void CAlarmEventCriteriaDlg::FillModels(const CNeRecord* ne)
{
    auto& combo = *Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
    combo.ResetContent();
    CManagerApp& app = App();
    const std::uint32_t neType = ne != nullptr ? ne->root.GetDetectedType() : 0;
    const CModelCatalog& models = app.Models();
    for (int level : kModelLevels)
        for (std::size_t i = 0; i < models.ModelCount(); ++i) {
            const CEntityModel* m = models.ModelAt(i);
            if (m == nullptr || m->level != level)
                continue;
            if (ne != nullptr && m->neVendorType != neType && !IsAnyNe(m->neVendorType))
                continue;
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
    if (fields_.modelOn != 0)
        OnModelChanged();
}

void CAlarmEventCriteriaDlg::OnModelChanged()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    CManagerApp& app = App();
    {
        const CDataStoreHold hold(app);
        const auto* combo = Item<ui::ComboBox>(IDC_CRITERIA_MODEL);
        const int at = combo->GetCurSel();
        const CEntityModel* model = hold && at >= 0 ? app.FindEntityModel(combo->GetItemData(at)) : nullptr;
        for (std::uint8_t i = 0; model != nullptr && i < CEntityModel::kAlarmCount; ++i) {
            const CEntityAlarmDef* def = model->GetAlarmDef(i);
            if (def == nullptr || def->defined == 0)
                continue;
            const int row = list->InsertItem(list->GetItemCount(), def->name, SeverityIcon(def->severity));
            (void)list->SetItemText(row, 1, def->text);
            (void)list->SetItemData(row, i);
        }
    }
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
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetCheck(row))
                mask |= 1u << (static_cast<unsigned>(list->GetItemData(row)) & 31u);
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
    if (fields_.fromOn != 0 && fields_.toOn != 0 && to < from) {
        ShowErrorById(IDS_ERR_START_AFTER_STOP, IDC_FROM_DATE, IDC_FROM_DATE, IDC_TO_DATE, IDC_FROM_TIME,
                      IDC_TO_TIME);
        return IDS_ERR_START_AFTER_STOP;
    }
    c.fromTime = fields_.fromOn != 0 ? from : 0;
    c.toTime = fields_.toOn != 0 ? to : 0;
    int index = 0;
    for (int i = 0; kSeverityRadios[i] != 0; ++i)
        if (IsDlgButtonChecked(kSeverityRadios[i]) != 0)
            index = i;
    c.severity = fields_.severityOn != 0 ? index + 1 : 0;
    c.onlyAcknowledged = fields_.onlyAcknowledged;

    const std::uint8_t shelf = Selected(IDC_FILTER_SHELF);
    const std::uint8_t slot = Selected(IDC_FILTER_SLOT);
    const std::uint8_t port = Selected(IDC_FILTER_PORT);
    EntityAddress e = MakeEntityAddress(1, shelf, slot, port, 0);
    switch (e.count) {
    case kLevelShelf:
        c.subtree = slot == kAllItem ? 1 : 0;
        // A single shelf is the whole NE.
        if (Item<ui::ComboBox>(IDC_FILTER_SHELF)->GetCount() == 2)
            e = MakeEntityAddress(1, 0, 0, 0, 0);
        break;
    case kLevelSlot:
        c.subtree = port == kAllItem ? 1 : 0;
        break;
    case kLevelPort:
        c.subtree = 0;
        break;
    default:
        c.subtree = shelf == kAllItem ? 1 : 0;
        break;
    }
    out.locationId = GetLocationId();
    out.neId = GetNeId();
    out.entity = CEntityRef(&e);
    return 0;
}

void CAlarmEventCriteriaDlg::OnOK()
{
    Handover h;
    if (Collect(h) != 0)
        return;
    CAlarmEventDlg dlg;
    dlg.SetLocationId(h.locationId);
    dlg.SetNeEntity(h.neId, &h.entity);
    dlg.Criteria() = h.criteria;
    dlg.DoModal();
}

} // namespace ovram
