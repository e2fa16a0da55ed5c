// The trap listener's UDP socket: time-out, a port held by another program,
// a queue of datagrams taken one by one or in a batch, and datagrams larger
// than the buffer.
#include "snmp/UdpSocket.h"
#include "tests/support/TestSupport.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

namespace ovram {
namespace {

void SendTo(int port, const std::string& payload)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(payload.size()));
    ::close(fd);
}

TEST(UdpSocket, ReceiveWithoutTrafficReturnsNullAfterTheTimeout)
{
    CUdpSocket s;
    ASSERT_TRUE(s.Open(test::FreeUdpPort(), 1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Receive(), nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    EXPECT_EQ(s.ReceivedLength(), 0u);
}

TEST(UdpSocket, PortHeldElsewhereLeavesItUnboundAndReceiveReturnsAtOnce)
{
    CUdpSocket holder;
    const int port = test::FreeUdpPort();
    ASSERT_TRUE(holder.Open(port, 1));
    CUdpSocket s;
    EXPECT_FALSE(s.Open(port, 5));
    EXPECT_FALSE(s.IsBound());
    EXPECT_EQ(s.LastError(), EADDRINUSE);
    // A wait would last the socket's 5 s.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Receive(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

TEST(UdpSocket, KeepsTheDatagramAndItsSender)
{
    CUdpSocket s;
    const int port = test::FreeUdpPort();
    ASSERT_TRUE(s.Open(port, 2));
    SendTo(port, "trap bytes");
    const std::uint8_t* data = s.Receive();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), s.ReceivedLength()), "trap bytes");
    EXPECT_EQ(s.SenderAddress(), INADDR_LOOPBACK);
}

TEST(UdpSocket, QueuedDatagramsAreTakenInTurnAndThenTheWaitResumes)
{
    CUdpSocket s;
    const int port = test::FreeUdpPort();
    ASSERT_TRUE(s.Open(port, 1));
    for (const char* text : {"first", "second", "third"})
        SendTo(port, text);
    for (const char* text : {"first", "second", "third"}) {
        const std::uint8_t* data = s.Receive();
        ASSERT_NE(data, nullptr) << text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), s.ReceivedLength()), text);
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.Receive(), nullptr);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << "an empty queue waits";
}

TEST(UdpSocket, DatagramLargerThanTheBufferIsAFailedReceive)
{
    CUdpSocket s;
    const int port = test::FreeUdpPort();
    ASSERT_TRUE(s.Open(port, 2));
    s.SetBufferSize(16);
    SendTo(port, std::string(17, 'x'));
    EXPECT_EQ(s.Receive(), nullptr);
    EXPECT_EQ(s.ReceivedLength(), 0u);
    EXPECT_EQ(s.LastError(), EMSGSIZE);
    // The next datagram that fits is received whole.
    SendTo(port, std::string(16, 'y'));
    ASSERT_NE(s.Receive(), nullptr);
    EXPECT_EQ(s.ReceivedLength(), 16u);
}

// The listener takes what is queued in one call: every datagram in the
// order sent, a datagram cut to its buffer among them marked and the rest
// whole, and a batch never waits for more than is queued.
TEST(UdpSocket, BatchTakesTheQueueInOrderWithACutDatagramMarked)
{
    CUdpSocket s;
    const int port = test::FreeUdpPort();
    ASSERT_TRUE(s.Open(port, 3));
    s.SetBatchSize(4);
    s.SetBufferSize(8);
    const std::string cut(9, 'x');
    const std::vector<std::string> sent = {"first", cut, "third", "fourth", "fifth"};
    for (const std::string& text : sent)
        SendTo(port, text);
    std::vector<std::string> taken;
    for (bool wait : {true, false}) {
        const std::size_t n = s.ReceiveBatch(wait);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* data = s.BatchData(i);
            taken.push_back(data ? std::string(reinterpret_cast<const char*>(data), s.BatchLength(i)) : "(cut)");
            EXPECT_EQ(ntohl(s.BatchSender(i).sin_addr.s_addr), INADDR_LOOPBACK);
        }
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"first", "(cut)", "third", "fourth", "fifth"}));
    EXPECT_EQ(s.LastError(), EMSGSIZE);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.ReceiveBatch(false), 0u) << "the queue is empty";
    // A wait would last the socket's 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "a batch without wait waited";
    EXPECT_EQ(s.ReceiveBatch(true), 0u) << "nothing came within the time-out";
}

} // namespace
} // namespace ovram
