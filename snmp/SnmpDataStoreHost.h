#pragma once
// The direct-control driver's view of the program's data store: the managed
// NE's record, entity addressing, the alarm settings, and the dispatcher.
// Every read and write made here for a driver thread takes the data lock
// (a thread that already holds it goes on); writes are skipped when the lock
// cannot be had, lookups then read anyway after a short wait.

#include <atomic>
#include <string>

#include "core/DataStore.h"
#include "snmp/SnmpDrvHost.h"

namespace ovram::snmp::drv {

// The PDU log window as the driver sees it (implemented by the window layer).
class ISnmpPduLogWindow {
public:
    virtual ~ISnmpPduLogWindow() = default;
    virtual int LogSnmpPdu(uint8_t pduType, const BindingList& list, int32_t errorStatus, int32_t errorIndex,
                           int replace) = 0;
    virtual void ClearDetail() = 0;
};

class CDataStoreSnmpHost : public ISnmpDrvHost {
public:
    // iniFile: the configuration file ([ALARM] HISALARMRECCNT).
    CDataStoreSnmpHost(CDataStore& store, std::string iniFile) : store_(store), iniFile_(std::move(iniFile)) {}

    void SetPduLogWindow(ISnmpPduLogWindow* window) { window_.store(window); }

    bool FindNe(uint32_t address, uint16_t port, NeView* ne) override;
    bool FillNeWireRecord(uint32_t neId, uint8_t* record124) override;
    uint32_t DetectedType(uint32_t neId, uint32_t entityIndex) override;
    uint32_t ProvisionedType(uint32_t neId, uint32_t entityIndex) override;
    uint32_t ModelVendorType(uint32_t model) override;
    uint32_t EntityIndexToPortNumber(uint32_t entityIndex, uint32_t modelType, uint32_t kind) override;
    uint32_t PortNumberToEntityIndex(uint32_t number, uint32_t modelType, uint32_t kind) override;
    uint32_t PortNumberRangeMin(uint32_t entityIndex, uint32_t modelType) override;
    int EntityLevelCount(uint32_t entityIndex) override;
    bool IsAncestorOf(uint32_t ancestor, uint32_t entityIndex) override;
    uint32_t HistoryAlarmRecordCount() override;
    void SpecialAlarmBits(uint32_t* offline, uint32_t* missing, uint32_t* disabled) override;
    void ApplyNotification(Msg* msg) override;
    std::vector<int32_t> ChildSeverities(uint32_t neId) override;
    void SetActiveAlarmCount(int severity, uint32_t count) override;
    void RaiseNeSeverity(uint32_t neId, int32_t severity) override;
    void UpdateNeSeverityFromChildren(uint32_t neId) override;
    SeverityTally NeSeverityTally(uint32_t neId) override;
    void SettleNeAlarms(uint32_t neId) override;
    void SetNeOutOfService(uint32_t neId) override;
    void SetNeInService(uint32_t neId) override;
    bool LockData(uint32_t timeoutMs) override;
    void UnlockData() override;
    int PduTrace() override { return pduTrace_.load(); }
    void SetPduTrace(int flag) override { pduTrace_.store(flag); }
    void LogSnmpPdu(uint8_t pduType, const BindingList& list, int32_t errorStatus, int32_t errorIndex,
                    int replace) override;
    void ClearPduLogDetail() override;
    std::string PortName(uint32_t neId, uint32_t portNumber, uint32_t portKind) override;
    bool IsUserInterfaceThread(uint32_t threadId) override { return threadId != 0 && threadId == store_.MainThreadId(); }

private:
    CDataStore& store_;
    std::string iniFile_;
    std::atomic<ISnmpPduLogWindow*> window_{nullptr};
    std::atomic<int> pduTrace_{1};
};

} // namespace ovram::snmp::drv
