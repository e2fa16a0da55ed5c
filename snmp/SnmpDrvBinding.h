#pragma once
// Variable bindings as the direct-control driver's builders and reply forms
// see them, and the compact OID templates of the tables those builders and
// forms are written against (constant data; users take copies).

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "snmp/SnmpMgr.h"

namespace ovram::snmp::drv {

// The manager layer's binding form is used as it is: builders fill it and
// the reply forms read it.
using SubIds = ovram::SnmpOid;
using Value = ovram::SnmpAny;
using Binding = ovram::SnmpVarBind;
using BindingList = std::vector<ovram::SnmpVarBind>;

// ASN.1 value types carried by a binding.
enum : uint8_t {
    kTypeInteger = 0x02,
    kTypeBitString = 0x03,
    kTypeOctetString = 0x04,
    kTypeNull = 0x05,
    kTypeObjectId = 0x06,
    kTypeIpAddress = 0x40,
    kTypeCounter32 = 0x41,
    kTypeGauge32 = 0x42,
    kTypeTimeTicks = 0x43,
    kTypeOpaque = 0x44,
    kTypeCounter64 = 0x46,
    kTypeUInteger32 = 0x47,
};

// An OID of fixed length with placeholder sub-ids (zeros) for the column and
// the index. Column position = length of the fixed part.
struct OidTemplate {
    std::array<uint32_t, 48> ids{};
    uint8_t length = 0;     // whole template, placeholders included
    uint8_t columnPos = 0;  // 0-based position of the column (or object) sub-id
    bool scalar = false;    // .object.0: the index is the stored 0
};

enum class Root : uint8_t { Ent, Mib2, Absolute };

// Builds a template from its fixed part (under the enterprise subtree, under
// mib-2, or absolute) and its total length.
constexpr OidTemplate MakeTemplate(Root root, std::initializer_list<uint32_t> fixed, uint8_t length,
                                   bool scalar = false, bool columnless = false)
{
    OidTemplate t{};
    uint8_t n = 0;
    if (root == Root::Ent) {
        for (uint32_t v : {1u, 3u, 6u, 1u, 4u, 1u, 32473u, 1300u})
            t.ids[n++] = v;
    } else if (root == Root::Mib2) {
        for (uint32_t v : {1u, 3u, 6u, 1u, 2u, 1u})
            t.ids[n++] = v;
    }
    for (uint32_t v : fixed)
        t.ids[n++] = v;
    t.columnPos = columnless ? length : n;
    t.length = length;
    t.scalar = scalar;
    return t;
}

// Templates the NE system, access, alarm and board tables are built from.
namespace tpl {
inline constexpr OidTemplate kSystem = MakeTemplate(Root::Mib2, {1}, 9, true);
inline constexpr OidTemplate kEntSystem = MakeTemplate(Root::Ent, {2, 1}, 12, true);
inline constexpr OidTemplate kModel = MakeTemplate(Root::Ent, {300}, 10);
inline constexpr OidTemplate kInbandIf = MakeTemplate(Root::Ent, {2, 1, 1, 1}, 14, true);
inline constexpr OidTemplate kOutbandIf = MakeTemplate(Root::Ent, {2, 1, 1, 2}, 14, true);
inline constexpr OidTemplate kClock = MakeTemplate(Root::Ent, {2, 1, 2}, 13, true);
inline constexpr OidTemplate kTrapManager = MakeTemplate(Root::Ent, {2, 1, 6, 1, 1}, 18);
inline constexpr OidTemplate kCommunity = MakeTemplate(Root::Ent, {2, 1, 7, 1, 1}, 34);
inline constexpr OidTemplate kSecuredHostSwitch = MakeTemplate(Root::Ent, {2, 1, 24}, 13, true);
inline constexpr OidTemplate kSecuredHost = MakeTemplate(Root::Ent, {2, 1, 24, 2, 1}, 15);
inline constexpr OidTemplate kBoard = MakeTemplate(Root::Ent, {2, 1, 11, 1}, 14);
inline constexpr OidTemplate kPortReset = MakeTemplate(Root::Ent, {2, 1, 12, 1, 1}, 15);
inline constexpr OidTemplate kAlarm = MakeTemplate(Root::Ent, {2, 12, 1, 3, 1, 1}, 16);
inline constexpr OidTemplate kAlarmDef = MakeTemplate(Root::Ent, {2, 12, 1, 2, 1, 1}, 17);
inline constexpr OidTemplate kAlarmLog = MakeTemplate(Root::Ent, {2, 12, 1, 4, 2, 1}, 16);
inline constexpr OidTemplate kAlarmInput = MakeTemplate(Root::Ent, {2, 12, 1, 5, 1}, 15);
inline constexpr OidTemplate kAlarmOutput = MakeTemplate(Root::Ent, {2, 12, 1, 6, 1}, 15);
inline constexpr OidTemplate kOamLoopback = MakeTemplate(Root::Ent, {2, 1, 15, 1}, 14, true);
inline constexpr OidTemplate kBridgeTp = MakeTemplate(Root::Mib2, {17, 4}, 10, true);
inline constexpr OidTemplate kHwMonitor = MakeTemplate(Root::Ent, {2, 15, 1, 1}, 16);
inline constexpr OidTemplate kHwThreshold = MakeTemplate(Root::Ent, {2, 15, 2}, 13, true);
inline constexpr OidTemplate kTrapOid =
    MakeTemplate(Root::Absolute, {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0}, 11, false, true);
inline constexpr OidTemplate kUserAccount = MakeTemplate(Root::Ent, {2, 1, 19, 1}, 29);
inline constexpr OidTemplate kEntManagement = MakeTemplate(Root::Ent, {2, 1, 16}, 13, true);
inline constexpr OidTemplate kBootPartition = MakeTemplate(Root::Ent, {2, 1, 16, 2}, 14, true);
inline constexpr OidTemplate kDns = MakeTemplate(Root::Ent, {2, 1, 21}, 13, true);
inline constexpr OidTemplate kTimeServer = MakeTemplate(Root::Ent, {2, 1, 22}, 13, true);
inline constexpr OidTemplate kRedundancy = MakeTemplate(Root::Ent, {2, 1, 16, 4}, 14, true);
inline constexpr OidTemplate kPacketFilter = MakeTemplate(Root::Ent, {2, 1, 25}, 13, true);
inline constexpr OidTemplate kCascade = MakeTemplate(Root::Ent, {2, 1, 26}, 13, true);
inline constexpr OidTemplate kTrapSource = MakeTemplate(Root::Ent, {2, 1, 26, 1, 1, 5}, 41, false, true);
inline constexpr OidTemplate kRemoteNe = MakeTemplate(Root::Ent, {2, 1, 26, 4, 1}, 15);
inline constexpr OidTemplate kFileSystem = MakeTemplate(Root::Ent, {2, 1, 16, 6}, 14, true);
inline constexpr OidTemplate kNeFile = MakeTemplate(Root::Ent, {2, 1, 16, 6, 2, 1}, 36);
} // namespace tpl

// The template's sub-ids as a vector (a working copy).
SubIds TemplateCopy(const OidTemplate& t);

// Dotted text with a leading dot (".1.3.6"); empty for an empty OID.
std::string FormatOid(const SubIds& oid);

} // namespace ovram::snmp::drv
