#pragma once
// The network side of the echo engine: a socket that sends ICMP echo
// requests and gives back the answers to them. The engine only sees this
// interface, so tests can hand it sockets that fail to open or that answer
// with crafted packets.
//
// Two kinds of system socket exist. A datagram ICMP socket needs no
// privilege where net.ipv4.ping_group_range admits the process's group; the
// system then chooses the echo identifier itself and reports ICMP errors
// through the socket's error queue. A raw ICMP socket needs root or
// CAP_NET_RAW; it sees every ICMP packet the host receives, so answers are
// matched by identifier as well as sequence.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/icmp/EchoPacket.h"

namespace ovram::icmp {

struct EchoOptions {
    uint8_t ttl = 1;
    uint8_t tos = 0;
    bool dontFragment = false;
};

class IIcmpSocket {
public:
    virtual ~IIcmpSocket() = default;
    // True when the system puts its own identifier into our echoes (the
    // datagram kind): answers then match by sequence alone.
    [[nodiscard]] virtual bool OwnsIdentifier() const = 0;
    // TTL, type of service and don't-fragment of the echoes sent after.
    virtual void SetOptions(const EchoOptions& options) = 0;
    // Sends one ICMP message (echo header and data); 0 or the errno.
    [[nodiscard]] virtual int Send(const uint8_t* message, size_t size, const Ipv4& target) = 0;
    // Waits until `deadline` for the next answer to any echo; false when none
    // came. The answer's data stays valid until the next call.
    [[nodiscard]] virtual bool Receive(IcmpReply& reply, std::chrono::steady_clock::time_point deadline) = 0;
};

using IcmpSocketOpener = std::function<std::unique_ptr<IIcmpSocket>()>;

enum class IcmpSocketKind { Datagram, Raw };

// A system socket of that kind; null when the system refuses it.
[[nodiscard]] std::unique_ptr<IIcmpSocket> OpenIcmpSocket(IcmpSocketKind kind);
// The datagram kind where the system allows it, else the raw kind; null
// when neither opens.
[[nodiscard]] std::unique_ptr<IIcmpSocket> OpenIcmpSocket();

} // namespace ovram::icmp
