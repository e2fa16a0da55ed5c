// The drop count of a notification socket: every datagram sent to it is
// either read or counted as dropped, also those dropped before the counter
// first looked.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <vector>

#include "comm/SocketDropCounter.h"
#include "tests/support/TestSupport.h"

using namespace ovram::comm;

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

class SocketDropCounterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(receiver.get(), 0);
        ASSERT_GE(sender.get(), 0);
        // The smallest queue the system grants: a few datagrams, the rest dropped.
        const int small = 1;
        ASSERT_EQ(0, ::setsockopt(receiver.get(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small));
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(0, ::bind(receiver.get(), reinterpret_cast<sockaddr*>(&to), sizeof to));
        socklen_t len = sizeof to;
        ASSERT_EQ(0, ::getsockname(receiver.get(), reinterpret_cast<sockaddr*>(&to), &len));
        ASSERT_EQ(0, ::fcntl(receiver.get(), F_SETFL, O_NONBLOCK));
    }

    void Send(unsigned count)
    {
        const std::vector<char> datagram(1000, 'x');
        for (unsigned i = 0; i < count; ++i)
            ASSERT_EQ(ssize_t(datagram.size()), ::sendto(sender.get(), datagram.data(), datagram.size(), 0,
                                                         reinterpret_cast<sockaddr*>(&to), sizeof to));
        sent += count;
    }

    // Reads what the queue holds and takes the drops, until every datagram
    // sent is one or the other (the system may hand datagrams on a little
    // later on a busy machine).
    bool AccountForAll(SocketDropCounter& counter)
    {
        char buffer[2000];
        return ovram::test::WaitFor([&] {
            while (::recv(receiver.get(), buffer, sizeof buffer, 0) > 0)
                ++received;
            counted += counter.Take();
            return received + counted >= sent;
        });
    }

    Fd receiver{::socket(AF_INET, SOCK_DGRAM, 0)};
    Fd sender{::socket(AF_INET, SOCK_DGRAM, 0)};
    sockaddr_in to{};
    unsigned sent = 0, received = 0, counted = 0;
};

TEST_F(SocketDropCounterTest, CountsFromTheSocketsMakingThenWhatEachLookAdds)
{
    // The burst overflows the queue before the counter is made, as it may
    // before the listener's thread first runs.
    Send(100);
    SocketDropCounter counter(receiver.get());
    ASSERT_TRUE(AccountForAll(counter)) << "of " << sent << " sent, " << received << " read and " << counted
                                        << " counted dropped";
    EXPECT_GT(counted, 0u) << "the burst did not overflow the queue";
    EXPECT_EQ(sent, received + counted);

    // Each look after takes only what was dropped since the last.
    Send(50);
    ASSERT_TRUE(AccountForAll(counter)) << "of " << sent << " sent, " << received << " read and " << counted
                                        << " counted dropped";
    EXPECT_EQ(sent, received + counted);
    EXPECT_EQ(0u, counter.Take()) << "nothing dropped since";
}

} // namespace
