// The PDU log's printers: what the summary and the detail say of a server
// PDU and of an SNMP PDU, which PDUs reach the detail, how the texts stay
// within their capacity, and what "PDU.log" receives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/PduPrinters.h"
#include "tests/app/PduLogFixture.h"

namespace ovram::test {
namespace {

namespace d = snmp::drv;

// Ends each detail entry, with or without data, so the tests can tell a complete entry from a cut
// one.
constexpr const char* kClosing = "==================================================================\r\n";
// Opens the data part of an entry. A server entry with both Text and Binary off leaves it out,
// while an SNMP entry keeps it.
constexpr const char* kBanner = "==================== Data ========================================\r\n";

// Header of ServerPdu(21, 3, 7, two records of 4 bytes).
constexpr const char* kNeReplyHeader = "----- T -----\r\n"
                                       "Server->Client\r\n"
                                       "PDU header: 4a 00 00 00 PDU size:74\r\n"
                                       "NE:7(NE-7)\r\n"
                                       "CID:21(NE) FID:3(QUERY_REPLY)\r\n"
                                       "InvokeID:4711 SocketID:0\r\n"
                                       "RealCount:2 TotalCount:2 UnitSize:4\r\n"
                                       "MsgSeq:1 MsgNum:1\r\n";

// Fills in only what the given type needs. A 64-bit counter and an object id have fields of their
// own, which the caller sets afterwards.
d::Binding Bind(d::SubIds name, std::uint8_t type, std::uint32_t number = 0, std::string bytes = {})
{
    d::Binding b;
    b.name = std::move(name);
    b.value.type = type;
    b.value.number = number;
    b.value.bytes.assign(bytes.begin(), bytes.end());
    return b;
}

// Both names have nine sub-ids, which is where "OID length: 9, 9" in the expected texts comes
// from.
const d::SubIds kSysUpTime = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const d::SubIds kSysName = {1, 3, 6, 1, 2, 1, 1, 5, 0};

class PduPrinters : public PduLogFixture {
protected:
    void SetUp() override
    {
        PduLogFixture::SetUp();
        // The base's SetUp leaves the file switched off. Collecting has to be turned on here,
        // because the printers ignore PDUs without it.
        texts.SetCollecting(1);
    }
    // Direction 0 prints "Server->Client" and 1 "Client->Server". A startAfresh other than 0
    // replaces the detail instead of adding to it.
    void Server(const std::vector<std::uint8_t>& pdu, int direction = 0, int startAfresh = 0)
    {
        (void)texts.LogEmsPdu(pdu.data(), pdu.size(), direction, startAfresh);
    }
    // Passes the list's address, so it cannot express a missing list; the test for that calls
    // LogSnmpPdu itself.
    void Snmp(std::uint8_t type, const d::BindingList& list, std::int32_t status = 0, std::int32_t index = 0,
              int startAfresh = 0)
    {
        (void)texts.LogSnmpPdu(type, &list, status, index, startAfresh);
    }
    // Chooses which printer is live, since each one looks at the host's mode when a PDU comes in.
    void Direct(int on) { host.directControl = on; }

    CPduLogText texts;
};

TEST_F(PduPrinters, ServerEntryNamesDirectionClassFunctionAndNe)
{
    // The literal is split because "\x01c" would be read as the single character 0x1c.
    Server(ServerPdu(21, 3, 7, {"ab\x01" "c", "wxyz"}, 4));
    // In the expected header "4a 00 00 00" is 74 with the low byte first: two records of 4 bytes
    // plus 66 bytes of PDU header.
    EXPECT_EQ(Untimed(texts.Summary()), kNeReplyHeader);

    // Class 129 and function 11 have no name and print as question marks. These are escaped in the
    // literal so that they cannot form a trigraph.
    struct {
        std::uint32_t cid, fid;
        int direction;
        const char* names;
    } cases[] = {
        {26, 15, 1, "Client->Server\r\n"},
        {26, 15, 1, "CID:26(ACCOUNT) FID:15(LOGON)\r\n"},
        {0, 57, 0, "CID:0(NULL) FID:57(SUMMARY)\r\n"},
        {129, 11, 0, "CID:129(?\?\?) FID:11(?\?\?)\r\n"},
        {25, 200, 0, "CID:25(ALARM) FID:200(REPLACE)\r\n"},
    };
    for (const auto& c : cases) {
        texts.Clear();
        Server(ServerPdu(c.cid, c.fid, 0, {}, 0), c.direction);
        EXPECT_NE(texts.Summary().find(c.names), std::string::npos) << c.names << "\n" << texts.Summary();
        EXPECT_NE(texts.Summary().find("NE:0()\r\n"), std::string::npos) << "no NE has id 0";
    }
}

TEST_F(PduPrinters, ServerRecordsShowAsTextHexBothOrNotAtAll)
{
    const std::string header = kNeReplyHeader;
    // The unprintable byte 0x01 shows as a dot in text and as 01 in hex. With both boxes on, each
    // record's text is followed directly by its hex line. With both off, an empty line stands
    // where the banner and the data would be.
    struct {
        int text, binary;
        std::string detail;
    } cases[] = {
        {1, 0, "\r\n" + header + kBanner + "ab.c\r\nwxyz\r\n" + kClosing},
        {0, 1, "\r\n" + header + kBanner + " 61 62 01 63\r\n 77 78 79 7a\r\n" + kClosing},
        {1, 1, "\r\n" + header + kBanner + "ab.c\r\n 61 62 01 63\r\nwxyz\r\n 77 78 79 7a\r\n" + kClosing},
        {0, 0, "\r\n" + header + "\r\n" + kClosing},
    };
    for (const auto& c : cases) {
        texts.Clear();
        texts.SetOptions(PduLogOptions{c.text, c.binary, 1, 0});
        Server(ServerPdu(21, 3, 7, {"ab\x01" "c", "wxyz"}, 4));
        EXPECT_EQ(Untimed(texts.Detail()), c.detail) << "text " << c.text << " binary " << c.binary;
    }

    // Without records: UnitSize 0 whatever the header says, an empty data part.
    texts.Clear();
    // Relies on the default options letting a request reach the detail with its data part.
    texts.SetOptions(PduLogOptions{});
    Server(ServerPdu(26, 16, 0, {}, 216));
    const std::string detail = Untimed(texts.Detail());
    EXPECT_NE(detail.find("RealCount:0 TotalCount:0 UnitSize:0 \r\n"), std::string::npos) << detail;
    EXPECT_EQ(detail.substr(detail.find(kBanner)), std::string(kBanner) + "\r\n" + kClosing);
}

TEST_F(PduPrinters, RecordDumpCoversOnlyTheRecordsTheBytesHold)
{
    // A peer announcing three records of 4 bytes and sending one and a half.
    std::vector<std::uint8_t> pdu = ServerPdu(21, 3, 7, {"abcd", "efgh", "ijkl"}, 4);
    // Six bytes after the header hold "abcd" whole and only "ef" of the second record, while the
    // header still announces three.
    pdu.resize(comm::kPduHeaderSize + 6);
    Server(pdu);
    const std::string detail = texts.Detail();
    EXPECT_NE(detail.find(std::string(kBanner) + "abcd\r\n" + kClosing), std::string::npos) << detail;
    // The half record is dropped, not padded or shown in part.
    EXPECT_EQ(detail.find("ef"), std::string::npos);

    // Zero-sized records print no lines, however many are announced.
    texts.Clear();
    Server(ServerPdu(21, 3, 7, {"", ""}, 0));
    EXPECT_NE(texts.Detail().find(std::string(kBanner) + "\r\n" + kClosing), std::string::npos);
}

TEST_F(PduPrinters, HeaderTextsOfThePeerCannotForgeLogLines)
{
    std::vector<std::uint8_t> pdu = ServerPdu(21, 3, 7, {}, 0);
    const char forged[] = "1\r\n--";
    // Overwrites the invoke id "4711" inside the finished PDU with five characters, leaving out
    // the array's closing NUL.
    std::copy(forged, forged + 5, pdu.begin() + comm::kPduInvokeId.offset);
    Server(pdu);
    // The line break's two characters become one dot each, so the peer's text stays on its own
    // line and cannot start a new entry.
    EXPECT_NE(texts.Summary().find("InvokeID:1..-- SocketID:0"), std::string::npos) << texts.Summary();
}

TEST_F(PduPrinters, TheBoxesChooseWhichPdusReachTheDetail)
{
    // The class alone does not decide: 25 and 27 appear on both sides, and the function tells a
    // notification from the answer to a query.
    struct {
        std::uint32_t cid, fid;
        bool unsolicited;
    } pdus[] = {
        {47, 8, true},    // keep-alive
        {25, 200, true},  // alarm notification
        {25, 4, true},
        {25, 57, true},
        {27, 8, true},    // operation-log entry
        {28, 16, true},   // NE states
        {25, 2, false},   // alarm query
        {27, 2, false},
        {26, 15, false},
    };
    // Runs each of the nine PDUs through the four settings of the two boxes, 36 cases in all.
    for (const auto& p : pdus) {
        for (int reqRsp : {0, 1}) {
            for (int trap : {0, 1}) {
                texts.Clear();
                texts.SetOptions(PduLogOptions{1, 0, reqRsp, trap});
                Server(ServerPdu(p.cid, p.fid, 0, {}, 0));
                // Each PDU depends on one box only; the other box must make no difference,
                // whichever way it is set.
                const bool shown = p.unsolicited ? trap != 0 : reqRsp != 0;
                EXPECT_EQ(!texts.Detail().empty(), shown)
                    << "CID " << p.cid << " FID " << p.fid << " req/rsp " << reqRsp << " trap " << trap;
                EXPECT_FALSE(texts.Summary().empty()) << "every PDU reaches the summary";
            }
        }
    }
}

TEST_F(PduPrinters, EachPrinterServesItsOwnModeWhileCollecting)
{
    const auto pdu = ServerPdu(21, 3, 7, {"abcd"}, 4);
    const d::BindingList list{Bind(kSysUpTime, d::kTypeTimeTicks, 5)};

    // The host's mode is switched while the same texts object is in use, so the printers must look
    // at it for each PDU and not once at the start.
    Direct(1);
    Server(pdu);
    EXPECT_TRUE(texts.Summary().empty()) << "server PDUs are not shown in direct-control mode";
    Snmp(0xA0, list);
    EXPECT_FALSE(texts.Summary().empty());

    // Cleared first, as otherwise the entry just logged would hide whether the next PDU was
    // ignored.
    texts.Clear();
    Direct(0);
    Snmp(0xA0, list);
    EXPECT_TRUE(texts.Summary().empty()) << "SNMP PDUs are not shown in server mode";
    Server(pdu);
    EXPECT_FALSE(texts.Summary().empty());

    texts.Clear();
    // The same PDU was accepted just above in the same mode, so collecting is the only difference.
    texts.SetCollecting(0);
    Server(pdu);
    EXPECT_TRUE(texts.Summary().empty()) << "nothing while not collecting";
}

TEST_F(PduPrinters, NoPduEmptiesTheDetailAndStartAfreshReplacesIt)
{
    const auto pdu = ServerPdu(21, 3, 7, {"abcd"}, 4);
    Server(pdu);
    Server(pdu);
    // The pattern includes the line break before the header, so 2 means that the very first entry
    // has an empty line before it too. The dashes that close a time line have no space after them
    // and are not counted.
    EXPECT_EQ(CountOf(texts.Detail(), "\r\n----- "), 2) << "entries follow an empty line";

    // Two entries are in the detail at this point, and the third takes their place without an
    // empty line in front.
    Server(pdu, 1, 1);
    EXPECT_EQ(CountOf(texts.Detail(), "----- "), 1);
    EXPECT_EQ(texts.Detail().rfind("----- ", 0), 0u) << "a fresh detail starts with the entry";

    // A null PDU clears the detail only; the summary is kept to show that it stays as it was.
    const std::string summary = texts.Summary();
    (void)texts.LogEmsPdu(nullptr, 0, 0, 0);
    EXPECT_TRUE(texts.Detail().empty());
    EXPECT_EQ(texts.Summary(), summary);

    Direct(1);
    Snmp(0xA0, {Bind(kSysUpTime, d::kTypeNull)});
    // Makes sure there is something to clear, or the next check would prove nothing.
    ASSERT_FALSE(texts.Detail().empty());
    (void)texts.LogSnmpPdu(0xA0, nullptr, 0, 0, 0);
    EXPECT_TRUE(texts.Detail().empty()) << "no list";
    Snmp(0xA0, {Bind(kSysUpTime, d::kTypeNull)});
    // An unsupported type acts like a missing list: it adds no entry and also empties what the
    // detail held.
    Snmp(0xA5, {Bind(kSysUpTime, d::kTypeNull)});
    EXPECT_TRUE(texts.Detail().empty()) << "a PDU type the log does not show";
}

TEST_F(PduPrinters, SnmpEntryNamesTheTypeBindingsAndTheFailedBinding)
{
    Direct(1);
    const d::BindingList list{Bind(kSysUpTime, d::kTypeTimeTicks, 77), Bind(kSysName, d::kTypeOctetString, 0, "abc")};
    // Error indexes count from 1, so index 1 names the first binding, kSysUpTime, in the
    // ErrVarBind line.
    Snmp(0xA2, list, 2, 1);
    EXPECT_EQ(Untimed(texts.Detail()), std::string("----- T -----\r\n"
                                                   "message type: RESPONSE\r\n"
                                                   "OID number: 2\r\n"
                                                   "OID length: 9, 9\r\n"
                                                   "ErrStat: 2\r\n"
                                                   "ErrIdx: 1\r\n"
                                                   "ErrVarBind: .1.3.6.1.2.1.1.3.0\r\n") +
                                           kBanner +
                                           ".1.3.6.1.2.1.1.3.0: TIMETICKS 77(0x0000004d)\r\n"
                                           ".1.3.6.1.2.1.1.5.0: OCTSTR \"abc\"(61 62 63)\r\n" +
                                           kClosing);

    // With two bindings, index 3 lies past the end and index 0 before the start, so the error
    // lines appear without an ErrVarBind. Status 0 prints no error lines, even with an index, and
    // neither does a type other than a response.
    struct {
        std::uint8_t type;
        std::int32_t status, index;
        const char* tail;
    } cases[] = {
        {0xA2, 5, 3, "OID length: 9, 9\r\nErrStat: 5\r\nErrIdx: 3\r\n"},  // names no binding
        {0xA2, 5, 0, "OID length: 9, 9\r\nErrStat: 5\r\nErrIdx: 0\r\n"},
        {0xA2, 0, 1, "OID length: 9, 9\r\n"},
        {0xA3, 2, 1, "OID length: 9, 9\r\n"},  // only responses report errors
    };
    for (const auto& c : cases) {
        texts.Clear();
        Snmp(c.type, list, c.status, c.index);
        const std::string summary = texts.Summary();
        // Compares everything from "OID length:" to the end of the summary, so a superfluous error
        // line fails as surely as a missing one.
        EXPECT_EQ(summary.substr(summary.find("OID length:")), c.tail) << summary;
    }

    texts.Clear();
    // An empty list still makes an entry: the count is 0 and "OID length:" is followed directly by
    // the line break.
    Snmp(0xA1, {});
    EXPECT_EQ(Untimed(texts.Summary()), "----- T -----\r\nmessage type: GETNEXT\r\nOID number: 0\r\nOID length:\r\n");
}

TEST_F(PduPrinters, SnmpTrapsAndRequestsReachTheDetailByTheirBoxes)
{
    Direct(1);
    const d::BindingList list{Bind(kSysUpTime, d::kTypeTimeTicks, 1)};
    for (std::uint8_t type : {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA7}) {
        for (int reqRsp : {0, 1}) {
            for (int trap : {0, 1}) {
                texts.Clear();
                texts.SetOptions(PduLogOptions{1, 0, reqRsp, trap});
                Snmp(type, list);
                // 0xA4 is the v1 trap and 0xA7 the v2 trap; both depend on the trap box and the
                // other four types on the request box.
                const bool isTrap = type == 0xA4 || type == 0xA7;
                EXPECT_EQ(!texts.Detail().empty(), isTrap ? trap != 0 : reqRsp != 0)
                    << std::hex << int(type) << " req/rsp " << reqRsp << " trap " << trap;
                EXPECT_FALSE(texts.Summary().empty());
            }
        }
    }
    // Text and Binary both off: the entry with an empty data part.
    texts.Clear();
    texts.SetOptions(PduLogOptions{0, 0, 1, 0});
    Snmp(0xA0, list);
    const std::string detail = texts.Detail();
    // Here the closing line follows the banner directly. A server entry with both boxes off has no
    // banner but an empty line instead.
    EXPECT_EQ(detail.substr(detail.find("====")), std::string(kBanner) + kClosing);
}

TEST_F(PduPrinters, BindingValuesByType)
{
    d::Binding c64 = Bind({1, 3}, d::kTypeCounter64);
    // The halves differ so that their order shows: the high one prints as 1 and the low one as 2,
    // giving "1/2".
    c64.value.number64 = 0x0000000100000002ull;
    d::Binding oid = Bind({1, 3}, d::kTypeObjectId);
    oid.value.oid = {1, 3, 6, 1};
    const std::string forty(40, 'x');
    // An integer is read as signed, so 0xFFFFFFFB prints as -5. The address needs an explicit
    // length because its zero bytes would end a C string. "abc" gets its hex in brackets but 40
    // characters do not, and 2000 characters are cut to 1024.
    struct {
        d::Binding binding;
        int text, binary;
        std::string value;
    } cases[] = {
        {Bind({1, 3}, d::kTypeInteger, 0xFFFFFFFB), 1, 0, "INT32 -5(0xfffffffb)"},
        {Bind({1, 3}, d::kTypeCounter32, 7), 1, 0, "COUNTER32 7(0x00000007)"},
        {Bind({1, 3}, d::kTypeGauge32, 4000000000u), 1, 0, "GAUGE32 4000000000(0xee6b2800)"},
        {Bind({1, 3}, d::kTypeTimeTicks, 16), 1, 0, "TIMETICKS 16(0x00000010)"},
        {Bind({1, 3}, d::kTypeUInteger32, 255), 1, 0, "UINT32 255(0x000000ff)"},
        {c64, 1, 0, "COUNTER64 1/2(0x0000000100000002)"},
        {Bind({1, 3}, d::kTypeNull), 1, 0, ""},
        {oid, 1, 0, "OID .1.3.6.1"},
        {Bind({1, 3}, d::kTypeIpAddress, 0, std::string("\x7f\x00\x00\x01", 4)), 1, 0, "IPADDRESS 127.0.0.1"},
        {Bind({1, 3}, d::kTypeBitString, 0, "\x80\x01"), 1, 0, "BITS 80 01"},
        {Bind({1, 3}, d::kTypeOpaque, 0, std::string(129, '\x11')), 1, 0, "OPAQUE"},
        {Bind({1, 3}, d::kTypeOctetString, 0, "abc"), 1, 0, "OCTSTR \"abc\"(61 62 63)"},
        {Bind({1, 3}, d::kTypeOctetString, 0, "abc"), 0, 0, "OCTSTR \"\"(61 62 63)"},
        {Bind({1, 3}, d::kTypeOctetString, 0, "a\x01"), 1, 1, "OCTSTR \"a.\"\r\n61 01"},
        {Bind({1, 3}, d::kTypeOctetString, 0, forty), 1, 0, "OCTSTR \"" + forty + "\""},
        {Bind({1, 3}, d::kTypeOctetString, 0, std::string(2000, 'y')), 1, 0,
         "OCTSTR \"" + std::string(1024, 'y') + "\""},
        {Bind({1, 3}, d::kTypeOctetString), 1, 0, "OCTSTR \"\""},
        {Bind({1, 3}, 0x80), 1, 0, "UNKNOWN(128)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatVarbindValue(c.binding, c.text != 0, c.binary != 0), c.value);
    EXPECT_EQ(FormatVarbind(Bind(kSysUpTime, d::kTypeTimeTicks, 1), true, false),
              ".1.3.6.1.2.1.1.3.0: TIMETICKS 1(0x00000001)");
}

TEST_F(PduPrinters, SummaryDropsItsOldestHalfAtAnEntry)
{
    const auto pdu = ServerPdu(21, 3, 7, {}, 0);
    std::string before;
    // Adds equal entries until the summary no longer grows, keeping the state before each one. The
    // limit of 200 ends the loop if nothing is ever cut.
    for (int i = 0; i < 200; ++i) {
        before = texts.Summary();
        Server(pdu);
        if (texts.Summary().size() <= before.size())
            break;
    }
    const std::string after = texts.Summary();
    ASSERT_LT(after.size(), before.size()) << "the summary was cut";
    ASSERT_LE(before.size(), CPduLogText::kSummaryCapacity);
    // Works out the expected cut from the text before the last entry: the first time line at or
    // after kSummaryTrimFrom. Everything earlier goes, so the summary does not begin in the middle
    // of an entry.
    const std::size_t cut = before.find("----- ", CPduLogText::kSummaryTrimFrom);
    ASSERT_NE(cut, std::string::npos);
    const std::string kept = before.substr(cut);
    EXPECT_EQ(after.substr(0, kept.size()), kept) << "everything from the first entry at or after 4096 stays";
    const std::string entry = after.substr(kept.size());
    EXPECT_EQ(entry.rfind("----- ", 0), 0u) << "then the new entry";
    // Old entries are dropped only when the new one would not fit; cutting earlier would fail
    // here.
    EXPECT_GT(before.size() + entry.size(), CPduLogText::kSummaryCapacity);
    EXPECT_EQ(after.rfind("----- ", 0), 0u);
}

TEST_F(PduPrinters, DetailNeverOutgrowsItsCapacity)
{
    texts.SetOptions(PduLogOptions{1, 1, 1, 1});
    // Entries of every size, up to one whose records alone are larger than
    // the whole detail: each closes with its closing line.
    for (std::uint32_t unit : {100u, 5000u, 30000u}) {
        std::vector<std::string> records(10, std::string(unit, 'r'));
        for (int i = 0; i < 3; ++i) {
            Server(ServerPdu(21, 3, 7, records, unit));
            const std::string detail = texts.Detail();
            ASSERT_LE(detail.size(), CPduLogText::kDetailCapacity) << "unit " << unit;
            // An oversized entry loses part of its data but neither its header nor its closing
            // line.
            EXPECT_EQ(detail.substr(detail.size() - std::string(kClosing).size()), kClosing);
            EXPECT_NE(detail.find("----- "), std::string::npos) << "the newest entry keeps its header";
        }
    }

    Direct(1);
    texts.Clear();
    // Sixty strings of 1024 bytes make over 61,000 characters an entry, so forty entries pass the
    // capacity by adding up.
    const d::BindingList big(60, Bind(kSysName, d::kTypeOctetString, 0, std::string(1024, 's')));
    for (int i = 0; i < 40; ++i) {
        Snmp(0xA2, big);
        ASSERT_LE(texts.Detail().size(), CPduLogText::kDetailCapacity);
    }
    // Entries normally follow an empty line, so a detail that starts with a time line has been
    // trimmed to an entry.
    EXPECT_EQ(texts.Detail().rfind("----- ", 0), 0u) << "cut at an entry";
}

// "PDU.log" has a fixed name in the working directory: a link planted under
// it is not written through; the entry stays in the panes alone.
TEST_F(PduPrinters, ALinkUnderTheLogsNameIsNotWrittenThrough)
{
    Direct(1);
    SetIni("PDULOGTOFILE", 1);
    test::WriteFile(dir.File("victim"), "someone else's file");
    // The mode differs from the 0600 that the log gives its own file, so a change made through the
    // link would show.
    ASSERT_EQ(::chmod(dir.File("victim").c_str(), 0644), 0);
    // The link is planted before the first entry, at a moment when the log has not yet made a file
    // of its own.
    ASSERT_EQ(::symlink(dir.File("victim").c_str(), dir.File("PDU.log").c_str()), 0);
    Snmp(0xA0, {Bind(kSysName, d::kTypeOctetString, 0, "name")});
    EXPECT_EQ(ReadFile(dir.File("victim")), "someone else's file");
    EXPECT_EQ(FileMode(dir.File("victim")), 0644u) << "nor is its mode changed through the link";
    EXPECT_NE(texts.Detail().find("----- "), std::string::npos) << "the panes have the entry";
}

TEST_F(PduPrinters, LogFileIsOwnerOnlyAndMovesToItsBackup)
{
    Direct(1);
    const d::BindingList list{Bind(kSysName, d::kTypeOctetString, 0, std::string(900, 'f'))};
    Snmp(0xA0, list);
    EXPECT_TRUE(LogFile().empty()) << "PDULOGTOFILE is 0";

    // No other call follows the change, so the switch in Ovram.ini has to take effect with the
    // next entry.
    SetIni("PDULOGTOFILE", 1);
    Snmp(0xA0, list);
    // The file holds exactly one entry now, so its size serves below as the length of an entry.
    const std::string file = LogFile();
    EXPECT_EQ(FileMode(dir.File("PDU.log")), 0600u);
    // Searching backwards finds the last entry's time line, which leaves the entry logged before
    // the switch out of the comparison.
    EXPECT_EQ(Untimed(file), Untimed(texts.Detail().substr(texts.Detail().rfind("----- "))) + "\r\n")
        << "the file gets the detail's entry, closed by a line break";

    // A file left readable by others is closed to them.
    ASSERT_EQ(::chmod(dir.File("PDU.log").c_str(), 0644), 0);
    Snmp(0xA0, list);
    EXPECT_EQ(FileMode(dir.File("PDU.log")), 0600u);

    // Past 102,400 bytes the file is appended to "PDU.bak" and starts again.
    std::size_t written = LogFile().size();
    // Time lines have a fixed width and the binding is the same each time, so every entry has the
    // same length and the sum follows the file's size exactly. The loop ends with the entry that
    // passes the limit.
    while (written <= CPduLogText::kLogFileRotateSize) {
        Snmp(0xA0, list);
        written += file.size();
    }
    const std::string bak = ReadFile(dir.File("PDU.bak"));
    EXPECT_GT(bak.size(), CPduLogText::kLogFileRotateSize);
    // After the move the log holds one entry at most; what was moved must not remain in it.
    EXPECT_LT(LogFile().size(), file.size() + 1);
    EXPECT_EQ(FileMode(dir.File("PDU.bak")), 0600u);
    EXPECT_EQ(bak.rfind("----- ", 0), 0u);

    // Server entries go to the same file.
    Direct(0);
    // The mode changes back with the file still switched on, so the server printer must add to the
    // "PDU.log" that the SNMP printer has been using.
    Server(ServerPdu(21, 3, 7, {"abcd"}, 4));
    EXPECT_NE(LogFile().find("CID:21(NE) FID:3(QUERY_REPLY)\r\n" "InvokeID"), std::string::npos);
    EXPECT_NE(LogFile().find(std::string(kBanner) + "abcd\r\n" + kClosing + "\r\n"), std::string::npos);
}

} // namespace
} // namespace ovram::test
