#pragma once
// The small UDP receiver the trap listener waits on: bound to a port on all
// local addresses, it waits with a time-out and keeps the last datagram and
// its sender, or the last batch of datagrams taken in one system call.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ovram {

class CUdpSocket {
public:
    CUdpSocket() = default;
    ~CUdpSocket() { Close(); }
    CUdpSocket(const CUdpSocket&) = delete;
    CUdpSocket& operator=(const CUdpSocket&) = delete;

    // Binds the port (host order) on every local address; the time-out is in
    // seconds, 0 waiting without limit. The result tells whether it is bound;
    // a failure leaves the error in LastError().
    bool Open(int port, unsigned timeoutSeconds);
    // Replaces the datagram buffer (4096 bytes after opening); with a batch,
    // the size of each of its datagrams' buffers.
    std::uint8_t* SetBufferSize(std::size_t size);
    // How many datagrams ReceiveBatch takes at most in one call (1 after
    // opening). The buffers are not cleared: a large buffer costs memory
    // only as far as datagrams fill it.
    void SetBatchSize(std::size_t datagrams);
    // Asks the kernel to queue up to `bytes` of datagrams for this socket
    // (past net.core.rmem_max when the process may); returns what it granted.
    int SetKernelReceiveBuffer(int bytes);
    // One datagram, or null: when not bound, on time-out, on a receive
    // error, and for a datagram larger than the buffer (which is not cut
    // short but dropped, with EMSGSIZE recorded).
    // With wait false, only a datagram already queued is taken.
    const std::uint8_t* Receive(bool wait = true);
    // The datagrams queued, up to the batch size, in one system call; with
    // wait, the first is waited for as by Receive. Returns how many were
    // taken (0 on time-out, error or when not bound), in arrival order; a
    // datagram larger than its buffer is among them but has no data.
    std::size_t ReceiveBatch(bool wait = true);
    // Datagram `i` of the last batch, or null when it was larger than its
    // buffer (cut by the kernel, so it is dropped rather than parsed).
    const std::uint8_t* BatchData(std::size_t i) const;
    std::size_t BatchLength(std::size_t i) const;
    const sockaddr_in& BatchSender(std::size_t i) const { return senders_[i]; }
    // Sends one datagram from the bound port (an answer goes back from the
    // port its request came to). False with the error in LastError().
    bool SendTo(const std::uint8_t* data, std::size_t size, const sockaddr_in& to);
    void Close();

    bool IsBound() const { return bound_; }
    int Port() const { return port_; }
    int LastError() const { return lastError_; }
    std::size_t ReceivedLength() const { return received_; }
    const sockaddr_in& Sender() const { return sender_; }
    // Sender address in host order.
    std::uint32_t SenderAddress() const { return ntohl(sender_.sin_addr.s_addr); }

private:
    // Takes up to `count` datagrams into the first buffers; the count taken,
    // 0 on time-out or error.
    std::size_t Take(std::size_t count, bool wait);
    std::uint8_t* Slot(std::size_t i) const { return buffer_.get() + i * slotSize_; }
    // Whether datagram `i` of the last receive was larger than its buffer.
    bool Cut(std::size_t i) const { return lengths_[i] > slotSize_; }

    int port_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;  // batchSize_ buffers of slotSize_ bytes
    std::size_t slotSize_ = 0;
    std::size_t batchSize_ = 1;
    std::vector<mmsghdr> headers_;
    std::vector<iovec> vectors_;
    std::vector<sockaddr_in> senders_;
    std::vector<std::size_t> lengths_;  // what each datagram of the batch really held
    std::size_t received_ = 0;
    int lastError_ = 0;
    int socket_ = -1;
    sockaddr_in local_{};
    sockaddr_in sender_{};
    bool bound_ = false;
};

} // namespace ovram
