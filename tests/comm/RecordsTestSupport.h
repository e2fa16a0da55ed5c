#pragma once
// Shared fixture of the record-family tests: a small data store, request
// encoding, reply decoding, and the step that turns a request's text records
// into the server's echo of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comm/EmsCodec.h"
#include "comm/codecs/RecordCodecSupport.h"
#include "core/EntityAddress.h"
#include "tests/comm/CodecTestSupport.h"
#include "tests/comm/CommTestDirectory.h"

namespace ovram::test {

// The fake directory, plus the data-store facts some replies need.
class FakeRecordDirectory : public FakeDirectory, public comm::IEmsRecordDirectory {
public:
    std::map<uint32_t, NeAlarmState> alarmStates;
    std::string topLocation = "Network";
    // Entities (NE id, entity index) without an entity model.
    std::set<std::pair<uint32_t, uint32_t>> modelless;

    bool GetNeAlarmState(uint32_t neId, NeAlarmState* out) const override
    {
        auto it = alarmStates.find(neId);
        if (it == alarmStates.end())
            return false;
        *out = it->second;
        return true;
    }
    std::string TopLocationName() const override { return topLocation; }
    bool HasEntityModel(uint32_t neId, uint32_t entityIndex) const override
    {
        return modelless.count({neId, entityIndex}) == 0;
    }
};

// NE ids of the fixture: a small NE (model type 2) and a large one (type 4).
inline constexpr uint32_t kSmallNe = 7;
inline constexpr uint32_t kLargeNe = 9;
inline constexpr uint32_t kUnknownNe = 99;

class RecordsTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSmallNe = test::kSmallNe;
    static constexpr uint32_t kLargeNe = test::kLargeNe;
    static constexpr uint32_t kUnknownNe = test::kUnknownNe;

    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        // Channel tables address a second sub-port.
        ResetEntityLevelMax();
        SetEntityLevelMax(5, 2);
        dir.AddNe(kSmallNe, 2, 10, 0, 0, 7);
        dir.AddNe(kLargeNe, 4, 10, 0, 0, 9);
        ctx.directory = &dir;
    }
    void TearDown() override { ResetEntityLevelMax(); }

    template <typename T>
    int Encode(uint16_t code, uint8_t type, const std::vector<T>& recs, comm::CEmsPdu& pdu,
               uint32_t ne = kSmallNe, uint32_t invokeId = 555)
    {
        return comm::EncodeEmsPdu(ctx, RequestOf(code, type, recs, ne, invokeId), pdu);
    }

    int EncodeRaw(uint16_t code, uint8_t type, const std::vector<uint8_t>& bytes, uint32_t recordSize,
                  comm::CEmsPdu& pdu, uint32_t ne = kSmallNe)
    {
        comm::EmsRequestView rq;
        rq.invokeId = 555;
        rq.type = type;
        rq.tableCode = code;
        rq.neId = ne;
        rq.recordCount = uint32_t(bytes.size() / recordSize);
        rq.recordSize = recordSize;
        rq.records = bytes.data();
        return comm::EncodeEmsPdu(ctx, rq, pdu);
    }

    // One round trip of a client record: encoded as a request, echoed by the
    // server with `replyFid`, decoded again. Gives the decoded record's bytes.
    struct RoundTripResult {
        int encodeResult = -1;
        int decodeResult = -1;
        comm::EmsReplyOut out;
        std::vector<uint8_t> record;
    };
    RoundTripResult RoundTrip(uint16_t code, uint8_t type, const std::vector<uint8_t>& bytes, uint16_t replyFid,
                              uint32_t ne = kSmallNe)
    {
        RoundTripResult r;
        comm::CEmsPdu request, reply;
        r.encodeResult = EncodeRaw(code, type, bytes, uint32_t(bytes.size()), request, ne);
        if (r.encodeResult != 0)
            return r;
        Echo(request, replyFid, reply, request.NeId() == 0 ? int(ne) : -1);
        r.decodeResult = Decode(reply, r.out);
        if (r.decodeResult == 0 && r.out.recordCount > 0)
            r.record.assign(area.begin(), area.begin() + r.out.recordSize);
        return r;
    }

    // A client record sent as a type-2 request and decoded again from the
    // server's echo: it comes back as one record of `replyTable` with the
    // bytes it was sent with (or `expected`, where the decoder fills in what
    // the text does not carry), and for `replyNe` where that is given.
    struct EchoCase {
        std::string what;
        uint16_t code;
        uint32_t ne;
        uint16_t replyFid;
        uint16_t replyTable;
        std::vector<uint8_t> record;
        std::vector<uint8_t> expected = {};
        std::optional<uint32_t> replyNe = std::nullopt;
    };
    void ExpectEchoedUnchanged(const std::vector<EchoCase>& cases)
    {
        for (const EchoCase& c : cases) {
            SCOPED_TRACE(c.what);
            const auto r = RoundTrip(c.code, 2, c.record, c.replyFid, c.ne);
            ASSERT_EQ(0, r.encodeResult);
            ASSERT_EQ(0, r.decodeResult);
            EXPECT_EQ(c.replyTable, r.out.tableCode);
            if (c.replyNe) {
                EXPECT_EQ(*c.replyNe, r.out.neId);
            }
            EXPECT_EQ(1u, r.out.recordCount);
            EXPECT_EQ(c.expected.empty() ? c.record : c.expected, r.record);
        }
    }

    template <typename T>
    static std::vector<uint8_t> Bytes(const T& r)
    {
        std::vector<uint8_t> b(sizeof r);
        std::memcpy(b.data(), &r, sizeof r);
        return b;
    }

    int Decode(const comm::CEmsPdu& pdu, comm::EmsReplyOut& out) { return DecodeInto(ctx, pdu, out, area); }

    template <typename T>
    T Record(uint32_t i) const
    {
        T r;
        std::memcpy(&r, area.data() + std::size_t(i) * sizeof(T), sizeof r);
        return r;
    }

    // The server's echo of a request: the same class and text records, the
    // reply function and the NE of the header (or another one).
    static void Echo(const comm::CEmsPdu& request, uint16_t fid, comm::CEmsPdu& reply, int neId = -1,
                     uint32_t invokeId = 555)
    {
        const uint32_t ne = neId < 0 ? request.NeId() : uint32_t(neId);
        ASSERT_EQ(0, reply.Build(request.Cid(), fid, invokeId, ne, request.RecordCount(), request.RecordCount(),
                                 request.RecordSize()));
        for (uint32_t i = 0; i < request.RecordCount(); ++i)
            std::memcpy(reply.GetRecord(i), request.GetRecord(i), request.RecordSize());
    }

    // A reply PDU whose text records the test writes field by field.
    using TextFields = std::vector<std::pair<std::size_t, std::string>>;
    static void BuildReply(comm::CEmsPdu& pdu, uint32_t cid, uint32_t fid, uint32_t ne, uint32_t unit,
                           const std::vector<TextFields>& recs, uint32_t invokeId = 555)
    {
        ASSERT_EQ(0, pdu.Build(cid, fid, invokeId, ne, uint32_t(recs.size()), uint32_t(recs.size()), unit));
        for (uint32_t i = 0; i < recs.size(); ++i) {
            // A PDU object keeps the records it held: start every one afresh.
            std::memset(pdu.GetRecord(i), 0, unit);
            for (const auto& [off, text] : recs[i])
                std::memcpy(pdu.GetRecord(i) + off, text.data(), text.size());
        }
    }

    static std::string Text(const comm::CEmsPdu& pdu, uint32_t rec, std::size_t off, std::size_t width)
    {
        return SlotText(pdu, rec, off, width);
    }

    // The non-zero stretches of a text record, as offset and text: what a
    // hand-worked image of the record lists.
    static TextFields Filled(const comm::CEmsPdu& pdu, uint32_t rec)
    {
        return Filled(pdu.GetRecord(rec), pdu.RecordSize());
    }
    static TextFields Filled(const uint8_t* r, std::size_t size)
    {
        TextFields out;
        for (std::size_t i = 0; i < size;) {
            if (r[i] == 0) {
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < size && r[i] != 0)
                ++i;
            out.emplace_back(start, std::string(reinterpret_cast<const char*>(r + start), i - start));
        }
        return out;
    }

    template <std::size_t N>
    static void Set(char (&dst)[N], const char* text)
    {
        std::memset(dst, 0, N);
        std::memcpy(dst, text, std::min(std::strlen(text), N - 1));
    }

    // Local time value of a "YYYY-MM-DD hh:mm:ss" text (TZ is UTC here).
    static uint32_t At(int y, int mo, int d, int h, int mi, int s)
    {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        return uint32_t(timegm(&tm));
    }

    FakeRecordDirectory dir;
    comm::EmsCodecContext ctx;
    std::vector<uint8_t> area;
};

} // namespace ovram::test
