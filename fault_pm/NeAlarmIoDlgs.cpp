/*
 * Lists the alarm input or output ports of an NE's alarm card and edits one port at a time. The
 * list dialog finds the card in the local store, makes a row for each matching position of the
 * card's model, then fills the rows from a table read from the NE, matching by the entity index
 * kept as row data. Opening a row runs a modal setting dialog, which checks the name, writes the
 * record to the NE and keeps what it wrote for the list to show at once. A delayed refresh then
 * reads the ports again. An input's setting works on the record the list already read, while an
 * output's setting reads its own.
 */
#include "fault_pm/NeAlarmIoDlgs.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "fault_pm/AlarmPresentation.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of IDS_COL_ALARM_INPUTS and IDS_COL_ALARM_OUTPUTS.
enum IoColumn : int { kIoIndex = 0, kIoName, kIoThird, kIoAdmin, kIoCurrent, kIoSeverity };

// The two pairs of states share the values 1 and 2, so the field decides the meaning: an input's
// current state is opened or closed, an output's is enabled or disabled.
constexpr std::uint32_t kStateEnabled = 1;
constexpr std::uint32_t kStateDisabled = 2;
constexpr std::uint32_t kStateOpened = 1;
constexpr std::uint32_t kStateClosed = 2;
// The buttons of the radio groups in the order the forms list them.
constexpr std::int64_t kAdminStates[] = {kStateEnabled, kStateDisabled};
// Serves both as the edit's limit and as the cut applied to the text when OK reads it back.
constexpr std::size_t kNameChars = 32;

// The list dialogs differ just in these descriptors; the shared base takes its template,
// privilege, columns and port class from them and branches on the inputs flag.
constexpr AlarmIoKind kInputs{true, IDD_NE_ALARM_INPUT_LIST, PrivilegeFunction::NeAlarmInputs, IDS_COL_ALARM_INPUTS,
                              kProvClassAlarmInput, 25343, "DigitIn"};
constexpr AlarmIoKind kOutputs{false, IDD_NE_ALARM_OUTPUT_LIST, PrivilegeFunction::NeAlarmOutputs,
                               IDS_COL_ALARM_OUTPUTS, kProvClassAlarmOutput, 25344, "DigitOut"};

// Output severities, bit 0 up.
constexpr const char* kOutputSeverityNames[] = {"Critical", "Major", "Minor", "Warning"};
// The position here is the bit number in the severity mask, so this order must match
// kOutputSeverityNames. OutputSeverityText loops over a fixed four bits and has to grow along with
// both arrays.
constexpr int kOutputBoxes[] = {IDC_OUTPUT_CRITICAL, IDC_OUTPUT_MAJOR, IDC_OUTPUT_MINOR, IDC_OUTPUT_WARNING};
// Four boxes give (1 << 4) - 1 = 15. A mask read as 0x35 therefore goes out as 0x05, Critical and
// Minor.
constexpr std::uint16_t kOutputSeverityBits = (1u << std::size(kOutputBoxes)) - 1;

// The severity of a port for its row: the text and image of 1..5, none otherwise.
void PortSeverity(CNeRecord& ne, EntityIndex port, std::string& text, int& image)
{
    const int severity = ne.GetWorstSeverity(port);
    // The range check comes first so that a port without an alarm never reaches the text and icon
    // lookups with a value they have no entry for.
    if (severity >= kSeverityCritical && severity <= kSeverityInfo) {
        text = ui::LoadString(SeverityTextId(severity));
        image = SeverityIcon(severity);
    } else {
        text.clear();
        image = 0;
    }
}

// The name check of both setting dialogs: the offending character selected.
bool CheckName(CKDialog& dlg, const std::string& name)
{
    // An offender at position 3 selects the range 3 to 4, so typing replaces just that character.
    // An empty name has no offender and passes.
    if (const auto bad = FirstBadNameChar(name)) {
        dlg.Item<ui::Edit>(IDC_NAME_EDIT)->SetSel(static_cast<int>(*bad), static_cast<int>(*bad) + 1);
        dlg.ShowErrorById(IDS_ERR_INVALID_CHARACTERS, IDC_NAME_EDIT, IDC_NAME_EDIT);
        return false;
    }
    return true;
}

} // namespace

// Walks the shelves in order and the slots within each, both from 1, and returns the first slot
// whose provisioned type is an alarm card; a second card is not looked for. It reads the store's
// models and the NE record directly, so the caller holds the store lock, as Refresh does.
std::optional<EntityAddress> FindAlarmCard(CDataStore& store, CNeRecord& ne)
{
    for (std::uint8_t shelf = 1; shelf <= GetEntityLevelMax(kLevelShelf); ++shelf)
        for (std::uint8_t slot = 1; slot <= GetEntityLevelMax(kLevelSlot); ++slot) {
            const EntityIndex index = MakeEntityIndex(1, shelf, slot, 0, 0);
            const CEntityModel* model = store.FindEntityModel(ne.GetProvisionedType(index));
            if (model != nullptr && model->level == kLevelSlot && model->menuClass == kMenuClassAlarmCard)
                return MakeEntityAddress(1, shelf, slot, 0, 0);
        }
    return std::nullopt;
}

// Joins the names of the set bits, lowest first: mask 5 gives "Critical, Minor" and 0 gives an
// empty text. Bits above the fourth are ignored.
std::string OutputSeverityText(std::uint16_t mask)
{
    std::string text;
    for (int bit = 0; bit < 4; ++bit)
        if ((mask & (1u << bit)) != 0)
            text += std::string(text.empty() ? "" : ", ") + kOutputSeverityNames[bit];
    return text;
}

// Returns the zero-based position of the first character a host name may not hold, or nothing when
// the name passes. The cast keeps bytes above 127 from reaching the test as negative numbers where
// char is signed.
std::optional<std::size_t> FirstBadNameChar(const std::string& name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (IsHostNameChar(static_cast<unsigned char>(name[i])) == 0)
            return i;
    return std::nullopt;
}

// ---------------------------------------------------------------- the lists

CNeAlarmIoListDlg::CNeAlarmIoListDlg(const AlarmIoKind& kind, ui::Window* parent)
    : CKListDialog(kind.templateId, parent), kind_(kind), delayedRefresh_(*this, kind.refreshTimer, kRefreshDelayMs)
{
    SetContract({.open = ByMode(kind.function), .needs = Needs::Ne});
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = kind.exportStem,
                 .commands = {{.button = IDC_MODIFY, .command = ID_MODIFY, .run = [this] { OnModify(); }, .needsRow = true}}});
}

CNeAlarmInputListDlg::CNeAlarmInputListDlg(ui::Window* parent) : CNeAlarmIoListDlg(kInputs, parent) {}
CNeAlarmOutputListDlg::CNeAlarmOutputListDlg(ui::Window* parent) : CNeAlarmIoListDlg(kOutputs, parent) {}

void CNeAlarmIoListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    SetListColumnsById(kind_.columnsStringId);
    // The index in port order, every other column by its text.
    SortCellsBy(IDC_LIST, {{CellOrder::None}, {CellOrder::Text}, {CellOrder::Text}, {CellOrder::Text},
                           {CellOrder::Text}, {CellOrder::Text}});
    // The shared alarm colours are copied so that the disabled icon can have an entry of its own.
    // Colours go by image, so the image that SetInputRow or SetOutputRow sets also decides how the
    // row looks.
    std::vector<RowColorEntry> colors(AlarmRowColors().begin(), AlarmRowColors().end());
    colors.push_back({alarm_icon::kDisabled, 0x808080, 0xFFFFFF});
    SetRowColorMode(kRowColorsByImage);
    SetRowColors(static_cast<int>(colors.size()), colors.data());
    (void)Refresh(false);
}

// Empties the list and rebuilds it: the card and its positions from the store, an alarm sync, the
// bare rows, then the port records. Returns 1 when no card is found and the dialog closes, or the
// sync's code when that fails. A failed read of the port table still returns 0 and leaves rows
// holding just their index.
int CNeAlarmIoListDlg::Refresh(bool /*silent*/)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    UpdateListCommands();
    const CPduTraceSuspend trace;
    CDataStore& store = BaseHost().Store();
    const auto neId = static_cast<std::uint32_t>(GetNeId());
    std::optional<EntityAddress> card;
    std::vector<std::uint8_t> positions;
    {
        // The lock covers just this block and is released before the requests to the NE. What
        // leaves the block is copied, the card address and the positions; the NE pointer must not
        // be used after it, so the fill below looks the NE up again.
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(neId) : nullptr;
        if (ne != nullptr)
            card = FindAlarmCard(store, *ne);
        if (card) {
            const CEntityModel* model = store.FindEntityModel(ne->GetProvisionedType(EntityAddressToIndex(&*card)));
            for (std::uint8_t k = 0; model != nullptr && k < model->ChildCount(); ++k)
                if (model->AcceptsProvClass(k, kind_.provClass) != 0)
                    positions.push_back(k);
        }
    }
    if (!card) {
        (void)ShowErrorMessage(IDS_ERR_WRONG_ENTITY_TYPE);
        EndDialog(ui::IDCANCEL);
        return 1;
    }
    // The ports' severities come from the NE's alarms as they are now.
    const std::uint8_t unused = 0;
    const int sync = RunRequest(IDS_FAIL_ALARM_SYNC, neId, [&](comm::CNetDrv& d, const comm::RequestOptions& o) {
        std::vector<std::uint8_t> none;
        return comm::Command(d, kTableAlarmSync, unused, none, o);
    });
    // The rows were deleted at the start, so a failed sync leaves an empty list rather than ports
    // with outdated severities.
    if (sync != 0)
        return sync;
    std::vector<BoardRecord> boards;
    (void)Query<kTableBoards>(unused, boards, IDS_FAIL_QUERY);

    // Model positions count from 0 and ports from 1: positions 0, 1 and 5 become rows "1", "2" and
    // "6". The entity index stored as row data identifies the port from here on, because sorting
    // moves the rows and the row number then says nothing about the port.
    for (const std::uint8_t k : positions) {
        const int row = list->InsertItem(list->GetItemCount(), std::to_string(k + 1));
        if (row >= 0)
            (void)list->SetItemData(row, MakeEntityIndex(1, card->shelf, card->slot, static_cast<std::uint8_t>(k + 1), 0));
    }
    // Shared by both tables: the pair names the record's port number member and the method that
    // writes a row. A record that matches no row is dropped, and a row without a record keeps its
    // bare index. The lock is held for the whole pass because the row methods read severities
    // through the NE pointer.
    const auto fill = [&](auto& rows, auto setRow) {
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(neId) : nullptr;
        for (const auto& r : rows)
            for (int row = 0; ne != nullptr && row < list->GetItemCount(); ++row)
                if (static_cast<std::uint32_t>(list->GetItemData(row)) == r.*(setRow.first))
                    (this->*(setRow.second))(row, r, *ne);
    };
    if (kind_.inputs) {
        // The input records outlive the refresh because OnModify hands them to the setting dialog.
        // After a failed read the vector is emptied, so OnModify finds no record and tells the
        // dialog that nothing was read.
        inputs_.clear();
        if (Query(kTableAlarmInputs, DigitalInputRecord{}, inputs_, IDS_FAIL_QUERY) != 0)
            inputs_.clear();
        fill(inputs_, std::pair{&DigitalInputRecord::inputNumber, &CNeAlarmIoListDlg::SetInputRow});
    } else {
        std::vector<NeAlarmOutputRecord> rows;
        if (Query(kTableAlarmOutputs, NeAlarmOutputRecord{}, rows, IDS_FAIL_QUERY) == 0)
            fill(rows, std::pair{&NeAlarmOutputRecord::outputNumber, &CNeAlarmIoListDlg::SetOutputRow});
    }
    // The rows were inserted in port order, so the sort the user had chosen is applied again.
    SortList(GetSortColumn(), GetSortDirection());
    return 0;
}

// Writes one input's cells and icon, for a freshly made row in Refresh and for an existing one
// after a setting, so it must also clear what an earlier state left behind.
void CNeAlarmIoListDlg::SetInputRow(int row, const DigitalInputRecord& r, CNeRecord& ne)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->SetItemText(row, kIoName, FieldText(r.name));
    // The third column is the normal state for inputs. A value other than 1 or 2 leaves the cell
    // as it was.
    if (r.state == kStateOpened || r.state == kStateClosed)
        list->SetItemText(row, kIoThird, r.state == kStateOpened ? "Opened" : "Closed");
    list->SetItemText(row, kIoAdmin, r.adminState == kStateEnabled ? "Enable" : "Disable");
    list->SetItemText(row, kIoCurrent, r.currentState == kStateOpened ? "Opened" : "Closed");
    // A disabled input shows no severity even if the NE record still has one. The blank text is
    // written explicitly because a row that has just been modified may still show its old
    // severity.
    if (r.adminState == kStateDisabled) {
        list->SetItemText(row, kIoSeverity, "");
        list->SetItemImage(row, 0, alarm_icon::kDisabled);
        return;
    }
    std::string text;
    int image = 0;
    PortSeverity(ne, r.inputNumber, text, image);
    list->SetItemText(row, kIoSeverity, text);
    list->SetItemImage(row, 0, image);
}

// Writes one output's cells and icon. Here the third column lists the severities of the output's
// mask, and the port's own worst severity appears just as the icon.
void CNeAlarmIoListDlg::SetOutputRow(int row, const NeAlarmOutputRecord& r, CNeRecord& ne)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->SetItemText(row, kIoName, FieldText(r.name));
    list->SetItemText(row, kIoThird, OutputSeverityText(r.severityMask));
    list->SetItemText(row, kIoAdmin, r.adminState == kStateEnabled ? "Enable" : "Disable");
    if (r.adminState != kStateEnabled)
        list->SetItemImage(row, 0, alarm_icon::kDisabled);
    list->SetItemText(row, kIoCurrent, r.currentState == kStateEnabled ? "Enable" : "Disable");
    // Runs after the disabled icon is set, so the current state has the last word on the image.
    // Info is shown without an icon, which is why OnDrawHook paints the Info legend for inputs
    // alone.
    if (r.currentState != kStateDisabled) {
        std::string text;
        int image = 0;
        PortSeverity(ne, r.outputNumber, text, image);
        list->SetItemImage(row, 0, image == alarm_icon::kInfo ? 0 : image);
    }
}

void CNeAlarmIoListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    // Relies on the icons for Critical to Warning being numbered consecutively.
    const int legends[][2] = {{IDC_LEGEND_CRITICAL, alarm_icon::kCritical},
                              {IDC_LEGEND_MAJOR, alarm_icon::kCritical + 1},
                              {IDC_LEGEND_MINOR, alarm_icon::kCritical + 2},
                              {IDC_LEGEND_WARNING, alarm_icon::kCritical + 3},
                              {IDC_ALARM_DISABLE, alarm_icon::kDisabled}};
    for (const auto& l : legends)
        PaintListIcon(*this, dc, l[0], l[1]);
    if (kind_.inputs)
        PaintListIcon(*this, dc, IDC_LEGEND_INFO, alarm_icon::kInfo);
}

// OK opens the selected row's setting instead of closing the list. Without a selection it does
// nothing, where the Modify command would show an error.
void CNeAlarmIoListDlg::OnOK()
{
    if (SelectedRow() >= 0)
        OnModify();
}

// The base class sees the tick first; the delayed refresh then reloads the list if the timer is
// its own.
void CNeAlarmIoListDlg::OnTimerHook(int id)
{
    CKListDialog::OnTimerHook(id);
    (void)delayedRefresh_.OnTimer(id, [this] {
        (void)Refresh(false);
        return false;
    });
}

// Opens the setting for the selected port and, once it has been written, repaints that row from
// the dialog's record and starts the delayed refresh that reads the NE again.
void CNeAlarmIoListDlg::OnModify()
{
    // The setting opened asks the right and the NE at its open.
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_LIST, IDC_LIST);
        return;
    }
    // A refresh during the modal dialog would delete the rows and clear inputs_, leaving both the
    // row number and the iterator found below invalid.
    delayedRefresh_.Stop();
    auto* list = Item<ui::ListView>(IDC_LIST);
    const CEntityRef port(static_cast<EntityIndex>(list->GetItemData(row)));
    CDataStore& store = BaseHost().Store();
    if (kind_.inputs) {
        // The input's record as the list read it: a row whose read failed
        // holds only its index, and its setting writes nothing.
        DigitalInputRecord r{};
        r.inputNumber = port.Index();
        const auto read = std::find_if(inputs_.begin(), inputs_.end(), [&](const DigitalInputRecord& in) {
            return in.inputNumber == port.Index();
        });
        if (read != inputs_.end())
            r = *read;
        CNeAlarmInputSettingDlg dlg(this);
        dlg.SetNeEntity(GetNeId(), &port);
        dlg.SetIndex(row + 1);
        dlg.SetRecord(r);
        dlg.CarryOpenerRead(read != inputs_.end());
        if (dlg.DoModal() != ui::IDOK)
            return;
        // Keeps the cached record in step with the NE, so opening the same input again before the
        // refresh starts from the values just written.
        if (read != inputs_.end())
            *read = dlg.GetRecord();
        delayedRefresh_.Start();
        // The lock is taken only after the modal dialog has closed, and the NE is looked up anew.
        // If either fails, the row keeps its old text until the delayed refresh.
        const CStoreLock hold(store, kStorePassWaitMs);
        if (CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr)
            SetInputRow(row, dlg.GetRecord(), *ne);
    } else {
        // No record is passed in, unlike for inputs: this dialog reads the output from the NE when
        // it opens.
        CNeAlarmOutputSettingDlg dlg(this);
        dlg.SetNeEntity(GetNeId(), &port);
        dlg.SetIndex(row + 1);
        if (dlg.DoModal() != ui::IDOK)
            return;
        delayedRefresh_.Start();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (CNeRecord* ne = hold ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr)
            SetOutputRow(row, dlg.GetRecord(), *ne);
    }
}

// ---------------------------------------------------------------- settings

CNeAlarmInputSettingDlg::CNeAlarmInputSettingDlg(ui::Window* parent) : CKDialog(IDD_NE_ALARM_INPUT_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    // No table is read here; the record comes from the list's row. The opener therefore calls
    // SetRecord and CarryOpenerRead before DoModal.
    SetContract({.open = ByMode(PrivilegeFunction::NeAlarmInputs),
                 .needs = Needs::Ne,
                 .okWaitsForRead = true,
                 .writes = kTableAlarmInputs,
                 .writesFrom = WritesFrom::OpenerRow});
    // The form lists Closed before Opened, so the first button stands for 2 and the second for 1,
    // the reverse of the admin states' numeric order.
    static constexpr std::int64_t kNormalStates[] = {kStateClosed, kStateOpened};
    static const Field<DigitalInputRecord> kFields[] = {
        {IDC_INPUT_CLOSED, &DigitalInputRecord::state, field::Radio{kNormalStates}},
        {IDC_ALARM_ENABLE, &DigitalInputRecord::adminState, field::Radio{kAdminStates}},
    };
    BindFields(record_, kFields);
}

void CNeAlarmInputSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    Item<ui::Edit>(IDC_NAME_EDIT)->SetLimitText(static_cast<int>(kNameChars));
    SetDlgItemInt(IDC_IO_INDEX, index_);
    // The name is not among the bound fields, so it is put into the edit here and read back by
    // hand in OnOK.
    SetDlgItemText(IDC_NAME_EDIT, FieldText(record_.name));
}

void CNeAlarmInputSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::string name = GetDlgItemText(IDC_NAME_EDIT).substr(0, kNameChars);
    if (!CheckName(*this, name))
        return;
    DigitalInputRecord r{};
    r.inputNumber = GetEntity().Index();
    PutFieldText(r.name, std::string_view(name).substr(0, kNameChars));
    // The radio groups wrote into the record (UpdateData).
    r.state = record_.state;
    r.adminState = record_.adminState;
    // A failed write returns with the dialog still open and record_ not replaced, so the user can
    // try again. After a success record_ holds what was sent, which the list picks up through
    // GetRecord.
    if (Write(comm::RecordAction::Modify, r) != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

CNeAlarmOutputSettingDlg::CNeAlarmOutputSettingDlg(ui::Window* parent)
    : CKDialog(IDD_NE_ALARM_OUTPUT_SETTING, parent)
{
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::NeAlarmOutputs),
                 .needs = Needs::Ne,
                 .reads = kTableAlarmOutputs,
                 .okWaitsForRead = true,
                 .writes = kTableAlarmOutputs,
                 .writesFrom = WritesFrom::Read});
    std::vector<Field<NeAlarmOutputRecord>> fields = {
        {IDC_ALARM_ENABLE, &NeAlarmOutputRecord::adminState, field::Radio{kAdminStates}},
    };
    // The four boxes share one mask member, each bound to its own bit: 1, 2, 4 and 8.
    for (std::size_t bit = 0; bit < std::size(kOutputBoxes); ++bit)
        fields.push_back({kOutputBoxes[bit], &NeAlarmOutputRecord::severityMask, field::Bits{1u << bit}});
    BindFields(record_, std::span<const Field<NeAlarmOutputRecord>>(fields));
}

void CNeAlarmOutputSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    Item<ui::Edit>(IDC_NAME_EDIT)->SetLimitText(static_cast<int>(kNameChars));
    SetDlgItemInt(IDC_IO_INDEX, index_);
    // A reply without this output is no read of it: OK stays greyed.
    NeAlarmOutputRecord r{};
    if (ReadMatching(NeAlarmOutputRecord{}, r,
                     [&](const NeAlarmOutputRecord& row) { return row.outputNumber == GetEntity().Index(); }) != 0)
        return;
    SetDlgItemText(IDC_NAME_EDIT, FieldText(r.name));
    // The record must be in place before UpdateData(false), which copies the bound fields from it
    // into the radio buttons and boxes.
    record_ = r;
    UpdateData(false);
}

void CNeAlarmOutputSettingDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::string name = GetDlgItemText(IDC_NAME_EDIT).substr(0, kNameChars);
    if (!CheckName(*this, name))
        return;
    // Built afresh from the port's index, the checked name and the bound fields, so the record
    // read at opening is not replaced until the write has succeeded.
    NeAlarmOutputRecord r{};
    r.outputNumber = GetEntity().Index();
    PutFieldText(r.name, std::string_view(name).substr(0, kNameChars));
    // The fields wrote into the record read (UpdateData); the severities
    // the boxes name go out, and no other.
    r.severityMask = static_cast<std::uint16_t>(record_.severityMask & kOutputSeverityBits);
    r.adminState = record_.adminState;
    if (Write(comm::RecordAction::Modify, r) != 0)
        return;
    record_ = r;
    EndDialog(ui::IDOK);
}

} // namespace ovram
