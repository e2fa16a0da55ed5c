#pragma once
// A stand-in for the network under the echo engine: every echo the engine
// sends is answered as a script says, with packets crafted byte for byte and
// read back through the engine's own packet parser. It records what the
// engine asked of the socket (options, messages, waits). The engine may run
// on another thread than the test.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/icmp/IcmpSocket.h"
#include "tests/core/icmp/IcmpTestPackets.h"

namespace ovram::icmp::test {

struct FakeAnswer {
    enum class Kind { Answer, Silence, SendFails };
    Kind kind = Kind::Answer;
    uint8_t type = kEchoReply;  // ICMP type and code of the answer
    uint8_t code = 0;
    Ipv4 from{127, 0, 0, 1};
    uint8_t ttl = 64;
    // A stray answer that arrives first: an echo reply to the echo before
    // (late), or to the same sequence of someone else's echo (other identifier).
    enum class Stray { None, EarlierSequence, OtherIdentifier };
    Stray strayFirst = Stray::None;
};

inline FakeAnswer Reply() { return {}; }
inline FakeAnswer Error(uint8_t type, uint8_t code, Ipv4 from = {10, 0, 0, 1})
{
    FakeAnswer a;
    a.type = type;
    a.code = code;
    a.from = from;
    a.ttl = 250;
    return a;
}
inline FakeAnswer Silence()
{
    FakeAnswer a;
    a.kind = FakeAnswer::Kind::Silence;
    return a;
}

class FakeIcmpNet {
public:
    // Per echo in order; echoes beyond the script get echo replies.
    std::vector<FakeAnswer> script;
    bool ownsIdentifier = false;      // behave as a datagram socket
    bool opens = true;                // false: the opener fails
    // Called (without the lock) while the engine waits for echo `index`
    // (0-based), before the answer arrives.
    std::function<void(size_t index)> onWait;

    IcmpSocketOpener Opener();

    struct Sent {
        std::vector<uint8_t> message;
        Ipv4 target{};
        // Deadline - time of the send, as the socket sees it: a little short
        // of the engine's wait, by the time the send took on a busy machine.
        std::chrono::milliseconds wait{0};
    };
    std::vector<Sent> Sends() const
    {
        std::lock_guard<std::mutex> g(m_);
        return sent_;
    }
    std::vector<EchoOptions> Options() const
    {
        std::lock_guard<std::mutex> g(m_);
        return options_;
    }
    int Opened() const
    {
        std::lock_guard<std::mutex> g(m_);
        return opened_;
    }

private:
    friend class FakeIcmpSocket;
    mutable std::mutex m_;
    std::vector<Sent> sent_;
    std::vector<EchoOptions> options_;
    int opened_ = 0;
};

class FakeIcmpSocket final : public IIcmpSocket {
public:
    explicit FakeIcmpSocket(FakeIcmpNet& net) : net_(net) {}

    bool OwnsIdentifier() const override { return net_.ownsIdentifier; }
    void SetOptions(const EchoOptions& o) override
    {
        std::lock_guard<std::mutex> g(net_.m_);
        net_.options_.push_back(o);
    }
    int Send(const uint8_t* message, size_t size, const Ipv4& target) override
    {
        sentAt_ = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> g(net_.m_);
        const size_t index = net_.sent_.size();
        net_.sent_.push_back({{message, message + size}, target, {}});
        pending_.clear();
        const FakeAnswer a = AnswerFor(index);
        if (a.kind == FakeAnswer::Kind::SendFails)
            return ENETUNREACH;
        std::vector<uint8_t> request(message, message + size);
        if (net_.ownsIdentifier)
            request[4] = request[5] = 0xAB;  // the system's own identifier
        if (a.strayFirst != FakeAnswer::Stray::None) {
            std::vector<uint8_t> stray = request;
            if (a.strayFirst == FakeAnswer::Stray::EarlierSequence)
                stray[7] = static_cast<uint8_t>(stray[7] - 1);
            else
                stray[4] = static_cast<uint8_t>(stray[4] + 1);
            pending_.push_back(Packet(Reply(), stray, target));
        }
        if (a.kind == FakeAnswer::Kind::Answer)
            pending_.push_back(Packet(a, request, target));
        waitFor_ = index;
        return 0;
    }
    bool Receive(IcmpReply& reply, std::chrono::steady_clock::time_point deadline) override
    {
        size_t index;
        {
            std::lock_guard<std::mutex> g(net_.m_);
            net_.sent_.back().wait = std::chrono::round<std::chrono::milliseconds>(deadline - sentAt_);
            index = waitFor_;
        }
        if (index != kNone && net_.onWait)
            net_.onWait(index);
        waitFor_ = kNone;
        if (pending_.empty())
            return false;  // the wait ran out (at once: nothing here takes time)
        current_ = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return ParseRawAnswer(current_.data(), current_.size(), reply);
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    FakeAnswer AnswerFor(size_t index) const
    {
        return index < net_.script.size() ? net_.script[index] : Reply();
    }
    // The packet a raw socket would read: the answer behind the answerer's IP header.
    static std::vector<uint8_t> Packet(const FakeAnswer& a, const std::vector<uint8_t>& request, const Ipv4& target)
    {
        const Ipv4 self{127, 0, 0, 1};
        const std::vector<uint8_t> original = WithIpHeader(request, self, target, 64);
        const Ipv4 from = a.type == kEchoReply ? target : a.from;
        return WithIpHeader(AnswerTo(a.type, a.code, original), from, self, a.ttl);
    }

    FakeIcmpNet& net_;
    std::chrono::steady_clock::time_point sentAt_{};
    std::vector<std::vector<uint8_t>> pending_;
    std::vector<uint8_t> current_;
    size_t waitFor_ = kNone;
};

inline IcmpSocketOpener FakeIcmpNet::Opener()
{
    return [this]() -> std::unique_ptr<IIcmpSocket> {
        std::lock_guard<std::mutex> g(m_);
        ++opened_;
        if (!opens)
            return nullptr;
        return std::make_unique<FakeIcmpSocket>(*this);
    };
}

} // namespace ovram::icmp::test
