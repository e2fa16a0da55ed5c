#include "snmp/SnmpTrapListener.h"

#include <new>
#include <vector>

#include "snmp/SnmpAlarmPoll.h"
#include "snmp/SnmpBer.h"
#include "snmp/SnmpMessageParser.h"
#include "snmp/SnmpMgr.h"
#include "snmp/SnmpReplyForms.h"
#include "snmp/SnmpVarBind.h"
#include "snmp/UdpSocket.h"

namespace ovram::snmp::drv {
namespace {

constexpr uint32_t kDataLockWaitMs = 1000;
// Traps handled under one hold of the data lock (a few microseconds each).
constexpr size_t kTrapBatch = 256;
// Datagrams taken from the socket in one system call.
constexpr size_t kDatagramsPerReceive = 32;
// The largest payload of a UDP datagram over IPv4, rounded up.
constexpr size_t kLargestDatagram = 65536;

// Whether a binding, decoded straight from the datagram or converted from
// the parser's message, has a type the translation carries.
bool TrapValueTaken(const Value& v)
{
    switch (v.type) {
    case kTypeInteger:
    case kTypeCounter32:
    case kTypeGauge32:
    case kTypeTimeTicks:
    case kTypeUInteger32:
    case kTypeOctetString:
    case kTypeOpaque:
    case kTypeObjectId: return true;
    case kTypeIpAddress: return v.bytes.size() == 4;
    default: return false;
    }
}

// Rebuilds one binding of the received message in the driver's form.
bool ConvertBinding(const CSnmpVarBind& in, Binding* out)
{
    const CSnmpOid* name = in.GetName();
    const CSnmpValue* value = in.GetValue();
    if (!name || !value || !name->GetIds(out->name))
        return false;
    Value& v = out->value;
    // The list is reused from trap to trap: nothing of the last one stays.
    v.type = value->Tag();
    v.number = 0;
    v.number64 = 0;
    v.bytes.clear();
    v.oid.clear();
    switch (v.type) {
    case kTypeInteger:
    case kTypeCounter32:
    case kTypeGauge32:
    case kTypeTimeTicks:
    case kTypeUInteger32: {
        if (const auto* n = dynamic_cast<const CSnmpNumericValue*>(value)) {
            v.number = n->GetValue();
            break;
        }
        // The message parser keeps an UInteger32 as the bytes of an opaque
        // value; the NE's number is read from them as the direct decode of a
        // v2 trap reads it, so an SNMPv1 trap carries the same alarm.
        const auto* b = dynamic_cast<const CSnmpBytesValue*>(value);
        if (!b || v.type != kTypeUInteger32)
            return false;
        v.number = BerDecodeNumber32(reinterpret_cast<const uint8_t*>(b->Bytes().data()), b->Bytes().size());
        break;
    }
    case kTypeOctetString:
    case kTypeOpaque:
    case kTypeIpAddress: {
        const auto* b = dynamic_cast<const CSnmpBytesValue*>(value);
        if (!b)
            return false;
        v.bytes.assign(b->Bytes().begin(), b->Bytes().end());
        break;
    }
    case kTypeObjectId: {
        const auto* o = dynamic_cast<const CSnmpOid*>(value);
        if (!o || !o->GetIds(v.oid))
            return false;
        break;
    }
    default:
        // NULL, Counter64, BIT STRING and the exception values: the whole trap is dropped.
        return false;
    }
    return TrapValueTaken(v);
}

} // namespace

bool ConvertTrapBindings(const CSnmpMessage& msg, BindingList* list)
{
    const size_t n = msg.GetVarBindCount();
    list->resize(n);
    for (size_t k = 0; k < n; ++k) {
        const CSnmpVarBind* b = msg.GetVarBind(k + 1);
        if (!b || !ConvertBinding(*b, &(*list)[k]))
            return false;
    }
    return true;
}

DecodedTrap::DecodedTrap() = default;
DecodedTrap::~DecodedTrap() = default;

bool DecodeTrap(const uint8_t* data, size_t length, DecodedTrap* out, BindingList* list)
{
    out->message.reset();
    SnmpMgrPduHeader head;
    // v2 traps and informs go from the datagram straight into the list's
    // storage, kept from trap to trap: no message of objects is built and
    // no binding asks the heap once the storage has grown to fit.
    if (SnmpMgrDecodeMessage(data, length, head, *list)) {
        out->pduType = head.pduType;
        out->version = head.version;
        out->bindings = list->size();
        return true;
    }
    // SNMPv1 traps, whose PDU has fields of its own, and whatever the direct
    // decode refuses take the message parser, which has the last word.
    CSnmpMessageParser parser;
    if (!parser.Parse(data, length))
        return false;
    out->message = parser.Detach();
    if (!out->message)
        return false;
    out->pduType = out->message->GetPduType();
    out->version = out->message->GetVersion();
    out->bindings = out->message->GetVarBindCount();
    return true;
}

bool TakeTrapBindings(const DecodedTrap& trap, BindingList* list)
{
    if (trap.message)
        return ConvertTrapBindings(*trap.message, list);
    for (const Binding& b : *list)
        if (!TrapValueTaken(b.value))
            return false;
    return true;
}

TrapResult HandleTrapDatagram(const TrapEnv& env, const uint8_t* data, size_t length, uint32_t sender,
                              const TrapAnswer& answer)
{
    if (!env.host || !data || length == 0)
        return TrapResult::Malformed;
    // The bindings' storage stays from one trap to the next on this thread:
    // the names, numbers and texts of the next trap are written into the
    // room the last one left, without asking the heap again.
    thread_local BindingList t_bindings;
    BindingList& list = t_bindings;
    DecodedTrap trap;
    if (!DecodeTrap(data, length, &trap, &list))
        return TrapResult::Malformed;
    // Only notifications are taken; a response or request sent to this port is
    // not something the NE tells us. An NE may be set to send its
    // notifications as informs (v2c only), which carry the same bindings as
    // a v2 trap.
    const uint8_t type = trap.pduType;
    const bool inform = type == ber::kInform && trap.version == static_cast<int32_t>(SnmpVersion::V2c);
    if (type != ber::kTrapV1 && type != ber::kTrapV2 && !inform)
        return TrapResult::NotATrap;
    if (trap.bindings == 0)
        return TrapResult::NoBindings;

    const uint16_t port = env.portOf ? env.portOf() : env.nePort;
    NeView ne;
    if (!env.host->FindNe(sender, port, &ne))
        return TrapResult::UnknownSender;
    if (inform && answer) {
        // Acknowledged as soon as it is known to come from the NE, before the
        // translation, which may wait for the data lock: an NE that gets no
        // answer in time sends the inform again. The Response carries the
        // inform's request id and bindings, without error.
        // The answer is the inform's message made again, the way the parser
        // builds it.
        if (!trap.message) {
            CSnmpMessageParser parser;
            if (parser.Parse(data, length))
                trap.message = parser.Detach();
        }
        if (trap.message) {
            trap.message->GetPdu()->SetResponseTag();
            trap.message->SetErrorStatus(0);
            trap.message->SetErrorIndex(0);
            answer(trap.message->EncodeToBuffer());
        }
    }

    if (!TakeTrapBindings(trap, &list))
        return TrapResult::BadValueType;
    if (env.log && !env.deferredLog)
        env.log(list);
    struct LogLater {
        const TrapEnv& env;
        BindingList& list;
        ~LogLater()
        {
            if (env.log && env.deferredLog) {
                try {
                    env.deferredLog->push_back(std::move(list));
                } catch (const std::bad_alloc&) {
                    // The log window misses this trap; the trap itself is not lost.
                }
            }
        }
    } logLater{env, list};

    // The notification's records, on the stack: a storm of traps is not a
    // storm of allocations.
    alignas(EmsMsg) uint8_t area[4096] = {};
    Msg request{};
    (void)InitEmsMsg(&request, kEmsQuery, 0, 0, nullptr, 0);
    Msg reply{};
    InitMsg(&reply, kEmsReply, 0, 0, area, 0);
    TranslateEnv tenv{env.host, sender, port, sizeof area, 0, true};
    // The translation reads the NE record and the entity settings, which the
    // user interface may change meanwhile.
    if (!env.host->LockData(kDataLockWaitMs))
        return TrapResult::Busy;
    const int rc = TranslateSnmpReply(tenv, list, &request, &reply, 0, 0);
    env.host->UnlockData();
    if (rc != 0)
        return TrapResult::Untranslated;
    env.host->ApplyNotification(&reply);
    // The NE's own severity and the alarm counts follow the trap now, not at
    // the end of the alarm poll's next round (ten seconds and more later).
    env.host->SettleNeAlarms(ne.neId);
    return TrapResult::Applied;
}

int RunTrapListener(const TrapEnv& env, int port, const std::atomic<bool>& stop,
                    const std::function<void()>& onBindFailure, const std::function<void()>& onBound)
{
    CUdpSocket socket;
    if (!socket.Open(port, 1)) {
        if (onBindFailure)
            onBindFailure();
        socket.Close();
        return -1;
    }
    const int granted = socket.SetKernelReceiveBuffer(kTrapKernelBufferBytes);
    if (granted < kTrapKernelBufferBytes && env.onShortQueue)
        env.onShortQueue(granted);
    // Every datagram has room for the largest UDP carries over IPv4, so a
    // trap is never cut; the room is taken from memory only as far as
    // datagrams fill it.
    socket.SetBatchSize(kDatagramsPerReceive);
    (void)socket.SetBufferSize(kLargestDatagram);
    if (onBound)
        onBound();
    std::vector<BindingList> logged;
    TrapEnv batchEnv = env;
    batchEnv.deferredLog = &logged;
    while (!stop.load()) {
        size_t received = socket.ReceiveBatch();
        if (received == 0)
            continue;  // time-out: look at the stop flag again
        // The traps already queued are handled under one hold of the data
        // lock (each would otherwise take it several times), in the order
        // they arrived; the batch is bounded so the user interface waits for
        // a few milliseconds at most. Without the lock each trap takes it
        // itself, as it would alone.
        const bool held = env.host->LockData(kDataLockWaitMs);
        size_t handled = 0;
        do {
            for (size_t i = 0; i < received; ++i) {
                const uint8_t* data = socket.BatchData(i);
                if (!data)
                    continue;  // larger than any trap: not one the NE sent
                const sockaddr_in& sender = socket.BatchSender(i);
                const TrapResult r =
                    HandleTrapDatagram(batchEnv, data, socket.BatchLength(i), sender.sin_addr.s_addr,
                                       [&](const std::vector<uint8_t>& response) {
                                           (void)socket.SendTo(response.data(), response.size(), sender);
                                       });
                if (env.onResult)
                    env.onResult(r);
            }
            handled += received;
        } while (handled < kTrapBatch && !stop.load() && (received = socket.ReceiveBatch(false)) != 0);
        if (held)
            env.host->UnlockData();
        for (const BindingList& list : logged)
            env.log(list);
        logged.clear();
    }
    return 0;
}

} // namespace ovram::snmp::drv
