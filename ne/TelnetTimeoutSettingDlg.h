#pragma once
// CTelnetTimeoutSettingDlg: the NE's idle time-out of telnet sessions, in
// minutes (1..1440). The caller sets the NE and its location before DoModal.

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CTelnetTimeoutSettingDlg : public CKDialog {
public:
    static constexpr std::uint32_t kMinMinutes = 1;
    static constexpr std::uint32_t kMaxMinutes = 1440;

    explicit CTelnetTimeoutSettingDlg(ui::Window* parent = nullptr);

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // The wire record is packed; the exchange reads its word in place.
    alignas(4) NeSettingRecord record_{kMinMinutes};
};

} // namespace ovram
