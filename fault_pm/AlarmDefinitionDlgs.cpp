/*
 * Lists and edits the alarm definitions of entity models, either for one NE or in the server's
 * templates, and gathers whole sets to save as templates or to download. The list dialog queries
 * its table on first show, but what it displays is read from the data store's models. Choices run
 * one way: NE model and class fill the model combo, which fills the list. OnModify passes a model
 * type and alarm index to CAlarmDefinitionDlg, which writes one record and hands back the
 * definition for the row. Models are read under CStoreLock, and what is needed afterwards is
 * copied out.
 */
#include "fault_pm/AlarmDefinitionDlgs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "kit/DialogOpeners.h"
#include "kit/MessageOps.h"
#include "platform/Messages.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of IDS_COL_ALARM_DEFINITIONS.
enum DefColumn : int { kDefName = 0, kDefSeverity, kDefReporting, kDefSuppressedBy, kDefDescription };
// Classes of the class combo, in its order, and the model level of each.
constexpr const char* kClassNames[] = {"Shelf", "Module", "Port"};
// Indexed by the class combo's selection, so it must stay in step with kClassNames: selection 1 is
// "Module" and kLevelSlot.
constexpr std::uint8_t kClassLevels[] = {kLevelShelf, kLevelSlot, kLevelPort};
// The NE model combo's entry for every NE model.
constexpr std::uint32_t kAllNeModels = kTypeEmpty;

// What the query of either table sends: eight bytes the peer does not read.
struct DefinitionQueryKey {
    std::uint32_t unused[2];
};
static_assert(sizeof(DefinitionQueryKey) == 8);

bool IsValidType(std::uint32_t type) { return !IsNoType(type); }

TableCode DefinitionTable(bool templates)
{
    return templates ? kTableAlarmDefinitionTemplates : kTableAlarmDefinitions;
}

// The names of the defined alarms of the mask, in index order, joined by ",".
std::string SuppressorNames(const CEntityModel& model, std::uint32_t mask)
{
    // Alarm i owns bit i of the mask: 0x5 names alarms 0 and 2. A bit whose alarm is not defined
    // is passed over, so the result can be empty although the mask is not zero.
    std::string names;
    for (std::uint8_t i = 0; i < CEntityModel::kAlarmCount; ++i) {
        const CEntityAlarmDef* def = model.GetAlarmDef(i);
        if ((mask & (1u << i)) == 0 || def == nullptr || def->defined != 1)
            continue;
        if (!names.empty())
            names += ",";
        names += def->name;
    }
    return names;
}

bool IsModuleOrPort(const CEntityModel& m) { return m.level == kLevelSlot || m.level == kLevelPort; }

// Whether the model's definitions are offered under the NE model chosen: a
// model that names no NE model (1, or unknown) is fitted in every NE model,
// so its definitions are edited under each, like those of the NE model's own.
bool OfferedUnder(const CEntityModel& m, std::uint32_t neModel)
{
    return neModel == kAllNeModels || m.neVendorType == neModel || IsNoType(m.neVendorType);
}

} // namespace

AlarmDefinitionRecord MakeAlarmDefinitionRecord(const CEntityModel& model, std::uint8_t index, std::uint32_t severity,
                                                std::uint32_t reporting, std::uint32_t suppressedBy)
{
    // Zeroed first, so that no field goes out unset. Model and index say which definition is
    // meant; severity, reporting and suppressors are passed in because the edit dialog sends
    // values the model does not hold yet.
    AlarmDefinitionRecord r{};
    r.entityModel = model.vendorType;
    r.alarmNumber = index;
    r.neVendorType = model.neVendorType;
    r.severity = severity;
    r.reporting = reporting;
    r.suppressedBy = suppressedBy;
    return r;
}

std::vector<AlarmDefinitionRecord> ModuleAndPortDefinitions(const CModelCatalog& models, std::uint32_t neModelType)
{
    // The caller holds the store lock, as the catalogue is walked by reference. The records are
    // values of their own and can be sent after the lock is released.
    std::vector<AlarmDefinitionRecord> records;
    for (std::size_t i = 0; i < models.ModelCount(); ++i) {
        const CEntityModel& m = *models.ModelAt(i);
        // Stricter than OfferedUnder: a model that names no NE model is left out here although the
        // model combo offers it, and so are shelf models.
        if (!IsValidType(m.vendorType) || !IsValidType(m.neVendorType) || m.neVendorType != neModelType ||
            !IsModuleOrPort(m))
            continue;
        for (std::uint8_t a = 0; a < CEntityModel::kAlarmCount; ++a) {
            const CEntityAlarmDef& d = *m.GetAlarmDef(a);
            if (d.defined == 1)
                records.push_back(MakeAlarmDefinitionRecord(m, a, static_cast<std::uint32_t>(d.severity),
                                                            static_cast<std::uint32_t>(d.reportingEnabled),
                                                            d.suppressedBy));
        }
    }
    return records;
}

// ---------------------------------------------------------------- the list

CAlarmDefinitionListDlg::CAlarmDefinitionListDlg(ui::Window* parent) : CKListDialog(IDD_ALARM_DEFINITION_LIST, parent)
{
    // Puts a contract in place even if the opener does not choose a mode; a later call replaces
    // it.
    SetTemplateMode(false);
    DeclareList({.menu = list_menu::kEdit,
                 .exportStem = "AlmDef",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { OnModify(); },
                               .needsRow = true}}});
    BindListCommands(*this, {
        {IDC_DEF_SAVE_TEMPLATES, 0, [this] { OnSaveAllAsTemplates(); }},
        {IDC_DEF_DOWNLOAD, 0, [this] { OnDownloadAllToNes(); }},
    });
    // NE model and class lead to the same refill, which goes on to the list by itself. A new model
    // needs only the list.
    OnCommandCode(IDC_DEF_NE_MODEL, ui::CBN_SELCHANGE, [this] { FillModelCombo(); });
    OnCommandCode(IDC_DEF_CLASS, ui::CBN_SELCHANGE, [this] { FillModelCombo(); });
    OnCommandCode(IDC_DEF_MODEL, ui::CBN_SELCHANGE, [this] { FillDefinitionList(); });
}

// The table written is the template one in both modes, because the only records this dialog writes
// itself are those of Save All. Single definitions are written by CAlarmDefinitionDlg under its
// own contract.
void CAlarmDefinitionListDlg::SetTemplateMode(bool on)
{
    templateMode_ = on;
    // The template store is the server's: no NE needs to exist for it. Save
    // All sends the NE's definitions as the list's read left them in the
    // models, and waits for that read.
    SetContract({.open = ByMode(PrivilegeFunction::AlarmDefinitions),
                 .needs = on ? Needs::Nothing : Needs::Ne,
                 .reads = DefinitionTable(on),
                 .writes = kTableAlarmDefinitionTemplates,
                 .writesFrom = WritesFrom::Read});
}

bool CAlarmDefinitionListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    auto* classes = Item<ui::ComboBox>(IDC_DEF_CLASS);
    for (const char* name : kClassNames)
        classes->AddString(name);
    classes->SetCurSel(0);
    // The texts; the severity with the least severe first, and definitions
    // of one severity from the last to the first.
    std::vector<std::string> severities;
    // Built from the same texts that SetDefinitionRow puts into the severity cells, so that a
    // cell's text can be found in the ranking. A change to one must be made to the other.
    for (int severity = kSeverityCritical; severity <= kSeverityInfo; ++severity)
        severities.push_back(ui::LoadString(SeverityTextId(severity)));
    // One entry for each list column, in the order of DefColumn.
    SortCellsBy(IDC_LIST, {{CellOrder::Text},
                           {CellOrder::Rank, -1, std::move(severities), true},
                           {CellOrder::Text},
                           {CellOrder::Text},
                           {CellOrder::Text}});
    return true;
}

void CAlarmDefinitionListDlg::OnFirstShowHook()
{
    if (templateMode_)
        SetTitle(title::kText | title::kBefore, "{Template}");
    else
        SetTitle(title::kNe | title::kLocation);
    const bool direct = BaseHost().IsDirectControl() != 0;
    // At most one of the two buttons is shown: saving belongs to NE mode, downloading to template
    // mode, and direct control offers neither. That is why both can use the same place on the
    // dialog.
    ShowControl(IDC_DEF_SAVE_TEMPLATES, !templateMode_ && !direct);
    ShowControl(IDC_DEF_DOWNLOAD, templateMode_ && !direct);
    if (auto* save = GetDlgItem(IDC_DEF_SAVE_TEMPLATES))
        Item<ui::Button>(IDC_DEF_DOWNLOAD)->Move(save->GetRectInParent());
    // The download goes through the template download dialog of the server folder.
    if (!Opener<opens::AlarmDefinitionDownload>())
        EnableControl(IDC_DEF_DOWNLOAD, 0);

    SetImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_ALARM_DEFINITIONS);
    SetRowColorMode(kRowColorsByImage);
    SetRowColors(static_cast<int>(AlarmRowColors().size()), AlarmRowColors().data());

    // The reply refreshes the models' definitions on its way through the data store.
    const DefinitionQueryKey key{};
    // The records are not looked at here, since the combos and the list are filled from the store
    // afterwards. If the query fails nothing is filled, so definitions kept from earlier are not
    // shown as current.
    std::vector<AlarmDefinitionRecord> replies;
    if (MarkRead(QueryTable(DefinitionTable(templateMode_), key, replies,
                            templateMode_ ? 0u : static_cast<std::uint32_t>(GetNeId()))) != 0)
        return;
    FillNeModels();
}

void CAlarmDefinitionListDlg::FillNeModels()
{
    CDataStore& store = BaseHost().Store();
    auto* neModels = Item<ui::ComboBox>(IDC_DEF_NE_MODEL);
    neModels->ResetContent();
    // This entry has to be number 0, because OnDownloadAllToNes starts at 1 to pass over it. It
    // also stays selected when the NE's own type is not in the combo.
    neModels->SetItemData(neModels->AddString(ui::LoadString(IDS_ALL)), kAllNeModels);
    neModels->SetCurSel(0);
    std::uint32_t entityModel = kTypeEmpty;
    int entityLevels = 0;
    bool haveNe = false;
    int neModelEntries = 0;
    {
        // The lock ends with this block, before FillModelCombo takes it for itself. If it cannot
        // be had, the combo keeps only the entry for all.
        const CStoreLock hold(store, kStorePassWaitMs);
        if (!hold)
            return;
        const CModelCatalog& models = store.Models();
        for (std::size_t i = 0; i < models.ModelCount(); ++i) {
            const CEntityModel& m = *models.ModelAt(i);
            if (m.level != kLevelNe || !IsValidType(m.vendorType))
                continue;
            neModels->SetItemData(neModels->AddString(m.name), m.vendorType);
            ++neModelEntries;
        }
        if (CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()))) {
            haveNe = true;
            const int at = neModels->FindItemData(ne->root.GetProvisionedTypeRaw());
            if (at >= 0)
                neModels->SetCurSel(at);
            // Without an entity (index 0) entity 1 is used instead, so that there is still a model
            // to start from.
            const EntityIndex index = GetEntity().Index() != 0 ? GetEntity().Index() : 1;
            entityModel = ne->GetProvisionedType(index);
            entityLevels = EntityIndexToAddress(index).count;
            // A type without a model in the store cannot be preselected, so it is dropped here
            // while the lock is still held.
            if (store.FindEntityModel(entityModel) == nullptr)
                entityModel = kTypeEmpty;
        }
    }
    // In NE mode the NE settles the model, so the choice is open in template mode only.
    EnableControl(IDC_DEF_NE_MODEL, templateMode_ ? 1 : 0);
    if (neModelEntries == 0)
        DisableBulkButtons();
    auto* classes = Item<ui::ComboBox>(IDC_DEF_CLASS);
    if (haveNe && IsValidType(entityModel)) {
        // The depth of the entity's address picks the class: kLevelShelf gives 0, kLevelSlot gives
        // 1, and any other depth is taken as a port.
        classes->SetCurSel(entityLevels == kLevelShelf ? 0 : entityLevels == kLevelSlot ? 1 : 2);
        FillModelCombo();
        auto* models = Item<ui::ComboBox>(IDC_DEF_MODEL);
        // FillModelCombo has already selected and listed the first model. The list is filled a
        // second time only if the entity's own model is among those offered.
        const int at = models->FindItemData(entityModel);
        if (at >= 0) {
            models->SetCurSel(at);
            FillDefinitionList();
        }
    } else {
        classes->SetCurSel(0);
        FillModelCombo();
    }
}

std::uint32_t CAlarmDefinitionListDlg::SelectedNeModel() const
{
    const auto* combo = Item<ui::ComboBox>(IDC_DEF_NE_MODEL);
    const int at = combo->GetCurSel();
    // No selection counts as all NE models, so OfferedUnder then lets every model through.
    return at >= 0 ? combo->GetItemData(at) : kAllNeModels;
}

std::uint32_t CAlarmDefinitionListDlg::SelectedModel() const
{
    const auto* combo = Item<ui::ComboBox>(IDC_DEF_MODEL);
    const int at = combo->GetCurSel();
    return at >= 0 ? combo->GetItemData(at) : kTypeEmpty;
}

void CAlarmDefinitionListDlg::FillModelCombo()
{
    auto* combo = Item<ui::ComboBox>(IDC_DEF_MODEL);
    combo->ResetContent();
    // With nothing selected the position is negative: -1 is clamped to 0, the shelf class, which
    // keeps the index inside kClassLevels.
    const int classAt = std::clamp(Item<ui::ComboBox>(IDC_DEF_CLASS)->GetCurSel(), 0, 2);
    const std::uint8_t level = kClassLevels[classAt];
    const std::uint32_t neModel = SelectedNeModel();
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (hold) {
            const CModelCatalog& models = store.Models();
            for (std::size_t i = 0; i < models.ModelCount(); ++i) {
                const CEntityModel& m = *models.ModelAt(i);
                if (!IsValidType(m.vendorType) || m.level != level || !OfferedUnder(m, neModel))
                    continue;
                combo->SetItemData(combo->AddString(m.name), m.vendorType);
            }
        }
    }
    combo->SetCurSel(combo->GetCount() > 0 ? 0 : -1);
    // Called even when the combo stayed empty, or the rows of the former model would remain under
    // it.
    FillDefinitionList();
}

void CAlarmDefinitionListDlg::FillDefinitionList()
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->DeleteAllItems();
    // The rows are gone and Modify needs one, so the commands are brought up to date before the
    // list is filled again.
    UpdateListCommands();
    CDataStore& store = BaseHost().Store();
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        // Without the lock or the model the list stays empty.
        const CEntityModel* model = hold ? store.FindEntityModel(SelectedModel()) : nullptr;
        if (model != nullptr) {
            for (std::uint8_t i = 0; i < CEntityModel::kAlarmCount; ++i) {
                if (model->GetAlarmDef(i)->defined != 1)
                    continue;
                // The alarm index is kept in the row's data because a row's position does not give
                // it: sorting moves rows and undefined alarms have none. With alarms 0 and 2
                // defined, the second row inserted carries index 2. OnModify reads it back from
                // there.
                const int row = list->InsertItem(list->GetItemCount(), "");
                if (row < 0)
                    break;
                (void)list->SetItemData(row, i);
                SetDefinitionRow(row, *model, i);
            }
        }
    }
    AutoSizeColumns(IDC_LIST);
    // Rows were appended in index order, so the current sort order has to be applied again.
    SortList(GetSortColumn(), GetSortDirection());
}

// The index must be below kAlarmCount, and the lock must be held if the model is the store's own.
// It writes every column, so it serves both a new row and one that was edited.
void CAlarmDefinitionListDlg::SetDefinitionRow(int row, const CEntityModel& model, std::uint8_t index)
{
    const CEntityAlarmDef& def = *model.GetAlarmDef(index);
    auto* list = Item<ui::ListView>(IDC_LIST);
    list->SetItemText(row, kDefName, def.name);
    list->SetItemText(row, kDefSeverity, ui::LoadString(SeverityTextId(def.severity)));
    // The icon also decides the row's colour, as the list colours its rows by image.
    list->SetItemImage(row, 0, SeverityIcon(def.severity));
    list->SetItemText(row, kDefReporting, def.reportingEnabled == 1 ? "Yes" : "No");
    list->SetItemText(row, kDefSuppressedBy, SuppressorNames(model, def.suppressedBy));
    list->SetItemText(row, kDefDescription, def.text);
}

void CAlarmDefinitionListDlg::OnModify()
{
    const std::uint32_t modelType = SelectedModel();
    if (!IsValidType(modelType)) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_DEF_MODEL, IDC_DEF_MODEL);
        return;
    }
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_LIST, IDC_LIST);
        return;
    }
    auto* list = Item<ui::ListView>(IDC_LIST);
    const auto index = static_cast<std::uint8_t>(list->GetItemData(row));
    CAlarmDefinitionDlg dlg(this);
    dlg.SetTemplateMode(templateMode_);
    dlg.SetNeEntity(GetNeId(), &GetEntity());
    dlg.SetDefinition(modelType, index);
    // The row is the definition as the client keeps it from the server.
    dlg.CarryOpenerRead(true);
    if (dlg.DoModal() != ui::IDOK)
        return;
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    const CEntityModel* model = hold ? store.FindEntityModel(modelType) : nullptr;
    // The change has been sent by now, but without the model the row keeps its old texts.
    if (model == nullptr)
        return;
    // The row shows what was sent, whatever a notification changed meanwhile.
    CEntityModel shown = *model;
    // Only the local copy takes the new definition, not the store's model. The whole model is
    // copied because the suppressor names are looked up among its other definitions.
    shown.SetAlarmDef(index, &dlg.GetDefinition());
    SetDefinitionRow(row, shown, index);
}

void CAlarmDefinitionListDlg::DisableBulkButtons()
{
    EnableControl(IDC_DEF_SAVE_TEMPLATES, 0);
    EnableControl(IDC_DEF_DOWNLOAD, 0);
}

void CAlarmDefinitionListDlg::OnSaveAllAsTemplates()
{
    const Right saveRight{PrivilegeFunction::AlarmDefinitions, access::kModify};
    std::vector<AlarmDefinitionRecord> records;
    {
        // The records are gathered under the lock and the question is asked after it, so the store
        // is not held while the user decides.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        if (hold)
            records = ModuleAndPortDefinitions(store.Models(), SelectedNeModel());
    }
    if (records.empty()) {
        // An empty set ends the command without a question, and turns the bulk buttons off.
        DisableBulkButtons();
        return;
    }
    if (!ConfirmWrite(IDS_ASK_SAVE_TEMPLATES, saveRight, ui::MB_YESNO))
        return;
    (void)WriteRecords(saveRight, comm::RecordAction::Modify,
                       kTableAlarmDefinitionTemplates, std::span<const AlarmDefinitionRecord>(records),
                       IDS_FAIL_SAVE_TEMPLATES, 0);
}

void CAlarmDefinitionListDlg::OnDownloadAllToNes()
{
    // The download dialog writes, but the definitions are gathered here
    // first: a user without the right is told before that work.
    if (!RequireRight(PrivilegeFunction::AlarmDefinitions, access::kModify))
        return;
    const auto& open = Opener<opens::AlarmDefinitionDownload>();
    if (!open)
        return;
    std::vector<opens::AlarmDefinitionDownload::Model> perModel;
    const auto* neModels = Item<ui::ComboBox>(IDC_DEF_NE_MODEL);
    {
        CDataStore& store = BaseHost().Store();
        // One lock covers all the NE models, so their sets come from the same state of the store.
        const CStoreLock hold(store, kStorePassWaitMs);
        if (!hold)
            return;
        for (int i = 1; i < neModels->GetCount(); ++i) {
            const std::uint32_t neModel = neModels->GetItemData(i);
            // An NE model without definitions still gets an entry, and so counts towards
            // kMaxModels below.
            perModel.push_back({neModel, ModuleAndPortDefinitions(store.Models(), neModel)});
        }
    }
    const bool any = std::any_of(perModel.begin(), perModel.end(), [](const auto& m) { return !m.records.empty(); });
    if (!any) {
        DisableBulkButtons();
        return;
    }
    // The download dialog holds a fixed number of NE models: the rest are
    // left out, and the person is told so.
    if (perModel.size() > opens::AlarmDefinitionDownload::kMaxModels) {
        // Cuts from the end, so the NE models that stand first in the combo are kept.
        perModel.resize(opens::AlarmDefinitionDownload::kMaxModels);
        (void)ShowMessageBoxById(IDS_DEF_MODELS_LEFT_OUT);
    }
    open(static_cast<std::uint32_t>(GetLocationId()), static_cast<std::uint32_t>(GetNeId()), perModel);
}

// ---------------------------------------------------------------- one definition

CAlarmDefinitionDlg::CAlarmDefinitionDlg(ui::Window* parent) : CKDialog(IDD_ALARM_DEFINITION, parent)
{
    SetAccessMode(kAccessModify);
    SetTemplateMode(false);
    // The buttons stand for severities critical .. info, and for reporting on and off.
    static constexpr std::int64_t kReporting[] = {1, 0};
    // BindFields ties the buttons to result_, so UpdateData(false) shows its values and
    // UpdateData(true) reads them back. In kReporting the first button stands for 1 and the second
    // for 0.
    static const Field<CEntityAlarmDef> kFields[] = {
        {IDC_SEVERITY_CRITICAL, &CEntityAlarmDef::severity, field::Radio{.first = kSeverityCritical}},
        {IDC_ALARM_ENABLE, &CEntityAlarmDef::reportingEnabled, field::Radio{kReporting}},
    };
    BindFields(result_, kFields);
}

// The contract follows the mode: an NE's definitions need that NE, templates need none, and each
// mode writes its own table. The starting values come from the opener's row, which OnModify
// confirms with CarryOpenerRead.
void CAlarmDefinitionDlg::SetTemplateMode(bool on)
{
    templateMode_ = on;
    SetContract({.open = ByMode(PrivilegeFunction::AlarmDefinitions),
                 .needs = on ? Needs::Nothing : Needs::Ne,
                 .writes = DefinitionTable(on),
                 .writesFrom = WritesFrom::OpenerRow});
}

void CAlarmDefinitionDlg::OnFirstShowHook()
{
    CDataStore& store = BaseHost().Store();
    // A copy, so that def below points into this function's own model and stays valid once the
    // lock is released.
    CEntityModel model;
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        const CEntityModel* found = hold ? store.FindEntityModel(modelType_) : nullptr;
        if (found == nullptr) {
            (void)ShowErrorMessage(IDS_ERR_UNKNOWN_ENTITY_TYPE);
            EndDialog(ui::IDCANCEL);
            return;
        }
        model = *found;
    }
    // The index is checked before it is used. An alarm that is not defined closes the dialog just
    // as an unknown model does, since there is nothing to edit.
    const CEntityAlarmDef* def = index_ < CEntityModel::kAlarmCount ? model.GetAlarmDef(index_) : nullptr;
    if (def == nullptr || def->defined != 1) {
        (void)ShowErrorMessage(IDS_ERR_NO_DATA);
        EndDialog(ui::IDCANCEL);
        return;
    }
    if (templateMode_)
        SetTitle(title::kText | title::kBefore, "{Template}");
    else
        SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    SetListColumnsById(IDS_COL_ALARM_EVENT_CRITERIA);
    SortCellsBy(IDC_LIST, {{CellOrder::Text}, {CellOrder::Text}});
    SetRowColorMode(kRowColorsByImage);
    SetRowColors({{12, 0, 0x2020FF}, {13, 0, 0x2080FF}, {14, 0, 0x20FFFF}, {15, 0, 0xFFFFE0}});

    SetDlgItemText(IDC_DEF_MODEL_TEXT, model.GetDisplayName());
    SetDlgItemText(IDC_DEF_ALARM_NAME, def->name);
    SetDlgItemText(IDC_DEF_DESCRIPTION, def->text);
    // A severity the buttons do not name is none; reporting is on at 1 alone.
    result_ = *def;
    if (result_.severity < kSeverityCritical || result_.severity > kSeverityInfo)
        result_.severity = kSeverityNone;
    // Any value other than 1 becomes 0, so that one of the two reporting buttons matches.
    result_.reportingEnabled = def->reportingEnabled == 1 ? 1 : 0;
    (void)UpdateData(false);

    auto* list = Item<ui::ListView>(IDC_LIST);
    for (std::uint8_t i = 0; i < CEntityModel::kAlarmCount; ++i) {
        const CEntityAlarmDef& other = *model.GetAlarmDef(i);
        // An alarm is not offered as its own suppressor, and undefined alarms get no row. OnOK
        // builds the mask from the rows alone, so such bits in the stored mask are dropped on
        // saving.
        if (i == index_ || other.defined != 1)
            continue;
        const int row = list->InsertItem(list->GetItemCount(), other.name, SeverityIcon(other.severity));
        if (row < 0)
            break;
        list->SetItemText(row, 1, other.text);
        (void)list->SetItemData(row, static_cast<std::intptr_t>(1u << i));
        // The row's data is the alarm's bit, not its index as in the list dialog: alarm 3 carries
        // 8. The bit moves with the row when the list is sorted.
        list->SetCheck(row, (def->suppressedBy & (1u << i)) != 0);
    }
    AutoSizeColumns(IDC_LIST);
}

void CAlarmDefinitionDlg::OnOK()
{
    if (!ConfirmWrite(IDS_ASK_MODIFY, ActionRight(comm::RecordAction::Modify), kWarningQuestion))
        return;
    // No severity button checked is no severity.
    result_.severity = kSeverityNone;
    // The reset above has to come before this read, or it would wipe out the severity just chosen.
    if (!UpdateData(true))
        return;
    CDataStore& store = BaseHost().Store();
    CEntityModel model;
    {
        const CStoreLock hold(store, kStorePassWaitMs);
        // Looked up afresh, as the store's models may have changed while the dialog was open. The
        // record is then built from the copy, outside the lock.
        const CEntityModel* found = hold ? store.FindEntityModel(modelType_) : nullptr;
        // Tested from left to right: the definition is touched only after the model was found and
        // the index is in range.
        if (found == nullptr || index_ >= CEntityModel::kAlarmCount || found->GetAlarmDef(index_)->defined != 1) {
            ShowErrorById(IDS_ERR_UNKNOWN_ENTITY_TYPE);
            return;
        }
        model = *found;
    }
    // Kept apart from result_, which is overwritten once the write has succeeded.
    const auto severity = static_cast<std::uint32_t>(result_.severity);
    const auto reporting = static_cast<std::uint32_t>(result_.reportingEnabled);
    std::uint32_t mask = 0;
    const auto* list = Item<ui::ListView>(IDC_LIST);
    // Each checked row adds its bit: alarms 0 and 3 give 1 | 8 = 9. With no row checked the mask
    // is 0 and nothing suppresses the alarm.
    for (const int row : CheckedRows(IDC_LIST))
        mask |= static_cast<std::uint32_t>(list->GetItemData(row));
    const AlarmDefinitionRecord r = MakeAlarmDefinitionRecord(model, index_, severity, reporting, mask);
    // The template store is the server's own: its requests name no NE.
    const std::uint32_t neId = templateMode_ ? 0u : static_cast<std::uint32_t>(GetNeId());
    // If the write fails the dialog stays open, so the user can try again or cancel.
    if (WriteRecords(comm::RecordAction::Modify, DefinitionTable(templateMode_), std::span<const AlarmDefinitionRecord>(&r, 1),
                     IDS_FAIL_UPDATE, neId) != 0)
        return;
    // Name, text and the other fields come from the model just read, and the three edited values
    // from what was sent, so the opener gets a whole definition to show in its row.
    result_ = *model.GetAlarmDef(index_);
    result_.severity = static_cast<int>(severity);
    result_.reportingEnabled = static_cast<int>(reporting);
    result_.suppressedBy = mask;
    EndDialog(ui::IDOK);
}

} // namespace ovram
