#include "snmp/UdpSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ovram {

bool CUdpSocket::Open(int port, unsigned timeoutSeconds)
{
    Close();
    port_ = port;
    timeout_ = timeoutSeconds;
    received_ = 0;
    lastError_ = 0;
    bound_ = false;
    buffer_.assign(4096, 0);
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        lastError_ = errno;
        return false;
    }
    int on = 1;
    (void)::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    local_ = {};
    local_.sin_family = AF_INET;
    local_.sin_port = htons(static_cast<std::uint16_t>(port));
    local_.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&local_), sizeof local_) != 0) {
        lastError_ = errno;
        return false;
    }
    bound_ = true;
    return true;
}

std::uint8_t* CUdpSocket::SetBufferSize(std::size_t size)
{
    buffer_.assign(size, 0);
    received_ = 0;
    return buffer_.data();
}

int CUdpSocket::SetKernelReceiveBuffer(int bytes)
{
    if (socket_ < 0)
        return 0;
    if (::setsockopt(socket_, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        (void)::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t len = sizeof granted;
    if (::getsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &granted, &len) != 0)
        return 0;
    return granted;
}

const std::uint8_t* CUdpSocket::Receive(bool wait)
{
    received_ = 0;
    if (!bound_ || socket_ < 0)
        return nullptr;
    // MSG_TRUNC makes the kernel report the datagram's real length, so a
    // datagram cut to the buffer is seen and dropped rather than parsed.
    auto take = [this] {
        socklen_t len = sizeof sender_;
        return ::recvfrom(socket_, buffer_.data(), buffer_.size(), MSG_TRUNC | MSG_DONTWAIT,
                          reinterpret_cast<sockaddr*>(&sender_), &len);
    };
    // A queued datagram is taken at once; the wait is for an empty queue only,
    // which spares a storm of traps one system call per datagram.
    ssize_t n = take();
    while (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        if (!wait && errno != EINTR)
            return nullptr;
        pollfd pfd{socket_, POLLIN, 0};
        const int waitMs = timeout_ == 0 ? -1 : static_cast<int>(timeout_ * 1000);
        int r;
        do {
            r = ::poll(&pfd, 1, waitMs);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) {
            if (r < 0)
                lastError_ = errno;
            return nullptr;
        }
        n = take();
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return nullptr;
    }
    if (n <= 0) {
        lastError_ = n < 0 ? errno : 0;
        return nullptr;
    }
    if (static_cast<std::size_t>(n) > buffer_.size()) {
        lastError_ = EMSGSIZE;
        return nullptr;
    }
    received_ = static_cast<std::size_t>(n);
    return buffer_.data();
}

bool CUdpSocket::SendTo(const std::uint8_t* data, std::size_t size, const sockaddr_in& to)
{
    if (!bound_ || socket_ < 0 || data == nullptr)
        return false;
    ssize_t n;
    do {
        n = ::sendto(socket_, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(size)) {
        lastError_ = n < 0 ? errno : EMSGSIZE;
        return false;
    }
    return true;
}

void CUdpSocket::Close()
{
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
    bound_ = false;
    buffer_.clear();
    buffer_.shrink_to_fit();
    received_ = 0;
}

} // namespace ovram
