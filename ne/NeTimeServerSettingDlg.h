#pragma once
// CNeTimeServerSettingDlg: the NE's time protocol, how often it asks its time
// servers (hours and minutes, one minute to one day) and the servers' names.
// The caller sets the NE (SetNeEntity) and access mode 2 before DoModal.

#include <cstdint>
#include <optional>
#include <string>

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeTimeServerSettingDlg : public CKDialog {
public:
    struct Fields {
        int protocol = 0; // 0 "<none>", 1 "SNTP"
        int hours = 12;
        int minutes = 0;
        std::string name1;
        std::string name2;
        std::string name3;
        std::string& Name(int i) { return i == 0 ? name1 : i == 1 ? name2 : name3; }
    };

    explicit CNeTimeServerSettingDlg(ui::Window* parent = nullptr);
    Fields& GetFields() { return fields_; }

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    // The hours spin moves: the step may be changed before it lands.
    void OnHoursStep(ui::NotifyInfo& step);

    Fields fields_;
    // The record and its update period as the NE holds them, once read.
    TimeServerRecord read_{};
    std::optional<std::uint32_t> readPeriod_;
};

} // namespace ovram
