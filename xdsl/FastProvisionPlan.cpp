/*
 * Turns the fast provision settings into list rows with free functions that keep no state between
 * calls. FastProvisionPorts reads the card range from the store, ExpandFastProvisionPlan lays the
 * PVC pattern over those ports, and FastProvisionRowTexts renders one row. Addresses are computed
 * as 32-bit numbers and go back to octets when a row is filled. The expansion narrows VPI and VCI
 * unchecked, so FastProvisionOverflow has to pass the settings first.
 */
#include "xdsl/FastProvisionPlan.h"

#include <cstdio>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "kit/EntityCombos.h"
#include "res/ids/FastProvision.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr std::uint32_t kLastOctet = 0xFFu;
constexpr std::uint32_t kNextNetworkFirstHost = 0x101u; // .1 of the following /24

std::uint32_t ToNumber(const std::array<std::uint8_t, 4>& a)
{
    // Each octet is widened before its shift, since a first octet of 128 or more shifted by 24
    // would not fit a signed int. With the first octet highest, plain addition carries from one
    // /24 into the next.
    return (std::uint32_t{a[0]} << 24) | (std::uint32_t{a[1]} << 16) | (std::uint32_t{a[2]} << 8) | a[3];
}

std::array<std::uint8_t, 4> ToOctets(std::uint32_t n)
{
    return {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n)};
}

bool NoCard(std::uint32_t type)
{
    return type == kTypeEmpty || type == kTypeAbsent || type == kTypeUnknown || type == 0;
}

EntityAddress SlotAddress(std::uint8_t shelf, std::uint8_t slot) { return MakeEntityAddress(1, shelf, slot, 0, 0); }

} // namespace

std::uint32_t FastProvisionBase(std::uint32_t address)
{
    const std::uint32_t last = address & kLastOctet;
    if (last == kLastOctet)
        return (address & ~kLastOctet) + kNextNetworkFirstHost;
    // A network address is not handed out: its own /24 starts at .1.
    if (last == 0)
        return address + 1;
    return address;
}

std::uint32_t FastProvisionNextAddress(std::uint32_t address, std::uint8_t count)
{
    std::uint32_t next = address + count;
    if ((next & kLastOctet) < (address & kLastOctet) || (next & kLastOctet) == kLastOctet)
        next += 2;
    return next;
}

int FastProvisionOverflow(std::uint8_t vpiStart, std::uint8_t vpiIncrement, std::uint16_t vciStart,
                          std::uint16_t vciIncrement, std::uint8_t pvcsPerPort)
{
    // A typed count of 0 makes the last PVC one increment below the start;
    // such a plan holds no PVC rows, and the check follows the same sum.
    const long steps = static_cast<long>(pvcsPerPort) - 1;
    if (static_cast<long>(vpiStart) + steps * vpiIncrement > 255)
        return kOverflowVpi;
    // A negative sum becomes a huge unsigned number and is reported too: start 0, increment 1 and
    // a count of 0 give -1. At the upper end, start 65000, increment 100 and 7 PVCs give 65600.
    const auto lastVci = static_cast<std::uint32_t>(static_cast<long>(vciStart) + steps * vciIncrement);
    if (lastVci > 65535u)
        return kOverflowVci;
    return 0;
}

int FastProvisionStaticIpRefusal(const std::array<std::uint8_t, 4>& base, std::uint8_t ipCount,
                                 std::uint16_t ipIncrementPerPort)
{
    const bool blank = base == std::array<std::uint8_t, 4>{};
    if (blank || base[3] < 1 || base[3] > 254)
        return IDS_ERR_IP_ADDRESS;
    // Equal values pass: a count of 4 goes with a step of 4 between ports.
    if (ipCount > ipIncrementPerPort)
        return IDS_ERR_IP_COUNT_ABOVE_INCREMENT;
    return 0;
}

bool FastProvisionSlotInRange(const FastProvisionSettings& s, const EntityAddress& slot)
{
    // From shelf 1 slot 3 to shelf 2 slot 5 means slots 3 to 5 on both shelves, so shelf 1 slot 8
    // is outside.
    const std::uint8_t shelf = slot.Level(2), number = slot.Level(3);
    return shelf >= s.from.Level(2) && shelf <= s.to.Level(2) && number >= s.from.Level(3) &&
           number <= s.to.Level(3);
}

std::vector<FastProvisionPort> FastProvisionPorts(CDataStore& store, CNeRecord* ne, const FastProvisionSettings& s)
{
    std::vector<FastProvisionPort> ports;
    const CEntityModel* chosen = store.FindEntityModel(s.cardType);
    if (ne == nullptr || chosen == nullptr)
        return ports;
    // The counters are wider than the 8-bit levels: with an upper bound of 255 a std::uint8_t
    // counter would never end the loop.
    for (unsigned shelf = s.from.Level(2); shelf <= s.to.Level(2); ++shelf) {
        const EntityAddress shelfAddress = MakeEntityAddress(1, static_cast<std::uint8_t>(shelf), 0, 0, 0);
        const CEntityModel* shelfModel = store.FindEntityModel(GetEntityTypeByAddress(ne, shelfAddress));
        if (shelfModel == nullptr)
            continue;
        // The same slot range on every shelf.
        for (unsigned slot = s.from.Level(3); slot <= s.to.Level(3); ++slot) {
            const EntityAddress slotAddress = SlotAddress(static_cast<std::uint8_t>(shelf), static_cast<std::uint8_t>(slot));
            if (EntityHasPortKind(shelfModel, &slotAddress, kPortKindXdslLine, 0) != 1)
                continue;
            const std::uint32_t detected = GetEntityTypeByAddress(ne, slotAddress);
            // Models are compared by pointer, so a detected type without a known model gives null
            // and its slot is left out.
            const CEntityModel* card = NoCard(detected) ? chosen : store.FindEntityModel(detected);
            if (card != chosen)
                continue;
            for (unsigned p = 1; p <= card->ChildCount(); ++p) {
                // Model positions count from 0, port numbers from 1. A position that takes neither
                // line port class is skipped without renumbering the ports after it.
                const auto position = static_cast<std::uint8_t>(p - 1);
                if (card->AcceptsProvClass(position, kProvClassAdslLinePort) == 0 &&
                    card->AcceptsProvClass(position, kProvClassShdslLinePort) == 0)
                    continue;
                const EntityAddress port = MakeEntityAddress(1, static_cast<std::uint8_t>(shelf),
                                                             static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(p), 0);
                const char* name = store.FormatEntityName(ne, port, 0, 0);
                ports.push_back({EntityAddressToIndex(&port), name != nullptr ? name : ""});
            }
        }
    }
    return ports;
}

FastProvisionPlan ExpandFastProvisionPlan(const FastProvisionSettings& s, const std::vector<FastProvisionPort>& ports)
{
    FastProvisionPlan plan;
    const bool bridged = !s.Routed();
    const bool addresses = s.serviceType == kFpServiceStaticIp;
    // Shown and sent: a routed PVC's address always, a bridged one's only
    // where service type control lets the NE keep it.
    const bool sendsAddress = addresses && (s.Routed() || s.staticIpControl);
    std::uint32_t portBase = FastProvisionBase(ToNumber(s.baseAddress));
    // Kept as int so that the range test sees a step past 65535, or below 0 with a negative
    // increment, instead of a wrapped 16-bit value.
    int vlan = s.vlanStart;
    std::uint32_t number = 0;
    for (const FastProvisionPort& port : ports) {
        FastProvisionRow head;
        head.isPort = true;
        head.portIndex = port.portIndex;
        head.portNumber = ++number;
        head.portName = port.name;
        plan.rows.push_back(head);
        if (!s.vlanContinuous)
            vlan = s.vlanStart;
        std::uint32_t address = portBase;
        for (unsigned i = 0; i < s.pvcsPerPort; ++i) {
            FastProvisionRow row;
            row.portIndex = port.portIndex;
            row.portName = port.name;
            // These casts would wrap silently. Both increments are unsigned, so the last PVC has
            // the highest values and checking that one covers the rest.
            row.vpi = static_cast<std::uint8_t>(s.vpiStart + i * s.vpiIncrement);
            row.vci = static_cast<std::uint16_t>(s.vciStart + i * s.vciIncrement);
            if (bridged) {
                row.vlan = static_cast<std::uint16_t>(vlan);
                // The VLAN after the last row counts too: the plan would
                // hand it out to the next port.
                vlan += s.vlanIncrement;
                // With start 4094, increment 1 and one PVC, the row itself fits but the following
                // 4095 refuses the plan. Clearing the rows also drops the ports already expanded.
                if (vlan < kFpVlanMin || vlan > kFpVlanMax) {
                    plan.rows.clear();
                    plan.refusal = IDS_ERR_VLAN_OVERFLOW;
                    return plan;
                }
            }
            if (sendsAddress)
                row.address = ToOctets(address);
            if (addresses)
                address = FastProvisionNextAddress(address, s.ipCount);
            plan.rows.push_back(row);
        }
        if (addresses)
            portBase = FastProvisionBase(portBase + s.ipIncrementPerPort);
    }
    return plan;
}

std::array<std::string, 6> FastProvisionRowTexts(const FastProvisionSettings& s, const FastProvisionRow& row)
{
    std::array<std::string, 6> texts;
    char buf[48];
    if (row.isPort) {
        std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(row.portNumber));
        texts[0] = buf;
        texts[1] = row.portName;
        return texts;
    }
    std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(row.vpi));
    texts[2] = buf;
    std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(row.vci));
    texts[3] = buf;
    // Column 4 depends on the mode: a routed plan repeats the one next hop of the settings, a
    // bridged one shows the row's own VLAN.
    if (s.Routed()) {
        texts[4] = s.nextHop;
        texts[5] = FormatIpAddress(row.address.data());
    } else {
        std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(row.vlan));
        texts[4] = buf;
        texts[5] = FormatIpAddressPadded(row.address.data());
    }
    std::snprintf(buf, sizeof buf, " / %d", static_cast<int>(s.ipCount));
    texts[5] += buf;
    return texts;
}

} // namespace ovram
