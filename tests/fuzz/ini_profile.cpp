// Feeds arbitrary bytes to the ini parser and editor, and every value to the
// value parsers the settings go through: nothing may crash, hang or read out
// of bounds. The bytes are parsed and edited in memory; the typed readers
// take a file path, so one small file carries a new value through them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/IniFile.h"
#include "core/LogFont.h"
#include "core/NetAddress.h"
#include "core/Profile.h"
#include "core/TextCompare.h"

namespace {

void ParseValue(const std::string& v)
{
    const char* s = v.c_str();
    (void)ovram::ParseGeoRect(s, 0, 1);
    (void)ovram::ParseMacAddress(s);
    (void)ovram::ParseIpAddress(s);
    (void)ovram::IsValidIpAddressText(s, 1);
    (void)ovram::ParseDateTime(s);
    (void)ovram::CompareNumericText(s, "10");
}

// A folder in memory where the machine has one: the run is to measure the
// code, not the disk.
std::string ScratchFile()
{
    struct stat st{};
    const std::string dir = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp";
    return dir + "/ovram_fuzz_ini_" + std::to_string(getpid()) + ".ini";
}

// The value parsers and readers give the same for the same text, so a value
// met before (in this input or an earlier one) is not parsed again and the
// run spends its time on new texts. An input that crashes them still does
// so on its own.
bool IsNewValue(const std::string& v)
{
    // Hashes of the values met, one per slot, a newer value taking the slot of
    // an older one. Fixed in size: memory the run keeps would make the fuzzer
    // suspect a leak and check every input for one.
    static std::array<std::uint64_t, 1u << 16> seen{};
    const std::uint64_t h = std::hash<std::string>{}(v) | 1u;
    std::uint64_t& slot = seen[h & (seen.size() - 1)];
    if (slot == h)
        return false;
    slot = h;
    return true;
}

// The typed readers over a file holding `value` as the only key.
void ReadThroughFile(const std::string& value)
{
    static const std::string file = ScratchFile();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = "[S]\nK=" + value + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Dated in the past like any settings file, so that the readers share one
    // parse through the profile cache. Every file gets a stamp of its own:
    // the cache cannot take one for the one before.
    static long long stamp = 0;
    ++stamp;
    const struct timespec when = {static_cast<time_t>(1000000000 + stamp / 1000000000),
                                  static_cast<long>(stamp % 1000000000)};
    const struct timespec times[2] = {when, when};
    (void)::futimens(fd, times);
    ::close(fd);
    if (!written)
        return;
    const char* p = file.c_str();
    (void)ovram::ReadIniString("S", "K", nullptr, p);
    (void)ovram::ReadIniStringN("S", "K", "d", 7, p);
    (void)ovram::ReadIniBool("S", "K", 0, p);
    (void)ovram::ReadIniInt("S", "K", 0, p);
    (void)ovram::ReadIniLongRange("S", "K", 5, p, 1, 65535, 0);
    (void)ovram::ReadIniULongRange("S", "K", 5, p, 1, 100, 1);
    (void)ovram::ReadIniHexRange("S", "K", 5, p, 0, 0xFFFFFF, 0);
    (void)ovram::ReadIniWord("S", "K", 5, p);
    (void)ovram::ReadIniByte("S", "K", 5, p);
    (void)ovram::ReadIniIpRange("S", "K", p, 1);
    ovram::FontSpec spec = ovram::ReadIniFont("S", "K", "Arial,8", p);
    ovram::LogFont lf;
    (void)ovram::FontSpecToLogFont(&spec, &lf);
    std::remove(p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using ovram::ini::ProfileText;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProfileText text(bytes);
    bool anyKey = false, fileRead = false;
    for (const std::string& section : text.SectionNames()) {
        for (const std::string& key : text.KeyNames(section)) {
            const std::optional<std::string> v = text.Lookup(section, key);
            if (!v)
                __builtin_trap();   // every key listed is found
            anyKey = true;
            if (!IsNewValue(*v))
                continue;
            ParseValue(*v);
            // One file per input at most: the file system is slow next to the rest.
            if (!fileRead)
                ReadThroughFile(*v);
            fileRead = true;
        }
    }
    if (!anyKey) {
        // Text without keys: its first line as a value.
        const std::string line(bytes.substr(0, bytes.find('\n')));
        if (IsNewValue(line))
            ReadThroughFile(line);
    }
    // The editor must cope with whatever the text holds, and what it writes reads back.
    std::string edited(bytes);
    (void)ovram::ini::EditProfileText(edited, "SYSTEM", "SERVERIP", "10.0.0.1");
    if (ProfileText(edited).Lookup("SYSTEM", "SERVERIP") != std::optional<std::string>("10.0.0.1"))
        __builtin_trap();
    std::string removed(bytes);
    (void)ovram::ini::EditProfileText(removed, "LINK", nullptr, nullptr);
    (void)ovram::ini::EditProfileText(removed, "LINK", "KEY", nullptr);
    return 0;
}
