#pragma once
// SNMP traps from the managed NE, turned into alarm notifications for the
// data-store dispatcher.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "snmp/SnmpDrvHost.h"

namespace ovram {
class CSnmpMessage;
}

namespace ovram::snmp::drv {

// Why a datagram was not applied (0 = it was).
enum class TrapResult : int {
    Applied = 0,
    Malformed,      // not an SNMP message
    NotATrap,       // another PDU type arriving on the trap port
    NoBindings,
    UnknownSender,  // not an NE of the data store
    BadValueType,   // a binding of a type the translation does not carry
    Untranslated,   // no notification form fits
    Busy,           // the data lock could not be had
};

struct TrapEnv {
    ISnmpDrvHost* host = nullptr;
    uint16_t nePort = 161;  // the session's SNMP port, under which the NE is known
    std::function<uint16_t()> portOf{};  // when set, asked for the port at each datagram
    std::function<void(const BindingList&)> log{};  // PDU-log hook, called under the driver mutex
    // When set, a trap's bindings go here after its translation instead of
    // to `log`, which the caller then calls once it no longer holds the data
    // lock (the hook takes the driver mutex, which a transaction holds while
    // it waits for the data lock).
    std::vector<BindingList>* deferredLog = nullptr;
    std::function<void(TrapResult)> onResult{};   // every datagram's outcome (diagnostics)
    // Told the receive queue the kernel granted when it is less than
    // kTrapKernelBufferBytes: a burst that outlasts it is lost in the kernel.
    std::function<void(int grantedBytes)> onShortQueue{};
    // How long a trap, or a batch of them, waits for the data lock at a time.
    uint32_t dataLockWaitMs = 1000;
};

// The Response that acknowledges an inform, to go back to its sender.
using TrapAnswer = std::function<void(const std::vector<uint8_t>& response)>;

// The bindings of a received trap in the driver's form (what the translation
// reads); false when one has a type the translation does not carry.
bool ConvertTrapBindings(const CSnmpMessage& msg, BindingList* list);

// What the listener reads of a datagram before it knows the sender.
struct DecodedTrap {
    DecodedTrap();
    ~DecodedTrap();
    DecodedTrap(const DecodedTrap&) = delete;
    DecodedTrap& operator=(const DecodedTrap&) = delete;
    uint8_t pduType = 0;
    int32_t version = 0;
    size_t bindings = 0;
    // Only for SNMPv1 traps and what the direct decode refuses (the bindings
    // are then still to be converted from it).
    std::unique_ptr<CSnmpMessage> message;
};
// Decodes a datagram; false when it is not an SNMP message. A v2 trap's or
// an inform's bindings are in `list` already.
bool DecodeTrap(const uint8_t* data, size_t length, DecodedTrap* out, BindingList* list);
// The decoded trap's bindings in `list`; false when one has a type the
// translation does not carry.
bool TakeTrapBindings(const DecodedTrap& trap, BindingList* list);

// Handles one datagram received from `sender` (IPv4, network order). v1
// traps, v2 traps and v2c InformRequests are taken alike; an inform from a
// known NE is acknowledged through `answer` before it is translated.
TrapResult HandleTrapDatagram(const TrapEnv& env, const uint8_t* data, size_t length, uint32_t sender,
                              const TrapAnswer& answer = {});

// Receives traps on a UDP port until `stop` is set; each datagram goes to
// HandleTrapDatagram, and an inform's answer goes back to its sender from the
// same port. Returns -1 when the port cannot be bound (after calling
// onBindFailure), 0 when stopped.
int RunTrapListener(const TrapEnv& env, int port, const std::atomic<bool>& stop,
                    const std::function<void()>& onBindFailure, const std::function<void()>& onBound = {});

// Receive queue the trap socket asks the kernel for: a burst of traps must not
// be dropped before the listener reads it, nor the traps that arrive while
// the user interface holds the data lock. A small trap takes some 800 bytes
// of the queue, and the kernel grants twice what is asked: 16 MB hold about
// 40,000 traps, a quarter of a second at 150,000 a second (4 MB held 65 ms).
inline constexpr int kTrapKernelBufferBytes = 16 * 1024 * 1024;

} // namespace ovram::snmp::drv
