#pragma once
// The fast provision the xDSL tests run on the simulated NE: the ADSL-24
// card in slot 3, two bridged DHCP PVCs per port, VLANs running on from 100
// over the ports.

#include <cstdint>

#include "core/EntityAddress.h"
#include "xdsl/FastProvisionPlan.h"

namespace ovram::test {

inline constexpr std::uint32_t kFastProvisionCardType = 1124;

inline FastProvisionSettings FastProvisionCard(std::uint16_t vciStart)
{
    FastProvisionSettings s;
    s.from = MakeEntityAddress(1, 1, 3, 0, 0);
    s.to = s.from;
    s.cardType = kFastProvisionCardType;
    s.lineProfile = "ADSL-2M-fast";
    s.pmThresholdProfile = "pm1";
    s.mode = kFpModeBridged;
    s.vciStart = vciStart;
    s.vciIncrement = 1;
    s.vlanStart = 100;
    s.vlanContinuous = true;
    s.pvcsPerPort = 2;
    s.macCount = 2;
    s.ipTrafficProfile = "ipt1";
    s.serviceType = kFpServiceDhcp;
    return s;
}

} // namespace ovram::test
