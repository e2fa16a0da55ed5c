#include "snmp/SnmpDataStoreHost.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/EntityAddress.h"
#include "core/EntityNode.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "core/wire/layouts/LocationRecords.h"

namespace ovram::snmp::drv {
namespace {

constexpr uint32_t kLockWaitMs = 5000;
// Lookups wait less: a thread that holds the data lock while it waits for a
// transaction must not stall the agent thread for long; after this wait the
// lookup reads as it would without the lock.
constexpr uint32_t kLookupWaitMs = 2000;

// Per LockData of this thread, the store whose lock it really took, or null
// when the thread already held it and was let through. A trap takes the lock
// several times inside its batch's hold: those nested entries are known from
// this record alone, without asking the lock who holds it.
thread_local std::vector<const CDataStore*> t_lockTaken;

bool HeldHere(const CDataStore* store)
{
    return std::find(t_lockTaken.begin(), t_lockTaken.end(), store) != t_lockTaken.end();
}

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
    NeWireRecord r{};
    r.neId = ne->neId;
    r.state = static_cast<uint32_t>(ne->state);
    CopyCut(r.name, ne->GetIpText());  // the NE's address, not its name
    CopyCut(r.ftpUser, ne->ftpUser);
    CopyCut(r.ftpPassword, ne->ftpPassword);
    r.locationId = static_cast<uint32_t>(ne->locationId);
    std::memcpy(r.address, ne->ip, sizeof r.address);
    r.port = ne->port;
    std::memcpy(r.address2, ne->ip2, sizeof r.address2);
    std::memcpy(r.address3, ne->ip3, sizeof r.address3);
    CopyCut(r.community, ne->community);
    r.snmpVersion = static_cast<uint32_t>(ne->snmpVersion);
    r.mapX = ne->mapX;
    r.mapY = ne->mapY;
    r.reserved120 = static_cast<uint32_t>(ne->autoSync);  // the auto-sync mode
    std::memcpy(rec, &r, sizeof r);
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

std::string CDataStoreSnmpHost::PortName(uint32_t neId, uint32_t portNumber, uint32_t portKind)
{
    DataLockScope lock(*this, kLookupWaitMs);
    CNeRecord* ne = store_.FindNe(neId);
    if (!ne)
        return {};
    const char* name = store_.FormatEntityNameByPortNumber(ne, portNumber, portKind, 1, 0, 0);
    return name ? std::string(name) : std::string();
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
    return static_cast<uint32_t>(ReadSetting(Setting::HistoryAlarmCount, iniFile_));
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
    // A thread that took the lock here (the trap listener, for a batch of
    // traps) applies under that hold; any other caller as before.
    (void)(HeldHere(&store_) ? store_.ApplyHeldNotification(msg) : store_.ApplyServerNotification(msg));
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
        ne->SettleSeverity();
}

SeverityTally CDataStoreSnmpHost::NeSeverityTally(uint32_t neId)
{
    DataLockScope lock(*this);
    CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr;
    return ne ? ne->root.GetSeverityTally() : SeverityTally{};
}

void CDataStoreSnmpHost::SettleNeAlarms(uint32_t neId)
{
    DataLockScope lock(*this);
    CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr;
    if (!ne)
        return;
    ne->SettleSeverity();
    const std::array<uint32_t, 5> counts = AlarmCountsOf(ne->root.GetSeverityTally());
    for (int k = 0; k < 5; ++k)
        store_.SetActiveAlarmCount(k + 1, static_cast<int>(counts[static_cast<size_t>(k)]));
}

void CDataStoreSnmpHost::SetNeOutOfService(uint32_t neId)
{
    DataLockScope lock(*this);
    if (CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr)
        SetEntityInService(ne, 1, 0);
}

void CDataStoreSnmpHost::SetNeInService(uint32_t neId)
{
    DataLockScope lock(*this);
    if (CNeRecord* ne = lock.Locked() ? store_.FindNe(neId) : nullptr)
        SetEntityInService(ne, 1, 1);
}

bool CDataStoreSnmpHost::LockData(uint32_t timeoutMs)
{
    // Inside a hold this thread took here, nothing is asked of the lock;
    // otherwise the thread may hold it from elsewhere (a dialog's hold around
    // a driver call), which only the lock knows.
    const bool already = HeldHere(&store_) || store_.DataLock().IsHeldByCaller();
    if (!already && store_.LockData(timeoutMs) != 1)
        return false;
    t_lockTaken.push_back(already ? nullptr : &store_);
    return true;
}

void CDataStoreSnmpHost::UnlockData()
{
    if (t_lockTaken.empty())
        return;
    const CDataStore* taken = t_lockTaken.back();
    t_lockTaken.pop_back();
    if (taken != nullptr) {
        // What notifications applied under this hold left for the end.
        store_.FinishHeldNotifications();
        store_.UnlockData();
    }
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
