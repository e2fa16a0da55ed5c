#pragma once
// What the PDU log tests share: a working directory of their own with an
// Ovram.ini (PDU.log lands there), the bases' host over a small data store
// (NE 7 is "NE-7"), server PDUs built from their header values and record
// texts, and texts with their time lines made comparable.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "app/PduPrinters.h"
#include "comm/EmsPdu.h"
#include "core/IniFile.h"
#include "core/PathUtil.h"
#include "tests/app/BaseFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

// A server PDU of one class and function for NE `ne`, its records the
// given byte texts cut or padded with NULs to `unit` bytes.
inline std::vector<std::uint8_t> ServerPdu(std::uint32_t cid, std::uint32_t fid, std::uint32_t ne,
                                           const std::vector<std::string>& records, std::uint32_t unit)
{
    comm::CEmsPdu pdu;
    const auto n = static_cast<std::uint32_t>(records.size());
    EXPECT_EQ(0, pdu.Build(cid, fid, 4711, ne, n, n, unit));
    for (std::uint32_t i = 0; i < n; ++i) {
        std::string r = records[i];
        r.resize(unit, '\0');
        EXPECT_EQ(0, pdu.SetRecord(r.data(), i));
    }
    return std::vector<std::uint8_t>(pdu.Buffer(), pdu.Buffer() + pdu.Size());
}

// The time lines of a text as "----- T -----".
inline std::string Untimed(const std::string& text)
{
    static const std::regex line(R"(----- \d{4}/\d\d/\d\d \d\d:\d\d:\d\d -----)");
    return std::regex_replace(text, line, "----- T -----");
}

inline int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A text as the binary dump shows it, and as the sub-ids of an index.
inline std::string HexOf(const std::string& s)
{
    std::string out;
    char b[4];
    for (unsigned char c : s) {
        std::snprintf(b, sizeof b, " %02x", c);
        out += b;
    }
    return out;
}
inline std::string OidDigitsOf(const std::string& s)
{
    std::string out;
    for (unsigned char c : s)
        out += "." + std::to_string(c);
    return out;
}

inline unsigned FileMode(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 0777) : 0u;
}

class PduLogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWorkingDirectory(dir.Path());
        WriteFile(dir.File("Ovram.ini"), "[PDULOG]\r\nPDULOGWIN=0\r\nPDULOGTOFILE=0\r\n");
    }
    void TearDown() override { SetWorkingDirectory(""); }

    void SetIni(const char* key, int on) { ASSERT_TRUE(WriteIniBool("PDULOG", key, on, ConfigFilePath().c_str())); }
    int Ini(const char* key) { return ReadIniBool("PDULOG", key, -1, ConfigFilePath().c_str()); }
    std::string LogFile() { return ReadFile(dir.File("PDU.log")); }

    TempDir dir;
    BaseHostFixture host;
};

} // namespace ovram::test
