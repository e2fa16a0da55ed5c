// The operation-log records the server driver sends behind a change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comm/EmsNetDrv.h"
#include "comm/codecs/LogonRecords.h"
#include "tests/comm/CommTestDirectory.h"

using namespace ovram;
using namespace ovram::comm;

namespace {

// Checks how CEmsNetDrv turns a request PDU into the fixed-size record of the operation log. Each
// row of the main test writes texts into the first record of a PDU, lets BuildOperationLogRecord
// read them back, and compares the texts it left at fixed offsets. The directory here answers with
// names composed from its arguments, so an expected text shows which NE, entity and port number
// the driver looked up. The main test gives the driver a directory and a session first; the other
// two run it with neither.
class NamedDirectory : public test::FakeDirectory {
public:
    std::string ModelName(uint32_t type) const override { return type == 2 ? "DSLAM-24" : ""; }
    std::string AlarmName(uint32_t type, uint32_t alarm) const override
    {
        return type == 2 && alarm == 5 ? "LOS" : "";
    }
    std::string EntityName(uint32_t ne, uint32_t index) const override
    {
        return "NE" + std::to_string(ne) + "/E" + std::to_string(index);
    }
    std::string PortName(uint32_t ne, uint32_t number, int kind) const override
    {
        // The kind is part of the name so that a row can tell port kinds apart: a port reset
        // expects NE7/P5k64, a trunk port NE7/P2k65.
        return "NE" + std::to_string(ne) + "/P" + std::to_string(number) + "k" + std::to_string(kind);
    }
};

struct Field {
    std::size_t offset;
    std::string text;
};

struct Case {
    const char* what;
    uint32_t cid, fid, ne;
    std::vector<Field> record;   // the request's first text record
    int result;                  // of BuildOperationLogRecord
    std::string op;              // the operation text at 23, ESC written as '|'
    std::string neField;         // the text at 180
};

// ESC separates class, function and description, and a bar keeps the expected texts readable. A
// bar typed into a name would look the same as a separator here.
std::string Bars(std::string s)
{
    for (char& c : s)
        if (c == 0x1B)
            c = '|';
    return s;
}

TEST(OperationLog, RecordsDescribeEachLoggedRequest)
{
    // Result 0 means a record was built, 1 that the request is not logged, and 32020 that its
    // class or function has no name. For the last two the operation text and NE field stay empty
    // because the loop never compares them. A trailing bar marks a record whose description is
    // empty.
    const Case cases[] = {
        {"line profile delete", 1, 6, 7, {{0, "ADSL-1M"}}, 0, "xDSL line profile|delete|ADSL-1M", "7"},
        {"a query is never logged (its function has no name)", 1, 2, 7, {{0, "ADSL-1M"}}, 32020, "", ""},
        {"a class logged only for some functions", 23, 6, 7, {{0, "1"}}, 1, "", ""},
        {"delete all has no description", 1, 10, 7, {{0, "ADSL-1M"}}, 0, "xDSL line profile|delete all|", "7"},
        {"templates carry no NE", 11, 8, 7, {{0, "T1"}}, 0, "xDSL line profile template|create|T1", ""},
        {"reboot", 41, 8, 7, {{0, "REBOOT"}}, 0, "entity|reset|NE", "7"},
        {"port reset names the port", 41, 8, 7, {{0, "RESET-PORT|5"}}, 0, "entity|reset|PORT:NE7/P5k64", "7"},
        {"card reset names the card", 41, 8, 7, {{0, "RESET-CARD|3"}}, 0, "entity|reset|CARD:NE7/E3", "7"},
        {"write to flash", 41, 8, 7, {{0, "CM"}}, 0, "flash memory|write|", "7"},
        {"other commands are not logged", 41, 8, 7, {{0, "PING|x"}}, 1, "", ""},
        {"ACL delete by action character", 94, 4, 7, {{0, "9"}, {8, "0"}, {12, "35"}, {36, "3"}}, 0,
         "xDSL access control list|delete|NE7/P9k64 0/35", "7"},
        {"ACL create otherwise", 94, 4, 7, {{0, "9"}, {8, "0"}, {12, "35"}, {36, "1"}}, 0,
         "xDSL access control list|create|NE7/P9k64 0/35", "7"},
        {"NE create takes the NE field from the record", 21, 8, 0, {{0, "42"}, {12, "dslam"}, {41, "10.0.0.42"}}, 0,
         "NE|create|dslam (10.0.0.42)", "42"},
        {"NE delete leaves the NE field empty", 21, 6, 0, {{0, "42"}, {12, "dslam"}, {41, "x"}}, 0,
         "NE|delete|dslam (x)", ""},
        {"control characters typed into a name are stripped", 26, 8, 0, {{6, "bo\x1b\nb"}}, 0,
         "user account|create|bob", ""},
        {"log-on is logged without description", 26, 15, 0, {{6, "bob"}}, 0, "user|logon|", ""},
        {"backup names the NE by its address", 45, 43, 0, {{0, "10.0.0.7"}, {16, "cfg.bin"}}, 0,
         "NE backup file|create|cfg.bin", "7"},
        {"alarm definition names model and alarm", 3, 4, 7, {{3, "2"}, {11, "5"}}, 0,
         "alarm definition|modify|MODEL:DSLAM-24 / ALARM:LOS", "7"},
        {"trunk ports use port kind 65", 122, 4, 7, {{0, "2"}}, 0, "trunk port setting|modify|NE7/P2k65", "7"},
        {"a class without a name", 43, 4, 7, {{0, "x"}}, 32020, "", ""},
        {"a function without a name", 1, 53, 7, {{0, "x"}}, 32020, "", ""},
    };
    NamedDirectory dir;
    dir.AddNe(7, 2, 10, 0, 0, 7);
    CEmsNetDrv drv;
    drv.SetDirectory(&dir);
    EmsSession s;
    s.userName = "admin";
    drv.SetSession(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEmsPdu pdu;
        ASSERT_EQ(0, pdu.Build(c.cid, c.fid, 5, c.ne, 1, 1, 200));
        // The terminator is not copied, so where a text ends depends on the bytes Build left
        // behind it.
        for (const Field& f : c.record)
            std::memcpy(pdu.GetRecord(0) + f.offset, f.text.data(), f.text.size());
        uint8_t rec[kUserLogUnitSize];
        ASSERT_EQ(c.result, drv.BuildOperationLogRecord(pdu, rec));
        // rec is not initialised, so its texts may be read only after a successful build.
        if (c.result != 0)
            continue;
        EXPECT_EQ(c.op, Bars(reinterpret_cast<const char*>(rec + 23)));
        EXPECT_EQ(c.neField, std::string(reinterpret_cast<const char*>(rec + 180), strnlen(reinterpret_cast<const char*>(rec + 180), 6)));
        EXPECT_STREQ("0", reinterpret_cast<const char*>(rec));
        EXPECT_STREQ("admin", reinterpret_cast<const char*>(rec + 12));
        // The clock moves, so only the length is compared: a text such as 2026-12-14 10:00:00 has
        // 19 characters.
        EXPECT_EQ(19u, std::strlen(reinterpret_cast<const char*>(rec + 160))) << "local date and time";
    }
}

TEST(OperationLog, TextStaysWithin120Characters)
{
    CEmsNetDrv drv;
    CEmsPdu pdu;
    ASSERT_EQ(0, pdu.Build(22, 8, 5, 0, 1, 1, 224));
    // The 200 characters fill offsets 18 to 217 of a 224-byte record, far more than the log text
    // can take.
    std::memset(pdu.GetRecord(0) + 18, 'x', 200);
    uint8_t rec[kUserLogUnitSize];
    ASSERT_EQ(0, drv.BuildOperationLogRecord(pdu, rec));
    // The limit covers the whole text at 23, names and separators included. With a bound of 121 a
    // longer text counts as 121 and fails, without being read to its end.
    EXPECT_EQ(120u, strnlen(reinterpret_cast<const char*>(rec + 23), 121));
}

// The result is the length without the terminator but with both separators: 17 + 1 + 6 + 1 = 25
// for the line profile delete. A size of 5 leaves room for "xDSL" and its terminator, a size of 1
// gives -1, and a missing name gives 0.
TEST(OperationLog, NamesOfClassAndFunction)
{
    CEmsNetDrv drv;
    char text[64];
    struct Case {
        uint32_t cid, fid;
        int size;
        int result;
        // Null where the buffer is not compared. The literals break before "delete" because its d
        // and e would otherwise be read as further digits of the hex escape.
        const char* text;
    } cases[] = {
        {1, 6, 64, 25, "xDSL line profile\x1b" "delete\x1b"},
        {26, 15, 64, 11, "user\x1blogon\x1b"},
        {22, 25, 64, 12, "user\x1blogoff\x1b"},
        {41, 8, 64, 13, "entity\x1breset\x1b"},
        {49, 4, 64, 21, "board setting\x1bmodify\x1b"},
        {1, 6, 5, 4, "xDSL"},
        {43, 4, 64, 0, nullptr},
        {1, 2, 64, 0, nullptr},
        {1, 6, 1, -1, nullptr},
    };
    for (const Case& c : cases) {
        // With no zero byte left in the buffer, the comparison passes only if the call writes the
        // terminator itself.
        std::memset(text, 0x55, sizeof text);
        EXPECT_EQ(c.result, drv.GetOperationNames(c.cid, c.fid, text, c.size)) << c.cid << "/" << c.fid;
        if (c.text != nullptr) {
            EXPECT_STREQ(c.text, text);
        }
    }
    EXPECT_EQ(-1, drv.GetOperationNames(1, 6, nullptr, 64));
}

} // namespace
