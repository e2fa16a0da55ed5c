/*
 * Checks how a received trap datagram is judged, decoded, applied and answered, without a socket:
 * the tests pass encoded bytes to HandleTrapDatagram with a sender address and collect any answer
 * through a callback. Most datagrams come from AlarmTrap, which encodes one alarm of a given
 * entity, and a captured one is added where its file is found. One test goes below the handler and
 * compares the direct decoder with the message parser on whole, cut and altered datagrams. The
 * tests of the handler use a fake host that records what was applied, so its counters start afresh
 * with each new host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <iterator>

#include "core/EntityAlarmRecord.h"
#include "snmp/SnmpMessageParser.h"
#include "snmp/SnmpTrapListener.h"
#include "tests/snmp/SnmpNetDrvFixture.h"
#include "tests/snmp/SnmpNetDrvTrapImage.h"

namespace ovram::snmp::drv {
namespace {

using test::AlarmTrap;
using test::SeverityAs;
using test::FakeHost;

// Returns the bytes of the first candidate file that opens, or an empty vector when none does.
// Callers then leave their captured case out, so the tests also pass on a machine without the
// file.
std::vector<uint8_t> CapturedTrap()
{
    // The shared folder sits beside the main checkout; a worktree lies one level deeper.
    for (const char* up : {"/../shared", "/../../shared"}) {
        std::ifstream f(std::string(OVRAM_SOURCE_DIR) + up + "/bench/trap_v2c.bin", std::ios::binary);
        if (f)
            return {std::istreambuf_iterator<char>(f), {}};
    }
    return {};
}

// Runs one datagram per case and checks the result, the number of answers and the effect on the
// host together. A refused datagram must leave no trace on the host, whatever the reason for the
// refusal.
TEST(SnmpDrvTrap, OnlyAlarmTrapsFromTheNeReachTheDispatcher)
{
    // Must be the address the fake host knows its NE by; the second address differs from it only
    // in the last number.
    const uint32_t ne = test::Ip("127.0.0.1");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t sender;
        TrapResult result;
        bool answered;  // a Response goes back
    };
    const uint32_t stranger = test::Ip("127.0.0.2");
    std::vector<Case> cases;
    cases.push_back({"v2c trap with header", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true), ne, TrapResult::Applied, false});
    cases.push_back({"v1 trap, bare columns", AlarmTrap(10312, std::make_unique<CSnmpTrapPdu>(), false, 0), ne, TrapResult::Applied, false});
    // An inform asks for confirmation, so it is applied and also answered. The same inform from an
    // unknown address further down gets no answer at all.
    cases.push_back({"v2c inform", AlarmTrap(10312, std::make_unique<CSnmpInformPdu>(), true), ne, TrapResult::Applied, true});
    cases.push_back({"from an unknown address", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true), stranger, TrapResult::UnknownSender, false});
    cases.push_back({"inform from an unknown address", AlarmTrap(10312, std::make_unique<CSnmpInformPdu>(), true), stranger, TrapResult::UnknownSender, false});
    // Informs came with SNMPv2, so one inside a version 0 message, which is SNMPv1, doesn't count
    // as a trap even though the NE is known.
    cases.push_back({"inform in a v1 message", AlarmTrap(10312, std::make_unique<CSnmpInformPdu>(), true, 0), ne, TrapResult::NotATrap, false});
    cases.push_back({"a Counter64 value", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true, 1, SeverityAs::Counter64), ne, TrapResult::BadValueType, false});
    // The value is refused and nothing is applied, yet the inform is still answered: it did
    // arrive, and an unanswered inform would be sent again with the same value.
    cases.push_back({"inform with a Counter64 value", AlarmTrap(10312, std::make_unique<CSnmpInformPdu>(), true, 1, SeverityAs::Counter64), ne, TrapResult::BadValueType, true});
    cases.push_back({"a response on the trap port", AlarmTrap(10312, std::make_unique<CSnmpResponsePdu>(), false), ne, TrapResult::NotATrap, false});
    cases.push_back({"not SNMP", {0x30, 0x82, 0xff}, ne, TrapResult::Malformed, false});
    const std::vector<uint8_t> captured = CapturedTrap();
    if (!captured.empty())
        cases.push_back({"a trap of another subtree", captured, ne, TrapResult::Untranslated, false});

    for (const Case& c : cases) {
        FakeHost host;
        // The port here must agree with the fake host's, as the NE is looked up by address and
        // port together.
        TrapEnv env{&host, 161, {}, {}, {}};
        int answers = 0;
        EXPECT_EQ(HandleTrapDatagram(env, c.bytes.data(), c.bytes.size(), c.sender,
                                     [&](const std::vector<uint8_t>&) { ++answers; }),
                  c.result)
            << c.what;
        EXPECT_EQ(answers, c.answered ? 1 : 0) << c.what;
        EXPECT_EQ(host.applied.size(), c.result == TrapResult::Applied ? 1u : 0u) << c.what;
        // The data lock must be released on every path, including those that give up early.
        EXPECT_EQ(host.lockDepth, 0) << c.what;
        if (c.result == TrapResult::Applied) {
            EXPECT_EQ(host.applied[0].type, 3) << c.what;
            EXPECT_EQ(host.applied[0].table, 330) << c.what;
            uint32_t entity = 0;
            // The entity index is the first field of the record, so its four bytes are enough to
            // tell that the right alarm arrived.
            std::memcpy(&entity, host.applied[0].records.data(), 4);
            EXPECT_EQ(entity, 10312u) << c.what;
            EXPECT_EQ(host.maxLockDepth, 1) << "translated under the data lock";
            EXPECT_EQ(host.severityUpdates, 1) << "the NE's severity follows its entities at once: " << c.what;
            EXPECT_EQ(host.alarmCounts.size(), 5u) << "the alarm counts are recounted at once: " << c.what;
        } else {
            // Neither the NE's severity nor the alarm counts may be worked out again for a
            // datagram that changed nothing.
            EXPECT_EQ(host.severityUpdates, 0) << c.what;
            EXPECT_TRUE(host.alarmCounts.empty()) << c.what;
        }
    }
}

// The sender matches an answer to its inform by the request ID, so the ID and the bindings must
// come back unchanged.
TEST(SnmpDrvTrap, InformIsAnsweredWithItsRequestIdAndBindings)
{
    FakeHost host;
    auto pdu = std::make_unique<CSnmpInformPdu>();
    pdu->SetRequestId(4711);
    const auto bytes = AlarmTrap(10312, std::move(pdu), true);
    std::vector<uint8_t> answer;
    TrapEnv env{&host, 161, {}, {}, {}};
    ASSERT_EQ(HandleTrapDatagram(env, bytes.data(), bytes.size(), host.address,
                                 [&](const std::vector<uint8_t>& r) { answer = r; }),
              TrapResult::Applied);
    CSnmpMessageParser parser;
    // If the callback was never called, the answer is still empty and the parse fails here, before
    // anything is read from it.
    ASSERT_TRUE(parser.Parse(answer.data(), answer.size()));
    const std::unique_ptr<CSnmpMessage> got = parser.Detach();
    ASSERT_TRUE(got);
    // The datagram sent is parsed as well, so both sides of the comparison have been through the
    // same encoding and decoding.
    CSnmpMessageParser original;
    ASSERT_TRUE(original.Parse(bytes.data(), bytes.size()));
    const std::unique_ptr<CSnmpMessage> sent = original.Detach();
    // 0xA2 is the tag of a Response PDU, and version 1 on the wire means SNMPv2c.
    EXPECT_EQ(got->GetPduType(), 0xA2);
    EXPECT_EQ(got->GetVersion(), 1);
    EXPECT_EQ(got->GetCommunity(), "public");
    EXPECT_EQ(got->GetRequestId(), 4711);
    EXPECT_EQ(got->GetErrorStatus(), 0);
    EXPECT_EQ(got->GetErrorIndex(), 0);
    ASSERT_EQ(got->GetVarBindCount(), sent->GetVarBindCount());
    // Bindings are numbered from 1, so the loop includes the count itself.
    for (size_t k = 1; k <= sent->GetVarBindCount(); ++k) {
        EXPECT_EQ(got->GetVarBindName(k), sent->GetVarBindName(k)) << k;
        EXPECT_EQ(got->GetVarBindValue(k), sent->GetVarBindValue(k)) << k;
    }
}

// The listener decodes v2 traps and informs straight from the datagram; the
// message parser still decodes everything else. Whatever the parser takes,
// the direct decode reads the same bindings from, and no cut or altered
// datagram makes it read outside the bytes received (the address sanitizer
// watches the reads) or take a datagram cut short.
TEST(SnmpDrvTrap, DirectDecodeReadsWhatTheParserReads)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases{
        {"v2c trap", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true)},
        {"v2c inform", AlarmTrap(10312, std::make_unique<CSnmpInformPdu>(), true)},
        {"v1 trap", AlarmTrap(10312, std::make_unique<CSnmpTrapPdu>(), false, 0)},
        {"a Counter64 value", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true, 1, SeverityAs::Counter64)},
        {"an UInteger32 value", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true, 1, SeverityAs::UInteger32)},
    };
    if (const std::vector<uint8_t> captured = CapturedTrap(); !captured.empty())
        cases.push_back({"captured trap", captured});

    // The reference reading. It fails both when the message doesn't parse and when its bindings
    // can't be converted.
    const auto viaParser = [](const std::vector<uint8_t>& bytes, BindingList* list) {
        CSnmpMessageParser parser;
        if (!parser.Parse(bytes.data(), bytes.size()))
            return false;
        const std::unique_ptr<CSnmpMessage> msg = parser.Detach();
        return msg && ConvertTrapBindings(*msg, list);
    };
    // One list for every datagram, as on the listener's thread: a shorter
    // trap after a longer one leaves nothing of it behind.
    BindingList direct;
    // The comparison goes one way: whatever the parser takes, the direct decode must take with
    // equal bindings. The direct decode runs before that check, so its reads are exercised on
    // datagrams the parser refuses too. An ASSERT that fails in here leaves only this lambda, and
    // the loops go on to the next datagram.
    const auto compare = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
        BindingList expected;
        const bool parsed = viaParser(bytes, &expected);
        DecodedTrap trap;
        const bool decoded = DecodeTrap(bytes.data(), bytes.size(), &trap, &direct) && TakeTrapBindings(trap, &direct);
        if (!parsed)
            return;
        ASSERT_TRUE(decoded) << what;
        ASSERT_EQ(direct.size(), expected.size()) << what;
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(direct[k].name, expected[k].name) << what << " binding " << k;
            EXPECT_EQ(direct[k].value.type, expected[k].value.type) << what << " binding " << k;
            EXPECT_EQ(direct[k].value.number, expected[k].value.number) << what << " binding " << k;
            EXPECT_EQ(direct[k].value.bytes, expected[k].value.bytes) << what << " binding " << k;
            EXPECT_EQ(direct[k].value.oid, expected[k].value.oid) << what << " binding " << k;
        }
    };
    for (const Case& c : cases) {
        compare(c.bytes, c.what);
        for (size_t cut = 0; cut < c.bytes.size(); ++cut) {
            // The cut datagram is copied into a vector of exactly its length. With a pointer into
            // the full datagram, a read past the cut would land in valid memory and the sanitizer
            // would not notice it. The first cut is 0, so an empty datagram is covered as well.
            const std::vector<uint8_t> head(c.bytes.begin(), c.bytes.begin() + cut);
            DecodedTrap trap;
            EXPECT_FALSE(DecodeTrap(head.data(), head.size(), &trap, &direct)) << c.what << " cut at " << cut;
        }
        for (size_t at = 0; at < c.bytes.size(); ++at) {
            // Each byte is set in turn to zero, to the high bit alone, to all ones and to itself
            // with the lowest bit flipped, so lengths, tags and values are all disturbed. A
            // 100-byte datagram gives 400 comparisons. Where a byte already has the value, the
            // unaltered datagram is just compared again.
            for (const uint8_t to : {uint8_t(0x00), uint8_t(0x80), uint8_t(0xFF), uint8_t(c.bytes[at] ^ 0x01)}) {
                std::vector<uint8_t> altered = c.bytes;
                altered[at] = to;
                compare(altered, std::string(c.what) + " byte " + std::to_string(at) + " set to " + std::to_string(to));
            }
        }
    }
}

// An UInteger32 binding (0x47) is the number it holds whether the trap came
// as SNMPv1 (read by the message parser) or as v2c (read straight from the
// datagram): the NE's alarm reaches the dispatcher with its severity.
TEST(SnmpDrvTrap, AnUInteger32BindingIsReadAsItsNumberInEveryVersion)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"SNMPv1 trap", AlarmTrap(10312, std::make_unique<CSnmpTrapPdu>(), false, 0, SeverityAs::UInteger32)},
        {"v2c trap", AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true, 1, SeverityAs::UInteger32)},
        {"v2c inform", AlarmTrap(10312, std::make_unique<CSnmpInformPdu>(), true, 1, SeverityAs::UInteger32)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        TrapEnv env{&host, 161, {}, {}, {}};
        // No callback is given, not even for the inform, and the alarm must be applied all the
        // same.
        ASSERT_EQ(HandleTrapDatagram(env, c.bytes.data(), c.bytes.size(), host.address, {}), TrapResult::Applied);
        ASSERT_EQ(host.applied.size(), 1u);
        // The record must be at least as long as the structure before it is copied out.
        ASSERT_GE(host.applied[0].records.size(), sizeof(EntityAlarmRecord));
        EntityAlarmRecord r{};
        std::memcpy(&r, host.applied[0].records.data(), sizeof r);
        EXPECT_EQ(r.entityIndex, 10312u);
        EXPECT_EQ(r.severity, 2);
    }
}

// Host, sender and datagram are the same in both calls and only the port in the environment
// differs. With the NE at 1161, looking it up under 161 finds nobody, while 1161 finds it and the
// trap is applied.
TEST(SnmpDrvTrap, NeIsKnownUnderTheSessionPort)
{
    FakeHost host;
    host.port = 1161;
    const auto bytes = AlarmTrap(10312, std::make_unique<CSnmpV2TrapPdu>(), true);
    TrapEnv at161{&host, 161, {}, {}, {}};
    EXPECT_EQ(HandleTrapDatagram(at161, bytes.data(), bytes.size(), host.address), TrapResult::UnknownSender);
    TrapEnv atSession{&host, 1161, {}, {}, {}};
    EXPECT_EQ(HandleTrapDatagram(atSession, bytes.data(), bytes.size(), host.address), TrapResult::Applied);
}

} // namespace
} // namespace ovram::snmp::drv
