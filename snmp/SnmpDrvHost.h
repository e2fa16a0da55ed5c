#pragma once
// What the direct-control driver's builders, reply forms, poll and trap
// thread need from the rest of the program: the managed NE's record, entity
// addressing and a few settings. The data-store side implements it; tests give
// a small fixture.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpDrvMsg.h"

namespace ovram::snmp::drv {

struct NeView {
    uint32_t neId = 0;
    uint32_t modelType = 0;  // detected type of the NE's root entity (port numbering)
};

// Port kinds of the port-number rules.
inline constexpr uint32_t kPortKindLine = 64;
inline constexpr uint32_t kPortKindUplink = 65;
inline constexpr uint32_t kPortKindShdsl = 67;

// How many shelves, slots and ports of an NE show each severity 0..5 (the
// NE node itself is not counted; a severity outside 0..5 counts as 5, 99 as 0).
using SeverityTally = std::array<uint32_t, 6>;
SeverityTally TallyOf(const std::vector<int32_t>& severities);
// The five alarm counts (severity 1..5) of a tally: an entity without alarm is not counted.
std::array<uint32_t, 5> AlarmCountsOf(const SeverityTally& tally);

class ISnmpDrvHost;
// Sets the five alarm counts of the application from a tally.
void SetAlarmCounts(ISnmpDrvHost& host, const SeverityTally& tally);

class ISnmpDrvHost {
public:
    virtual ~ISnmpDrvHost() = default;

    // --- managed NE (read under the data lock by the implementation) ---
    // The NE at (IPv4 address in network order, SNMP port); false when none.
    virtual bool FindNe(uint32_t address, uint16_t port, NeView* ne) = 0;
    // The 124-byte NE wire record of the NE (fields from its record).
    virtual bool FillNeWireRecord(uint32_t neId, uint8_t* record124) = 0;
    virtual uint32_t DetectedType(uint32_t neId, uint32_t entityIndex) = 0;
    virtual uint32_t ProvisionedType(uint32_t neId, uint32_t entityIndex) = 0;
    // neVendorType of an entity model; 1 when the model is unknown.
    virtual uint32_t ModelVendorType(uint32_t model) = 0;

    // --- entity addressing ---
    virtual uint32_t EntityIndexToPortNumber(uint32_t entityIndex, uint32_t modelType, uint32_t kind) = 0;
    virtual uint32_t PortNumberToEntityIndex(uint32_t number, uint32_t modelType, uint32_t kind) = 0;
    // Smallest port number below an entity (PortNumberRangeMin of its address).
    virtual uint32_t PortNumberRangeMin(uint32_t entityIndex, uint32_t modelType) = 0;
    // Number of levels of the entity's address (0 = no entity, 4 = a port).
    virtual int EntityLevelCount(uint32_t entityIndex) = 0;
    // True when `ancestor` is reached by taking parents of `entityIndex`.
    virtual bool IsAncestorOf(uint32_t ancestor, uint32_t entityIndex) = 0;

    // --- settings ---
    virtual uint32_t HistoryAlarmRecordCount() = 0;  // [ALARM] HISALARMRECCNT
    // Alarm-bit numbers meaning off-line, missing and disabled.
    virtual void SpecialAlarmBits(uint32_t* offline, uint32_t* missing, uint32_t* disabled) = 0;

    // --- what the driver's threads change (each call takes the data lock itself) ---
    // The data-store dispatcher.
    virtual void ApplyNotification(Msg* msg) = 0;
    // Severities of every shelf, slot and port of the NE (not the NE node).
    virtual std::vector<int32_t> ChildSeverities(uint32_t neId) = 0;
    virtual void SetActiveAlarmCount(int severity, uint32_t count) = 0;
    // Takes `severity` as the NE's when it is more severe than the NE's own.
    virtual void RaiseNeSeverity(uint32_t neId, int32_t severity) = 0;
    virtual void UpdateNeSeverityFromChildren(uint32_t neId) = 0;
    // The NE's tally; a data store keeps it as alarms come, without a walk.
    virtual SeverityTally NeSeverityTally(uint32_t neId) { return TallyOf(ChildSeverities(neId)); }
    // After an alarm of the NE changed: its severity from its children, and
    // the five alarm counts from its tally (an implementation does both in
    // one hold of the data lock).
    virtual void SettleNeAlarms(uint32_t neId)
    {
        UpdateNeSeverityFromChildren(neId);
        SetAlarmCounts(*this, NeSeverityTally(neId));
    }
    virtual void SetNeOutOfService(uint32_t neId) = 0;
    // The NE answers again after it had stopped answering.
    virtual void SetNeInService(uint32_t neId) = 0;

    // The data lock around reads of the NE record and entity models that a
    // driver thread makes while the user interface may change them.
    [[nodiscard]] virtual bool LockData(uint32_t timeoutMs) = 0;
    virtual void UnlockData() = 0;

    // --- PDU log window ---
    virtual int PduTrace() = 0;
    virtual void SetPduTrace(int flag) = 0;
    // Shows one SNMP PDU (types 0xA0..0xA4, 0xA7); `replace` clears the detail first.
    virtual void LogSnmpPdu(uint8_t pduType, const BindingList& list, int32_t errorStatus, int32_t errorIndex,
                            int replace) = 0;
    virtual void ClearPduLogDetail() = 0;
    // True for the user-interface thread (its transactions clear the log's detail first).
    virtual bool IsUserInterfaceThread(uint32_t threadId) { (void)threadId; return false; }

    // Display name of a port of the NE as the operator reads it (first port
    // 1, no level words), for texts the driver builds; empty when unknown.
    virtual std::string PortName(uint32_t neId, uint32_t portNumber, uint32_t portKind)
    {
        (void)neId, (void)portNumber, (void)portKind;
        return {};
    }
};

} // namespace ovram::snmp::drv
