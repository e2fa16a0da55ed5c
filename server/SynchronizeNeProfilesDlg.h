#pragma once
// CSynchronizeNeProfilesDlg: asks the server to copy the chosen kinds of
// common profiles from its template store to the NEs the person checks in
// the template download that follows. A kind is offered only to users who
// may modify it, and that right is checked again when Sync is pressed.

#include <cstdint>
#include <string>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KDialog.h"

namespace ovram {

// The text the download shows for the chosen kinds ("All xDSL Line
// Profiles, IP Traffic Profiles", "All Alarm Definitions and All xDSL ...").
std::string SyncDescription(const ProfileKindFlags& flags);

class CSynchronizeNeProfilesDlg : public CKDialog {
public:
    explicit CSynchronizeNeProfilesDlg(ui::Window* parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    void UpdateSync();
    void Sync();

    // The kinds the check boxes choose; aligned, so that its flags are read
    // in place by their member pointers.
    alignas(std::uint32_t) ProfileKindFlags chosen_{};
};

} // namespace ovram
