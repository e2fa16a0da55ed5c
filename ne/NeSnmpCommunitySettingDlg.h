#pragma once
// One SNMP community of an NE: its name and permission. Adding sends the
// community to the NE's table; modifying changes the permission of an
// existing name. After OK the caller reads the record sent.
//
//   CNeSnmpCommunitySettingDlg dlg;
//   dlg.SetNeEntity(neId);
//   dlg.SetAccessMode(kAccessModify);        // or kAccessAdd
//   dlg.SetRecord(record);                   // modify: the record the list read
//   if (dlg.DoModal() == ui::IDOK) ... dlg.GetRecord() ...

#include <cstdint>
#include <string>

#include "core/wire/layouts/CommandRecords.h"
#include "kit/KDialog.h"

namespace ovram {

// The privilege function of the NE's SNMP communities.
// A community's permission: read / write / create, else read-only as sent.
inline constexpr std::uint32_t kPermissionReadWrite = 2;
inline constexpr std::uint32_t kPermissionReadOnly = 1;
// The row state of an enabled community or manager.
inline constexpr std::uint32_t kRowEnabled = 1;

// "read / write / create" for kPermissionReadWrite, else "read-only".
const char* PermissionText(std::uint32_t permission);

// Reads a community name from an edit of the dialog, trimmed; refuses a blank
// one, or one with a character a community may not hold (that character is
// selected), in the dialog's hint line. True when it passes.
bool ReadCommunityEdit(CKDialog& dialog, int editId, std::string& name);

class CNeSnmpCommunitySettingDlg : public CKDialog {
public:
    explicit CNeSnmpCommunitySettingDlg(ui::Window* parent = nullptr);

    // Modify: the community as the list read it; what the person leaves goes
    // back as the NE holds it.
    void SetRecord(const NeSnmpCommunityRecord& record) { record_ = record; }
    const NeSnmpCommunityRecord& GetRecord() const { return record_; }

    void OnFirstShowHook() override;

protected:
    void OnOK() override;

private:
    NeSnmpCommunityRecord record_{{}, {}, kPermissionReadOnly, kRowEnabled};
};

} // namespace ovram
