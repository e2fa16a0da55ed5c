#pragma once
// The user accounts of the server: CUserListDlg lists the users of a
// location (within the login user's scope) and CUserDataSettingDlg adds,
// shows or modifies one. Changes go to the server as requests; the data
// store learns them from the server's announcements.
//
// The role rules (server/users/UserAdminRules.h) decide who may open,
// re-role and delete whom; the dialogs ask them again right before each
// request, since the server is the only other party that could.

#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

class CUserDataSettingDlg : public CKDialog {
public:
    CUserDataSettingDlg();

    void SetAccessMode(std::uint8_t mode) override;
    // The record OK sent (after a successful OK).
    const UserDataRecord& SentRecord() const { return user_; }
    // Whether a password was typed (the stored digest goes back unchanged
    // otherwise).
    bool IsPasswordEdited() const { return passwordEdited_; }

protected:
    bool OnInitDialog() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

private:
    bool IsSelf() const;
    int ChosenRole() const;
    void ShowRole(int role);
    void ApplyRoleChoices();

    UserDataRecord user_{};
    std::string storedDigest_;
    int initialRole_ = 2;
    int targetRole_ = 2;
    bool passwordEdited_ = false;
};

class CUserListDlg : public CKListDialog {
public:
    // One row: a user as the data store held it when the list was filled.
    struct Row {
        std::uint32_t number = 0;
        int role = -1;
        char name[11] = {};
        std::string location;
        std::string fullName;
        std::string telephone;
        std::string division;
        std::string address;
        std::string comment;
    };

    CUserListDlg();
    const std::vector<Row>& Rows() const { return rows_; }

protected:
    bool OnInitDialog() override;
    void OnRowOpen(int row) override;

private:
    void Fill(const std::string& select);
    // The user of the selected row; empty (after 20010) when none.
    std::string SelectedUser(bool askForOne);
    void OpenUser(std::uint8_t mode);
    void OnAdd();
    void OnDelete();
    void OnOperationLog();

    std::vector<Row> rows_;
};

// Role pictures of the user lists, by role number; kRoleImageOther for a
// role this client does not know.
inline constexpr int kRoleImages[] = {48, 49, 50};
inline constexpr int kRoleImageOther = 51;
int RoleImage(int role);

// Black on the tree colours of the Administrator's, Manager's and unknown
// role's pictures, on white for a User: the user lists' row colours.
void SetRoleRowColors(CKDialog& dialog);

} // namespace ovram
