/*
 * Fills a location combo and an NE combo from the data store and keeps the two in step. The
 * location's item data decides which NEs are listed, so the location combo has to be filled and
 * selected before the NE combo. The two dialog-level functions take the store lock around the
 * whole fill, because the fills walk store records by pointer.
 */
#include "ne/DiagnosticPickers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "core/StoreLock.h"
#include "fault_pm/EntityPickers.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "res/ids/Diagnostics.h"

namespace ovram {

void FillDiagLocationCombo(CKDialog& dialog, int comboId, std::uint32_t selectId)
{
    CDataStore& store = BaseHost().Store();
    auto* combo = dialog.Item<ui::ComboBox>(comboId);
    combo->ResetContent();
    CLocationRecord* scope = store.UserScope() != 0 ? store.FindLocation(store.UserScope()) : nullptr;
    CLocationRecord* start = scope;
    // Without a scope of their own the user gets the company item, with data 0, and the walk
    // starts at the first root location.
    if (start == nullptr) {
        (void)combo->SetItemData(combo->AddString(BaseHost().GetSettings().company), 0);
        start = store.FirstRootLocation();
    }
    // Depth first: a location, its children, then its next sibling. With roots A (child A1) and B,
    // all in scope, a user without a scope sees the company, A, A1, B; a user whose scope is A
    // sees A, A1.
    const auto walk = [&](auto&& self, CLocationRecord* location) -> void {
        for (; location != nullptr; location = location->GetNextSibling()) {
            // A location out of scope is not listed itself, but its children are still visited.
            if (location->inScope == 1)
                (void)combo->SetItemData(combo->AddString(location->name), location->id);
            self(self, location->GetFirstChild());
            // Past the user's own location the tree is no longer the user's.
            if (location == scope)
                break;
        }
    };
    walk(walk, start);
    const int at = combo->FindItemData(selectId);
    (void)combo->SetCurSel(at >= 0 ? at : 0);
}

void FillDiagNeCombo(CKDialog& dialog, int comboId, std::uint32_t locationId, std::uint32_t neId)
{
    CDataStore& store = BaseHost().Store();
    const bool includeSub = ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()) == 1;
    std::vector<const CNeRecord*> nes;
    for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next)
        if (NeMatchesLocation(store, ne, locationId, includeSub, false))
            nes.push_back(ne);
    // strcmp orders by byte value, so "Zone" comes before "alpha"; NEs with equal names keep their
    // store order.
    std::stable_sort(nes.begin(), nes.end(),
                     [](const CNeRecord* a, const CNeRecord* b) { return std::strcmp(a->name, b->name) < 0; });
    auto* combo = dialog.Item<ui::ComboBox>(comboId);
    combo->ResetContent();
    for (const CNeRecord* ne : nes)
        (void)combo->SetItemData(combo->AddString(ne->name), ne->neId);
    // A neId of 0 asks for no particular NE, so the first is chosen; an empty combo gets -1, no
    // selection.
    const int at = neId != 0 ? combo->FindItemData(neId) : -1;
    (void)combo->SetCurSel(at >= 0 ? at : (combo->GetCount() > 0 ? 0 : -1));
}

std::uint32_t SelectedComboData(CKDialog& dialog, int comboId)
{
    auto* combo = dialog.Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    // In the location combo 0 is also the company's data, so there it can mean the whole network
    // as well as no selection.
    return at >= 0 ? combo->GetItemData(at) : 0;
}

void FillDiagPickers(CKDialog& dialog)
{
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    FillDiagLocationCombo(dialog, IDC_DIAG_LOCATION, static_cast<std::uint32_t>(dialog.GetLocationId()));
    FillDiagNeCombo(dialog, IDC_DIAG_NE, SelectedComboData(dialog, IDC_DIAG_LOCATION),
                    static_cast<std::uint32_t>(dialog.GetNeId()));
}

void RefillDiagNeCombo(CKDialog& dialog)
{
    // Read before the refill, which empties the combo and its selection with it.
    const std::uint32_t chosen = SelectedComboData(dialog, IDC_DIAG_NE);
    const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
    FillDiagNeCombo(dialog, IDC_DIAG_NE, SelectedComboData(dialog, IDC_DIAG_LOCATION), chosen);
}

} // namespace ovram
