#pragma once
// "Configuration Verification": whether one NE's common profiles and alarm
// definitions are identical to the server's templates, and, for the kinds the
// operator checks, the server's synchronisation of the NE from its templates
// ("Server->NE").

#include <cstdint>

#include "core/wire/layouts/LogonRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CConfigurationVerificationDlg : public CKDialog {
public:
    explicit CConfigurationVerificationDlg(ui::Window* parent = nullptr);

    // The kinds checked for synchronisation, as the request carries them.
    ProfileKindFlags CheckedKinds();

protected:
    void OnFirstShowHook() override;

private:
    void UpdateServerToNe();
    void OnServerToNe();

    // The kinds the verification found identical, and those checked for
    // synchronisation; aligned, so that their flags are read in place.
    alignas(std::uint32_t) ProfileKindFlags identical_{};
    alignas(std::uint32_t) ProfileKindFlags chosen_{};
};

} // namespace ovram
