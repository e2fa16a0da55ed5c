/*
 * Lets a dialog on one port pick profiles by name from combos and works out which name to write
 * for each. SelectPortName sets a combo from the port's own name and clears the list's chosen
 * mark; a selection by the person, caught through BindProfileLists, sets it. NameToWrite then uses
 * that mark to decide between the combo's entry and the port's name.
 */
#include "xdsl/PortProfileChoice.h"

#include <algorithm>
#include <cctype>

#include "core/EntityAddress.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kPortLevels = 4;
// Real profiles start at entry 1, so "above kNoneEntry" rules out both this entry and the -1 of no
// selection.
constexpr int kNoneEntry = 0;

} // namespace

bool StartOnPort(CKDialog& dialog, int nameId)
{
    if (dialog.GetEntity().Address().count != kPortLevels) {
        ShowErrorMessage(IDS_ERR_INTERNAL);
        dialog.EndDialog(ui::IDCANCEL);
        return false;
    }
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    // Without the lock or the NE the name field stays empty, and the dialog still opens.
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog.GetNeId())) : nullptr;
    const char* name = ne != nullptr ? store.FormatEntityName(ne, dialog.GetEntity().Address(), 0, 0) : nullptr;
    dialog.SetDlgItemText(nameId, name != nullptr ? name : "");
    return true;
}

int SelectProfileName(ui::ComboBox& combo, const std::string& name)
{
    int found = kNoneEntry;
    // An empty name skips the loop and selects entry 0; otherwise the first match ends it.
    for (int i = kNoneEntry + 1; !name.empty() && i < combo.GetCount() && found == kNoneEntry; ++i) {
        const std::string text = combo.GetLBText(i);
        if (std::equal(text.begin(), text.end(), name.begin(), name.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            found = i;
    }
    (void)combo.SetCurSel(found);
    return found;
}

std::string ProfileNameToWrite(const ui::ComboBox& combo, bool chosen, const std::string& portName)
{
    const int at = combo.GetCurSel();
    // A port holding "gold" that the combo lacks opens on entry 0 with chosen false, so "gold" is
    // written back; an empty name goes out only once the person picks entry 0.
    if (at < 0 || !chosen)
        return portName;
    return at == kNoneEntry ? std::string() : combo.GetLBText(at);
}

CLinePortDlg::CLinePortDlg(int templateId, int nameId, ui::Window* parent)
    : CKDialog(templateId, parent), nameId_(nameId)
{
}

void CLinePortDlg::BindProfileLists(std::span<ProfileList> lists)
{
    // The handlers keep references to the span's elements, so these must stay in place as long as
    // the handlers can run.
    for (ProfileList& list : lists) {
        // Only the person's choice notifies: the program's selections are quiet.
        OnCommandCode(list.combo, ui::CBN_SELCHANGE, [this, &list] {
            list.chosen = true;
            OnSelChange(list);
        });
        OnCommandId(list.show, [this, &list] { OnShow(list); });
    }
}

bool CLinePortDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    if (!StartOnPort(*this, nameId_))
        return false;
    SetTitle(title::kNe | title::kLocation);
    (void)UpdateData(false);
    return true;
}

void CLinePortDlg::SelectPortName(ProfileList& list)
{
    // Names are matched without regard to case; " <none>" when the port's
    // profile is not offered.
    (void)SelectProfileName(*Item<ui::ComboBox>(list.combo), *list.portName);
    // Cleared on each fill, so an earlier choice does not count for the newly selected name.
    list.chosen = false;
    OnSelChange(list);
}

void CLinePortDlg::OnSelChange(const ProfileList& list)
{
    EnableControl(list.show, Item<ui::ComboBox>(list.combo)->GetCurSel() > kNoneEntry ? 1 : 0);
}

void CLinePortDlg::OnShow(const ProfileList& list)
{
    const auto* combo = Item<ui::ComboBox>(list.combo);
    const int at = combo->GetCurSel();
    if (at > kNoneEntry)
        ShowProfile(list, combo->GetLBText(at));
}

std::string CLinePortDlg::NameToWrite(const ProfileList& list) const
{
    // Left as it opened, or never filled: the port keeps what it had.
    return ProfileNameToWrite(*Item<ui::ComboBox>(list.combo), list.chosen, *list.portName);
}

} // namespace ovram
