#pragma once
// The secured hosts of an NE: address ranges whose hosts may use the NE's
// SNMP, TELNET, FTP and TFTP services, and whether the NE checks them at
// all. The list shows each range with its services (an inverted range is
// marked as not in force) and opens CNeSecuredHostDlg to change one and
// CSecuredHostSettingDlg to switch the checks.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KListDialog.h"

namespace ovram {

// Service bits of a secured host range.
inline constexpr std::uint32_t kServiceSnmp = 0x80;
inline constexpr std::uint32_t kServiceTelnet = 0x40;
inline constexpr std::uint32_t kServiceFtp = 0x20;
inline constexpr std::uint32_t kServiceTftp = 0x10;

// "SNMP,TELNET,FTP,TFTP" for the bits set, in that order.
std::string SecuredHostServicesText(std::uint32_t services);

class CNeSecuredHostDlg : public CKDialog {
public:
    explicit CNeSecuredHostDlg(ui::Window* parent = nullptr);
    // Before DoModal: the range shown; after OK: the range as sent.
    void SetRecord(const SecuredHostRecord& r) { record_ = r; }
    const SecuredHostRecord& GetRecord() const { return record_; }

    void OnFirstShowHook() override;

protected:
    void OnOK() override;

private:
    SecuredHostRecord record_{};
};

class CNeSecuredHostListDlg : public CKListDialog {
public:
    enum ColumnIndex : int { kColIndex = 0, kColFrom = 1, kColTo = 2, kColServices = 3 };

    explicit CNeSecuredHostListDlg(ui::Window* parent = nullptr);

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;
    void OnRowOpen(int /*row*/) override { OnModify(); }

private:
    void ShowRows();
    void ShowState(bool enabled);
    void OnModify();
    void OnChangeState();

    std::vector<SecuredHostRecord> rows_;
    // The checks' switch as read from the NE; none when the read failed.
    std::optional<std::uint32_t> state_;
};

} // namespace ovram
