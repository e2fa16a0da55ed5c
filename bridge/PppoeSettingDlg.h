#pragma once
// The NE's PPPoE sub-options 1 and 2, switched on or off as one. OK stays
// disabled until the NE's setting was read: a failed read must not write
// the Enable the dialog starts with.
//
//   CPppoeSettingDlg dlg;
//   dlg.SetNeEntity(neId, &entity);
//   dlg.DoModal();

#include <cstdint>

#include "core/EntityAddress.h"
#include "core/wire/layouts/BridgeRecords.h"
#include "kit/KDialog.h"

namespace ovram {

// Whether a setting as the NE reports it means enabled: 1 only.
bool IsPppoeEnabled(const PppoeSettingRecord& setting);

class CPppoeSettingDlg : public CKDialog {
public:
    explicit CPppoeSettingDlg(ui::Window* parent = nullptr);

    // The setting as shown: as read, or as sent when OK ended the dialog.
    const PppoeSettingRecord& Setting() const { return setting_; }

protected:
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    PppoeSettingRecord setting_{};
};

} // namespace ovram
