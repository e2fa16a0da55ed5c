#include "snmp/SnmpDataStoreHost.h"

#include <cstring>
#include <vector>

#include "core/EntityAddress.h"
#include "core/EntityNode.h"
#include "core/IniFile.h"

namespace ovram::snmp::drv {
namespace {

constexpr uint32_t kLockWaitMs = 5000;
// Lookups wait less: a thread that holds the data lock while it waits for a
// transaction must not stall the agent thread for long; after this wait the
// lookup reads as it would without the lock.
constexpr uint32_t kLookupWaitMs = 2000;

// Whether each LockData of this thread really took the lock (a thread that
// already holds it is let through without taking it again).
thread_local std::vector<bool> t_lockTaken;

// Holds the data lock for one write (or a read that walks the tree) made on a
// driver thread; without the lock the write is skipped rather than racing
// the user interface.
class DataLockScope {
public:
    explicit DataLockScope(ISnmpDrvHost& host, uint32_t waitMs = kLockWaitMs)
        : host_(host), locked_(host.LockData(waitMs)) {}
    ~DataLockScope()
    {
        if (locked_)
            host_.UnlockData();
    }
    bool Locked() const { return locked_; }

private:
    ISnmpDrvHost& host_;
    bool locked_;
};

} // namespace

bool CDataStoreSnmpHost::FindNe(uint32_t address, uint16_t port, NeView* ne)
{
    DataLockScope lock(*this, kLookupWaitMs);
    CNeRecord* r = store_.FindNeByAddress(reinterpret_cast<const uint8_t*>(&address), port);
    if (!r)
        return false;
    ne->neId = r->neId;
    ne->modelType = r->root.GetDetectedType();
    return true;
}

bool CDataStoreSnmpHost::FillNeWireRecord(uint32_t neId, uint8_t* rec)
{
    DataLockScope lock(*this, kLookupWaitMs);
    CNeRecord* ne = store_.FindNe(neId);
    if (!ne)
        return false;
    std::memset(rec, 0, 124);
    auto put32 = [rec](size_t off, uint32_t v) { std::memcpy(rec + off, &v, 4); };
    auto putText = [rec](size_t off, const char* text, size_t field) {
        std::strncpy(reinterpret_cast<char*>(rec + off), text, field - 1);
    };
    put32(0, ne->neId);
    put32(4, static_cast<uint32_t>(ne->state));
    putText(8, ne->GetIpText(), 21);  // the NE's address, not its name
    putText(29, ne->ftpUser, 17);
    putText(46, ne->ftpPassword, 17);
    put32(64, static_cast<uint32_t>(ne->locationId));
    std::memcpy(rec + 72, ne->ip, 4);
    std::memcpy(rec + 76, &ne->port, 2);
    std::memcpy(rec + 78, ne->ip2, 4);
    std::memcpy(rec + 82, ne->ip3, 4);
    putText(86, ne->community, 21);
    put32(108, static_cast<uint32_t>(ne->snmpVersion));
    std::memcpy(rec + 112, &ne->mapX, 4);
    std::memcpy(rec + 116, &ne->mapY, 4);
    put32(120, static_cast<uint32_t>(ne->autoSync));
    return true;
}

uint32_t CDataStoreSnmpHost::DetectedType(uint32_t neId, uint32_t entityIndex)
{
    DataLockScope lock(*this, kLookupWaitMs);
    CNeRecord* ne = store_.FindNe(neId);
    return ne ? GetEntityTypeByIndex(ne, entityIndex) : 0;
}

uint32_t CDataStoreSnmpHost::ProvisionedType(uint32_t neId, uint32_t entityIndex)
{
    DataLockScope lock(*this, kLookupWaitMs);
    CNeRecord* ne = store_.FindNe(neId);
    return ne ? ne->GetProvisionedType(entityIndex) : 0;
}

uint32_t CDataStoreSnmpHost::ModelVendorType(uint32_t model)
{
    DataLockScope lock(*this, kLookupWaitMs);
    const CEntityModel* m = store_.FindEntityModel(model);
    return m ? m->neVendorType : 1;
}

uint32_t CDataStoreSnmpHost::EntityIndexToPortNumber(uint32_t entityIndex, uint32_t modelType, uint32_t kind)
{
    return ovram::EntityIndexToPortNumber(entityIndex, modelType, kind);
}

uint32_t CDataStoreSnmpHost::PortNumberToEntityIndex(uint32_t number, uint32_t modelType, uint32_t kind)
{
    return ovram::PortNumberToEntityIndex(number, modelType, kind);
}

uint32_t CDataStoreSnmpHost::PortNumberRangeMin(uint32_t entityIndex, uint32_t modelType)
{
    const EntityAddress a = EntityIndexToAddress(entityIndex);
    return ovram::PortNumberRangeMin(&a, modelType);
}

int CDataStoreSnmpHost::EntityLevelCount(uint32_t entityIndex)
{
    return EntityIndexToAddress(entityIndex).count;
}

bool CDataStoreSnmpHost::IsAncestorOf(uint32_t ancestor, uint32_t entityIndex)
{
    return CEntityRef(ancestor).IsAncestorOf(entityIndex) == 1;
}

uint32_t CDataStoreSnmpHost::HistoryAlarmRecordCount()
{
    return ReadIniULongRange("ALARM", "HISALARMRECCNT", 100, iniFile_.c_str(), 10, 5000, 1);
}

void CDataStoreSnmpHost::SpecialAlarmBits(uint32_t* offline, uint32_t* missing, uint32_t* disabled)
{
    CModelCatalog& c = store_.Models();
    *offline = c.offlineAlarm;
    *missing = c.missingAlarm;
    *disabled = c.disableAlarm;
}

void CDataStoreSnmpHost::ApplyNotification(Msg* msg)
{
    (void)store_.ApplyServerNotification(msg);
}

std::vector<int32_t> CDataStoreSnmpHost::ChildSeverities(uint32_t neId)
{
    std::vector<int32_t> out;
    DataLockScope lock(*this);
    CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr;
    if (!ne)
        return out;
    auto children = [](CEntityNode* node, auto&& each) {
        for (uint8_t i = 0; i < node->UsedChildren(); ++i)
            if (CEntityNode* c = node->GetChild(i))
                each(c);
    };
    children(&ne->root, [&](CEntityNode* shelf) {
        out.push_back(shelf->GetSeverity());
        children(shelf, [&](CEntityNode* slot) {
            out.push_back(slot->GetSeverity());
            children(slot, [&](CEntityNode* port) { out.push_back(port->GetSeverity()); });
        });
    });
    return out;
}

void CDataStoreSnmpHost::SetActiveAlarmCount(int severity, uint32_t count)
{
    DataLockScope lock(*this);
    if (lock.Locked())
        store_.SetActiveAlarmCount(severity, static_cast<int>(count));
}

void CDataStoreSnmpHost::RaiseNeSeverity(uint32_t neId, int32_t severity)
{
    DataLockScope lock(*this);
    CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr;
    if (ne && CompareSeverity(severity, ne->root.GetSeverity()) > 0)
        ne->root.SetSeverity(severity);
}

void CDataStoreSnmpHost::UpdateNeSeverityFromChildren(uint32_t neId)
{
    DataLockScope lock(*this);
    if (CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr)
        ne->root.UpdateSeverityFromChildren();
}

void CDataStoreSnmpHost::SetNeOutOfService(uint32_t neId)
{
    DataLockScope lock(*this);
    if (CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr)
        SetEntityInService(ne, 1, 0);
}

bool CDataStoreSnmpHost::LockData(uint32_t timeoutMs)
{
    const bool already = store_.DataLock().IsHeldByCaller();
    if (!already && store_.LockData(timeoutMs) != 1)
        return false;
    t_lockTaken.push_back(!already);
    return true;
}

void CDataStoreSnmpHost::UnlockData()
{
    if (t_lockTaken.empty())
        return;
    const bool taken = t_lockTaken.back();
    t_lockTaken.pop_back();
    if (taken)
        store_.UnlockData();
}

void CDataStoreSnmpHost::LogSnmpPdu(uint8_t pduType, const BindingList& list, int32_t errorStatus,
                                    int32_t errorIndex, int replace)
{
    if (ISnmpPduLogWindow* w = window_.load())
        (void)w->LogSnmpPdu(pduType, list, errorStatus, errorIndex, replace);
}

void CDataStoreSnmpHost::ClearPduLogDetail()
{
    if (ISnmpPduLogWindow* w = window_.load())
        w->ClearDetail();
}

} // namespace ovram::snmp::drv
