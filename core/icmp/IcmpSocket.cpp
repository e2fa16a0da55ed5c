#include "core/icmp/IcmpSocket.h"

#include <linux/errqueue.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace ovram::icmp {
namespace {

// Large enough for any IPv4 datagram, so no answer is ever cut short.
constexpr size_t kReceiveBufferSize = 65536;

Ipv4 AddressOf(const sockaddr_in& a)
{
    Ipv4 out;
    std::memcpy(out.data(), &a.sin_addr.s_addr, out.size());
    return out;
}

class CSystemIcmpSocket final : public IIcmpSocket {
public:
    CSystemIcmpSocket(int fd, IcmpSocketKind kind) : fd_(fd), kind_(kind), buffer_(kReceiveBufferSize) {}
    ~CSystemIcmpSocket() override { ::close(fd_); }
    CSystemIcmpSocket(const CSystemIcmpSocket&) = delete;
    CSystemIcmpSocket& operator=(const CSystemIcmpSocket&) = delete;

    bool OwnsIdentifier() const override { return kind_ == IcmpSocketKind::Datagram; }

    void SetOptions(const EchoOptions& options) override
    {
        // A refused option leaves the system's default; the echo still goes out.
        const int ttl = options.ttl;
        const int tos = options.tos;
        const int pmtu = options.dontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
        (void)::setsockopt(fd_, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
        (void)::setsockopt(fd_, IPPROTO_IP, IP_TOS, &tos, sizeof tos);
        (void)::setsockopt(fd_, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu);
    }

    int Send(const uint8_t* message, size_t size, const Ipv4& target) override
    {
        DropStaleErrors();
        sockaddr_in to{};
        to.sin_family = AF_INET;
        std::memcpy(&to.sin_addr.s_addr, target.data(), target.size());
        const ssize_t sent =
            ::sendto(fd_, message, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (sent == static_cast<ssize_t>(size))
            return 0;
        return sent < 0 ? errno : EMSGSIZE;
    }

    bool Receive(IcmpReply& reply, std::chrono::steady_clock::time_point deadline) override
    {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 60000)));
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
            if (p.revents & POLLERR) {
                const Queued q = ReadQueuedError(reply);
                if (q == Queued::Answer)
                    return true;
                if (q == Queued::Empty)
                    ClearPendingError();  // else the wait would wake at once, again and again
            }
            if ((p.revents & POLLIN) && ReadAnswer(reply))
                return true;
        }
    }

private:
    enum class Queued { Empty, Other, Answer };

    void ClearPendingError()
    {
        int pending = 0;
        socklen_t length = sizeof pending;
        (void)::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &pending, &length);
    }

    // An error that came in after its echo timed out would otherwise fail the
    // next send (the system reports a pending error once, on the next call).
    void DropStaleErrors()
    {
        IcmpReply ignored;
        for (int k = 0; k < 64 && ReadQueuedError(ignored) != Queued::Empty; ++k) {
        }
        ClearPendingError();
    }

    // What came with a message besides its bytes.
    struct Ancillary {
        uint8_t ttl = 0;                // the TTL of the packet that brought it
        bool queuedError = false;       // an error-queue entry: the fields below
        sock_extended_err error{};
        sockaddr_in offender{};
    };

    // One message into buffer_; its length, or -1 when there was none.
    ssize_t ReceiveMessage(int flags, sockaddr_in* from, Ancillary& extra)
    {
        iovec io{buffer_.data(), buffer_.size()};
        // Room for the TTL and an extended error with its offender, and then some.
        alignas(cmsghdr) uint8_t control[256];
        msghdr m{};
        m.msg_name = from;
        m.msg_namelen = from ? sizeof *from : 0;
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        m.msg_control = control;
        m.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd_, &m, flags | MSG_DONTWAIT);
        if (n < 0)
            return -1;
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
            if (c->cmsg_level != IPPROTO_IP)
                continue;
            const size_t length = c->cmsg_len - CMSG_LEN(0);
            if (c->cmsg_type == IP_TTL && length >= sizeof(int)) {
                int ttl = 0;
                std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
                extra.ttl = static_cast<uint8_t>(ttl);
            } else if (c->cmsg_type == IP_RECVERR && length >= sizeof extra.error) {
                extra.queuedError = true;
                std::memcpy(&extra.error, CMSG_DATA(c), sizeof extra.error);
                if (length >= sizeof extra.error + sizeof extra.offender)
                    std::memcpy(&extra.offender, CMSG_DATA(c) + sizeof extra.error, sizeof extra.offender);
            }
        }
        return n;
    }

    bool ReadAnswer(IcmpReply& reply)
    {
        sockaddr_in from{};
        Ancillary extra;
        const ssize_t n = ReceiveMessage(0, &from, extra);
        if (n <= 0)
            return false;
        if (kind_ == IcmpSocketKind::Raw)
            return ParseRawAnswer(buffer_.data(), static_cast<size_t>(n), reply);
        return ParseDatagramAnswer(buffer_.data(), static_cast<size_t>(n), AddressOf(from), extra.ttl, reply);
    }

    // Takes one entry off the error queue (only the datagram kind has one).
    Queued ReadQueuedError(IcmpReply& reply)
    {
        if (kind_ != IcmpSocketKind::Datagram)
            return Queued::Empty;
        Ancillary extra;
        const ssize_t n = ReceiveMessage(MSG_ERRQUEUE, nullptr, extra);
        if (n < 0)
            return Queued::Empty;
        // Local errors (a message too big to send) were already the send's result.
        if (!extra.queuedError || extra.error.ee_origin != SO_EE_ORIGIN_ICMP)
            return Queued::Other;
        QueuedIcmpError error;
        error.type = extra.error.ee_type;
        error.code = extra.error.ee_code;
        if (extra.offender.sin_family == AF_INET)
            error.offender = AddressOf(extra.offender);
        error.original = buffer_.data();
        error.size = static_cast<size_t>(n);
        if (!ParseQueuedError(error, reply))
            return Queued::Other;
        reply.ttl = extra.ttl;
        return Queued::Answer;
    }

    int fd_;
    IcmpSocketKind kind_;
    std::vector<uint8_t> buffer_;
};

int OpenDatagram()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return fd;
    // Errors about our echoes (TTL expired, unreachable) come back through
    // the error queue; the TTL of each reply comes with it.
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    (void)::setsockopt(fd, IPPROTO_IP, IP_RECVTTL, &on, sizeof on);
    return fd;
}

int OpenRaw()
{
    const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0)
        return fd;
    // Only the types that can answer an echo; the rest (our own requests on
    // loopback among them) never wake the wait.
    icmp_filter filter{};
    filter.data = ~((1U << ICMP_ECHOREPLY) | (1U << ICMP_DEST_UNREACH) | (1U << ICMP_SOURCE_QUENCH) |
                    (1U << ICMP_TIME_EXCEEDED) | (1U << ICMP_PARAMETERPROB));
    (void)::setsockopt(fd, SOL_RAW, ICMP_FILTER, &filter, sizeof filter);
    return fd;
}

} // namespace

std::unique_ptr<IIcmpSocket> OpenIcmpSocket(IcmpSocketKind kind)
{
    const int fd = kind == IcmpSocketKind::Datagram ? OpenDatagram() : OpenRaw();
    if (fd < 0)
        return nullptr;
    return std::make_unique<CSystemIcmpSocket>(fd, kind);
}

std::unique_ptr<IIcmpSocket> OpenIcmpSocket()
{
    if (auto s = OpenIcmpSocket(IcmpSocketKind::Datagram))
        return s;
    return OpenIcmpSocket(IcmpSocketKind::Raw);
}

} // namespace ovram::icmp
