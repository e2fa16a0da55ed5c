/*
 * Answers look-ups of NEs, models, alarms and names from the data store. Each one takes the
 * store's lock and turns what it finds into a value of the caller's own before the lock is
 * released, so no pointer into the store gets out. Look-ups by NE id share WithNe, and the others
 * lock for themselves. A lock not obtained and an entry not found give the same empty answer.
 */
#include "comm/DataStoreBridge.h"

#include <cstring>

#include "core/EntityAlarmDef.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/StoreLock.h"

namespace ovram::comm {

namespace {
// A std::string must not be built from a null pointer, so null becomes the empty text.
std::string OrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

template <typename Result, typename Use>
Result CDataStoreBridge::WithNe(uint32_t neId, Result none, Use use) const
{
    // The lock object lives until the return, so `use` has finished and its result is made before
    // the lock goes.
    const CStoreLock lock(store_, CDataStoreBridge::kLockWaitMs);
    if (!lock.Held())
        return none;
    CNeRecord* ne = store_.FindNe(neId);
    return ne != nullptr ? use(ne) : none;
}

bool CDataStoreBridge::FindNe(uint32_t neId, EmsNeInfo* out) const
{
    // Id 0 stands for no NE, as in FindNeByAddress, and is answered without waiting for the lock.
    if (neId == 0)
        return false;
    return WithNe(neId, false, [&](CNeRecord* ne) {
        // out is written only here, so it keeps its old contents when the result is false.
        out->id = ne->neId;
        out->modelType = ne->root.GetDetectedType();
        std::memcpy(out->ip, ne->ip, 4);
        out->port = ne->port;
        return true;
    });
}

uint32_t CDataStoreBridge::FindNeByAddress(const uint8_t ip[4], uint16_t port) const
{
    const CStoreLock lock(store_, CDataStoreBridge::kLockWaitMs);
    if (!lock.Held())
        return 0;
    CNeRecord* ne = store_.FindNeByAddress(ip, port);
    return ne != nullptr ? ne->neId : 0;
}

std::string CDataStoreBridge::ModelName(uint32_t vendorType) const
{
    const CStoreLock lock(store_, CDataStoreBridge::kLockWaitMs);
    if (!lock.Held())
        return {};
    const CEntityModel* m = store_.FindEntityModel(vendorType);
    return m != nullptr ? std::string(m->name) : std::string();
}

std::string CDataStoreBridge::AlarmName(uint32_t vendorType, uint32_t alarm) const
{
    const CStoreLock lock(store_, CDataStoreBridge::kLockWaitMs);
    // The number is narrowed to 8 bits below; without this check alarm 256 would be looked up as
    // alarm 0.
    if (!lock.Held() || alarm > 255)
        return {};
    const CEntityAlarmDef* d = store_.GetAlarmDefinition(vendorType, uint8_t(alarm));
    return d != nullptr ? std::string(d->name) : std::string();
}

std::string CDataStoreBridge::EntityName(uint32_t neId, uint32_t entityIndex) const
{
    return WithNe(neId, std::string(), [&](CNeRecord* ne) {
        return OrEmpty(store_.FormatEntityNameByIndex(ne, entityIndex, 0, 1));
    });
}

std::string CDataStoreBridge::PortName(uint32_t neId, uint32_t portNumber, int portKind) const
{
    return WithNe(neId, std::string(), [&](CNeRecord* ne) {
        return OrEmpty(store_.FormatEntityNameByPortNumber(ne, portNumber, uint32_t(portKind), 1, 0, 1));
    });
}

bool CDataStoreBridge::GetNeAlarmState(uint32_t neId, NeAlarmState* out) const
{
    return WithNe(neId, false, [&](CNeRecord* ne) {
        out->suppressed = uint32_t(ne->IsEntitySuppressed(1));
        out->acknowledged = uint32_t(ne->IsEntityAcknowledged(1));
        out->occurTime = ne->root.GetOccurTime();
        out->receiveTime = ne->root.GetReceiveTime();
        return true;
    });
}

bool CDataStoreBridge::HasEntityModel(uint32_t neId, uint32_t entityIndex) const
{
    return WithNe(neId, false, [&](CNeRecord* ne) {
        // The entity index is first turned into a type within this NE, then the type is sought
        // among the models, both under one lock.
        return store_.FindEntityModel(GetEntityTypeByIndex(ne, entityIndex)) != nullptr;
    });
}

} // namespace ovram::comm
