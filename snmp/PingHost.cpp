/*
 * Sends ICMP echoes to one IPv4 address and counts the answers. PingHost passes the request to a
 * shared CIcmpPingEngine, which opens a socket, then sends one echo at a time and waits in
 * AwaitReply until the answer or the deadline comes. A process-wide session counter lets a newer
 * ping end an older one, so a caller takes a number with NextPingSession before it pings.
 */
#include "snmp/PingHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace ovram::snmp {
namespace {

std::atomic<uint32_t> g_session{0};
// Varies the echo id between pings of this process, which share the same pid.
std::atomic<uint32_t> g_echoId{0};

// The Internet checksum over big-endian 16-bit words, an odd last byte counting as a high byte. FF
// FF 00 02 sums to 0x10001, folds to 0x0002 and gives 0xFFFD.
uint16_t Checksum(const uint8_t* data, size_t len)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (len & 1)
        sum += static_cast<uint32_t>(data[len - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

// Owns one socket descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

struct EchoSocket {
    int fd = -1;
    // Set for a raw socket, whose received data starts with the IP header and may hold replies
    // meant for other pings.
    bool raw = false;
};

EchoSocket OpenEchoSocket()
{
    // Unprivileged ICMP sockets first; the kernel then owns the echo id and
    // hands us only our own replies. Root (or CAP_NET_RAW) gets a raw socket.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        return {fd, false};
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        return {fd, true};
    return {};
}

// Waits for the echo reply of (id, seq) from `to`; true when it came in time.
bool AwaitReply(const EchoSocket& s, const sockaddr_in& to, uint16_t id, uint16_t seq,
                std::chrono::steady_clock::time_point deadline)
{
    std::vector<uint8_t> buf(65536);
    for (;;) {
        // The time left is worked out anew on each pass, so unrelated packets cannot extend the
        // wait.
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd p{s.fd, POLLIN, 0};
        // Less than a millisecond left rounds down to 0, which would make poll return at once and
        // the loop spin; waiting at least 1 ms avoids that.
        const int r = ::poll(&p, 1, static_cast<int>(std::max<long long>(1, left)));
        if (r <= 0)
            continue;
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        // MSG_DONTWAIT keeps the call from blocking past the deadline if the packet poll announced
        // is no longer there.
        const ssize_t n = ::recvfrom(s.fd, buf.data(), buf.size(), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0)
            continue;
        size_t off = 0;
        if (s.raw) {
            if (n < 20)
                continue;
            // The low four bits give the IP header length in 32-bit words: 0x45 means 5 * 4 = 20
            // bytes.
            off = static_cast<size_t>(buf[0] & 0x0F) * 4;
        }
        if (static_cast<size_t>(n) < off + 8)
            continue;
        const uint8_t* icmp = buf.data() + off;
        // A raw socket can also see echo requests, such as our own when pinging this host.
        if (icmp[0] != ICMP_ECHOREPLY)
            continue;
        if (from.sin_addr.s_addr != to.sin_addr.s_addr)
            continue;
        const uint16_t rid = static_cast<uint16_t>(icmp[4] << 8 | icmp[5]);
        const uint16_t rseq = static_cast<uint16_t>(icmp[6] << 8 | icmp[7]);
        // A datagram socket rewrites the id to its own; only the raw socket sees
        // everyone's replies and must filter by id.
        if (rseq == seq && (!s.raw || rid == id))
            return true;
    }
}

} // namespace

void NextPingSession(PingRequest* request)
{
    if (!request)
        return;
    // With the counter at 5 the request gets session 5 and the counter moves to 6, so
    // IsNewestPingSession finds 6 - 1 = 5. Numbers repeat after 256 sessions.
    request->session = static_cast<uint8_t>(g_session.fetch_add(1) & 0xFF);
}

bool IsNewestPingSession(uint8_t session)
{
    // The counter already points past the newest session handed out.
    return static_cast<uint8_t>((g_session.load() - 1) & 0xFF) == session;
}

int CIcmpPingEngine::Ping(PingRequest* request)
{
    if (!request)
        return kPingBadRequest;
    uint32_t addr = 0;
    // The four bytes are copied as they stand because s_addr is in network order too.
    std::memcpy(&addr, request->address, 4);
    if (addr == 0 || request->count == 0)
        return kPingBadRequest;
    request->replies = 0;

    // At most 99 echoes keeps the reply count within its 8-bit field.
    const int count = std::min<int>(request->count, 99);
    const uint32_t timeoutMs = std::clamp<uint32_t>(request->timeoutMs, 1000, 30000);
    const size_t dataSize = std::clamp<uint16_t>(request->dataSize, 32, 9996);
    // Linux refuses a TTL of 0, and the result of setsockopt is ignored, so 0 is raised to 1 here.
    const int ttl = request->ttl == 0 ? 1 : request->ttl;
    const int tos = request->tos;

    EchoSocket s = OpenEchoSocket();
    if (s.fd < 0)
        return kPingNoService;
    Fd guard(s.fd);
    (void)::setsockopt(s.fd, IPPROTO_IP, IP_TTL, &ttl, sizeof ttl);
    (void)::setsockopt(s.fd, IPPROTO_IP, IP_TOS, &tos, sizeof tos);
    // With IP_PMTUDISC_DO the kernel refuses packets larger than the path MTU, and such an echo
    // then counts as unanswered.
    const int pmtu = request->dontFragment ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT;
    (void)::setsockopt(s.fd, IPPROTO_IP, IP_MTU_DISCOVER, &pmtu, sizeof pmtu);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = addr;

    const uint16_t id = static_cast<uint16_t>((::getpid() << 4) ^ g_echoId.fetch_add(1));
    std::vector<uint8_t> packet(8 + dataSize);
    for (size_t i = 8; i < packet.size(); ++i)
        packet[i] = static_cast<uint8_t>('a' + (i - 8) % 23);

    const uint8_t session = request->session;
    int replies = 0;
    // A superseded ping still sends its first echo. The check runs only between echoes, so
    // stopping can take one whole time-out, up to 30 seconds.
    for (int k = 0; k < count; ++k) {
        // A newer ping session stops this one between echoes.
        if (!IsNewestPingSession(session) && k > 0)
            break;
        const uint16_t seq = static_cast<uint16_t>(k + 1);
        packet[0] = ICMP_ECHO;
        packet[1] = 0;
        // The checksum is computed with its own field zero, so the previous echo's value must be
        // cleared first.
        packet[2] = packet[3] = 0;
        packet[4] = static_cast<uint8_t>(id >> 8);
        packet[5] = static_cast<uint8_t>(id);
        packet[6] = static_cast<uint8_t>(seq >> 8);
        packet[7] = static_cast<uint8_t>(seq);
        const uint16_t sum = Checksum(packet.data(), packet.size());
        packet[2] = static_cast<uint8_t>(sum >> 8);
        packet[3] = static_cast<uint8_t>(sum);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        const ssize_t sent = ::sendto(s.fd, packet.data(), packet.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&to), sizeof to);
        if (sent != static_cast<ssize_t>(packet.size())) {
            // Unreachable network or no route: the echo counts as unanswered,
            // but it still takes no longer than its own time-out.
            continue;
        }
        if (AwaitReply(s, to, id, seq, deadline))
            ++replies;
    }
    request->replies = static_cast<uint8_t>(replies);
    // 0 means the echoes were tried, not that the host answered; callers must look at replies for
    // that.
    return 0;
}

IPingEngine& DefaultPingEngine()
{
    // Built on the first call, which C++ makes thread-safe, and shared by all callers.
    static CIcmpPingEngine engine;
    return engine;
}

int PingHost(PingRequest* request)
{
    return DefaultPingEngine().Ping(request);
}

} // namespace ovram::snmp
