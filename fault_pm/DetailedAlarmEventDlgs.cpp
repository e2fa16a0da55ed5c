/*
 * Shows one alarm record by combining the values its opener put in Fields() with names looked up
 * in the data store. The two dialog classes differ only in their template and in the
 * withAcknowledgement flag; the shared base does the work. At the first show FillFromStore takes
 * the store lock, finds the entity model, fills the text fields and then lists the alarms.
 */
#include "fault_pm/DetailedAlarmEventDlgs.h"

#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/DateTime.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the alarm list: number, name, description.
constexpr int kColName = 1;
constexpr int kColDescription = 2;

// An empty type and a type the store does not know both give the same text.
std::string ModelName(CDataStore& store, std::uint32_t type)
{
    const CEntityModel* model = IsNoType(type) ? nullptr : store.FindEntityModel(type);
    return model != nullptr ? std::string(model->name) : ui::LoadString(IDS_NONE);
}

} // namespace

CDetailedAlarmDlgBase::CDetailedAlarmDlgBase(int templateId, bool withAcknowledgement, ui::Window* parent)
    : CKDialog(templateId, parent), withAcknowledgement_(withAcknowledgement)
{
    // One entry per list column: the row number has no sort order, name and description sort as
    // text.
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::Text}, {CellOrder::Text}});
    // It shows the row its opener checked and passed on.
    SetContract(kChecksNothingAtOpen);
}

CDetailedAlarmEventDlg::CDetailedAlarmEventDlg(ui::Window* parent)
    : CDetailedAlarmDlgBase(IDD_DETAILED_ALARM, true, parent)
{
}

CDetailedNeAlarmEventDlg::CDetailedNeAlarmEventDlg(ui::Window* parent)
    : CDetailedAlarmDlgBase(IDD_DETAILED_NE_ALARM, false, parent)
{
}

void CDetailedAlarmDlgBase::OnFirstShowHook()
{
    // The message goes out once the store is released again.
    if (!FillFromStore())
        ShowErrorById(IDS_ERR_UNKNOWN_ENTITY_TYPE);
}

bool CDetailedAlarmDlgBase::FillFromStore()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    // A lock not obtained in time counts as done. The dialog stays unfilled and no unknown-type
    // message appears, since nothing was learned about the type.
    if (!hold)
        return true;
    const DetailedAlarmFields& f = fields_;
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    // The location given to the dialog wins. 0 falls back to the NE's own, and stays 0 when the NE
    // is gone, which leaves the location text empty.
    const std::uint32_t locationId =
        GetLocationId() != 0 ? static_cast<std::uint32_t>(GetLocationId())
                             : (ne != nullptr ? static_cast<std::uint32_t>(ne->locationId) : 0);

    const CEntityModel* model = nullptr;
    // Without a planned type, the alarm names come from the model AlarmModelOf finds for this NE
    // and entity index.
    if (IsNoType(f.plannedType)) {
        SetDlgItemText(IDC_DETAIL_PLANNED_MODEL, ui::LoadString(IDS_NONE));
        model = AlarmModelOf(store, ne, GetEntity().Index(), f.plannedType);
    } else {
        model = store.FindEntityModel(f.plannedType);
        if (model != nullptr)
            SetDlgItemText(IDC_DETAIL_PLANNED_MODEL, model->name);
    }
    // The alarm list needs the model, so a missing one ends the fill here, with the NE, times and
    // list still blank.
    if (model == nullptr)
        return false;
    SetDlgItemText(IDC_DETAIL_ONLINE_MODEL, ModelName(store, f.onlineType));
    const CLocationRecord* location = locationId != 0 ? store.FindLocation(locationId) : nullptr;
    SetDlgItemText(IDC_DETAIL_LOCATION, location != nullptr ? location->name : "");
    if (ne != nullptr) {
        SetDlgItemText(IDC_DETAIL_NE, ne->name);
        SetDlgItemText(IDC_DETAIL_ENTITY, store.FormatEntityName(ne, GetEntity().Address(), 0, 1));
    }

    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_DETAILED_ALARMS, IDC_LIST);
    SetDlgItemText(IDC_DETAIL_OCCUR_TIME, FormatDateTime2(f.occurTime));
    SetDlgItemText(IDC_DETAIL_RECEIVE_TIME, FormatDateTime2(f.receiveTime));
    if (withAcknowledgement_) {
        SetDlgItemText(IDC_DETAIL_CLEAR_TIME, FormatDateTime2(f.clearTime));
        SetDlgItemText(IDC_DETAIL_ACK_TIME, FormatDateTime2(f.ackTime));
        SetDlgItemText(IDC_DETAIL_ACK_PERSON, f.ackUser);
    }
    // The cleared flag counts only in the dialog without acknowledgement fields. It affects the
    // severity text alone: a record with alarm bits 5 and cleared 1 passes 0 to SeverityText, yet
    // its alarms are still listed below.
    const bool clear = f.alarmBits == 0 || (!withAcknowledgement_ && f.cleared != 0);
    SetDlgItemText(IDC_DETAIL_SEVERITY, SeverityText(f.severity, clear ? 0 : f.alarmBits));

    auto* list = Item<ui::ListView>(IDC_LIST);
    if (f.alarmBits == 0) {
        const int row = list->InsertItem(0, "1");
        (void)list->SetItemText(row, kColName, ui::LoadString(IDS_ALARM_CLEAR));
        (void)list->SetItemData(row, 0);
        return true;
    }
    for (std::uint8_t bit = 0; bit < CEntityModel::kAlarmCount; ++bit) {
        const CEntityAlarmDef* def = model->GetAlarmDef(bit);
        // Bits the model does not define are skipped, and rows are numbered by their place in the
        // list. If both are defined, bits 0x05 give row 1 for bit 0 and row 2 for bit 2, each
        // keeping its bit as item data.
        if ((f.alarmBits & (1u << bit)) == 0 || def == nullptr || def->defined == 0)
            continue;
        const int row = list->InsertItem(list->GetItemCount(), std::to_string(list->GetItemCount() + 1));
        (void)list->SetItemText(row, kColName, def->name);
        (void)list->SetItemText(row, kColDescription, def->text);
        (void)list->SetItemData(row, bit);
    }
    return true;
}

} // namespace ovram
