#pragma once
// The datagrams the system dropped at a socket's full receive queue, taken a
// few at a time. The count starts from the socket's making, not from the
// first look: a burst can fill the queue before the thread that reads the
// socket first runs, and what it dropped then counts too.

#include <linux/sock_diag.h>
#include <sys/socket.h>

#include <cstdint>

namespace ovram::comm {

class SocketDropCounter {
public:
    // fd: a socket made just before, whose drops are all to be counted.
    explicit SocketDropCounter(int fd) : fd_(fd) {}

    // The drops since the last call; 0 when the system will not say.
    uint32_t Take()
    {
        uint32_t info[SK_MEMINFO_VARS] = {};
        socklen_t len = sizeof info;
        if (::getsockopt(fd_, SOL_SOCKET, SO_MEMINFO, info, &len) != 0 || len <= SK_MEMINFO_DROPS * sizeof(uint32_t))
            return 0;
        // The system's count wraps like this one.
        const uint32_t now = info[SK_MEMINFO_DROPS];
        const uint32_t taken = now - seen_;
        seen_ = now;
        return taken;
    }

private:
    int fd_;
    uint32_t seen_ = 0;
};

} // namespace ovram::comm
