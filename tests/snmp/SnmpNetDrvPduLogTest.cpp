/*
 * Builds requests with BuildSnmpRequest, hands the resulting bindings to LogSnmpPdu and compares
 * what the fake host recorded with the list meant for sending. Secrets have to be blanked in the
 * logged list while the original keeps them, because the agent needs the real values. A second
 * test checks, by PDU type, whether the host may replace the logged detail.
 */
#include <gtest/gtest.h>

#include "snmp/SnmpPduLogHook.h"
#include "snmp/SnmpRequestBuild.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

namespace ovram::snmp::drv {
namespace {

using test::FakeHost;
using test::Oid;
using test::OwnedMsg;
using test::PutText;
using test::Rec;

TEST(SnmpDrvPduLog, CredentialsNeverReachTheLogButStayInTheRequest)
{
    FakeHost host;
    BuildEnv env{&host, host.address, 161};
    BindingList list;
    uint8_t pdu = 0;
    uint32_t tol = 0;
    OwnedMsg reply = OwnedMsg::Reply();

    auto account = Rec(44);
    PutText(account, 0, "admin");
    PutText(account, 17, "s3cret");
    OwnedMsg req = OwnedMsg::Request(2, 316, account);
    ASSERT_EQ(BuildSnmpRequest(env, &req.msg, &reply.msg, &list, &pdu, &tol), 0);
    LogSnmpPdu(host, pdu, list, 0, 0);
    ASSERT_EQ(host.logged.size(), 1u);
    const BindingList& shown = host.logged[0].list;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].name, list[1].name);
    EXPECT_EQ(shown[1].value.type, kTypeNull) << "password binding";
    EXPECT_TRUE(shown[1].value.bytes.empty());
    EXPECT_EQ(std::string(list[1].value.bytes.begin(), list[1].value.bytes.end()), "s3cret") << "sent as it is";
    EXPECT_EQ(shown[0].value.type, kTypeInteger) << "other bindings untouched";

    // A community's name is the index of its row, not a value, so blanking values would not hide
    // it. The logged names must be cut back to the bare column.
    auto community = Rec(32);
    PutText(community, 0, "private");
    OwnedMsg creq = OwnedMsg::Request(2, 307, community);
    ASSERT_EQ(BuildSnmpRequest(env, &creq.msg, &reply.msg, &list, &pdu, &tol), 0);
    LogSnmpPdu(host, pdu, list, 0, 0);
    for (const Binding& b : host.logged.back().list)
        EXPECT_EQ(b.name.size(), Oid("ent.2.1.7.1.1.2").size()) << "community name is the index";

    auto manager = Rec(36);
    PutText(manager, 4, "trapcomm");
    OwnedMsg mreq = OwnedMsg::Request(2, 305, manager);
    ASSERT_EQ(BuildSnmpRequest(env, &mreq.msg, &reply.msg, &list, &pdu, &tol), 0);
    LogSnmpPdu(host, pdu, list, 0, 0);
    EXPECT_EQ(host.logged.back().list[0].value.type, kTypeNull);
}

TEST(SnmpDrvPduLog, OnlyRequestsAndTrapsMayReplaceTheDetail)
{
    FakeHost host;
    host.pduTrace = 1;
    const BindingList l{Binding{Oid("mib-2.1.3.0"), {}}};
    // The tags are the standard SNMP ones: Get, GetNext, Set and the version 2 trap may replace
    // the detail. The response (0xA2) and the version 1 trap (0xA4) may not.
    struct { uint8_t type; int replace; } cases[] = {{0xA0, 1}, {0xA1, 1}, {0xA3, 1}, {0xA7, 1}, {0xA2, 0}, {0xA4, 0}};
    for (auto& c : cases) {
        LogSnmpPdu(host, c.type, l, 0, 0);
        EXPECT_EQ(host.logged.back().replace, c.replace) << std::hex << int(c.type);
    }
}

} // namespace
} // namespace ovram::snmp::drv
