#pragma once
// One trap manager of an NE: the address the NE sends its traps to, the
// community they carry and their version. OK adds it to the NE's table;
// the caller then reads the record sent.

#include "core/wire/layouts/CommandRecords.h"
#include "kit/KDialog.h"

namespace ovram {

// The trap versions a manager record names.
inline constexpr std::uint32_t kTrapVersionV2c = 1;

// "SNMP v2c" for kTrapVersionV2c, else "SNMP v1".
const char* TrapVersionText(std::uint32_t version);
// Whether four bytes can address one host (not 0.x.y.z with a host part,
// not a zero or broadcast last byte, not multicast); 0.0.0.0 passes.
bool IsHostAddress(const std::uint8_t* address);

class CNeSnmpManagerSettingDlg : public CKDialog {
public:
    explicit CNeSnmpManagerSettingDlg(ui::Window* parent = nullptr);

    const NeSnmpManagerRecord& GetRecord() const { return record_; }

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    NeSnmpManagerRecord record_{};
};

} // namespace ovram
