// No credential of any record class reaches the PDU log window or
// "PDU.log". Every client record member that holds a password, a password
// digest or an SNMP community is listed below with the tables that carry its
// record; the list is checked against the record headers, so a new
// credential member fails here until it is listed. For each, the server
// codec's requests and replies and the direct-control driver's requests go
// through the drivers' log copies into the printers, with Text, Binary and
// the file on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/PduPrinters.h"
#include "comm/EmsCodec.h"
#include "comm/EmsPduLogMask.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "snmp/SnmpPduLogHook.h"
#include "snmp/SnmpRequestBuild.h"
#include "tests/app/PduLogFixture.h"
#include "tests/comm/CommTestDirectory.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

namespace ovram::test {
namespace {

// One secret field and where it travels. An empty table list skips that path for the member. The
// first entry of serverTables has a special role: at least one reply of that table must carry the
// member, while the later ones may have none that does.
struct CredentialMember {
    const char* record;
    const char* member;
    std::size_t recordSize;
    std::size_t offset;   // in the client record
    std::size_t size;
    std::vector<TableCode> serverTables;
    std::vector<TableCode> snmpTables;
};

// Supplies the first five initialisers of a row, with the names taken from the macro arguments. A
// member nested in another record, such as user.digest, is written out by hand, with its offset as
// the sum of the outer and the inner offset.
#define MEMBER(Record, field) #Record, #field, sizeof(Record), offsetof(Record, field), sizeof(Record::field)

// To cover a new secret, add a row here and put the table whose replies carry it first in the
// server list.
const std::vector<CredentialMember>& Members()
{
    static const std::vector<CredentialMember> members = {
        {MEMBER(NeWireRecord, community), {kTableNes, kTableNeCreate, kTableNeDelete}, {}},
        {MEMBER(NeWireRecord, ftpPassword), {kTableNes, kTableNeCreate, kTableNeDelete}, {}},
        {MEMBER(UserDataRecord, digest), {kTableUsers, kTableLogon, kTableAddUser, kTableDeleteUser}, {}},
        {"OnlineUserRecord", "user.digest", sizeof(OnlineUserRecord), offsetof(OnlineUserRecord, user) + offsetof(UserDataRecord, digest),
         sizeof(UserDataRecord::digest), {kTableOnlineUsers}, {}},
        {MEMBER(ServerOptionsRecord, community), {kTableServerOptions}, {}},
        {MEMBER(NeUpgradeRecord, ftpPassword), {kTableNeUpgrade}, {}},
        {MEMBER(NeSnmpManagerRecord, community), {kTableTrapManagers, kTableTrapManagerSet, kTableTrapManagerDelete},
         {kTableTrapManagers, kTableTrapManagerSet, kTableTrapManagerDelete}},
        {MEMBER(AutoDiscoveryCriterionRecord, community),
         {kTableDiscoveryCriteria, kTableDiscoveryCriterionCreate, kTableDiscoveryCriterionDelete}, {}},
        {MEMBER(NeSnmpCommunityRecord, community), {kTableCommunities, kTableCommunityAdd, kTableCommunityDelete},
         {kTableCommunities, kTableCommunityAdd, kTableCommunityDelete}},
        {MEMBER(NeUserAccountRecord, password), {kTableNeAccounts, kTableNeAccountAdd, kTableNeAccountDelete},
         {kTableNeAccounts, kTableNeAccountAdd, kTableNeAccountDelete}},
        {MEMBER(RemoteNeRecord, community), {}, {kTableRemoteNes, kTableRemoteNeAdd, kTableRemoteNeDelete}},
        {MEMBER(RemoteNeRecord, password), {}, {kTableRemoteNes, kTableRemoteNeAdd, kTableRemoteNeDelete}},
    };
    return members;
}

// Record members of core/wire/layouts/ whose names say they hold a secret.
std::set<std::string> CredentialMembersInHeaders()
{
    static const char* kHeaders[] = {"AlarmRecords.h",    "BridgeRecords.h",   "CommandRecords.h",
                                     "LocationRecords.h", "LogonRecords.h",    "NeSystemRecords.h",
                                     "PmRecords.h",       "ProfileRecords.h",  "XdslPortRecords.h"};
    // A record is recognised when struct, its name and the opening brace stand on one line.
    // Members found afterwards are credited to the last record recognised, so the layout headers
    // have to keep to that form.
    const std::regex open(R"(^\s*struct\s+(\w+)\s*\{)");
    // Matches byte and character arrays alone, with the telling word anywhere in the name and its
    // first letter in either case: ftpPassword and community both match.
    const std::regex member(R"(^\s*(?:char|std::uint8_t|uint8_t)\s+(\w*(?:[Pp]assword|[Dd]igest|[Cc]ommunity|[Ss]ecret)\w*)\s*\[)");
    std::set<std::string> found;
    for (const char* h : kHeaders) {
        std::ifstream in(SourcePath(std::string("core/wire/layouts/") + h));
        EXPECT_TRUE(in.good()) << h;
        std::string current;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, open))
                current = m[1];
            else if (std::regex_search(line, m, member))
                found.insert(current + "::" + m[1].str());
        }
    }
    return found;
}

// A text no other field of a record holds: its 3-character groups count up.
std::string Marker(std::size_t length, int seed)
{
    // Each group writes the last three decimal digits of n, lowest first, as letters. For seed 1
    // the first n is 131, digits 1, 3, 1, giving "XqX"; the next is 132, giving "ZqX". Marker(6,
    // 1) is therefore "XqXZqX".
    static const char kChars[] = "QXZqxzJKVW";
    std::string out;
    for (int i = 0; out.size() < length; ++i) {
        const int n = seed * 131 + i;
        out += kChars[n % 10];
        out += kChars[(n / 10) % 10];
        out += kChars[(n / 100) % 10];
    }
    // The loop adds whole groups of three and may overshoot by up to two characters, which are cut
    // off here.
    out.resize(length);
    return out;
}

// A record text whose every 20-character stretch occurs once.
std::string Pattern(std::size_t length)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPRSTUVWYZabcdefghijklmnoprstuvwyz0123456789";
    // Leaves out the terminating zero, which makes 58 characters. Groups count up in base 58 with
    // the highest digit first: "AAA", "AAB", "AAC" and so on, with "ABA" for i = 58.
    constexpr std::size_t n = sizeof kChars - 1;
    std::string out;
    for (std::size_t i = 0; out.size() < length; ++i) {
        out += kChars[(i / n / n) % n];
        out += kChars[(i / n) % n];
        out += kChars[i % n];
    }
    out.resize(length);
    return out;
}

// Sends PDUs through the same log copies the drivers use and then searches the detail, the summary
// and the file for the secret. The options, collecting and the file setting are all switched on in
// SetUp, because a search in an output that is off would prove nothing.
class PduLogCredentials : public PduLogFixture {
protected:
    void SetUp() override
    {
        PduLogFixture::SetUp();
        SetIni("PDULOGTOFILE", 1);
        texts.SetCollecting(1);
        texts.SetOptions(PduLogOptions{1, 1, 1, 1});
        directory.AddNe(1, 2, 127, 0, 0, 11);
        ctx.directory = &directory;
        ctx.session = &session;
        ctx.waitUdpPort = [](void*) -> std::uint16_t { return 19461; };
        session.userName = "admin";
    }

    // The secret is nowhere in what the window or its file shows.
    void ExpectNotShown(const std::string& secret, const std::string& what)
    {
        const std::string file = LogFile();
        for (const std::string& form : {secret, HexOf(secret)}) {
            EXPECT_EQ(texts.Detail().find(form), std::string::npos) << what << ": detail shows " << form;
            EXPECT_EQ(texts.Summary().find(form), std::string::npos) << what << ": summary shows " << form;
            EXPECT_EQ(file.find(form), std::string::npos) << what << ": PDU.log shows " << form;
        }
    }

    // Each case starts with empty texts and no file: a stretch of one case's
    // record text may stand in another case's record outside any slot.
    void Fresh()
    {
        texts.Clear();
        std::remove(dir.File("PDU.log").c_str());
    }

    // Hands a PDU to the printers as the server driver does: its log copy.
    void LogServerCopy(const std::uint8_t* pdu, int direction)
    {
        const std::vector<std::uint8_t> copy = comm::CopyPduForLog(pdu);
        ASSERT_FALSE(copy.empty());
        (void)texts.LogEmsPdu(copy.data(), copy.size(), direction, 0);
    }

    CPduLogText texts;
    FakeDirectory directory;
    comm::EmsSession session;
    comm::EmsCodecContext ctx;
};

TEST_F(PduLogCredentials, EveryCredentialMemberOfTheRecordHeadersIsListed)
{
    std::set<std::string> listed;
    for (const CredentialMember& m : Members())
        listed.insert(std::string(m.record) + "::" + m.member);
    const std::set<std::string> found = CredentialMembersInHeaders();
    ASSERT_FALSE(found.empty());
    for (const std::string& f : found)
        EXPECT_EQ(listed.count(f), 1u) << f << " holds a credential the PDU log tests do not cover";
}

TEST_F(PduLogCredentials, ServerRequestsShowNoCredential)
{
    // Counts the cases actually encoded, so each one gets its own marker and a hit points to a
    // single case.
    int seed = 0;
    for (const CredentialMember& m : Members()) {
        for (TableCode table : m.serverTables) {
            for (std::uint8_t type : {kEmsQuery, kEmsModify}) {
                // Not every table has both a query and a modify request; a combination without an
                // encoder is passed over.
                const comm::EmsRequestCase* rc = comm::FindEmsRequestCase(table, type);
                if (rc == nullptr || rc->encode == nullptr)
                    continue;
                // One character shorter than the field: the record is zero-filled, so the last
                // byte stays zero and ends the text.
                const std::string secret = Marker(m.size - 1, ++seed);
                // A request case may use a client record shorter than the one listed. Taking the
                // larger size keeps the copy of the secret inside the buffer.
                std::vector<std::uint8_t> record(std::max<std::size_t>(rc->clientSize, m.offset + m.size));
                std::copy(secret.begin(), secret.end(), record.begin() + static_cast<std::ptrdiff_t>(m.offset));
                // The session digest also gets text of this case's marker, so that a digest the
                // encoder takes from the session can be recognised in the log.
                session.digest = secret.substr(0, 10);
                comm::EmsRequestView view;
                view.invokeId = 1;
                view.type = type;
                view.neId = 1;
                view.tableCode = table;
                view.recordCount = 1;
                view.recordSize = static_cast<std::uint32_t>(record.size());
                view.records = record.data();
                comm::CEmsPdu pdu;
                Fresh();
                const std::string what = std::string(m.record) + "::" + m.member + " in a request of table " +
                                         std::to_string(table) + " type " + std::to_string(type);
                ASSERT_EQ(0, comm::EncodeEmsPdu(ctx, view, pdu)) << what;
                LogServerCopy(pdu.Buffer(), 1);
                // For the log-on table the search is for the session digest, the first ten
                // characters of the marker. Since it is a prefix, an output holding the whole
                // marker as text would be caught too.
                ExpectNotShown(table == kTableLogon ? session.digest : secret, what);
            }
        }
    }
}

TEST_F(PduLogCredentials, ServerRepliesShowNoCredentialTheCodecReads)
{
    // One megabyte of output shared by all the replies decoded below; decode clears it before each
    // use.
    std::vector<std::uint8_t> area(1 << 20);
    for (const CredentialMember& m : Members()) {
        for (TableCode table : m.serverTables) {
            bool read = false;
            // The family table ends with a null pointer. All families are searched, since several
            // class and function pairs may reply for the same table.
            for (const comm::EmsRecordFamily* const* f = comm::kEmsFamilies; *f != nullptr; ++f) {
                for (std::size_t i = 0; i < (*f)->replyCount; ++i) {
                    const comm::EmsReplyCase& c = (*f)->replies[i];
                    // A client record that ends before the member does cannot carry it, and
                    // reading at its offset would pick up bytes beyond the record.
                    if (c.tableCode != table || c.decode == nullptr || c.clientSize < m.offset + m.size)
                        continue;
                    const std::string what = std::string(m.record) + "::" + m.member + " in a reply of class " +
                                             std::to_string(c.cid) + " function " + std::to_string(c.fid);
                    // The member's place on the wire is not known to this test. The whole record
                    // is therefore filled with distinctive text, and decoding it shows which
                    // stretch lands in the member; that stretch becomes the secret to search for.
                    const auto pdu = ServerPdu(c.cid, c.fid, 1, {Pattern(c.unitSize)}, c.unitSize);
                    const auto decode = [&](const std::uint8_t* bytes) {
                        comm::EmsReplyOut out;
                        out.records = area.data();
                        out.capacity = area.size();
                        // Without clearing, a member that this reply does not set would still show
                        // the text of the previous decode and be taken for a secret.
                        std::fill(area.begin(), area.end(), 0);
                        comm::CEmsPdu view;
                        EXPECT_EQ(0, comm::DecodeEmsPdu(ctx, bytes, 0, &view, out)) << what;
                        const char* field = reinterpret_cast<const char*>(area.data() + m.offset);
                        // The pattern may fill the field without a zero byte, so the length is
                        // bounded by the field size.
                        return std::string(field, strnlen(field, m.size));
                    };
                    const std::string secret = decode(pdu.data());
                    if (secret.empty())
                        continue; // this function's record does not carry it
                    read = true;
                    Fresh();
                    const std::vector<std::uint8_t> copy = comm::CopyPduForLog(pdu.data());
                    // Decoding the log copy must give an empty member. This compares the codec's
                    // idea of where the field lies with the slot that the copy blanks.
                    EXPECT_EQ(decode(copy.data()), "") << what << ": the codec reads it outside the blanked slot";
                    LogServerCopy(pdu.data(), 0);
                    ExpectNotShown(secret, what);
                }
            }
            // Guards against a listed table that silently tests nothing; it applies to the first
            // table of the row alone.
            if (table == m.serverTables.front()) {
                EXPECT_TRUE(read) << m.record << "::" << m.member << ": no reply of table " << table
                                  << " carries it";
            }
        }
    }
}

TEST_F(PduLogCredentials, DirectControlRequestsShowNoCredential)
{
    // The printers are put in direct-control mode before any SNMP PDU is handed to them.
    host.directControl = 1;
    snmp::drv::test::FakeHost snmpHost;
    const snmp::drv::BuildEnv env{&snmpHost, snmpHost.address, 161};
    int seed = 100;
    for (const CredentialMember& m : Members()) {
        for (TableCode table : m.snmpTables) {
            for (std::uint8_t type : {kEmsQuery, kEmsModify}) {
                const snmp::drv::RequestSpec* spec = snmp::drv::FindRequestSpec(table, type);
                if (spec == nullptr)
                    continue;
                const std::string secret = Marker(m.size - 1, ++seed);
                std::vector<std::uint8_t> record(m.recordSize);
                std::copy(secret.begin(), secret.end(), record.begin() + static_cast<std::ptrdiff_t>(m.offset));
                auto request = snmp::drv::test::OwnedMsg::Request(type, table, record);
                auto reply = snmp::drv::test::OwnedMsg::Reply();
                snmp::drv::BindingList list;
                std::uint8_t pduType = 0;
                std::uint32_t tolerated = 0;
                const std::string what = std::string(m.record) + "::" + m.member + " in a request of table " +
                                         std::to_string(table) + " type " + std::to_string(type);
                // A non-zero result means no request could be built from this record, so there is
                // nothing to log and the case is skipped.
                if (snmp::drv::BuildSnmpRequest(env, &request.msg, &reply.msg, &list, &pduType, &tolerated) != 0)
                    continue;
                Fresh();
                snmp::drv::LogSnmpPdu(snmpHost, pduType, list, 0, 0);
                ASSERT_FALSE(snmpHost.logged.empty());
                // The list as the host received it from LogSnmpPdu goes to the printers, not the
                // list that was built, which still holds the secret.
                const snmp::drv::BindingList shown = snmpHost.logged.back().list;
                (void)texts.LogSnmpPdu(pduType, &shown, 0, 0, 0);
                ExpectNotShown(secret, what);
                // A text used as a table index becomes part of the object identifier, one number
                // per character, which neither the text search nor the hexadecimal search would
                // find.
                EXPECT_EQ(texts.Detail().find(OidDigitsOf(secret)), std::string::npos) << what << ": as an index";
            }
        }
    }
}

// The community here arrives as the value of a binding rather than in a record, so the
// table-driven tests above do not reach it.
TEST_F(PduLogCredentials, ProxiedTrapShowsNoCommunity)
{
    host.directControl = 1;
    snmp::drv::test::FakeHost snmpHost;
    snmp::drv::Binding community;
    community.name = {1, 3, 6, 1, 6, 3, 18, 1, 4, 0};
    community.value.type = snmp::drv::kTypeOctetString;
    const std::string secret = "Zq3Proxied";
    community.value.bytes.assign(secret.begin(), secret.end());
    snmp::drv::LogSnmpPdu(snmpHost, 0xA7, {community}, 0, 0);
    const snmp::drv::BindingList shown = snmpHost.logged.back().list;
    (void)texts.LogSnmpPdu(0xA7, &shown, 0, 0, 0);
    ExpectNotShown(secret, "snmpTrapCommunity");
    // The binding itself must remain with its name and an empty value. The line ends in CR LF here
    // because this is the collected text, not the pane.
    EXPECT_NE(texts.Detail().find(".1.3.6.1.6.3.18.1.4.0: \r\n"), std::string::npos) << "shown as NULL";
}

} // namespace
} // namespace ovram::test
