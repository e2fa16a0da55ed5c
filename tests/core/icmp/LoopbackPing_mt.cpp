// The echo engine on real ICMP sockets, on 127.0.0.1 only.
//
// Which sockets open depends on the machine: a datagram ICMP socket where
// net.ipv4.ping_group_range admits our group, a raw one as root or with
// CAP_NET_RAW. A case whose socket cannot be opened says why and is skipped.
//
// Where the tests may make a private network namespace (CAP_SYS_ADMIN),
// both kinds also run against a responder of our own on that namespace's
// loopback, which answers each echo with a crafted echo reply or ICMP
// error: the system's own delivery of errors (the datagram socket's error
// queue, the raw socket's quoted header) is then tested for real, and
// nothing changes outside the namespace.

// net/if.h before the kernel's headers, which then leave its names alone.
#include <net/if.h>

#include <fcntl.h>
#include <linux/icmp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/icmp/PingHost.h"
#include "tests/core/icmp/IcmpTestPackets.h"
#include "tests/core/icmp/IcmpTestText.h"

namespace ovram::icmp {
namespace {

using namespace ovram::icmp::test;

const Ipv4 kLoopback{127, 0, 0, 1};

const char* KindName(IcmpSocketKind kind)
{
    return kind == IcmpSocketKind::Datagram ? "datagram" : "raw";
}

std::string WhyNot(IcmpSocketKind kind)
{
    return kind == IcmpSocketKind::Datagram
               ? "no datagram ICMP socket: net.ipv4.ping_group_range does not admit this group"
               : "no raw ICMP socket: needs root or CAP_NET_RAW";
}

PingRequest LoopbackRequest(uint8_t count)
{
    PingRequest r;
    r.address = kLoopback;
    r.count = count;
    r.timeoutMs = 1000;
    r.dataSize = 64;
    r.ttl = 255;
    NextPingSession(&r);
    return r;
}

// Three echoes to 127.0.0.1, answered by the system.
void ExpectThreeEchoesAnswered(IPingEngine& engine, const char* kind)
{
    CPingOutput out;
    PingRequest r = LoopbackRequest(3);
    r.output = &out;
    ASSERT_EQ(engine.Ping(&r), 0) << kind;
    const PingResult res = r.Result();
    EXPECT_EQ(res.status, 0) << kind;
    EXPECT_EQ(res.replies, 3u) << kind;
    EXPECT_EQ(res.answers, 3u) << kind;
    EXPECT_EQ(res.replyAddress, kLoopback) << kind;
    EXPECT_GT(res.replyTtl, 0) << kind;
    EXPECT_LE(res.minimumMs, res.maximumMs) << kind;
    EXPECT_LE(res.maximumMs, res.totalMs) << kind;
    const std::vector<std::string> lines = Lines(out.Text());
    ASSERT_EQ(lines.size(), 3u) << kind << ": " << out.Text();
    for (unsigned n = 1; n <= 3; ++n) {
        const std::string expected = "Reply from [127.0.0.1]: icmp_seq=" + std::to_string(r.session * 100u + n) +
                                     " bytes=64 time? TTL=" + std::to_string(res.replyTtl);
        EXPECT_EQ(WithoutTime(lines[n - 1]), expected) << kind;
    }
}

TEST(IcmpLoopbackPing, ThreeEchoesThroughPingHost)
{
    if (!OpenIcmpSocket())
        GTEST_SKIP() << kNoIcmpSocket;
    ExpectThreeEchoesAnswered(DefaultPingEngine(), "default");

    // Settings out of bounds are brought in, not refused.
    PingRequest r = LoopbackRequest(1);
    r.timeoutMs = 0;
    r.dataSize = 0;
    r.ttl = 0;
    r.dontFragment = 1;
    ASSERT_EQ(PingHost(&r), 0);
    EXPECT_EQ(r.Result().replies, 1u);
}

void ExpectKindAnswers(IcmpSocketKind kind)
{
    if (!OpenIcmpSocket(kind))
        GTEST_SKIP() << WhyNot(kind);
    CIcmpPingEngine engine([kind] { return OpenIcmpSocket(kind); });
    ExpectThreeEchoesAnswered(engine, KindName(kind));
}

TEST(IcmpLoopbackPing, ThreeEchoesOnADatagramSocket)
{
    ExpectKindAnswers(IcmpSocketKind::Datagram);
}

TEST(IcmpLoopbackPing, ThreeEchoesOnARawSocket)
{
    ExpectKindAnswers(IcmpSocketKind::Raw);
}

// ---- a private loopback with a responder of our own ----------------------

bool WriteProc(const char* path, const char* value)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, value, std::strlen(value)) == static_cast<ssize_t>(std::strlen(value));
    ::close(fd);
    return ok;
}

// Moves the calling thread into a new network namespace with its loopback
// up, every group admitted to datagram ICMP sockets and the system's own
// echo replies off. "" on success, else why not.
std::string EnterPrivateLoopback()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return "cannot make a private network namespace (needs CAP_SYS_ADMIN): " + std::string(std::strerror(errno));
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq ifr{};
    std::strcpy(ifr.ifr_name, "lo");
    const bool up = s >= 0 && ::ioctl(s, SIOCGIFFLAGS, &ifr) == 0 &&
                    (ifr.ifr_flags |= IFF_UP, ::ioctl(s, SIOCSIFFLAGS, &ifr) == 0);
    if (s >= 0)
        ::close(s);
    if (!up)
        return "cannot bring up the private loopback";
    if (!WriteProc("/proc/sys/net/ipv4/ping_group_range", "0 2147483647") ||
        !WriteProc("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1"))
        return "cannot set the private namespace's ICMP settings";
    return "";
}

// Answers each echo request on the loopback with the next scripted answer:
// an echo reply from the target, or an error from a router 127.0.0.9.
class Responder {
public:
    struct Answer {
        uint8_t type;
        uint8_t code;
        bool silent = false;
    };

    // Opens its socket in the calling thread's network namespace.
    Responder()
    {
        fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ < 0)
            return;
        icmp_filter onlyRequests{~(1U << ICMP_ECHO)};
        const int on = 1;
        (void)::setsockopt(fd_, SOL_RAW, ICMP_FILTER, &onlyRequests, sizeof onlyRequests);
        (void)::setsockopt(fd_, IPPROTO_IP, IP_HDRINCL, &on, sizeof on);
        thread_ = std::thread([this] { Run(); });
    }
    ~Responder()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Ready() const { return fd_ >= 0; }
    void Next(Answer a)
    {
        std::lock_guard<std::mutex> g(m_);
        next_ = a;
    }

private:
    void Run()
    {
        std::vector<uint8_t> buffer(65536);
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n < 28)
                continue;
            const std::vector<uint8_t> request(buffer.begin(), buffer.begin() + n);
            Answer a;
            {
                std::lock_guard<std::mutex> g(m_);
                a = next_;
            }
            if (a.silent)
                continue;
            Ipv4 asker;
            std::memcpy(asker.data(), request.data() + 12, 4);
            const Ipv4 from = a.type == kEchoReply ? kLoopback : Ipv4{127, 0, 0, 9};
            const std::vector<uint8_t> answer = WithIpHeader(AnswerTo(a.type, a.code, request), from, asker, 61);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            std::memcpy(&to.sin_addr.s_addr, asker.data(), 4);
            (void)::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
    }

    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex m_;
    Answer next_{kEchoReply, 0};
    std::thread thread_;
};

void ExpectCraftedAnswers(IcmpSocketKind kind)
{
    std::string why;
    std::thread inside([&] {
        why = EnterPrivateLoopback();
        if (!why.empty())
            return;
        if (!OpenIcmpSocket(kind)) {
            why = WhyNot(kind);
            return;
        }
        Responder responder;
        if (!responder.Ready()) {
            why = "no raw socket for the responder: needs root or CAP_NET_RAW";
            return;
        }
        struct Case {
            const char* name;
            Responder::Answer answer;
            int32_t status;
            uint32_t replies;
            uint32_t answers;
            std::string line;  // after "Reply from [...]: " or the whole line
        };
        const Case cases[] = {
            {"echo reply", {kEchoReply, 0}, 0, 1, 1, "Reply from [127.0.0.1]: icmp_seq=@ bytes=64 time? TTL=61"},
            {"TTL expired", {kTimeExceeded, 0}, 11013, 0, 1, "Reply from [127.0.0.9]: TTL expired in transit"},
            {"reassembly time exceeded", {kTimeExceeded, 1}, 11014, 0, 1,
             "Reply from [127.0.0.9]: fragment reassembly time exceeded"},
            {"net unreachable", {kUnreachable, 0}, 11002, 0, 1, "Reply from [127.0.0.9]: destination net unreachable"},
            {"host unreachable", {kUnreachable, 1}, 11003, 0, 1,
             "Reply from [127.0.0.9]: destination host unreachable"},
            {"protocol unreachable", {kUnreachable, 2}, 11004, 0, 1,
             "Reply from [127.0.0.9]: destination protocol unreachable"},
            {"port unreachable", {kUnreachable, 3}, 11005, 0, 1,
             "Reply from [127.0.0.9]: destination port unreachable"},
            {"parameter problem", {kParameterProblem, 0}, 11015, 0, 1, "Reply from [127.0.0.9]: parameter problem"},
            {"source quench", {kSourceQuench, 0}, 11016, 0, 1, "Reply from [127.0.0.9]: source quench"},
            {"no answer", {kEchoReply, 0, true}, 11010, 0, 0, "ping 127.0.0.1 icmp_seq=@ timed out"},
        };
        // The system hands no socket but a raw one a fragment-reassembly
        // time-out; on a datagram socket the echo goes unanswered.
        const Case reassemblyOnDatagram{"reassembly time exceeded", {kTimeExceeded, 1}, 11010, 0, 0,
                                        "ping 127.0.0.1 icmp_seq=@ timed out"};
        CIcmpPingEngine engine([kind] { return OpenIcmpSocket(kind); });
        for (const Case& listed : cases) {
            const bool unseen = kind == IcmpSocketKind::Datagram && listed.answer.type == kTimeExceeded &&
                                listed.answer.code == 1;
            const Case& c = unseen ? reassemblyOnDatagram : listed;
            responder.Next(c.answer);
            CPingOutput out;
            PingRequest r = LoopbackRequest(1);
            r.output = &out;
            ASSERT_EQ(engine.Ping(&r), 0) << c.name;
            const PingResult res = r.Result();
            EXPECT_EQ(res.status, c.status) << KindName(kind) << ", " << c.name;
            EXPECT_EQ(res.replies, c.replies) << KindName(kind) << ", " << c.name;
            EXPECT_EQ(res.answers, c.answers) << KindName(kind) << ", " << c.name;
            const std::string line = std::regex_replace(c.line, std::regex("@"), std::to_string(r.session * 100 + 1));
            EXPECT_EQ(WithoutTime(out.Text()), line + "\r\n") << KindName(kind) << ", " << c.name;
        }
    });
    inside.join();
    if (!why.empty())
        GTEST_SKIP() << why;
}

TEST(IcmpPrivateLoopbackPing, EveryAnswerThroughADatagramSocket)
{
    ExpectCraftedAnswers(IcmpSocketKind::Datagram);
}

TEST(IcmpPrivateLoopbackPing, EveryAnswerThroughARawSocket)
{
    ExpectCraftedAnswers(IcmpSocketKind::Raw);
}

} // namespace
} // namespace ovram::icmp
