#include "core/Profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "core/FileAccess.h"

namespace ovram::ini {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y && std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

// A file as lines without their line ends.
struct Lines {
    std::string_view bom;                  // the byte-order mark the text starts with, if any
    std::vector<std::string_view> lines;   // into the text split
    std::string_view eol = "\n";
};

// The whole file in one read where it can: settings are read key by key, and
// a stream would add its own buffer and a second copy to every read.
bool ReadAll(const std::string& file, std::string& text)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    text.clear();
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        text.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            text.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

Lines SplitLines(std::string_view text)
{
    Lines out;
    out.lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        out.bom = text.substr(0, 3);
        start = 3;
    }
    bool eolSeen = false;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::size_t cut = end;
        if (cut > start && text[cut - 1] == '\r')
            --cut;
        if (!eolSeen && nl != std::string::npos) {
            out.eol = cut != end ? "\r\n" : "\n";
            eolSeen = true;
        }
        out.lines.push_back(text.substr(start, cut - start));
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return out;
}

// Section name of a "[name]" line; false for any other line.
bool SectionName(std::string_view line, std::string_view& name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    line.remove_prefix(1);
    std::size_t close = line.find(']');
    name = Trim(close == std::string_view::npos ? line : line.substr(0, close));
    return true;
}

// Key and value of a "key=value" line; false for comments and lines without '='.
bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';')
        return false;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = Trim(t.substr(0, eq));
    if (key.empty())
        return false;
    value = Trim(t.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return true;
}

// Parsed files, so that loaders reading thousands of keys do not parse the
// file for every key. An entry is trusted without reading the file only while
// the file's identity and modification time are unchanged and that time lay
// well before the moment of caching: a rewrite within the file system's
// time-stamp granularity would otherwise go unseen. A file written moments
// ago (the profile a start-up was just given) is read at every lookup, and
// parsed again only when its bytes differ from those last parsed.
struct CacheEntry {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime{};
    bool trusted = false;
    std::string text; // what was parsed, kept while the entry is not trusted
    std::shared_ptr<const ProfileText> parsed;
};

std::mutex g_cacheMutex;
std::map<std::string, CacheEntry> g_cache;
std::mutex g_writeMutex;

bool SameStat(const CacheEntry& e, const struct stat& st)
{
    return e.dev == st.st_dev && e.ino == st.st_ino && e.size == st.st_size && e.mtime.tv_sec == st.st_mtim.tv_sec &&
           e.mtime.tv_nsec == st.st_mtim.tv_nsec;
}

std::shared_ptr<const ProfileText> Load(const std::string& file)
{
    struct stat st{};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return nullptr;
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(file);
        if (it != g_cache.end() && it->second.trusted && SameStat(it->second, st))
            return it->second.parsed;
    }
    std::string text;
    if (!ReadAll(file, text))
        return nullptr;
    std::shared_ptr<const ProfileText> parsed;
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_cache.find(file);
        if (it != g_cache.end() && !it->second.trusted && it->second.text == text)
            parsed = it->second.parsed;
    }
    if (!parsed)
        parsed = std::make_shared<const ProfileText>(text);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto nowSec = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const bool trusted = st.st_mtim.tv_sec + 2 < nowSec;
    std::lock_guard lock(g_cacheMutex);
    if (g_cache.size() > 64)
        g_cache.clear();
    g_cache[file] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, trusted,
                               trusted ? std::string() : std::move(text), parsed};
    return parsed;
}

void Forget(const std::string& file)
{
    std::lock_guard lock(g_cacheMutex);
    g_cache.erase(file);
}

} // namespace

ProfileText::ProfileText(std::string_view text)
{
    const Lines split = SplitLines(text);
    // A line holds one key at most, and only a line with "=" holds one.
    entries_.reserve(std::min(split.lines.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '='))));
    for (const std::string_view line : split.lines) {
        std::string_view name, key, value;
        if (SectionName(line, name)) {
            sections_.push_back(Section{std::string(name), entries_.size(), entries_.size()});
        } else if (!sections_.empty() && KeyValue(line, key, value)) {
            entries_.push_back(Entry{std::string(key), std::string(value)});
            sections_.back().end = entries_.size();
        }
    }
}

const ProfileText::Section* ProfileText::Find(std::string_view section) const
{
    const std::string_view name = Trim(section);
    for (const Section& s : sections_)
        if (EqualNoCase(s.name, name))
            return &s;
    return nullptr;
}

std::optional<std::string> ProfileText::Lookup(std::string_view section, std::string_view key) const
{
    const Section* s = Find(section);
    if (s == nullptr)
        return std::nullopt;
    const std::string_view k = Trim(key);
    for (std::size_t i = s->first; i < s->end; ++i)
        if (EqualNoCase(entries_[i].key, k))
            return entries_[i].value;
    return std::nullopt;
}

std::vector<std::string> ProfileText::SectionNames() const
{
    std::vector<std::string> out;
    for (const Section& s : sections_)
        out.push_back(s.name);
    return out;
}

std::vector<std::string> ProfileText::KeyNames(std::string_view section) const
{
    std::vector<std::string> out;
    if (const Section* s = Find(section))
        for (std::size_t i = s->first; i < s->end; ++i)
            out.push_back(entries_[i].key);
    return out;
}

std::optional<std::string> ProfileLookup(const std::string& section, const std::string& key,
                                         const std::string& file)
{
    auto p = Load(file);
    if (!p)
        return std::nullopt;
    return p->Lookup(section, key);
}

std::size_t GetProfileString(const char* section, const char* key, const char* def, char* buf, std::size_t size,
                             const char* file)
{
    if (buf == nullptr || size == 0)
        return 0;
    std::optional<std::string> v;
    if (section != nullptr && key != nullptr && file != nullptr)
        v = ProfileLookup(section, key, file);
    const std::string_view text = v ? std::string_view(*v) : std::string_view(def ? def : "");
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return n;
}

int GetProfileInt(const char* section, const char* key, int def, const char* file)
{
    if (section == nullptr || key == nullptr || file == nullptr)
        return def;
    auto v = ProfileLookup(section, key, file);
    if (!v)
        return def;
    const char* p = v->c_str();
    while (IsBlank(*p))
        ++p;
    bool neg = false;
    if (*p == '-' || *p == '+')
        neg = *p++ == '-';
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    unsigned long long n = 0;
    for (; *p != '\0'; ++p) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(*p)))
            d = std::tolower(static_cast<unsigned char>(*p)) - 'a' + 10;
        else
            break;
        n = n * base + d;
        if (n > 0xFFFFFFFFull)
            n = 0xFFFFFFFFull;
    }
    const auto u = static_cast<unsigned>(n);
    return static_cast<int>(neg ? 0u - u : u);
}

bool EditProfileText(std::string& text, const char* section, const char* key, const char* value)
{
    if (section == nullptr)
        return false;
    Lines f = SplitLines(text);
    auto& lines = f.lines;
    const std::string_view sec = Trim(section);

    std::size_t secLine = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i], name) && EqualNoCase(name, sec)) {
            secLine = i;
            break;
        }
    }
    std::size_t secEnd = lines.size(); // first line after the section
    if (secLine < lines.size()) {
        for (std::size_t i = secLine + 1; i < lines.size(); ++i) {
            std::string_view name;
            if (SectionName(lines[i], name)) {
                secEnd = i;
                break;
            }
        }
    }

    // Lines the edit adds; the list refers to them.
    std::string sectionLine, newLine;
    sectionLine.append("[").append(sec).append("]");
    if (key != nullptr)
        newLine.append(Trim(key)).append("=").append(value ? value : "");
    bool changed = false;
    if (key == nullptr) {
        if (secLine < lines.size()) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(secLine),
                        lines.begin() + static_cast<std::ptrdiff_t>(secEnd));
            changed = true;
        }
    } else {
        const std::string_view k = Trim(key);
        if (secLine == lines.size()) {
            if (value != nullptr) {
                lines.push_back(sectionLine);
                lines.push_back(newLine);
                changed = true;
            }
        } else {
            std::size_t keyLine = secEnd, lastKey = secLine;
            for (std::size_t i = secLine + 1; i < secEnd; ++i) {
                std::string_view lk, lv;
                if (KeyValue(lines[i], lk, lv)) {
                    lastKey = i;
                    if (keyLine == secEnd && EqualNoCase(lk, k))
                        keyLine = i;
                }
            }
            if (keyLine < secEnd) {
                if (value == nullptr)
                    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(keyLine));
                else
                    lines[keyLine] = newLine;
                changed = true;
            } else if (value != nullptr) {
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), newLine);
                changed = true;
            }
        }
    }
    if (!changed)
        return false;

    // The mark goes back where it was: without it, a line that starts with a
    // second mark would read differently.
    std::size_t size = f.bom.size();
    for (const std::string_view l : lines)
        size += l.size() + f.eol.size();
    std::string out;
    out.reserve(size);
    out.append(f.bom);
    for (const std::string_view l : lines)
        out.append(l).append(f.eol);
    text = std::move(out);
    return true;
}

bool WriteProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (section == nullptr || file == nullptr)
        return false;
    const std::string path(file);
    std::lock_guard lock(g_writeMutex);

    std::string text;
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    if (exists && (!ReadAll(path, text) || ::access(path.c_str(), W_OK) != 0))
        return false;
    if (!EditProfileText(text, section, key, value))
        return true;

    // Replace the file whole: readers (other threads, the cache) never see
    // half a write, and a link planted at the place is replaced rather than
    // written through. Profiles hold passwords and communities: a new one is
    // readable by its owner alone; an existing one keeps its mode.
    if (!WriteFileReplacing(path, text, FileReaders::OwnerWhenNew))
        return false;
    Forget(path);
    return true;
}

std::vector<std::string> ProfileSectionNames(const std::string& file)
{
    auto p = Load(file);
    return p ? p->SectionNames() : std::vector<std::string>{};
}

std::vector<std::string> ProfileKeyNames(const std::string& section, const std::string& file)
{
    auto p = Load(file);
    return p ? p->KeyNames(section) : std::vector<std::string>{};
}

} // namespace ovram::ini
