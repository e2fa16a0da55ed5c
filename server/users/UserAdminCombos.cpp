/*
 * Fills the dialogs' combo boxes from the data store and reads selections back. Each fill empties
 * the box, adds its fixed first item if it has one, walks the store under a CStoreLock and then
 * restores the selection; when the lock is not held, the store's items are simply left out.
 * Location and NE items carry their id as item data, which SelectedData returns, while users are
 * matched by name.
 */
#include "server/users/UserAdminCombos.h"

#include <algorithm>
#include <vector>

#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/Settings.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "core/StoreLock.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Lists a location before its children and takes siblings in the loop, so the recursion goes only
// as deep as the tree. The location passed in brings its later siblings with it.
void AppendSubtree(ui::ComboBox& combo, const CLocationRecord* location)
{
    for (; location != nullptr; location = location->GetNextSibling()) {
        (void)combo.SetItemData(combo.AddString(location->name), location->id);
        AppendSubtree(combo, location->GetFirstChild());
    }
}

void SelectData(ui::ComboBox& combo, std::uint32_t data)
{
    const int at = combo.FindItemData(data);
    (void)combo.SetCurSel(at >= 0 ? at : 0);
}

} // namespace

void FillScopeLocations(ui::ComboBox& combo, bool withRoot, std::uint32_t selected)
{
    combo.ResetContent();
    if (withRoot)
        (void)combo.SetItemData(combo.AddString(kRootLocationName), 0);
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    if (lock.Held()) {
        if (const std::uint32_t scope = store.UserScope(); scope != 0) {
            // The scope location is added by itself and only its children are handed on, because
            // AppendSubtree(top) would also list the siblings of top, which lie outside the scope.
            if (const CLocationRecord* top = store.FindLocation(scope)) {
                (void)combo.SetItemData(combo.AddString(top->name), top->id);
                AppendSubtree(combo, top->GetFirstChild());
            }
        } else {
            AppendSubtree(combo, store.FirstRootLocation());
        }
    }
    SelectData(combo, selected);
}

void FillLocationNes(ui::ComboBox& combo, std::uint32_t locationId, std::uint32_t selected)
{
    combo.ResetContent();
    if (locationId == 0)
        (void)combo.SetItemData(combo.AddString(ui::LoadString(IDS_ALL)), 0);
    CDataStore& store = BaseHost().Store();
    const int includeSub = static_cast<int>(ReadSetting(Setting::IncludeSubNe, BaseHost().ProfilePath()));
    CStoreLock lock(store);
    if (lock.Held()) {
        for (CNeRecord* ne = store.FirstNe(); ne != nullptr; ne = ne->next) {
            const CLocationRecord* own =
                ne->locationId > 0 ? store.FindLocation(static_cast<std::uint32_t>(ne->locationId)) : nullptr;
            if (NeMatchesLocation(ne, own, locationId, includeSub, 0) != 0)
                (void)combo.SetItemData(combo.AddString(ne->name), ne->neId);
        }
    }
    SelectData(combo, selected);
}

void FillScopeUsers(ui::ComboBox& combo, const std::string& selected)
{
    combo.ResetContent();
    (void)combo.SetItemData(combo.AddString(ui::LoadString(IDS_ALL)), 0);
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    if (lock.Held()) {
        for (std::size_t i = 0; i < store.UserCount(); ++i) {
            const CUserRecord* user = store.UserAt(i);
            if (user != nullptr && user->inScope != 0)
                (void)combo.AddString(user->name);
        }
    }
    // Index 0 is the <ALL> item, so a failed search falls back to it.
    const int at = selected.empty() ? -1 : combo.FindStringExact(0, selected);
    (void)combo.SetCurSel(at > 0 ? at : 0);
}

std::string UserLocationName(std::uint32_t locationId)
{
    CDataStore& store = BaseHost().Store();
    CStoreLock lock(store);
    // An unknown id or a lock not held also ends in the root name.
    const CLocationRecord* location = lock.Held() && locationId != 0 ? store.FindLocation(locationId) : nullptr;
    return location != nullptr ? location->name : kRootLocationName;
}

std::uint32_t SelectedData(const ui::ComboBox& combo)
{
    // 0 is also the id of the <Root> and <ALL> items, so the result alone does not tell them from
    // no selection.
    const int at = combo.GetCurSel();
    return at >= 0 ? combo.GetItemData(at) : 0;
}

std::string TrimUserText(const std::string& text)
{
    constexpr const char* kBlanks = " \t\r\n";
    // For " ab " first is 1 and the last non-blank is 2, so two characters are kept.
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

} // namespace ovram
