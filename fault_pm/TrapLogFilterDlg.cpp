/*
 * Edits the stored trap log filter: a location, an NE, an equipment position and a set of
 * severities. The combos form a chain in which a change refills or resets those below it, so the
 * stored filter is restored from the top down with the same handlers the user's changes run. The
 * store is locked while its records fill the combos. OnOK packs the choices into an entity index
 * and a mask, hands them to the host and saves the settings.
 */
#include "fault_pm/TrapLogFilterDlg.h"

#include "core/Settings.h"
#include "fault_pm/AlarmPresentation.h"
#include "core/StoreLock.h"
#include "fault_pm/EntityPickers.h"
#include "kit/BaseHost.h"
#include "platform/Resources.h"
#include "res/ids/FaultPm.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// What the filter dialog checks: the trap log's own function.
// Mask bits of the stored filter.
constexpr std::uint32_t kBelowToo = 0x80000000u;

// One row ties a check box to its member and its mask bit, so loading and saving cannot disagree.
// Clear uses bit 0, below the others: critical and clear together make 2 + 1 = 3.
struct SeverityBox {
    int controlId;
    int CTrapLogFilterDlg::Severities::*member;
    std::uint32_t maskBit;
};
constexpr SeverityBox kBoxes[] = {
    {IDC_SEVERITY_CRITICAL, &CTrapLogFilterDlg::Severities::critical, 1u << 1},
    {IDC_SEVERITY_MAJOR, &CTrapLogFilterDlg::Severities::major, 1u << 2},
    {IDC_SEVERITY_MINOR, &CTrapLogFilterDlg::Severities::minor, 1u << 3},
    {IDC_SEVERITY_WARNING, &CTrapLogFilterDlg::Severities::warning, 1u << 4},
    {IDC_SEVERITY_INFO, &CTrapLogFilterDlg::Severities::info, 1u << 5},
    {IDC_SEVERITY_CLEAR, &CTrapLogFilterDlg::Severities::clear, 1u << 0},
};

// The order is that of the address parts, because OnOK uses the position in this list as the level
// index.
constexpr int kLevelCombos[] = {IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT};

} // namespace

CTrapLogFilterDlg::CTrapLogFilterDlg(ui::Window* parent) : CKDialog(IDD_TRAP_LOG_FILTER, parent)
{
    static const Field<Severities> kFields[] = {
        {IDC_SEVERITY_CRITICAL, &Severities::critical, field::Check{}},
        {IDC_SEVERITY_MAJOR, &Severities::major, field::Check{}},
        {IDC_SEVERITY_MINOR, &Severities::minor, field::Check{}},
        {IDC_SEVERITY_WARNING, &Severities::warning, field::Check{}},
        {IDC_SEVERITY_INFO, &Severities::info, field::Check{}},
        {IDC_SEVERITY_CLEAR, &Severities::clear, field::Check{}},
    };
    // Once bound, the severities move between members and check boxes through UpdateData: false
    // shows them, true reads them back.
    BindFields(severities_, kFields);
    OnCommandCode(IDC_FILTER_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
    OnCommandCode(IDC_FILTER_NE, ui::CBN_SELCHANGE, [this] { OnNeChanged(); });
    OnCommandCode(IDC_FILTER_SHELF, ui::CBN_SELCHANGE, [this] { OnShelfChanged(); });
    OnCommandCode(IDC_FILTER_SLOT, ui::CBN_SELCHANGE, [this] { OnSlotChanged(); });
    // Nothing lies below the port, so a change here just reads the controls and refills no combo.
    OnCommandCode(IDC_FILTER_PORT, ui::CBN_SELCHANGE, [this] { (void)UpdateData(true); });
    SetContract({.open = ByMode(PrivilegeFunction::ActiveAlarms)});
}

bool CTrapLogFilterDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    return true;
}

void CTrapLogFilterDlg::OnFirstShowHook()
{
    // Locations, NEs and their equipment as the notifications leave them.
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    // The zeros stand for an empty filter if the host fills in nothing: no severity is ticked and
    // the NE combo stays at its first item.
    std::uint32_t location = 0, neId = 0, entity = 0, mask = 0;
    (void)BaseHost().GetTrapLogFilter(&location, &neId, &entity, &mask);
    for (const SeverityBox& box : kBoxes)
        severities_.*box.member = (mask & box.maskBit) != 0 ? 1 : 0;

    FillLocationCombo(location);
    // The location must be selected first, because the NE combo lists the NEs that match it.
    FillNeCombo(SelectedData(IDC_FILTER_LOCATION), neId);
    (void)UpdateData(false);
    // The members have been written to the controls before this call, because OnNeChanged starts
    // by reading the controls back and would otherwise overwrite the loaded severities. It also
    // fills the shelf combo that the selections below rely on.
    OnNeChanged();

    auto* shelf = Item<ui::ComboBox>(IDC_FILTER_SHELF);
    auto* slot = Item<ui::ComboBox>(IDC_FILTER_SLOT);
    auto* port = Item<ui::ComboBox>(IDC_FILTER_PORT);
    const EntityAddress a = EntityIndexToAddress(entity);
    const bool belowToo = (mask & kBelowToo) != 0;
    // The level combos list the positions in order, so item n is level
    // number n and item 0 is " <none>".
    const auto restTo = [&](std::initializer_list<int> combos) {
        for (int id : combos) {
            if (belowToo)
                SelectLast(id);
            else
                (void)Item<ui::ComboBox>(id)->SetCurSel(0);
        }
    };
    // The depth of the stored address tells how many combos get a position. Each handler is called
    // right after its selection, because the next combo has no positions to select until it has
    // been refilled.
    switch (a.count) {
    case kLevelNe:
        restTo({IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT});
        // Without a particular shelf there are no slots or ports to choose from.
        EnableControl(IDC_FILTER_SLOT, 0);
        EnableControl(IDC_FILTER_PORT, 0);
        break;
    case kLevelShelf:
        (void)shelf->SetCurSel(a.shelf);
        OnShelfChanged();
        restTo({IDC_FILTER_SLOT, IDC_FILTER_PORT});
        EnableControl(IDC_FILTER_PORT, 0);
        break;
    case kLevelSlot:
        (void)shelf->SetCurSel(a.shelf);
        OnShelfChanged();
        (void)slot->SetCurSel(a.slot);
        OnSlotChanged();
        restTo({IDC_FILTER_PORT});
        break;
    // The address reaches the lowest combo, so there is nothing left for restTo to set.
    case kLevelPort:
        (void)shelf->SetCurSel(a.shelf);
        OnShelfChanged();
        (void)slot->SetCurSel(a.slot);
        OnSlotChanged();
        (void)port->SetCurSel(a.port);
        break;
    // Any other depth keeps what OnNeChanged selected.
    default:
        break;
    }
}

void CTrapLogFilterDlg::OnDrawHook(ui::DeviceContext& dc)
{
    for (const SeverityLegend& legend : SeverityLegends())
        PaintListIcon(*this, dc, legend.controlId, legend.icon);
}

std::uint32_t CTrapLogFilterDlg::SelectedData(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo != nullptr ? combo->GetCurSel() : -1;
    return at >= 0 ? combo->GetItemData(at) : 0;
}

// In the level combos the last item is " <ALL>", whatever the number of positions before it.
void CTrapLogFilterDlg::SelectLast(int comboId)
{
    auto* combo = Item<ui::ComboBox>(comboId);
    (void)combo->SetCurSel(combo->GetCount() - 1);
}

void CTrapLogFilterDlg::FillLocationCombo(std::uint32_t selectId)
{
    FillLocationPicker(BaseHost().Store(), *Item<ui::ComboBox>(IDC_FILTER_LOCATION), "", selectId);
}

// Callers hold the store lock, since the walk follows the next pointers of live NE records.
void CTrapLogFilterDlg::FillNeCombo(std::uint32_t locationId, std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    const bool includeSub = ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()) == 1;
    auto* combo = Item<ui::ComboBox>(IDC_FILTER_NE);
    combo->ResetContent();
    (void)combo->SetItemData(combo->AddString(ui::LoadString(IDS_ALL)), 0);
    for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next)
        if (NeMatchesLocation(store, ne, locationId, includeSub, false))
            (void)combo->SetItemData(combo->AddString(ne->name), ne->neId);
    (void)combo->SetCurSel(0);
    // An NE that is 0, or that the chosen location does not list, leaves " <ALL>" selected.
    const int at = neId != 0 ? combo->FindItemData(neId) : -1;
    if (at >= 0)
        (void)combo->SetCurSel(at);
}

void CTrapLogFilterDlg::OnLocationChanged()
{
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    if (!UpdateData(true))
        return;
    // The current NE is read before the combo is emptied, so it stays selected if it also belongs
    // to the new location.
    FillNeCombo(SelectedData(IDC_FILTER_LOCATION), SelectedData(IDC_FILTER_NE));
    (void)UpdateData(false);
    OnNeChanged();
}

void CTrapLogFilterDlg::SetNoneAndAll(int comboId, bool selectAll)
{
    auto* combo = Item<ui::ComboBox>(comboId);
    combo->ResetContent();
    (void)combo->SetItemData(combo->AddString(ui::LoadString(IDS_NONE)), kNone);
    (void)combo->SetItemData(combo->AddString(ui::LoadString(IDS_ALL)), kAll);
    (void)combo->SetCurSel(selectAll ? 1 : 0);
    EnableControl(comboId, 0);
}

void CTrapLogFilterDlg::OfferLevel(int comboId, LevelFiller fill, CNeRecord* ne, const EntityAddress& address)
{
    auto* combo = Item<ui::ComboBox>(comboId);
    fill(BaseHost().Store(), *combo, ne, address, ui::LoadString(IDS_NONE).c_str());
    (void)combo->SetItemData(combo->AddString(ui::LoadString(IDS_ALL)), kAll);
    SelectLast(comboId);
    EnableControl(comboId, 1);
}

void CTrapLogFilterDlg::OnNeChanged()
{
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    if (!UpdateData(true))
        return;
    // Without an NE the shelf combo offers " <none>" and " <ALL>" alone.
    OfferLevel(IDC_FILTER_SHELF, FillShelfComboEx, BaseHost().Store().FindNe(SelectedData(IDC_FILTER_NE)),
               EntityAddress{});
    // A new NE makes the old slot and port meaningless, so both are reset and stay disabled until
    // a shelf is chosen.
    SetNoneAndAll(IDC_FILTER_SLOT, true);
    SetNoneAndAll(IDC_FILTER_PORT, true);
    (void)UpdateData(false);
}

void CTrapLogFilterDlg::OnShelfChanged()
{
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    if (!UpdateData(true))
        return;
    CNeRecord* ne = BaseHost().Store().FindNe(SelectedData(IDC_FILTER_NE));
    const EntityAddress a = MakeEntityAddress(1, static_cast<std::uint8_t>(SelectedData(IDC_FILTER_SHELF)), 0, 0, 0);
    if (ne != nullptr && a.count == kLevelShelf) {
        OfferLevel(IDC_FILTER_SLOT, FillSlotComboEx, ne, a);
        SetNoneAndAll(IDC_FILTER_PORT, true);
    } else {
        const bool all = Item<ui::ComboBox>(IDC_FILTER_SHELF)->GetCurSel() != 0;
        SetNoneAndAll(IDC_FILTER_SLOT, all);
        SetNoneAndAll(IDC_FILTER_PORT, all);
    }
    (void)UpdateData(false);
}

void CTrapLogFilterDlg::OnSlotChanged()
{
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    if (!UpdateData(true))
        return;
    CNeRecord* ne = BaseHost().Store().FindNe(SelectedData(IDC_FILTER_NE));
    const EntityAddress a = MakeEntityAddress(1, static_cast<std::uint8_t>(SelectedData(IDC_FILTER_SHELF)),
                                              static_cast<std::uint8_t>(SelectedData(IDC_FILTER_SLOT)), 0, 0);
    // Ports are offered for a known NE with both a real shelf and a real slot.
    if (ne != nullptr && a.count == kLevelSlot)
        OfferLevel(IDC_FILTER_PORT, FillPortComboEx, ne, a);
    else
        SetNoneAndAll(IDC_FILTER_PORT, true);
    (void)UpdateData(false);
}

void CTrapLogFilterDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const std::uint32_t location = SelectedData(IDC_FILTER_LOCATION);
    const std::uint32_t ne = SelectedData(IDC_FILTER_NE);
    std::uint32_t levels[3] = {};
    std::uint32_t mask = 0;
    for (int i = 0; i < 3; ++i) {
        levels[i] = SelectedData(kLevelCombos[i]);
        // One level at " <ALL>" is enough to set the bit. Shelf 2 with slot and port at " <ALL>"
        // is stored as the address of shelf 2 plus this bit, and the next opening shows the same
        // choice again.
        if (levels[i] == kAll)
            mask = kBelowToo;
    }
    // " <none>" (0) and " <ALL>" (above every level's maximum) end the address.
    const EntityIndex entity = MakeEntityIndex(1, static_cast<std::uint8_t>(levels[0]),
                                               static_cast<std::uint8_t>(levels[1]),
                                               static_cast<std::uint8_t>(levels[2]), 0);
    // The severity bits are added after the loop above, because that loop assigns the mask and
    // would wipe them.
    for (const SeverityBox& box : kBoxes)
        if (severities_.*box.member != 0)
            mask |= box.maskBit;
    // The filter is handed to the host before the save, so that the new values are the current
    // ones when the settings are written.
    BaseHost().SetTrapLogFilter(location, ne, entity, mask);
    (void)BaseHost().SaveSettings("ALARM");
    EndDialog(ui::IDOK);
}

} // namespace ovram
