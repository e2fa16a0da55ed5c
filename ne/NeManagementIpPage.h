#pragma once
// The NE's management addresses: inband address, prefix length and MAC,
// the management VLAN, outband address, prefix length and MAC, and the
// default gateway. Shown read-only through the server; in direct control
// the addresses, VLAN and gateway may be edited and the prefix lengths
// stepped with their up-down controls.

#include <string>

#include "kit/KDialog.h"

namespace ovram {

struct NeManagementIpValues {
    std::string inbandAddress;
    unsigned inbandPrefix = 0;
    std::string inbandMac;
    unsigned vlan = 4092;
    std::string outbandAddress;
    unsigned outbandPrefix = 0;
    std::string outbandMac;
    std::string gateway;
};

class CNeManagementIpPage : public CKDialog {
public:
    CNeManagementIpPage();

    NeManagementIpValues values;

    void OnFirstShowHook() override;

protected:
    void DoDataExchange(ui::DataExchange& dx) override;

private:
    void SyncSpins();
};

} // namespace ovram
