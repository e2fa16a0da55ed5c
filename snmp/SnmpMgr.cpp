/*
 * Holds a blocking SNMP manager over a connected UDP socket, together with its own request encoder
 * and response decoder. SnmpMgrOpen makes the session, and SnmpMgrRequest and SnmpMgrSet both end
 * in Exchange, which encodes once, sends, and polls until a matching answer or the deadline of the
 * last try. The send, receive and answer buffers live in the session and are reused from request
 * to request. They are not locked, so a session serves one request at a time.
 */
#include "snmp/SnmpMgr.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace ovram {

// clear destroys the bindings with their names and values but keeps the outer vector's room for
// the next use.
void SnmpUtilVarBindListFree(SnmpVarBindList& list) { list.list.clear(); }

int SnmpUtilOidCmp(const SnmpOid& a, const SnmpOid& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int SnmpUtilOidNCmp(const SnmpOid& a, const SnmpOid& b, std::size_t n)
{
    const std::size_t la = std::min(a.size(), n);
    const std::size_t lb = std::min(b.size(), n);
    const std::size_t m = std::min(la, lb);
    for (std::size_t i = 0; i < m; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    if (la == lb)
        return 0;
    return la < lb ? -1 : 1;
}

// ---- request encoding ------------------------------------------------------

static std::size_t ValueContentSize(const SnmpAny& v)
{
    // The cases here, in WireType and in WriteValue have to stay in step: a type sized here but
    // not written there would leave the lengths around it wrong. The cast makes an INTEGER signed,
    // so 0xFFFFFFFF is -1 and takes one byte, while the same number as a Gauge takes five.
    switch (v.type) {
    case ber::kInteger: return BerSignedSize(static_cast<std::int32_t>(v.number));
    case ber::kCounter:
    case ber::kGauge:
    case ber::kTimeTicks:
    case ber::kUInteger32: return BerUnsignedSize(v.number);
    case ber::kCounter64: return BerUnsignedSize(v.number64);
    case ber::kOctetString:
    case ber::kBitString:
    case ber::kOpaque:
    case ber::kIpAddress: return v.bytes.size();
    case ber::kObjectId: return BerOidContentSize(v.oid.data(), v.oid.size());
    default: return 0; // NULL and everything else go out as NULL
    }
}

// A type that cannot be sent, such as an exception value left from an earlier answer, becomes
// NULL. ValueContentSize gives 0 for the same types, so tag and length agree.
static std::uint8_t WireType(const SnmpAny& v)
{
    switch (v.type) {
    case ber::kInteger:
    case ber::kCounter:
    case ber::kGauge:
    case ber::kTimeTicks:
    case ber::kUInteger32:
    case ber::kCounter64:
    case ber::kOctetString:
    case ber::kBitString:
    case ber::kOpaque:
    case ber::kIpAddress:
    case ber::kObjectId: return v.type;
    default: return ber::kNull;
    }
}

// n must be what ValueContentSize gave for this value; it is written as the length and also sets
// how many bytes a number takes.
static void WriteValue(std::uint8_t*& out, const SnmpAny& v, std::size_t n)
{
    *out++ = WireType(v);
    BerWriteLength(out, n);
    switch (v.type) {
    case ber::kInteger: BerWriteSigned(out, static_cast<std::int32_t>(v.number), n); break;
    case ber::kCounter:
    case ber::kGauge:
    case ber::kTimeTicks:
    case ber::kUInteger32: BerWriteUnsigned(out, v.number, n); break;
    case ber::kCounter64: BerWriteUnsigned(out, v.number64, n); break;
    case ber::kOctetString:
    case ber::kBitString:
    case ber::kOpaque:
    case ber::kIpAddress:
        out = std::copy(v.bytes.begin(), v.bytes.end(), out);
        break;
    case ber::kObjectId: BerWriteOidContent(out, v.oid.data(), v.oid.size()); break;
    default: break;
    }
}

// Writes tag, length and the shortest content. For 0 and 1 that is 3 bytes, the figure
// SnmpMgrEncodeRequest counts for the version, error status and error index.
static void WriteInteger(std::uint8_t*& out, std::int32_t v)
{
    const std::size_t n = BerSignedSize(v);
    *out++ = ber::kInteger;
    BerWriteLength(out, n);
    BerWriteSigned(out, v, n);
}

void SnmpMgrEncodeRequest(std::vector<std::uint8_t>& out, SnmpVersion version, const std::string& community,
                          std::uint8_t pduType, std::int32_t requestId, const SnmpVarBindList& list)
{
    // Sizes first, innermost out, so the bytes are written in one pass.
    const bool sendValues = pduType == ber::kSetRequest;
    // BER puts a length before its content, so the inner sizes must be known before the first byte
    // goes out. Keeping them per thread saves an allocation per request and lets threads encode at
    // the same time.
    thread_local std::vector<std::size_t> sizes; // per binding: name content, value content, binding content
    sizes.resize(list.list.size() * 3);
    std::size_t listContent = 0;
    for (std::size_t i = 0; i < list.list.size(); ++i) {
        const SnmpVarBind& b = list.list[i];
        const std::size_t nameN = BerOidContentSize(b.name.data(), b.name.size());
        // Get and GetNext carry NULL whatever the list holds, so a list filled by an earlier
        // answer can be sent again as it is.
        const std::size_t valueN = sendValues ? ValueContentSize(b.value) : 0;
        const std::size_t bindN = BerTlvSize(nameN) + BerTlvSize(valueN);
        sizes[i * 3] = nameN;
        sizes[i * 3 + 1] = valueN;
        sizes[i * 3 + 2] = bindN;
        listContent += BerTlvSize(bindN);
    }
    const std::size_t idN = BerSignedSize(requestId);
    // The two 3s are error status 0 and error index 0. For a Get of 1.3.6.1.2.1.1.3.0 the name
    // takes 8 bytes, the binding 10 + 2 = 12 and the list 14. With a one-byte id the PDU content
    // is 3 + 3 + 3 + 16 = 25.
    const std::size_t pduContent = BerTlvSize(idN) + 3 + 3 + BerTlvSize(listContent);
    // The 3 is the version. Continuing that example with a six-character community: 3 + 8 + 27 =
    // 38, so the datagram is 40 bytes.
    const std::size_t msgContent = 3 + BerTlvSize(community.size()) + BerTlvSize(pduContent);
    out.resize(BerTlvSize(msgContent));

    // From here p is not checked against the end of out, so the writes below must follow the size
    // sums above part by part.
    std::uint8_t* p = out.data();
    *p++ = ber::kSequence;
    BerWriteLength(p, msgContent);
    WriteInteger(p, static_cast<std::int32_t>(version));
    *p++ = ber::kOctetString;
    BerWriteLength(p, community.size());
    p = std::copy(community.begin(), community.end(), p);
    *p++ = pduType;
    BerWriteLength(p, pduContent);
    WriteInteger(p, requestId);
    WriteInteger(p, 0);
    WriteInteger(p, 0);
    *p++ = ber::kSequence;
    BerWriteLength(p, listContent);
    for (std::size_t i = 0; i < list.list.size(); ++i) {
        const SnmpVarBind& b = list.list[i];
        *p++ = ber::kSequence;
        BerWriteLength(p, sizes[i * 3 + 2]);
        *p++ = ber::kObjectId;
        BerWriteLength(p, sizes[i * 3]);
        BerWriteOidContent(p, b.name.data(), b.name.size());
        if (sendValues) {
            WriteValue(p, b.value, sizes[i * 3 + 1]);
        } else {
            *p++ = ber::kNull;
            *p++ = 0;
        }
    }
}

// ---- response decoding -----------------------------------------------------

static bool ReadInteger(BerReader& in, std::int32_t& v)
{
    std::size_t n = 0;
    if (!in.Expect(ber::kInteger, n))
        return false;
    const std::uint8_t* p = in.Take(n);
    if (!p)
        return false;
    v = static_cast<std::int32_t>(BerDecodeNumber32(p, n));
    return true;
}

// Fills the one member that belongs to the tag. The caller resets the others beforehand, since a
// reused binding still holds its old value.
static bool DecodeValue(std::uint8_t tag, const std::uint8_t* p, std::size_t n, SnmpAny& v)
{
    v.type = tag;
    switch (tag) {
    case ber::kInteger:
    case ber::kCounter:
    case ber::kGauge:
    case ber::kTimeTicks:
    case ber::kUInteger32: v.number = BerDecodeNumber32(p, n); return true;
    case ber::kCounter64: v.number64 = BerDecodeNumber64(p, n); return true;
    case ber::kObjectId: return BerDecodeOid(p, n, v.oid);
    case ber::kNull:
    case ber::kNoSuchObject:
    case ber::kNoSuchInstance:
    case ber::kEndOfMibView: return true;
    default:
        if (tag & 0x20)
            return false; // a constructed element where a value belongs
        // OCTET STRING, IpAddress, Opaque, BIT STRING and unknown syntaxes.
        v.bytes.assign(p, p + n);
        return true;
    }
}

// On false, header and binds may be partly overwritten, so use them after true alone. The
// community is checked for its tag and length but not returned.
bool SnmpMgrDecodeMessage(const std::uint8_t* data, std::size_t size, SnmpMgrPduHeader& header,
                          std::vector<SnmpVarBind>& binds)
{
    BerReader datagram(data, size);
    std::size_t n = 0;
    if (!datagram.Expect(ber::kSequence, n))
        return false;
    BerReader msg = datagram.Sub(n);
    if (!ReadInteger(msg, header.version) || !msg.Expect(ber::kOctetString, n) || !msg.Take(n))
        return false;
    // Every PDU but SNMPv1's Trap has the request's form.
    if (!msg.ReadHeader(header.pduType, n) || header.pduType < ber::kGetRequest || header.pduType > ber::kTrapV2 ||
        header.pduType == ber::kTrapV1)
        return false;
    BerReader pdu = msg.Sub(n);
    if (!ReadInteger(pdu, header.requestId) || !ReadInteger(pdu, header.errorStatus) ||
        !ReadInteger(pdu, header.errorIndex))
        return false;
    if (!pdu.Expect(ber::kSequence, n))
        return false;
    BerReader list = pdu.Sub(n);
    // A new list is sized once for all its bindings: a walk of the headers
    // costs less than the moves of a growing list. A list used before keeps
    // the room of its last answer.
    if (binds.capacity() == 0) {
        // The scan runs on a copy of the reader, so list stays at its first binding. It stops at
        // the first bad header and leaves the error to the loop below.
        BerReader scan = list;
        std::size_t bindings = 0, m = 0;
        while (scan.Ok() && !scan.AtEnd() && scan.Expect(ber::kSequence, m) && scan.Take(m))
            ++bindings;
        binds.reserve(bindings);
    }
    std::size_t count = 0;
    while (list.Ok() && !list.AtEnd()) {
        if (!list.Expect(ber::kSequence, n))
            return false;
        BerReader bind = list.Sub(n);
        if (!bind.Expect(ber::kObjectId, n))
            return false;
        const std::uint8_t* name = bind.Take(n);
        if (!name)
            return false;
        // Elements from an earlier decode are filled again in place, which keeps the room of their
        // name and byte vectors; a new one is added once those run out.
        if (count == binds.size())
            binds.emplace_back();
        SnmpVarBind& b = binds[count++];
        if (!BerDecodeOid(name, n, b.name))
            return false;
        std::uint8_t tag = 0;
        if (!bind.ReadHeader(tag, n))
            return false;
        const std::uint8_t* value = bind.Take(n);
        // A binding is exactly one name and one value; bytes left after the value make the message
        // malformed.
        if (!value || !bind.AtEnd())
            return false;
        b.value.bytes.clear();
        b.value.oid.clear();
        b.value.number = 0;
        b.value.number64 = 0;
        if (!DecodeValue(tag, value, n, b.value))
            return false;
    }
    if (!list.Ok())
        return false;
    // Cuts off leftovers of a longer earlier answer: 10 old bindings and 3 new ones leave 3.
    binds.resize(count);
    return true;
}

// The id, status and index are written on success alone, but binds may have changed even when this
// returns false.
bool SnmpMgrDecodeResponse(const std::uint8_t* data, std::size_t size, std::int32_t& requestId,
                           std::int32_t& errorStatus, std::int32_t& errorIndex, std::vector<SnmpVarBind>& binds)
{
    SnmpMgrPduHeader header;
    if (!SnmpMgrDecodeMessage(data, size, header, binds) || header.pduType != ber::kResponse)
        return false;
    requestId = header.requestId;
    errorStatus = header.errorStatus;
    errorIndex = header.errorIndex;
    return true;
}

// ---- session ---------------------------------------------------------------

CSnmpMgrSession::~CSnmpMgrSession()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The text has to be a numeric address, as inet_pton resolves no host names. Port 0 is refused
// before a socket is made.
SnmpMgrSession SnmpMgrOpen(const std::string& agent, const std::string& community, std::uint32_t timeoutMs,
                           std::uint32_t retries, std::uint16_t port, SnmpVersion version)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (port == 0 || ::inet_pton(AF_INET, agent.c_str(), &peer.sin_addr) != 1)
        return nullptr;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // Connected: the kernel then passes on only the agent's datagrams.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(fd);
        // No session owns the descriptor yet, so it is closed by hand here. Once fd_ is set below,
        // the destructor does that.
        return nullptr;
    }
    // The constructor is private and open to this function as a friend, which make_unique is not.
    SnmpMgrSession s(new CSnmpMgrSession());
    s->fd_ = fd;
    s->peer_ = peer;
    s->community_ = community;
    s->timeoutMs_ = timeoutMs;
    s->retries_ = retries;
    s->version_ = version;
    // Larger than the biggest UDP payload over IPv4, 65507 bytes, so a whole answer fits.
    s->recvBuf_.resize(65536);
    // Start the ids somewhere unpredictable per session, then count up: an
    // answer left over from an earlier session cannot match by accident.
    s->nextRequestId_ = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(::getpid()) * 2654435761u
         ^ static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
        & 0x3FFFFFFF) + 1;
    return s;
}

void SnmpMgrClose(SnmpMgrSession& session) { session.reset(); }

// Uses the monotonic clock, so setting the system time neither stretches nor cuts a wait. 5 s and
// 250000000 ns give 5250.
static std::int64_t NowMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool SnmpMgrRequest(CSnmpMgrSession* s, std::uint8_t pduType, SnmpVarBindList& list, std::int32_t& errorStatus,
                    std::int32_t& errorIndex)
{
    if (pduType == ber::kSetRequest) {
        if (s != nullptr)
            s->lastError_ = EPERM;
        return false;
    }
    return CSnmpMgrSession::Exchange(s, pduType, list, errorStatus, errorIndex);
}

// The pass is not read; asking for it in the signature is what makes a caller hold one before a
// Set can be sent.
bool SnmpMgrSet(const comm::WritePass&, CSnmpMgrSession* s, SnmpVarBindList& list, std::int32_t& errorStatus,
                std::int32_t& errorIndex)
{
    return CSnmpMgrSession::Exchange(s, ber::kSetRequest, list, errorStatus, errorIndex);
}

// The list and the error outputs change on success alone; after a failure the list still holds the
// request's bindings. A null session returns false with no error recorded, as there is nowhere to
// put it.
bool CSnmpMgrSession::Exchange(CSnmpMgrSession* s, std::uint8_t pduType, SnmpVarBindList& list,
                               std::int32_t& errorStatus, std::int32_t& errorIndex)
{
    if (!s || s->fd_ < 0)
        return false;
    if (pduType != ber::kGetRequest && pduType != ber::kGetNextRequest && pduType != ber::kSetRequest) {
        s->lastError_ = EINVAL;
        return false;
    }
    // The id is used up here even if the request then proves too large to send. After 0x7FFFFFFF
    // it goes back to 1, so ids stay positive and skip 0.
    const std::int32_t id = s->nextRequestId_;
    s->nextRequestId_ = id == 0x7FFFFFFF ? 1 : id + 1;
    SnmpMgrEncodeRequest(s->sendBuf_, s->version_, s->community_, pduType, id, list);
    // 65507 is the most a UDP datagram carries over IPv4: 65535 less 20 bytes of IP header and 8
    // of UDP header.
    if (s->sendBuf_.size() > 65507) {
        s->lastError_ = EMSGSIZE;
        return false;
    }

    // The retries come on top of the first try: with 3 retries and 3000 ms an agent that stays
    // silent costs four waits, about 12 seconds. The buffer is not encoded again, so the tries
    // send identical bytes.
    for (std::uint32_t attempt = 0; attempt <= s->retries_; ++attempt) {
        ssize_t sent = ::send(s->fd_, s->sendBuf_.data(), s->sendBuf_.size(), 0);
        if (sent < 0 && errno == ECONNREFUSED) {
            // An earlier port-unreachable was reported instead of sending;
            // it is consumed now, so send again.
            sent = ::send(s->fd_, s->sendBuf_.data(), s->sendBuf_.size(), 0);
        }
        // A second refusal is treated like a lost datagram: the try waits out its time and the
        // next one sends again.
        if (sent < 0 && errno != ECONNREFUSED) {
            s->lastError_ = errno;
            return false;
        }
        // Every wait is a poll bounded by this try's deadline, taken from
        // the time-out as it stands now: the driver narrows it to what is
        // left of its transaction, and a wait that outlasted that would keep
        // the agent thread from the next transaction.
        const std::int64_t deadline = NowMs() + s->timeoutMs_;
        for (;;) {
            // Worked out afresh on each pass, so dropped datagrams and interrupted polls use up
            // the same time-out and do not start a new one.
            const std::int64_t left = deadline - NowMs();
            if (left <= 0)
                break;
            pollfd pfd{s->fd_, POLLIN, 0};
            const int r = ::poll(&pfd, 1, static_cast<int>(left));
            if (r < 0 && errno != EINTR) {
                s->lastError_ = errno;
                return false;
            }
            // A poll that ran out or was interrupted goes back to the deadline check, which
            // decides whether the try is over.
            if (r <= 0)
                continue;
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            // MSG_TRUNC makes the return value the datagram's real length, which the size check
            // below needs. MSG_DONTWAIT keeps the call from blocking past the deadline if poll
            // reported data that is gone by now.
            const ssize_t n = ::recvfrom(s->fd_, s->recvBuf_.data(), s->recvBuf_.size(), MSG_TRUNC | MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n < 0) {
                // An ICMP port-unreachable shows up here; the agent may still
                // come up, so keep waiting like for any lost datagram.
                if (errno == ECONNREFUSED || errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                s->lastError_ = errno;
                return false;
            }
            if (static_cast<std::size_t>(n) > s->recvBuf_.size())
                continue; // cut short: not parsed
            if (from.sin_addr.s_addr != s->peer_.sin_addr.s_addr || from.sin_port != s->peer_.sin_port)
                continue;
            std::int32_t rid = 0, status = 0, index = 0;
            if (!SnmpMgrDecodeResponse(s->recvBuf_.data(), static_cast<std::size_t>(n), rid, status, index,
                                       s->answer_))
                continue;
            // The id stays the same across retries, so an answer to an earlier try of this request
            // passes here.
            if (rid != id)
                continue; // a late answer to an earlier request
            if (status == 0) {
                // The first exception value decides and the index counts from 1: if bindings 2 and
                // 3 are both noSuchInstance, the caller gets status 2 and index 2. An error the
                // agent reported itself is left as it is.
                for (std::size_t i = 0; i < s->answer_.size(); ++i) {
                    if (s->answer_[i].value.IsException()) {
                        status = 2;
                        index = static_cast<std::int32_t>(i + 1);
                        break;
                    }
                }
            }
            errorStatus = status;
            errorIndex = index;
            // Hands over the answer without copying. The session takes the request's bindings in
            // exchange, and the next decode reuses their storage.
            list.list.swap(s->answer_);
            s->lastError_ = 0;
            return true;
        }
    }
    s->lastError_ = ETIMEDOUT;
    return false;
}

} // namespace ovram
