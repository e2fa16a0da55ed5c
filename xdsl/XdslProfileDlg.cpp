/*
 * Does the part of the profile dialogs' work that does not depend on the record type: trimming and
 * checking a typed name, setting the caption, and asking the NE whether a change is allowed. Both
 * checks return false to stop an OK handler before anything is written.
 */
#include "xdsl/XdslProfileDlg.h"

#include "core/NetAddress.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {

bool CheckProfileName(CKDialog& dialog, int editId, bool adding, std::string& name)
{
    const std::string typed = dialog.GetDlgItemText(editId);
    const auto first = typed.find_first_not_of(" \t\r\n");
    name = first == std::string::npos ? std::string()
                                      : typed.substr(first, typed.find_last_not_of(" \t\r\n") - first + 1);
    if (name.empty()) {
        dialog.ShowErrorById(IDS_ERR_DATA_BLANK, editId);
        return false;
    }
    // Outside add mode the name edit is read-only, so a name that already exists passes even with
    // characters a new one may not have.
    if (!adding)
        return true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsHostNameChar(static_cast<unsigned char>(name[i])) == 0) {
            dialog.ShowErrorById(IDS_ERR_INVALID_CHARACTERS, editId);
            // The trimmed name starts where the first non-blank of the edit does.
            const auto at = static_cast<int>(first + i);
            if (auto* edit = dialog.Item<ui::Edit>(editId))
                edit->SetSel(at, at + 1);
            return false;
        }
    }
    return true;
}

void ShowProfileCaption(CKDialog& dialog, int nameId, bool adding, const std::string& name, int templateMode)
{
    dialog.SetControlReadOnly(nameId, adding ? 0 : 1);
    dialog.SetTitleString(adding ? title::kNew : title::kText, name, nullptr, 1);
    if (templateMode != 0)
        dialog.SetTitle(title::kText | title::kBefore, "{Template}");
    else
        dialog.SetTitle(title::kLocation | title::kNe);
}

bool NeAllowsChange(CKDialog& dialog, TableCode table, const ConsistencyCheckRecord& candidate, unsigned rule,
                    int messageId, int controlId)
{
    // An empty verdict means the check itself could not be made; it refuses the change just as a
    // set rule bit does.
    const auto verdict = RunConsistencyCheck(dialog, table, candidate);
    if (!verdict)
        return false;
    if (CheckRuleSet(*verdict, rule)) {
        dialog.ShowErrorById(messageId, controlId);
        return false;
    }
    return true;
}

} // namespace ovram
