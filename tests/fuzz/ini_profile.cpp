// Feeds arbitrary bytes to the ini reader and writer and to the value parsers
// the settings go through: nothing may crash, hang or read out of bounds.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/IniFile.h"
#include "core/ValueHelpers.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = "/tmp/ovram_fuzz_ini_" + std::to_string(getpid()) + ".ini";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const char* p = file.c_str();

    for (const std::string& section : ovram::platform::ProfileSectionNames(file)) {
        for (const std::string& key : ovram::platform::ProfileKeyNames(section, file)) {
            const char* s = section.c_str();
            const char* k = key.c_str();
            auto v = ovram::ReadIniString(s, k, nullptr, p);
            (void)ovram::ReadIniStringN(s, k, "d", 7, p);
            (void)ovram::ReadIniBool(s, k, 0, p);
            (void)ovram::ReadIniInt(s, k, 0, p);
            (void)ovram::ReadIniLongRange(s, k, 5, p, 1, 65535, 0);
            (void)ovram::ReadIniULongRange(s, k, 5, p, 1, 100, 1);
            (void)ovram::ReadIniHexRange(s, k, 5, p, 0, 0xFFFFFF, 0);
            (void)ovram::ReadIniWord(s, k, 5, p);
            (void)ovram::ReadIniByte(s, k, 5, p);
            (void)ovram::ReadIniIpRange(s, k, p, 1);
            ovram::FontSpec spec = ovram::ReadIniFont(s, k, "Arial,8", p);
            ovram::LogFont lf;
            (void)ovram::FontSpecToLogFont(&spec, &lf);
            if (v) {
                (void)ovram::ParseGeoRect(v->c_str(), 0, 1);
                (void)ovram::ParseMacAddress(v->c_str());
                (void)ovram::IsValidIpAddressText(v->c_str(), 1);
                (void)ovram::ParseDateTime(v->c_str());
                (void)ovram::CompareNumericText(v->c_str(), "10");
            }
        }
    }
    // The writer must cope with whatever the file holds.
    (void)ovram::platform::WriteProfileString("SYSTEM", "SERVERIP", "10.0.0.1", p);
    (void)ovram::platform::WriteProfileString("LINK", nullptr, nullptr, p);
    if (ovram::ReadIniString("SYSTEM", "SERVERIP", nullptr, p) != std::optional<std::string>("10.0.0.1"))
        __builtin_trap();
    std::remove(file.c_str());
    return 0;
}
