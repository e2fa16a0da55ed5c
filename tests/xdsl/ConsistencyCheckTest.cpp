// The PVC verdict read in its one order, and the two records the PVC and
// check tables carry, byte for byte.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "res/ids/Strings.h"
#include "res/ids/XdslServices.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {
namespace {

// The shift is done on an unsigned 32-bit value, so bit 31 is well defined; n must stay below 32.
constexpr std::uint32_t Bit(unsigned n) { return std::uint32_t{1} << n; }

TEST(PvcVerdict, TheFirstRuleThatRefusesTheCandidateGivesTheMessage)
{
    // `adding` tells a new PVC from a modified one, and `enabled` is the state of the candidate. A
    // message of 0 means that the PVC is accepted.
    struct Case {
        const char* what;
        std::uint32_t mask;
        bool adding;
        bool enabled;
        std::uint32_t service;
        int message;
    };
    // Most cases set two bits to pin down which is examined first. For an enabled candidate the
    // order is 0 with 6 on an add, then 5, 7, 18, 20, 22, 27, 15, 21, 24, 25, 26, 14. So Bit(20) |
    // Bit(22) gives the message of 20. A disabled one is held to 0 with 6 on an add, then 19, then
    // 14. A change of order in the function changes the message a person sees when several rules
    // are broken.
    const Case cases[] = {
        {"no bit, even on an add", 0, true, true, kServicePppoe, 0},
        {"bit 31 makes the mask negative: no violation", Bit(31) | Bit(14) | Bit(5), true, true, kServicePppoe, 0},
        {"bits 0 and 6 on an add", Bit(0) | Bit(6) | Bit(5), true, true, kServiceDhcp, IDS_PVC_EIGHT_VLANS},
        {"bits 0 and 6 on a modify", Bit(0) | Bit(6), false, true, kServiceDhcp, 0},
        {"bit 0 alone on an add", Bit(0), true, true, kServiceDhcp, 0},
        {"bits 0 and 6 of a disabled add", Bit(0) | Bit(6), true, false, kServiceDhcp, IDS_PVC_EIGHT_VLANS},
        {"bit 5 before bit 7", Bit(5) | Bit(7) | Bit(18), false, true, kServiceDhcp, IDS_PVC_VPI_VCI_MAXIMUM},
        {"bit 7", Bit(7) | Bit(18), false, true, kServiceDhcp, IDS_ERR_PVC_MCAU_LIMIT},
        {"bit 1 passes over 5 and 7", Bit(1) | Bit(5) | Bit(7), false, true, kServiceDhcp, 0},
        {"bit 1 passes over 5 and 7, 18 still counts", Bit(1) | Bit(5) | Bit(7) | Bit(18), false, true, kServiceDhcp,
         IDS_STATIC_IP_COUNT},
        {"18 before 20", Bit(18) | Bit(20), false, true, kServiceDhcp, IDS_STATIC_IP_COUNT},
        {"20 before 22", Bit(20) | Bit(22), false, true, kServiceDhcp, IDS_PVC_MAC_AMOUNT},
        {"22 before 27", Bit(22) | Bit(27), false, true, kServiceDhcp, IDS_PVC_ROUTED_IP_AMOUNT},
        {"27 before 15", Bit(27) | Bit(15), false, true, kServiceDhcp, IDS_ERR_VLAN_MAC_LIMIT_CHANNEL},
        {"15 before 21", Bit(15) | Bit(21), false, true, kServiceDhcp, IDS_ERR_IP_ADDRESS},
        {"21 before 24", Bit(21) | Bit(24), false, true, kServicePppoe, IDS_PVC_SAME_MODE},
        {"24 of a PPPoE candidate", Bit(24) | Bit(25), false, true, kServicePppoe, IDS_PVC_ONE_PPPOE},
        {"24 of a DHCP candidate", Bit(24) | Bit(25), false, true, kServiceDhcp, IDS_PVC_ONE_DHCP},
        {"24 of a static IP candidate goes on to 25", Bit(24) | Bit(25), false, true, kServiceStaticIp,
         IDS_PVC_DSCP_NO_PPPOE},
        {"25 before 26", Bit(25) | Bit(26), false, true, kServiceDhcp, IDS_PVC_DSCP_NO_PPPOE},
        {"26", Bit(26) | Bit(14), false, true, kServiceDhcp, IDS_PVC_STATIC_IP_CONFLICT},
        {"14 of an enabled candidate", Bit(14), false, true, kServiceDhcp, IDS_PVC_BROADCAST_DROP},
        {"19 of an enabled candidate", Bit(19), false, true, kServiceDhcp, 0},
        {"19 of a disabled candidate", Bit(19) | Bit(14), false, false, kServiceDhcp, IDS_PVC_MCAU_ONLY_ACTIVE},
        {"14 of a disabled candidate", Bit(14), false, false, kServiceDhcp, IDS_PVC_BROADCAST_DROP},
        {"a disabled candidate passes the enabled rules",
         Bit(5) | Bit(7) | Bit(15) | Bit(18) | Bit(20) | Bit(21) | Bit(22) | Bit(24) | Bit(25) | Bit(26) | Bit(27),
         false, false, kServicePppoe, 0},
        {"bits nobody examines", Bit(2) | Bit(3) | Bit(4) | Bit(8) | Bit(13) | Bit(16) | Bit(17) | Bit(23) | Bit(28),
         true, true, kServicePppoe, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mask goes in as the NE would send it, unsigned; the bit 31 case checks that it is
        // still taken as negative inside.
        EXPECT_EQ(PvcVerdictMessage(c.mask, c.adding, c.enabled, c.service), c.message);
    }
}

std::vector<std::uint8_t> Bytes(const void* p, std::size_t n)
{
    // The caller vouches for n readable bytes at p. The braces build the vector from the range b
    // to b + n, not from two elements.
    const auto* b = static_cast<const std::uint8_t*>(p);
    return {b, b + n};
}

TEST(PvcRecords, BothRecordsKeepTheirBytesAndTheCheckOrdersItsPvcPartItsOwnWay)
{
    // Every byte a distinct value: a record read from bytes and written
    // back gives the same bytes.
    std::uint8_t pvcBytes[sizeof(PvcRecord)];
    // Counting up from 1 gives each byte its own value as long as the record has no more than 256
    // bytes; the cast would wrap after that.
    for (std::size_t i = 0; i < sizeof pvcBytes; ++i)
        pvcBytes[i] = static_cast<std::uint8_t>(i + 1);
    PvcRecord pvc;
    std::memcpy(&pvc, pvcBytes, sizeof pvc);
    EXPECT_EQ(Bytes(&pvc, sizeof pvc), Bytes(pvcBytes, sizeof pvcBytes));
    std::uint8_t checkBytes[sizeof(ConsistencyCheckRecord)];
    // Counting down from 255 gives the 168 bytes of this record the values 255 to 88, so none is
    // zero and a lost byte cannot pass for an empty one.
    for (std::size_t i = 0; i < sizeof checkBytes; ++i)
        checkBytes[i] = static_cast<std::uint8_t>(255 - i);
    ConsistencyCheckRecord check;
    std::memcpy(&check, checkBytes, sizeof check);
    EXPECT_EQ(Bytes(&check, sizeof check), Bytes(checkBytes, sizeof checkBytes));

    // A PVC put to the check: from offset 8 on the fields lie elsewhere.
    PvcRecord p{};
    // The record starts zeroed, so whatever is not set below is zero and the two texts are
    // followed by zeros up to the end of their fields.
    p.portIndex = 10305;
    p.vpi = 8;
    p.vci = 35;
    p.rfc2684Mode = 2;
    // The two bytes differ, so a swapped or shifted VLAN field would be noticed.
    p.vlanId = 0x0F0E;
    p.priority = 5;
    p.macLimit = 4;
    std::strcpy(p.nextHop, "hop1");
    std::strcpy(p.ipTrafficProfile, "ipt1");
    p.serviceType = kServiceDhcp;
    const std::uint8_t base[4] = {10, 0, 0, 9};
    std::memcpy(p.baseAddress, base, 4);
    p.ipCount = 3;
    p.adminState = kPvcEnabled;
    const ConsistencyCheckRecord c = PvcCheckCandidate(p);
    const auto pb = Bytes(&p, sizeof p);
    const auto cb = Bytes(&c, sizeof c);
    // Offsets and widths are in bytes. They are written out as numbers so that the test does not
    // depend on the structs it examines.
    struct Field {
        const char* what;
        std::size_t inPvc, inCheck, width;
    };
    // The mode moves from 8 to 12, and VLAN, priority and MAC limit move from 12 through 15 to 8
    // through 11. The fields listed from 16 on keep their offsets. A plain copy of the whole
    // record would therefore put the mode where the check expects the VLAN.
    const Field fields[] = {
        {"port", 0, 0, 4},         {"VPI", 4, 4, 1},          {"VCI", 6, 6, 2},
        {"VLAN", 12, 8, 2},        {"priority", 14, 10, 1},   {"MAC limit", 15, 11, 1},
        {"mode", 8, 12, 4},        {"next hop", 16, 16, 33},  {"IP traffic profile", 49, 49, 33},
        {"service", 84, 84, 4},    {"base address", 88, 88, 4}, {"IP count", 92, 92, 1},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        // For the VLAN this compares bytes 12 and 13 of the PVC with bytes 8 and 9 of the check;
        // both must hold 0x0F0E. The last field, the IP count, ends at 92, so the 75 bytes from 93
        // on are left for the comparison with zero below.
        EXPECT_EQ(std::vector<std::uint8_t>(pb.begin() + f.inPvc, pb.begin() + f.inPvc + f.width),
                  std::vector<std::uint8_t>(cb.begin() + f.inCheck, cb.begin() + f.inCheck + f.width));
    }
    // What the other checks use, and the verdict, start empty.
    EXPECT_EQ(std::vector<std::uint8_t>(cb.begin() + 93, cb.end()), std::vector<std::uint8_t>(168 - 93, 0));
}

} // namespace
} // namespace ovram
