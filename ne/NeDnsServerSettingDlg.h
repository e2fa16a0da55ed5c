#pragma once
// CNeDnsServerSettingDlg: the NE's three DNS servers (0.0.0.0 for none).
// The caller sets the NE (SetNeEntity) before DoModal.

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeDnsServerSettingDlg : public CKDialog {
public:
    explicit CNeDnsServerSettingDlg(ui::Window* parent = nullptr);
    DnsServerRecord& GetRecord() { return record_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    DnsServerRecord record_{};
};

} // namespace ovram
