#pragma once
// The NE's management addresses: inband address, prefix length and MAC,
// the management VLAN, outband address, prefix length and MAC, and the
// default gateway. Shown read-only through the server; in direct control
// the addresses, VLAN and gateway may be edited and the prefix lengths
// stepped with their up-down controls.

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeManagementIpPage : public CKDialog {
public:
    // The page edits its host's record of the NE's MIB-2 system group.
    explicit CNeManagementIpPage(NeMib2SystemRecord& record);

    void OnFirstShowHook() override;

protected:
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    void SyncSpins();

    NeMib2SystemRecord& record_;
};

} // namespace ovram
