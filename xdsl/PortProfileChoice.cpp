#include "xdsl/PortProfileChoice.h"

#include <algorithm>
#include <cctype>

#include "core/EntityAddress.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "kit/MessageOps.h"
#include "kit/StoreLock.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kPortLevels = 4;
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
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog.GetNeId())) : nullptr;
    const char* name = ne != nullptr ? store.FormatEntityName(ne, dialog.GetEntity().Address(), 0, 0) : nullptr;
    dialog.SetDlgItemText(nameId, name != nullptr ? name : "");
    return true;
}

int SelectProfileName(ui::ComboBox& combo, const std::string& name)
{
    int found = kNoneEntry;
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
    if (at < 0 || !chosen)
        return portName;
    return at == kNoneEntry ? std::string() : combo.GetLBText(at);
}

} // namespace ovram
