#include "snmp/UdpSocket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ovram {

namespace {
constexpr std::size_t kDefaultBufferBytes = 4096;
}

bool CUdpSocket::Open(int port, unsigned timeoutSeconds)
{
    Close();
    port_ = port;
    received_ = 0;
    lastError_ = 0;
    bound_ = false;
    batchSize_ = 1;
    (void)SetBufferSize(kDefaultBufferBytes);
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        lastError_ = errno;
        return false;
    }
    int on = 1;
    (void)::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // A blocking receive gives up after the time-out (0: never), so waiting
    // for the first datagram is the receive call itself, not a poll before it.
    const timeval wait{static_cast<time_t>(timeoutSeconds), 0};
    (void)::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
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
    slotSize_ = size == 0 ? 1 : size;
    buffer_.reset(new std::uint8_t[slotSize_ * batchSize_]);
    headers_.assign(batchSize_, mmsghdr{});
    vectors_.assign(batchSize_, iovec{});
    senders_.assign(batchSize_, sockaddr_in{});
    lengths_.assign(batchSize_, 0);
    for (std::size_t i = 0; i < batchSize_; ++i) {
        vectors_[i] = {Slot(i), slotSize_};
        msghdr& h = headers_[i].msg_hdr;
        h.msg_iov = &vectors_[i];
        h.msg_iovlen = 1;
        h.msg_name = &senders_[i];
    }
    received_ = 0;
    return buffer_.get();
}

void CUdpSocket::SetBatchSize(std::size_t datagrams)
{
    batchSize_ = datagrams == 0 ? 1 : datagrams;
    (void)SetBufferSize(slotSize_);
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

std::size_t CUdpSocket::Take(std::size_t count, bool wait)
{
    received_ = 0;
    if (!bound_ || socket_ < 0)
        return 0;
    for (std::size_t i = 0; i < count; ++i) {
        headers_[i].msg_hdr.msg_namelen = sizeof senders_[i];
        headers_[i].msg_hdr.msg_flags = 0;
    }
    // MSG_TRUNC makes the kernel report each datagram's real length, so a
    // datagram cut to its buffer is seen and dropped rather than parsed.
    // With wait, the call blocks for the first datagram only (up to the
    // socket's time-out) and takes what is queued behind it; a storm of
    // traps thus costs one system call per batch, not one per datagram.
    const int flags = MSG_TRUNC | (wait ? MSG_WAITFORONE : MSG_DONTWAIT);
    int n;
    do {
        n = ::recvmmsg(socket_, headers_.data(), static_cast<unsigned>(count), flags, nullptr);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        // An empty queue or the time-out is no error.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            lastError_ = errno;
        return 0;
    }
    for (int i = 0; i < n; ++i)
        lengths_[static_cast<std::size_t>(i)] = headers_[static_cast<std::size_t>(i)].msg_len;
    return static_cast<std::size_t>(n);
}

const std::uint8_t* CUdpSocket::Receive(bool wait)
{
    if (Take(1, wait) == 0)
        return nullptr;
    sender_ = senders_[0];
    if (lengths_[0] == 0 || Cut(0)) {
        lastError_ = lengths_[0] == 0 ? 0 : EMSGSIZE;
        return nullptr;
    }
    received_ = lengths_[0];
    return Slot(0);
}

std::size_t CUdpSocket::ReceiveBatch(bool wait)
{
    const std::size_t n = Take(batchSize_, wait);
    for (std::size_t i = 0; i < n; ++i)
        if (Cut(i))
            lastError_ = EMSGSIZE;
    return n;
}

const std::uint8_t* CUdpSocket::BatchData(std::size_t i) const
{
    return Cut(i) ? nullptr : Slot(i);
}

std::size_t CUdpSocket::BatchLength(std::size_t i) const
{
    return Cut(i) ? 0 : lengths_[i];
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
    buffer_.reset();
    headers_.clear();
    vectors_.clear();
    senders_.clear();
    lengths_.clear();
    received_ = 0;
}

} // namespace ovram
