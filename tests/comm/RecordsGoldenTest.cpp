// Golden bytes of every record family: each family's encoders and decoders
// are run over fixed inputs and what they produce is pinned, so a change to
// how a layout is declared cannot move a byte on the wire unnoticed. Every
// request case is encoded from four kinds of client record (small values,
// sparse small numbers, letters, arbitrary bytes), and every reply case
// decoded from arbitrary text records and from the echo of its own request
// (the round trip). The digests were taken from the codecs as they were
// before their layouts became tables; one readable image per family shows
// what a digest stands for.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "comm/EmsPdu.h"
#include "tests/comm/RecordsTestSupport.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// FNV-1a, 64 bits: enough to tell one byte moved.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void Value(T v)
    {
        Add(&v, sizeof v);
    }
};

// A small generator, so that inputs depend only on the case and its seed.
struct Lcg {
    uint32_t s;
    uint8_t Next()
    {
        s = s * 1664525u + 1013904223u;
        return uint8_t(s >> 24);
    }
};

enum class Fill : uint8_t { Small, Letters, Bytes, Digits, Sparse };

void FillBytes(std::vector<uint8_t>& b, Fill fill, uint32_t seed)
{
    Lcg g{seed};
    for (uint8_t& x : b) {
        const uint8_t v = g.Next();
        switch (fill) {
        case Fill::Small:
            x = v % 10;
            break;
        case Fill::Letters:
            x = uint8_t('a' + v % 26);
            break;
        case Fill::Bytes:
            x = v;
            break;
        case Fill::Sparse:
            // Small numbers at every fourth byte, zeros between: most values fit their slots.
            x = (&x - b.data()) % 4 == 0 ? uint8_t(1 + (&x - b.data()) / 4 % 9) : 0;
            break;
        case Fill::Digits:
            // Texts of digits, dots and dashes with ends here and there.
            x = v % 16 == 0 ? 0 : v % 16 == 1 ? '.' : v % 16 == 2 ? '-' : v % 16 == 3 ? ':' : uint8_t('0' + v % 10);
            break;
        }
    }
}

// Room for the largest client record any case reads.
constexpr std::size_t kClientRoom = 4096;

class RecordsGoldenTest : public ovram::test::RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        session.userName = "operator";
        session.digest = "0123456789";
        session.version[0] = 3;
        session.version[1] = 1;
        ctx.session = &session;
        // Some replies look for alarm states and entity models.
        dir.alarmStates[kSmallNe] = {1, 2, 1700000000u, 1700000100u};
        dir.modelless.insert({kSmallNe, 0x01010000u});
    }

    const EmsNeInfo* NeFor(EmsNeRule rule, uint32_t neId, EmsNeInfo& ne) const
    {
        if (rule != EmsNeRule::Known && rule != EmsNeRule::KnownZero)
            return nullptr;
        return ctx.FindNe(neId, &ne) ? &ne : nullptr;
    }

    // Encodes text record `index` of request case `c` from `client`; the
    // record's bytes, or empty when the encoder gave no record.
    std::vector<uint8_t> EncodeOne(const EmsRequestCase& c, const std::vector<uint8_t>& client, uint32_t neId,
                                   uint32_t index, Digest& d)
    {
        EmsRequestView rq;
        rq.invokeId = 777;
        rq.type = c.msgType;
        rq.tableCode = c.tableCode;
        rq.neId = neId;
        rq.recordCount = 1;
        rq.recordSize = c.clientSize != 0 ? c.clientSize : 64;
        rq.records = client.data();
        EmsNeInfo ne;
        const EmsNeInfo* nePtr = NeFor(c.ne, neId, ne);
        std::vector<uint8_t> text(c.unitSize, 0);
        TextWriter w(text.data(), text.size());
        const EmsEncodeArgs args{ctx, rq, nePtr, client.data(), index};
        const EmsEncodeResult r = c.encode(args, w);
        // What the request makes of it: an encoder that fails and one whose
        // writer refused a value both send nothing.
        EmsEncodeResult outcome = r;
        if (r == EmsEncodeResult::Ok && !w.Ok())
            outcome = EmsEncodeResult::Fail;
        d.Value(uint8_t(outcome));
        d.Add(text.data(), text.size());
        if (outcome != EmsEncodeResult::Ok)
            return {};
        return text;
    }

    // Decodes one text record with reply case `c`, adding the client record.
    void DecodeOne(const EmsReplyCase& c, const std::vector<uint8_t>& text, uint32_t neId, Digest& d)
    {
        CEmsPdu pdu;
        ASSERT_EQ(0, pdu.Build(c.cid, c.fid, 777, neId, 1, 1, uint32_t(text.size())));
        std::memcpy(pdu.GetRecord(0), text.data(), text.size());
        EmsNeInfo ne;
        const EmsNeInfo* nePtr = NeFor(c.ne, neId, ne);
        std::vector<uint8_t> client(c.clientSize, 0);
        const EmsDecodeArgs args{ctx, pdu, nePtr, 0};
        const TextReader in(pdu.GetRecord(0), pdu.RecordSize());
        d.Value(uint8_t(c.decode(args, in, client.data())));
        d.Add(client.data(), client.size());
    }

    // The digest of everything a family's codecs make of the fixed inputs.
    uint64_t FamilyDigest(const EmsRecordFamily& f)
    {
        Digest d;
        for (std::size_t i = 0; i < f.requestCount; ++i) {
            const EmsRequestCase& c = f.requests[i];
            if (c.encode == nullptr)
                continue;
            const bool needsNe = c.ne == EmsNeRule::Known || c.ne == EmsNeRule::KnownZero;
            for (const uint32_t neId : needsNe ? std::vector<uint32_t>{kSmallNe, kLargeNe}
                                               : std::vector<uint32_t>{kSmallNe}) {
                for (const Fill fill : {Fill::Small, Fill::Sparse, Fill::Letters, Fill::Bytes}) {
                    std::vector<uint8_t> client(kClientRoom);
                    FillBytes(client, fill, c.tableCode * 131u + c.msgType * 7u + neId);
                    const uint32_t records = c.fixedCount != 0 ? std::min<uint32_t>(c.fixedCount, 3) : 1;
                    for (uint32_t index = 0; index < records; ++index) {
                        const std::vector<uint8_t> text = EncodeOne(c, client, neId, index, d);
                        // The round trip: the server's echo of the record.
                        const EmsReplyCase* echo = FindEmsReplyCase(c.cid, c.fid);
                        if (text.empty() || echo == nullptr || echo->decode == nullptr ||
                            echo->clientSize == 0 || text.size() < echo->unitSize)
                            continue;
                        DecodeOne(*echo, text, neId, d);
                    }
                }
            }
        }
        for (std::size_t i = 0; i < f.replyCount; ++i) {
            const EmsReplyCase& c = f.replies[i];
            if (c.decode == nullptr || c.clientSize == 0)
                continue;
            const bool needsNe = c.ne == EmsNeRule::Known || c.ne == EmsNeRule::KnownZero;
            for (const uint32_t neId : needsNe ? std::vector<uint32_t>{kSmallNe, kLargeNe}
                                               : std::vector<uint32_t>{0}) {
                for (const Fill fill : {Fill::Digits, Fill::Letters, Fill::Bytes}) {
                    std::vector<uint8_t> text(std::max<uint32_t>(c.unitSize, 1));
                    FillBytes(text, fill, c.cid * 131u + c.fid * 7u + neId);
                    DecodeOne(c, text, neId, d);
                }
            }
        }
        return d.h;
    }

    // The text record of a request, as "offset:text" stretches (bytes that
    // are not printable as \xNN).
    static std::string Image(const std::vector<uint8_t>& text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            if (text[i] == 0) {
                ++i;
                continue;
            }
            out += (out.empty() ? "" : " ") + std::to_string(i) + ":";
            for (; i < text.size() && text[i] != 0; ++i) {
                if (text[i] >= 0x20 && text[i] < 0x7f) {
                    out += char(text[i]);
                } else {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", text[i]);
                    out += hex;
                }
            }
        }
        return out;
    }

    EmsSession session;
};

TEST_F(RecordsGoldenTest, EveryFamilyMakesTheSameBytesAsBefore)
{
    const struct {
        const char* family;
        uint64_t digest;
    } golden[] = {
        {"logon", 0x41d21dda3ff3abaull},
        {"locations and NEs", 0xa46b49f2bb8a4d9aull},
        {"NE system data", 0xeafa6e76c150ff3bull},
        {"alarms and events", 0x7522bbbc60871e3aull},
        {"NE commands and settings", 0xdeacd0f6348628f9ull},
        {"profiles and profile templates", 0x485796ae37d07f6full},
        {"xDSL ports and line tests", 0x4fc6a42281d41457ull},
        {"bridging, multicast, DHCP and trunk ports", 0x687449336ff8d31dull},
        {"performance monitoring", 0xc52e72bf32982f86ull},
    };
    for (std::size_t i = 0; kEmsFamilies[i] != nullptr; ++i) {
        const EmsRecordFamily& f = *kEmsFamilies[i];
        SCOPED_TRACE(f.name);
        const uint64_t digest = FamilyDigest(f);
        bool found = false;
        for (const auto& g : golden) {
            if (std::string(g.family) == f.name) {
                found = true;
                EXPECT_EQ(g.digest, digest) << std::hex << "0x" << digest;
            }
        }
        EXPECT_TRUE(found) << "no golden digest for this family: 0x" << std::hex << digest;
    }
}

TEST_F(RecordsGoldenTest, OneRecordPerFamilyKeepsItsImage)
{
    // A record of small numbers every fourth byte (texts of control
    // characters) through the named request case.
    const struct {
        const char* family;
        uint16_t code;
        uint8_t type;
        std::string image;
    } cases[] = {
        {"logon", kTableServerOptions, 2, R"(0:1 3:0 5:3 8:0 11:0 14:4 18:2 146:0 148:9 155:1 161:0 163:\x03 184:0 186:0.0.0.9 202:0 208:0.0.0.1 224:5 230:0.0.0.2 246:0 252:0.0.0.3 268:6 274:0.0.0.4 290:0)"},
        {"locations and NEs", kTableLocations, 2, R"(0:1 6:8 12:7 18:\x02 39:\x08 163:\x09)"},
        {"NE system data", kTableNeUpgrade, 2, R"(0:7 61:7 63:\x08 79:1970-01-01 00:00:05)"},
        {"alarms and events", kTableAlarmDefinitions, 2, R"(0:3 3:1 11:2 14:2 17:2 19:00000004)"},
        {"NE commands and settings", kTableBoardReset, 2, R"(0:RESET-CARD|1)"},
        {"profiles and profile templates", kTablePmThresholdProfiles, 2, R"(0:\x01 33:0 37:1 41:0 45:2 53:3 61:4 69:5 73:0 77:6 81:7 89:8 97:9)"},
        {"xDSL ports and line tests", kTableAdslPorts, 2, R"(0:0 8:\x04 74:2 76:2)"},
        {"bridging, multicast, DHCP and trunk ports", kTableIgmpSettings, 2, R"(0:1 2:2 4:3 12:4 14:5 18:2)"},
        {"performance monitoring", kTableLongTermPmItemCreate, 2, R"(0:7 6:0 14:\x02 16:1970-01-01 00:00:03 36:1970-01-01 00:00:04)"},
    };
    for (std::size_t i = 0; kEmsFamilies[i] != nullptr; ++i) {
        const EmsRecordFamily& f = *kEmsFamilies[i];
        SCOPED_TRACE(f.name);
        const auto* c = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const auto& x) { return std::string(x.family) == f.name; });
        ASSERT_NE(std::end(cases), c);
        const EmsRequestCase* rc = FindEmsRequestCase(c->code, c->type);
        ASSERT_NE(nullptr, rc);
        ASSERT_NE(nullptr, rc->encode);
        std::vector<uint8_t> client(kClientRoom);
        FillBytes(client, Fill::Sparse, c->code);
        Digest unused;
        const std::string image = Image(EncodeOne(*rc, client, kSmallNe, 0, unused));
        EXPECT_EQ(c->image, image) << "R\"(" << image << ")\"";
    }
}

} // namespace
