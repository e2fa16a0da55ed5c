// Traps sent by net-snmp's snmptrap arrive on our trap socket and parse into
// the fields the trap listener reads.
#include "snmp/SnmpMessageParser.h"
#include "snmp/UdpSocket.h"
#include "tests/support/TestSupport.h"
#include "tools/ne_sim/SimulatedNe.h"

#include <gtest/gtest.h>

namespace ovram {
namespace {

// Binds a UDP socket on a free loopback port for each test and aims snmptrap at it, so what is
// parsed was encoded by net-snmp and not by the code under test.
class SnmpTrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        port_ = test::FreeUdpPort();
        // The socket must be bound before snmptrap runs, since a trap is one unacknowledged
        // datagram and nobody sends it again. The 5 seconds bound the wait in Receive.
        ASSERT_TRUE(socket_.Open(port_, 5));
        socket_.SetBufferSize(600000);
    }

    // Runs snmptrap with `args`, takes one datagram from the socket and hands over the parsed
    // message. Returns null if nothing arrived, so a test must assert on the result before it
    // reads a field.
    std::unique_ptr<CSnmpMessage> SendAndReceive(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {"/usr/bin/snmptrap"};
        argv.insert(argv.end(), args.begin(), args.end());
        const int rc = nesim::RunTool(argv, dir_.Path(), dir_.File("snmptrap.log"));
        // EXPECT and not ASSERT, as gtest's fatal checks need a function that returns void. The
        // tool's log goes into the failure text.
        EXPECT_EQ(rc, 0) << test::ReadFile(dir_.File("snmptrap.log"));
        const std::uint8_t* data = socket_.Receive();
        if (!data)
            return nullptr;
        // The address is compared in host byte order: 0x7F000001 is 127.0.0.1.
        EXPECT_EQ(socket_.SenderAddress(), 0x7F000001u);
        CSnmpMessageParser parser;
        EXPECT_TRUE(parser.Parse(data, socket_.ReceivedLength()));
        return parser.Detach();
    }

    std::string Target() const { return "127.0.0.1:" + std::to_string(port_); }

    test::TempDir dir_;
    CUdpSocket socket_;
    int port_ = 0;
};

TEST_F(SnmpTrap, V1TrapFromSnmptrap)
{
    // After the target come enterprise, agent address, generic trap, specific trap and uptime,
    // then each binding as an OID, a type letter and a value. Generic trap 6 is
    // enterpriseSpecific, which gives the specific number 17 its meaning.
    auto msg = SendAndReceive({"-v1", "-c", "public", Target(), "1.3.6.1.4.1.32473.1300", "10.0.0.5", "6", "17",
                               "1234", "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.3.10312", "i", "2",
                               "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.6.10312", "s", "loss of signal",
                               "1.3.6.1.4.1.32473.1300.2.99.5.0", "u", "3000000000"});
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetVersion(), 0);
    EXPECT_EQ(msg->GetCommunity(), "public");
    EXPECT_EQ(msg->GetPduType(), 0xA4);
    EXPECT_EQ(msg->GetEnterprise(), "1.3.6.1.4.1.32473.1300");
    EXPECT_EQ(msg->GetAgentAddress(), "10.0.0.5");
    EXPECT_EQ(msg->GetGenericTrap(), 6);
    EXPECT_EQ(msg->GetSpecificTrap(), 17);
    EXPECT_EQ(msg->GetTimeStamp(), 1234u);
    ASSERT_EQ(msg->GetVarBindCount(), 3u);
    EXPECT_EQ(msg->GetVarBindName(1), "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.3.10312");
    EXPECT_EQ(msg->GetVarBindType(1), "Integer");
    EXPECT_EQ(msg->GetVarBindValue(1), "2");
    EXPECT_EQ(msg->GetVarBindType(2), "String");
    EXPECT_EQ(msg->GetVarBindValue(2), "loss of signal");
    // The value prints as -1294967296, which is 3000000000 - 4294967296; the cast to 32 bits below
    // brings 3000000000 back.
    EXPECT_EQ(msg->GetVarBindType(3), "Gauge");
    // Printed signed, as the driver expects to convert it back.
    EXPECT_EQ(static_cast<std::uint32_t>(std::stol(msg->GetVarBindValue(3))), 3000000000u);
}

TEST_F(SnmpTrap, V2cTrapFromSnmptrapReadsLikeAV1Trap)
{
    // A v2c trap has no enterprise, agent address or generic and specific numbers in its PDU. The
    // message still answers for them, so a reader of v1 traps needs no second path.
    auto msg = SendAndReceive({"-v2c", "-c", "traps", Target(), "1234", "1.3.6.1.4.1.32473.1300.0.17",
                               "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.3.10312", "i", "2",
                               "1.3.6.1.4.1.32473.1300.2.12.1.3.1.1.6.10312", "s", "loss of signal",
                               "1.3.6.1.4.1.32473.1300.2.99.3.0", "a", "10.1.2.3",
                               "1.3.6.1.4.1.32473.1300.2.99.8.0", "x", "00FF"});
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->GetVersion(), 1);
    EXPECT_EQ(msg->GetCommunity(), "traps");
    EXPECT_EQ(msg->GetPduType(), 0xA7);
    EXPECT_EQ(msg->GetGenericTrap(), 6);
    // 17 is the last sub-identifier of the trap OID 1.3.6.1.4.1.32473.1300.0.17.
    EXPECT_EQ(msg->GetSpecificTrap(), 17);
    // The enterprise is the whole trap OID, with its closing 0.17 left on, unlike the v1 case
    // where it is the bare enterprise.
    EXPECT_EQ(msg->GetEnterprise(), "1.3.6.1.4.1.32473.1300.0.17");
    EXPECT_EQ(msg->GetAgentAddress(), "255.255.255.255");
    // The uptime and the trap OID travel as the first two bindings, so the four given on the
    // command line start at index 3.
    ASSERT_EQ(msg->GetVarBindCount(), 6u);
    EXPECT_EQ(msg->GetVarBindName(1), "1.3.6.1.2.1.1.3.0");
    EXPECT_EQ(msg->GetVarBindValue(1), "1234");
    EXPECT_EQ(msg->GetVarBindName(2), "1.3.6.1.6.3.1.1.4.1.0");
    EXPECT_EQ(msg->GetVarBindValue(3), "2");
    EXPECT_EQ(msg->GetVarBindValue(4), "loss of signal");
    EXPECT_EQ(msg->GetVarBindType(5), "IpAddress");
    EXPECT_EQ(msg->GetVarBindValue(5), "10.1.2.3");
    EXPECT_EQ(msg->GetVarBindValue(6), "00ff");
}

} // namespace
} // namespace ovram
