/*
 * Lets the operator narrow down to one line port and opens the dialog that the mode assigns to it.
 * A change in one combo refills those below it: location leads to NEs, an NE to shelves, then
 * slots, then ports. OnOK reads the selection, looks up the menu class of the port's model in the
 * store and takes the ADSL or SHDSL side of the mode's row in kModes. SetMode has to come before
 * the dialog is shown, since it sets the right asked at open and first show closes a dialog
 * without a valid mode. The two combo helpers at the top are free functions that other PM windows
 * can use.
 */
#include "fault_pm/XdslPortSelectionDlg.h"

#include "core/EntityModel.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "fault_pm/AdslCurrentPmDlg.h"
#include "core/StoreLock.h"
#include "fault_pm/EntityPickers.h"
#include "fault_pm/HistoryPmDlgs.h"
#include "fault_pm/PmIntervalListDlg.h"
#include "fault_pm/PmLiveDlg.h"
#include "fault_pm/ShdslCurrentPmDlg.h"
#include "kit/BaseHost.h"
#include "kit/DialogOpeners.h"
#include "kit/EntityCombos.h"
#include "kit/ServedInMode.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

using OpenFn = void (*)(std::uint32_t neId, const CEntityRef& port);

// What each mode asks at open and opens for each line kind, with the table
// an SHDSL port's dialog reads first. The modes whose dialogs live in other
// folders go through their opener; a kind without a dialog is refused.
struct ModeRow {
    OpenRight right;
    OpenFn adsl;
    OpenFn shdsl;
    bool shdslAdmitted;
    TableCode shdslTable{};
};
// Ordered by mode number, since RowOfMode indexes it with mode - 1. A null function sends the port
// to the registered opener. The rows that do not admit SHDSL need no table, because OnOK refuses
// such a port before reading it.
constexpr ModeRow kModes[] = {
    {ByMode(PrivilegeFunction::CurrentPm), &OpenForEntity<CAdslCurrentPmDlg>, &OpenForEntity<CShdslCurrentPmDlg>,
     true, kTableShdslCurrentPm},
    {ByMode(PrivilegeFunction::HistoryPm), &OpenForEntity<CAdslHistoryPmDlg>, &OpenForEntity<CShdslHistoryPmDlg>,
     true, kTableShdslHistoryPm},
    {ByMode(PrivilegeFunction::RateStatus), nullptr, nullptr, true, kTableShdslRateStatus},
    {ByMode(PrivilegeFunction::BitsAllocation), nullptr, nullptr, false},
    {Always(PrivilegeFunction::LoopTests, access::kModify), nullptr, nullptr, false},
    {Always(PrivilegeFunction::LoopTests, access::kModify), nullptr, nullptr, false},
    {Always(PrivilegeFunction::LoopTests, access::kModify), nullptr, nullptr, false},
};

// Mode 1 gives kModes[0]; mode 0, the value before SetMode, and mode 8 give null. The mode numbers
// must stay consecutive and in the order of the table.
const ModeRow* RowOfMode(int mode)
{
    return mode >= CXdslPortSelectionDlg::kCurrentPm && mode <= CXdslPortSelectionDlg::kSingleEndedLoopTest
               ? &kModes[mode - 1]
               : nullptr;
}

std::uint8_t Number(std::uint32_t data) { return static_cast<std::uint8_t>(data); }

// An empty selection reads as 0, which callers cannot tell from an item whose data is 0.
std::uint32_t SelectedNumber(const ui::Dialog& dialog, int comboId)
{
    const auto* combo = dialog.Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    return at >= 0 ? combo->GetItemData(at) : 0;
}

} // namespace

// Starting from IDC_SEL_SLOT, the shelf combo is passed over and the slot and port combos are
// filled in that order. An id that is none of the three fills nothing.
void RefillLinePortCombos(ui::Dialog& dialog, CNeRecord* ne, int fromCombo)
{
    using Fill = void (*)(ui::ComboBox*, CNeRecord*, const EntityAddress*, int, int);
    static constexpr std::pair<int, Fill> kLevels[] = {
        {IDC_SEL_SHELF, &FillShelfCombo}, {IDC_SEL_SLOT, &FillSlotCombo}, {IDC_SEL_PORT, &FillPortCombo}};
    bool filling = false;
    for (const auto& [combo, fill] : kLevels) {
        filling = filling || combo == fromCombo;
        if (!filling)
            continue;
        // Read again for every level, because filling the combo above may have changed its
        // selection, and the next one must list what lies under the new one.
        const EntityAddress at = MakeEntityAddress(1, Number(SelectedNumber(dialog, IDC_SEL_SHELF)),
                                                   Number(SelectedNumber(dialog, IDC_SEL_SLOT)),
                                                   Number(SelectedNumber(dialog, IDC_SEL_PORT)), 0);
        fill(dialog.Item<ui::ComboBox>(combo), ne, &at, kPortKindXdslLine, 0);
    }
}

// Unlike RefillLinePortCombos, this takes the wanted numbers from start and not from the combos.
// After each fill the level actually selected is written back, so a shelf the NE lacks does not
// decide which slots are listed.
void FillPortCombos(ui::Dialog& dialog, CNeRecord* ne, EntityAddress start, int kind)
{
    FillShelfCombo(dialog.Item<ui::ComboBox>(IDC_SEL_SHELF), ne, &start, kind, 0);
    start.shelf = Number(SelectedNumber(dialog, IDC_SEL_SHELF));
    FillSlotCombo(dialog.Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &start, kind, 0);
    start.slot = Number(SelectedNumber(dialog, IDC_SEL_SLOT));
    FillPortCombo(dialog.Item<ui::ComboBox>(IDC_SEL_PORT), ne, &start, kind, 0);
}

CXdslPortSelectionDlg::CXdslPortSelectionDlg(ui::Window* parent) : CKDialog(IDD_XDSL_PORT_SELECTION, parent)
{
    OnCommandCode(IDC_SEL_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChange(); });
    OnCommandCode(IDC_SEL_NE, ui::CBN_SELCHANGE, [this] { OnNeChange(); });
    OnCommandCode(IDC_SEL_SHELF, ui::CBN_SELCHANGE, [this] { OnShelfChange(); });
    OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { OnSlotChange(); });
    // Nothing hangs below the port, so its change only exchanges the dialog data and refills no
    // combo.
    OnCommandCode(IDC_SEL_PORT, ui::CBN_SELCHANGE, [this] {
        if (UpdateData(true))
            (void)UpdateData(false);
    });
    SetContract(kChecksNothingAtOpen);
}

void CXdslPortSelectionDlg::SetMode(int mode)
{
    mode_ = mode;
    // The right asked at open is the mode's; a mode without a function
    // asks none and closes at first show.
    const ModeRow* row = RowOfMode(mode);
    SetContract(row != nullptr ? DialogContract{.open = row->right} : kChecksNothingAtOpen);
}

bool CXdslPortSelectionDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    return true;
}

std::uint32_t CXdslPortSelectionDlg::SelectedData(int comboId) const { return SelectedNumber(*this, comboId); }

// A number that is not listed leaves the selection as it is.
void CXdslPortSelectionDlg::SelectNumber(int comboId, std::uint8_t number)
{
    auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo->FindItemData(number);
    if (at >= 0)
        (void)combo->SetCurSel(at);
}

// The order matters: the NE list depends on the selected location, and the shelf, slot and port
// combos depend on the selected NE. The context entity is applied last, once the combos hold the
// positions to choose from.
void CXdslPortSelectionDlg::OnFirstShowHook()
{
    if (RowOfMode(mode_) == nullptr) {
        EndDialog(ui::IDCANCEL);
        return;
    }
    FillLocationCombo();
    FillNeCombo(SelectedData(IDC_SEL_LOCATION), static_cast<std::uint32_t>(GetNeId()));
    (void)UpdateData(false);
    OnNeChange();
    // The context entity's shelf, slot and port are selected by their
    // numbers: the combos list only the positions that hold line ports, so
    // an item's place is not its number.
    const EntityAddress a = GetEntity().Address();
    // Each selection is followed by a refill, since the next number can only be found among the
    // items of its own parent. An entity of slot level selects shelf and slot and leaves the port
    // as the refill set it.
    if (a.count >= kLevelShelf && a.count <= kLevelPort) {
        SelectNumber(IDC_SEL_SHELF, a.shelf);
        OnShelfChange();
        if (a.count >= kLevelSlot) {
            SelectNumber(IDC_SEL_SLOT, a.slot);
            OnSlotChange();
        }
        if (a.count == kLevelPort)
            SelectNumber(IDC_SEL_PORT, a.port);
    }
}

void CXdslPortSelectionDlg::FillLocationCombo()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    if (hold)
        FillLocationPicker(store, *Item<ui::ComboBox>(IDC_SEL_LOCATION), BaseHost().Settings().company,
                           static_cast<std::uint32_t>(GetLocationId()));
}

// Lists the NEs that match the location, with the NE id as item data, and selects neId when it is
// among them, otherwise the first. When the lock is not obtained the combo stays empty.
void CXdslPortSelectionDlg::FillNeCombo(std::uint32_t locationId, std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    auto* combo = Item<ui::ComboBox>(IDC_SEL_NE);
    combo->ResetContent();
    const int includeSub = ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()) != 0 ? 1 : 0;
    const CStoreLock hold(store, kStorePassWaitMs);
    if (!hold)
        return;
    for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next)
        if (NeMatchesLocation(ne, store.FindLocation(ne->locationId), locationId, includeSub, 0) == 1)
            (void)combo->SetItemData(combo->AddString(ne->name), ne->neId);
    (void)combo->SetCurSel(0);
    if (const int at = combo->FindItemData(neId); at >= 0)
        (void)combo->SetCurSel(at);
}

void CXdslPortSelectionDlg::OnLocationChange()
{
    if (!UpdateData(true))
        return;
    // The NE selected so far is read before the combo is emptied, so it stays selected if the new
    // location also holds it.
    FillNeCombo(SelectedData(IDC_SEL_LOCATION), SelectedData(IDC_SEL_NE));
    (void)UpdateData(false);
    OnNeChange();
}

void CXdslPortSelectionDlg::OnNeChange()
{
    if (!UpdateData(true))
        return;
    // The button is off until the NE proves usable, so every early return below leaves it off.
    EnableControl(ui::IDOK, 0);
    if (Item<ui::ComboBox>(IDC_SEL_NE)->GetCount() == 0)
        return;
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(SelectedData(IDC_SEL_NE)) : nullptr;
        // Only an NE in service as planned can be asked for its ports.
        if (ne == nullptr || !ne->root.IsManaged())
            return;
    }
    EnableControl(ui::IDOK, 1);
    RefillFrom(IDC_SEL_SHELF);
}

void CXdslPortSelectionDlg::OnShelfChange()
{
    if (UpdateData(true))
        RefillFrom(IDC_SEL_SLOT);
}

void CXdslPortSelectionDlg::OnSlotChange() { RefillFrom(IDC_SEL_PORT); }

// The lock lasts through the refill because the NE record belongs to the store. Without the lock
// or the NE, the combos keep their contents.
void CXdslPortSelectionDlg::RefillFrom(int from)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store, kStorePassWaitMs);
    if (CNeRecord* ne = hold ? store.FindNe(SelectedData(IDC_SEL_NE)) : nullptr)
        RefillLinePortCombos(*this, ne, from);
}

// Neither this method's success nor its refusals end the dialog, so the operator can correct the
// choice or go on to another port.
void CXdslPortSelectionDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (Item<ui::ComboBox>(IDC_SEL_NE)->GetCurSel() < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_SEL_NE);
        return;
    }
    const std::uint32_t neId = SelectedData(IDC_SEL_NE);
    CEntityRef port;
    port.SetLevels(1, Number(SelectedData(IDC_SEL_SHELF)), Number(SelectedData(IDC_SEL_SLOT)),
                   Number(SelectedData(IDC_SEL_PORT)), 0);
    // -1 equals neither menu class, so a port without a known model ends in the wrong-type error
    // below.
    int menuClass = -1;
    {
        // Only the menu class is carried out of this block, so this lock is released before a
        // modal dialog opens.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store, kStorePassWaitMs);
        CNeRecord* ne = hold ? store.FindNe(neId) : nullptr;
        if (ne == nullptr) {
            ShowErrorById(IDS_ERR_UNKNOWN_NE, IDC_SEL_NE);
            return;
        }
        if (const CEntityModel* model = store.FindEntityModel(GetEntityTypeByAddress(ne, port.Address())))
            menuClass = model->menuClass;
    }
    // Dereferenced without a test: this relies on OnFirstShowHook having closed the dialog for a
    // mode that has no row.
    const ModeRow& row = *RowOfMode(mode_);
    const bool adsl = menuClass == kMenuClassAdslPort;
    // In kBitsAllocation an SHDSL port, menu class 29, leaves both flags false and is refused,
    // while an ADSL port, class 6, goes on.
    const bool shdsl = menuClass == kMenuClassShdslPort && row.shdslAdmitted;
    if (!adsl && !shdsl) {
        ShowErrorById(IDS_ERR_WRONG_ENTITY_TYPE, IDC_SEL_SLOT);
        return;
    }
    // An SHDSL port's dialog would read what the mode may not serve: the
    // box says so, and nothing opens.
    if (shdsl && RefuseUnserved(row.shdslTable, kEmsQuery, IDS_FAIL_QUERY))
        return;
    // kRateStatus has no function of its own for either kind, so it reaches the opener, which gets
    // the mode and the line kind to choose by. With no opener registered, nothing opens.
    if (const OpenFn open = adsl ? row.adsl : row.shdsl) {
        open(neId, port);
    } else if (const auto& other = Opener<opens::XdslPortFunction>()) {
        other(mode_, shdsl, neId, port);
    }
}

} // namespace ovram
