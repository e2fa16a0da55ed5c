#pragma once
// CUserAccessControlListDlg: an Administrator sets, for each of the three
// roles, the access letter of every access item named in the configuration
// file ([ACL] ITEM1..ITEM60), and saves the three privilege strings to the
// server. The data store changes only when the server announces them.

#include <array>
#include <string>

#include "kit/KListDialog.h"
#include "server/users/UserAdminRules.h"

namespace ovram {

class CUserAccessControlListDlg : public CKListDialog {
public:
    CUserAccessControlListDlg();

    // The role whose letters the list shows and edits (0..2).
    int GetRole() const { return role_; }
    // The dialog's copy of a role's letters.
    const std::string& Letters(int role) const { return letters_[static_cast<std::size_t>(role)]; }

protected:
    bool OnInitDialog() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnListSelChanged(int item, int listId) override;
    void OnCancel() override;

private:
    void OnRoleChanged(int role);
    void ShowRoleLetters();
    void OnBoxClicked(AccessBox box);
    void OnSave();
    AccessBoxes BoxesShown() const;
    void ShowBoxes(const AccessBoxes& boxes);

    int role_ = 2;
    std::array<std::string, 3> letters_;
    bool changed_ = false;
};

} // namespace ovram
