#include "core/icmp/PingHost.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/icmp/FormatEchoReply.h"

namespace ovram::icmp {
namespace {

uint32_t TickMs()
{
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(EchoClock::now().time_since_epoch()).count());
}

void AppendTimedOut(CPingOutput* output, const Ipv4& target, uint16_t sequence)
{
    if (!output)
        return;
    char line[64];
    std::snprintf(line, sizeof line, "ping %s icmp_seq=%u timed out\r\n", DottedIpv4(target).c_str(),
                  unsigned{sequence});
    output->Append(line);
}

// Waits for the answer to the echo (identifier, sequence); answers to older
// echoes that arrive late are passed over.
bool AwaitAnswer(IIcmpSocket& socket, uint16_t identifier, uint16_t sequence, EchoClock::time_point deadline,
                 IcmpReply& reply)
{
    while (socket.Receive(reply, deadline))
        if (reply.sequence == sequence && (socket.OwnsIdentifier() || reply.identifier == identifier))
            return true;
    return false;
}

} // namespace

CIcmpPingEngine::CIcmpPingEngine() : opener_([] { return OpenIcmpSocket(); }) {}

CIcmpPingEngine::CIcmpPingEngine(IcmpSocketOpener opener) : opener_(std::move(opener)) {}

int CIcmpPingEngine::Ping(PingRequest* request)
{
    if (!request || request->count == 0 || request->address == Ipv4{})
        return kPingBadRequest;
    const PingSettings s = LimitPingRequest(*request);

    std::unique_ptr<IIcmpSocket> socket = opener_ ? opener_() : nullptr;
    if (!socket) {
        if (request->output)
            request->output->Append(kPingNoServiceLine);
        return kPingNoService;
    }
    socket->SetOptions({s.ttl, s.tos, s.dontFragment});

    std::vector<uint8_t> message(kEchoHeaderSize + s.dataSize);
    uint8_t* image = message.data() + kEchoHeaderSize;
    FillEchoRequest(image, s.dataSize);
    // The echo header carries the same identifier as the image (a raw socket
    // matches answers by it; a datagram socket puts its own in).
    const uint16_t identifier = static_cast<uint16_t>(::gettid());

    // The caller sees status 0 and no figures while the run goes on.
    request->SetResult(PingResult{});
    PingResult result;
    result.status = kIcmpPending;
    CPingOutput* output = request->output;
    const auto stopped = [&] {
        if (IsPingRunCurrent(s.owner, s.session))
            return false;
        request->SetAnswerCounts(result.replies, result.answers);
        return true;
    };

    for (unsigned n = 1; n <= s.count; ++n) {
        const auto sequence = static_cast<uint16_t>(s.session * kPingSequenceStep + n);
        StampEchoRequest(image, s.dataSize, sequence, TickMs());
        WriteEchoHeader(message.data(), message.size(), identifier, sequence);
        const EchoClock::time_point sent = EchoClock::now();
        if (stopped())
            return 0;

        IcmpReply reply;
        bool answered = false;
        // A message the system refuses to send (no route, too big to go
        // unfragmented) is an echo without answer; it does not wait.
        if (socket->Send(message.data(), message.size(), s.address) == 0)
            answered = AwaitAnswer(*socket, identifier, sequence, sent + std::chrono::milliseconds(s.timeoutMs),
                                   reply);
        if (stopped())
            return 0;

        if (!answered) {
            AppendTimedOut(output, s.address, sequence);
            if (result.status != kIcmpSuccess)
                result.status = kIcmpTimedOut;
            continue;
        }
        uint32_t t = 0;
        const int32_t r = FormatEchoReply(&reply, output, &sent, &t, &result.replyTtl, &result.replyAddress);
        if (result.status == kIcmpPending) {
            result.minimumMs = result.maximumMs = result.totalMs = t;
        } else {
            result.minimumMs = std::min(result.minimumMs, t);
            result.maximumMs = std::max(result.maximumMs, t);
            result.totalMs += t;
        }
        result.status = (r != kIcmpSuccess && result.status == kIcmpPending) ? r : kIcmpSuccess;
        ++result.answers;
        if (r == kIcmpSuccess)
            ++result.replies;
    }
    request->SetResult(result);
    return 0;
}

IPingEngine& DefaultPingEngine()
{
    static CIcmpPingEngine engine;
    return engine;
}

int PingHost(PingRequest* request)
{
    return DefaultPingEngine().Ping(request);
}

} // namespace ovram::icmp
