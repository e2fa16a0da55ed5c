/*
 * Gives the driver tests a host that answers from plain members and notes what the driver does to
 * it, together with helpers that build messages and bindings. A test usually makes a zeroed record
 * with Rec, fills it with Put or PutText, wraps it with OwnedMsg::Request and passes it to the
 * driver along with a FakeHost. Afterwards it reads the reply, or the host's recorded calls and
 * counters. The Put helpers and OwnedMsg::Record do not check bounds, so offsets and slots must
 * fit the storage.
 */
#pragma once
// A one-NE stand-in for the data store and entity addressing, enough for the
// driver's builders and reply forms.

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "snmp/SnmpDrvBinding.h"
#include "snmp/SnmpDrvHost.h"
#include "snmp/SnmpDrvMsg.h"

namespace ovram::snmp::drv::test {

// The result is in network byte order, as in s_addr. Addresses are compared as they are, so both
// sides must come from here or use the same order.
inline uint32_t Ip(const char* dotted)
{
    in_addr a{};
    inet_pton(AF_INET, dotted, &a);
    return a.s_addr;
}

class FakeHost : public ISnmpDrvHost {
public:
    uint32_t address = Ip("127.0.0.1");
    uint16_t port = 161;
    NeView ne{1, 2};
    uint32_t historyCount = 100;
    uint32_t offlineBit = 1, missingBit = 2, disabledBit = 3;
    std::map<uint32_t, uint32_t> detected, provisioned, vendorTypes;

    // Leaves *out untouched when address or port differs.
    bool FindNe(uint32_t a, uint16_t p, NeView* out) override
    {
        if (a != address || p != port)
            return false;
        *out = ne;
        return true;
    }
    // rec must have room for 124 bytes. The text at byte 8 is fixed and does not follow a changed
    // address, while the binary address at 72 and port at 76 do.
    bool FillNeWireRecord(uint32_t, uint8_t* rec) override
    {
        std::memset(rec, 0, 124);
        std::memcpy(rec, &ne.neId, 4);
        std::strcpy(reinterpret_cast<char*>(rec + 8), "127.0.0.1");
        std::memcpy(rec + 72, &address, 4);
        std::memcpy(rec + 76, &port, 2);
        return true;
    }
    // count() comes first because operator[] would insert a missing key. An unknown entity has
    // type 0, but an unknown model below gives 1.
    uint32_t DetectedType(uint32_t, uint32_t e) override { return detected.count(e) ? detected[e] : 0; }
    uint32_t ProvisionedType(uint32_t, uint32_t e) override { return provisioned.count(e) ? provisioned[e] : 0; }
    uint32_t ModelVendorType(uint32_t m) override { return vendorTypes.count(m) ? vendorTypes[m] : 1; }

    // Entity addressing with the default level maxima (1, 1, 24, 48, 1).
    static int Levels(uint32_t e)
    {
        if (e == 0) return 0;
        if (e == 1) return 1;
        if (e < 10000 || e > 99999) return 0;
        // The index is one digit of shelf, two of slot and two of port: 10312 is shelf 1, slot 3,
        // port 12, which is level 4. A port needs a slot, so 10005 is no entity and gets level 0.
        const uint32_t shelf = e / 10000, slot = e / 100 % 100, port = e % 100;
        if (shelf > 1 || slot > 24 || port > 48 || (slot == 0 && port != 0)) return 0;
        return slot == 0 ? 2 : port == 0 ? 3 : 4;
    }
    // Climbs one level: 10312, 10300, 10000, 1, 0. An invalid index also gives 0, which is what
    // ends the loop in IsAncestorOf.
    static uint32_t Parent(uint32_t e)
    {
        switch (Levels(e)) {
        case 1: return 0;
        case 2: return 1;
        case 3: return e / 10000 * 10000;
        case 4: return e / 100 * 100;
        default: return 0;
        }
    }
    // 10312 gives 312. Anything that is not a port, or a kind other than 64 and 67, gives 0.
    uint32_t EntityIndexToPortNumber(uint32_t e, uint32_t, uint32_t kind) override
    {
        if (Levels(e) != 4 || (kind != 64 && kind != 67)) return 0;
        return e / 100 % 100 * 100 + e % 100;
    }
    // The inverse of the above. For 312, 211 / 100 + 1 is slot 3 and 211 % 100 + 1 is port 12, so
    // the result is 10312. Numbers below 101 are refused first, as the unsigned subtraction would
    // wrap. The result is not checked against Levels.
    uint32_t PortNumberToEntityIndex(uint32_t n, uint32_t, uint32_t kind) override
    {
        if ((kind != 64 && kind != 67) || n < 101) return 0;
        return 10000 + ((n - 101) / 100 + 1) * 100 + (n - 101) % 100 + 1;
    }
    // The lowest port number at or under the entity: 312 for port 10312, 301 for card 10300, and
    // 101 for a shelf or higher.
    uint32_t PortNumberRangeMin(uint32_t e, uint32_t) override
    {
        const int l = Levels(e);
        const uint32_t slot = l >= 3 ? e / 100 % 100 : 1;
        const uint32_t port = l >= 4 ? e % 100 : 1;
        return slot * 100 + port;
    }
    int EntityLevelCount(uint32_t e) override { return Levels(e); }
    // Starts at the parent, so an entity is not its own ancestor.
    bool IsAncestorOf(uint32_t anc, uint32_t e) override
    {
        for (uint32_t p = Parent(e); p != 0; p = Parent(p))
            if (p == anc) return true;
        return false;
    }
    uint32_t HistoryAlarmRecordCount() override { return historyCount; }
    void SpecialAlarmBits(uint32_t* o, uint32_t* m, uint32_t* d) override
    {
        *o = offlineBit; *m = missingBit; *d = disabledBit;
    }

    // What the driver changed, for the tests to look at.
    struct Applied { uint8_t type; uint16_t table; std::vector<uint8_t> records; uint32_t count; };
    std::vector<Applied> applied;
    std::vector<int32_t> childSeverities;
    std::map<int, uint32_t> alarmCounts;
    int32_t neSeverity = 0;
    bool outOfService = false;
    int severityUpdates = 0;
    int pduTrace = 1;
    // Back at 0 when each lock was released; maxLockDepth keeps the deepest nesting reached.
    int lockDepth = 0;
    int maxLockDepth = 0;
    struct Logged { uint8_t type; BindingList list; int replace; };
    std::vector<Logged> logged;
    int detailClears = 0;

    void ApplyNotification(Msg* m) override
    {
        Applied a{m->type, m->tableCode, {}, m->recordCount};
        const uint8_t* r = Records(m);
        // The bytes are copied because they belong to the message, which may be gone when the test
        // looks. Without record storage the list stays empty, but count is still kept.
        if (r)
            a.records.assign(r, r + static_cast<size_t>(m->recordCount) * m->recordSize);
        applied.push_back(std::move(a));
    }
    std::vector<int32_t> ChildSeverities(uint32_t) override { return childSeverities; }
    void SetActiveAlarmCount(int severity, uint32_t count) override { alarmCounts[severity] = count; }
    // Keeps the most severe value seen: 3 and then 2 leaves 2, and a later 4 or 0 changes nothing.
    void RaiseNeSeverity(uint32_t, int32_t severity) override
    {
        // Lower numbers are more severe; 0 is no alarm.
        if (severity > 0 && (neSeverity == 0 || severity < neSeverity))
            neSeverity = severity;
    }
    void UpdateNeSeverityFromChildren(uint32_t) override { ++severityUpdates; }
    void SetNeOutOfService(uint32_t) override { outOfService = true; }
    void SetNeInService(uint32_t) override { outOfService = false; }
    // Grants the lock at once and only counts; it does not keep other threads out.
    bool LockData(uint32_t) override
    {
        maxLockDepth = std::max(maxLockDepth, ++lockDepth);
        return true;
    }
    void UnlockData() override { --lockDepth; }
    int PduTrace() override { return pduTrace; }
    void SetPduTrace(int f) override { pduTrace = f; }
    void LogSnmpPdu(uint8_t type, const BindingList& l, int32_t, int32_t, int replace) override
    {
        logged.push_back({type, l, replace});
    }
    void ClearPduLogDetail() override { ++detailClears; }
};

// A message with its own record storage.
struct OwnedMsg {
    // msg points into area's buffer. Moving an OwnedMsg keeps that buffer and so the pointer, but
    // a copy's msg would still point into the original.
    Msg msg{};
    std::vector<uint8_t> area;

    OwnedMsg(uint8_t type, uint16_t table, uint32_t recordSize, size_t capacity = 4096) : area(capacity)
    {
        InitMsg(&msg, type, table, recordSize, area.data(), 0);
    }
    // A request carrying one record.
    static OwnedMsg Request(uint8_t type, uint16_t table, std::vector<uint8_t> record)
    {
        // At least one byte is reserved, so that an empty record still has a storage address.
        OwnedMsg m(type, table, static_cast<uint32_t>(record.size()), std::max<size_t>(record.size(), 1));
        std::copy(record.begin(), record.end(), m.area.begin());
        AddRecord(&m.msg);
        return m;
    }
    // An empty reply with room for records.
    static OwnedMsg Reply() { return OwnedMsg(4, 0, 0); }
    // Does not look at recordCount, so a test can fill the slot after the last counted record
    // before calling AddRecord.
    uint8_t* Record(uint32_t i) { return area.data() + static_cast<size_t>(i) * msg.recordSize; }
};

inline std::vector<uint8_t> Rec(size_t size) { return std::vector<uint8_t>(size, 0); }
template <typename T>
void Put(std::vector<uint8_t>& r, size_t off, T v) { std::memcpy(r.data() + off, &v, sizeof v); }
// Writes no terminator; in a record from Rec the zeros that follow serve as one.
inline void PutText(std::vector<uint8_t>& r, size_t off, const std::string& s)
{
    std::memcpy(r.data() + off, s.data(), s.size());
}

// "ent.2.1.7.1.1.2" -> sub-ids under the enterprise subtree; "mib-2.1.3.0" under mib-2.
inline SubIds Oid(const std::string& text)
{
    // Text without a known prefix is read as the complete name, and empty text gives an empty
    // name.
    SubIds out;
    std::string rest = text;
    if (rest.rfind("ent.", 0) == 0) {
        out = {1, 3, 6, 1, 4, 1, 32473, 1300};
        rest = rest.substr(4);
    } else if (rest.rfind("mib-2.", 0) == 0) {
        out = {1, 3, 6, 1, 2, 1};
        rest = rest.substr(6);
    }
    size_t pos = 0;
    while (pos < rest.size()) {
        const size_t dot = rest.find('.', pos);
        // For the last number dot is npos; the length is then huge and substr cuts it at the end
        // of the text.
        out.push_back(static_cast<uint32_t>(std::stoul(rest.substr(pos, dot - pos))));
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return out;
}

// Bindings as an agent answers them.
inline Binding Int(const std::string& name, uint32_t v, uint8_t type = kTypeInteger)
{
    Binding b;
    b.name = Oid(name);
    b.value.type = type;
    b.value.number = v;
    return b;
}
// The type can be overridden to send the same bytes under another tag.
inline Binding Octets(const std::string& name, std::vector<uint8_t> bytes, uint8_t type = kTypeOctetString)
{
    Binding b;
    b.name = Oid(name);
    b.value.type = type;
    b.value.bytes = std::move(bytes);
    return b;
}
inline Binding Str(const std::string& name, const std::string& v, uint8_t type = kTypeOctetString)
{
    return Octets(name, {v.begin(), v.end()}, type);
}
inline Binding ObjId(const std::string& name, const std::string& v)
{
    Binding b;
    b.name = Oid(name);
    b.value.type = kTypeObjectId;
    b.value.oid = Oid(v);
    return b;
}

} // namespace ovram::snmp::drv::test
