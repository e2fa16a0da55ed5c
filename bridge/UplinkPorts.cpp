/*
 * Finds and names the uplink ports of controller 1 and tells whether port 2 is in subtend mode.
 * The store lookups run under a lock asked for with a wait of 10000 ms, and give an empty or
 * placeholder result when the lock or the NE is missing. ReadPort2Subtend builds its key with
 * UplinkPortOf, sends it through the calling dialog, and lets IsSubtendInReply search the answer.
 */
#include "bridge/UplinkPorts.h"

#include "core/DataStore.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "kit/ServedInMode.h"
#include "core/StoreLock.h"
#include "res/ids/Shell.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {
constexpr std::uint32_t kStoreWaitMs = 10000;
constexpr std::uint32_t kModeSubtend = 0;
constexpr int kController = 1;
} // namespace

UplinkPort UplinkPortOf(std::uint32_t neId, int port)
{
    UplinkPort result;
    CDataStore& store = BaseHost().Store();
    const CStoreLock lock(store, kStoreWaitMs);
    CNeRecord* ne = lock ? store.FindNe(neId) : nullptr;
    if (ne == nullptr)
        return result;
    // An address with no levels means there is no such port for the detected type, and the result
    // stays with index 0 and no title.
    const EntityAddress address = ControllerPortAddress(kController, port, ne->root.GetDetectedType());
    if (address.count == 0)
        return result;
    result.index = EntityAddressToIndexByValue(address);
    result.title = std::string("Port ") + store.FormatEntityLevel(ne, address);
    return result;
}

unsigned UplinkOfPortNumber(std::uint32_t neId, std::uint32_t portNumber)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock lock(store, kStoreWaitMs);
    CNeRecord* ne = lock ? store.FindNe(neId) : nullptr;
    if (ne == nullptr)
        return 0;
    // The conversion depends on the NE's detected type, so the NE's record is needed before the
    // number can be turned into an index.
    const EntityIndex index = PortNumberToEntityIndex(portNumber, ne->root.GetDetectedType(), kPortKindUplink);
    const EntityAddress address = CEntityRef(index).Address();
    return address.count >= kLevelPort ? address.Level(kLevelPort) : 0;
}

std::string PortLevelLabel(std::uint32_t neId, EntityIndex index)
{
    EntityAddress address = CEntityRef(index).Address();
    if (address.count < kLevelPort)
        return "--";
    // The port itself, not a sub-port below it.
    address.count = kLevelPort;
    CDataStore& store = BaseHost().Store();
    const CStoreLock lock(store, kStoreWaitMs);
    CNeRecord* ne = lock ? store.FindNe(neId) : nullptr;
    return ne != nullptr ? store.FormatEntityLevel(ne, address) : "--";
}

bool IsSubtendInReply(const std::vector<TrunkPortModeRecord>& rows, EntityIndex port)
{
    for (const TrunkPortModeRecord& row : rows)
        if (row.portIndex == port && row.mode == kModeSubtend)
            return true;
    return false;
}

int ReadPort2Subtend(CKDialog& dialog, bool& subtend)
{
    subtend = false;
    if (RefuseUnserved(kTableTrunkPortMode, kEmsQuery, IDS_FAIL_QUERY))
        return kNetDrvUnsupported;
    const TrunkPortModeRecord key{UplinkPortOf(static_cast<std::uint32_t>(dialog.GetNeId()), 2).index, 0};
    std::vector<TrunkPortModeRecord> rows;
    const int rc = dialog.Query(kTableTrunkPortMode, key, rows, IDS_FAIL_QUERY);
    // Subtend is true only after a successful query whose reply holds port 2 itself with mode 0.
    // In every other case it is false, so the caller must look at the returned code to tell uplink
    // from a failed read.
    subtend = rc == 0 && IsSubtendInReply(rows, key.portIndex);
    return rc;
}

int Port2ModeUnservedWhy()
{
    return UnservedWhy(kTableTrunkPortMode, kEmsQuery) != 0 ? IDS_WHY_SERVER_LACKS_PORT_MODE : 0;
}

} // namespace ovram
