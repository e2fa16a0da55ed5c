#pragma once
// The NE's own login accounts. The list shows them with their role and
// state, deletes them, and opens the setting dialog, which adds an account
// or sends a new password and role for an existing one. "admin" is the NE's
// built-in account: it is never deleted and its role never changes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/wire/layouts/CommandRecords.h"
#include "kit/KDialog.h"
#include "ne/NeSnmpListDlg.h"

namespace ovram {

// The role of an account: administrator, anything else a guest.
inline constexpr std::uint32_t kAccountAdministrator = 2;
inline constexpr std::uint32_t kAccountGuest = 1;
// The name of the NE's built-in account (compared exactly).
inline constexpr const char* kBuiltInAccount = "admin";

class CNeUserAccountSettingDlg : public CKDialog {
public:
    explicit CNeUserAccountSettingDlg(ui::Window* parent = nullptr);

    // Modify: the account as the list read it (its password wiped), and
    // whether its role may change.
    void SetAccount(const NeUserAccountRecord& record, bool roleMayChange);
    // After OK: the account as sent, its password already wiped.
    const NeUserAccountRecord& GetRecord() const { return record_; }

    void OnFirstShowHook() override;

protected:
    void OnOK() override;

private:
    bool Adding() const { return GetAccessMode() == kAccessAdd; }
    NeUserAccountRecord record_{};
    bool roleMayChange_ = true;
};

class CNeUserAccountListDlg : public CNeSnmpListDlg {
public:
    explicit CNeUserAccountListDlg(ui::Window* parent = nullptr);

protected:
    void Fill() override;
    void OnRowOpen(int /*row*/) override { OnModify(); }
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;

private:
    // A new row for the account, numbered next; the built-in account's
    // item data carries the built-in mark.
    int AppendAccount(const NeUserAccountRecord& r);
    // The row's texts and the account they show, kept by the row's number.
    void WriteRow(int row, const NeUserAccountRecord& r);
    bool IsBuiltIn(int row) const;
    void OnModify();
    void OnAdd();
    void OnDelete();

    std::map<std::intptr_t, NeUserAccountRecord> records_;
};

} // namespace ovram
