#pragma once
// Cascades of NEs: a root NE manages remote NEs in a subnet of its own.
// CCascadedManagementDlg sets an NE's part (state, role, the root's address
// and subnet); CRemoteNeListDlg keeps a root's remote NEs, edited one at a
// time in CRemoteNeSettingDlg. Everything lives on the NE.

#include <cstdint>
#include <string>
#include <vector>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"
#include "ne/NeSnmpListDlg.h"

namespace ovram {

// Administrative state and role as the NE's tables hold them.
inline constexpr std::uint32_t kCascadeEnabled = 1;
inline constexpr std::uint32_t kCascadeDisabled = 2;
inline constexpr std::uint32_t kCascadeRoot = 1;
inline constexpr std::uint32_t kCascadeRemote = 2;

class CCascadedManagementDlg : public CKDialog {
public:
    explicit CCascadedManagementDlg(ui::Window* parent = nullptr);
    const CascadedManagementRecord& GetRecord() const { return record_; }

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The root's address and subnet mean something for a root only.
    void OnRoleChanged();
    bool RootChosen() const;
    // What the prefix field edits: the mask as its leading one bits.
    struct View {
        std::uint32_t prefix = 0;
    };
    CascadedManagementRecord record_{};
    View view_{};
    std::uint32_t shownPrefix_ = 0;
};

class CRemoteNeSettingDlg : public CKDialog {
public:
    explicit CRemoteNeSettingDlg(ui::Window* parent = nullptr);

    // Modify and show: the remote NE's identifier, looked up on the NE.
    void SetRemoteNeId(std::uint32_t id) { id_ = id; }
    // After OK: the remote NE as sent, its password wiped.
    const RemoteNeRecord& GetRecord() const { return record_; }

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Another remote NE or the root holds the address (10307 shown); false
    // also when a query failed (its box shown).
    bool AddressIsFree(const std::uint8_t* address, std::uint32_t id);
    std::uint32_t id_ = 0;
    RemoteNeRecord record_{};
    std::string shownNote_;
};

class CRemoteNeListDlg : public CNeSnmpListDlg {
public:
    explicit CRemoteNeListDlg(ui::Window* parent = nullptr);

protected:
    void Fill() override;
    void OnDrawHook(ui::DeviceContext& dc) override;
    void OnRowOpen(int /*row*/) override { OnShow(); }
    void OnCustomDrawCell(int item, int column, ui::Color& text, ui::Color& left, ui::Color& right,
                          int listId) override;

private:
    void WriteRow(int row, const RemoteNeRecord& r);
    std::uint32_t RowId(int row) const;
    // The setting dialog of the selected row in the mode; a modify that ends
    // with OK rewrites the row.
    void OpenSelectedRow(int accessMode);
    void OnShow();
    void OnModify();
    void OnAdd();
    void OnDelete();
};

} // namespace ovram
