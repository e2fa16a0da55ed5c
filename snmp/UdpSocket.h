#pragma once
// The small UDP receiver the trap listener waits on: bound to a port on all
// local addresses, it waits for one datagram at a time with a time-out and
// keeps the last datagram and its sender.

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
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
    // Replaces the datagram buffer (4096 bytes after opening).
    std::uint8_t* SetBufferSize(std::size_t size);
    // Asks the kernel to queue up to `bytes` of datagrams for this socket
    // (past net.core.rmem_max when the process may); returns what it granted.
    int SetKernelReceiveBuffer(int bytes);
    // One datagram, or null: when not bound, on time-out, on a receive
    // error, and for a datagram larger than the buffer (which is not cut
    // short but dropped, with EMSGSIZE recorded).
    // With wait false, only a datagram already queued is taken.
    const std::uint8_t* Receive(bool wait = true);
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
    int port_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::size_t received_ = 0;
    int lastError_ = 0;
    unsigned timeout_ = 0;
    int socket_ = -1;
    sockaddr_in local_{};
    sockaddr_in sender_{};
    bool bound_ = false;
};

} // namespace ovram
