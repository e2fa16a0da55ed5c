/*
 * Converts between C values and the fixed-width text slots of a record. The writer's methods
 * format a value and pass it to Put, which alone checks bounds and touches the record; a failure
 * is sticky, so an encoder can write all its fields and ask Ok() once at the end. The reader's
 * methods take their slot through Text, apart from First, and parse the bounded copy, so malformed
 * text turns into a default value and not an error. The free functions at the end hold the time
 * and address formats that both sides share.
 */
#include "comm/EmsText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/DateTime.h"

namespace ovram::comm {

bool TextWriter::Put(std::size_t off, std::size_t width, const char* text, std::size_t len)
{
    // A slot of width 5 takes at most 4 characters, since the NUL needs the last byte. A refused
    // value leaves the slot's old content in place.
    if (off + width > size_ || len >= width) {
        ok_ = false;
        return false;
    }
    // The whole slot is cleared first, which supplies the NUL and removes any longer text written
    // earlier.
    std::memset(rec_ + off, 0, width);
    std::memcpy(rec_ + off, text, len);
    return true;
}

void TextWriter::Text(std::size_t off, std::size_t width, const char* text)
{
    if (text == nullptr)
        text = "";
    Put(off, width, text, std::strlen(text));
}

void TextWriter::Field(std::size_t off, std::size_t width, const char* field, std::size_t max)
{
    // The field may fill its array without a NUL, so the length search stops at max.
    Put(off, width, field, strnlen(field, max));
}

void TextWriter::Uint(std::size_t off, std::size_t width, unsigned long value)
{
    char t[24];
    const int n = std::snprintf(t, sizeof t, "%lu", value);
    Put(off, width, t, std::size_t(n));
}

void TextWriter::Int(std::size_t off, std::size_t width, long value)
{
    char t[24];
    const int n = std::snprintf(t, sizeof t, "%ld", value);
    Put(off, width, t, std::size_t(n));
}

void TextWriter::Format(std::size_t off, std::size_t width, const char* fmt, unsigned long value)
{
    // The format must contain exactly one conversion, for an unsigned long. A result cut by this
    // buffer counts as a failure, because a shortened number would be a wrong one.
    char t[40];
    const int n = std::snprintf(t, sizeof t, fmt, value);
    if (n < 0 || std::size_t(n) >= sizeof t) {
        ok_ = false;
        return;
    }
    Put(off, width, t, std::size_t(n));
}

void TextWriter::Ip(std::size_t off, std::size_t width, const uint8_t ip[4], bool blankZero)
{
    if (blankZero && ip[0] == 0 && ip[1] == 0 && ip[2] == 0 && ip[3] == 0) {
        Put(off, width, "", 0);
        return;
    }
    const std::string t = FormatDotted(ip);
    Put(off, width, t.data(), t.size());
}

void TextWriter::Time(std::size_t off, std::size_t width, uint32_t time)
{
    const std::string t = FormatWireTime(time);
    Put(off, width, t.data(), t.size());
}

std::string TextReader::Text(std::size_t off, std::size_t width) const
{
    if (off >= size_)
        return {};
    // With a 64-byte record, a slot of width 10 at offset 60 has room for only 4 characters.
    const std::size_t room = size_ - off < width ? size_ - off : width;
    return std::string(reinterpret_cast<const char*>(rec_ + off), strnlen(reinterpret_cast<const char*>(rec_ + off), room));
}

void TextReader::Copy(std::size_t off, std::size_t width, char* dst, std::size_t dstSize, std::size_t max) const
{
    if (dstSize == 0)
        return;
    const std::string t = Text(off, width);
    std::size_t n = t.size();
    // Text beyond max or the destination is cut silently, whereas the writer refuses what does not
    // fit.
    if (n > max)
        n = max;
    if (n > dstSize - 1)
        n = dstSize - 1;
    std::memcpy(dst, t.data(), n);
    dst[n] = '\0';
}

unsigned long TextReader::Uint(std::size_t off, std::size_t width) const
{
    const std::string t = Text(off, width);
    unsigned long v = 0;
    // Parsed by hand because strtoul would skip blanks and accept a sign: "12a" gives 12, while
    // "-5" and " 5" give 0.
    for (char c : t) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + unsigned(c - '0');
    }
    return v;
}

long TextReader::Int(std::size_t off, std::size_t width) const
{
    return std::strtol(Text(off, width).c_str(), nullptr, 10);
}

unsigned long TextReader::Hex(std::size_t off, std::size_t width) const
{
    // Base 16 accepts an optional 0x prefix, so both forms the writer's Format is used for read
    // back alike.
    return std::strtoul(Text(off, width).c_str(), nullptr, 16);
}

double TextReader::Float(std::size_t off, std::size_t width) const
{
    return std::strtod(Text(off, width).c_str(), nullptr);
}

char TextReader::First(std::size_t off) const
{
    // Past the record's end the result is the same NUL an empty slot gives.
    return off < size_ ? char(rec_[off]) : '\0';
}

void TextReader::Ip(std::size_t off, std::size_t width, uint8_t out[4]) const
{
    // ParseDotted leaves its output untouched on failure, so it is zeroed here.
    if (!ParseDotted(Text(off, width), out))
        std::memset(out, 0, 4);
}

uint32_t TextReader::Time(std::size_t off, std::size_t width) const
{
    return ParseWireTime(Text(off, width));
}

std::string FormatWireTime(uint32_t time)
{
    // 0 stands for no time, so the epoch second itself cannot be expressed.
    if (time == 0)
        return {};
    const std::time_t t = std::time_t(time);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

uint32_t ParseWireTime(const std::string& text)
{
    int y, mo, d, h, mi, s;
    // All six numbers are required: a date without a time matches only three and gives 0. Text
    // after the seconds is ignored.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return 0;
    // The day is checked against 31 whatever the month; seconds up to 61 leave room for leap
    // seconds.
    if (y < 1970 || y > 2106 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0
        || mi > 59 || s < 0 || s > 61)
        return 0;
    const std::time_t t = LocalCalendarToTime(y, mo, d, h, mi, s);
    // Cast directly, -1 would become 4294967295, a time far in the future.
    return t < 0 ? 0 : uint32_t(t);
}

std::string FormatDotted(const uint8_t ip[4])
{
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", ip[0], ip[1], ip[2], ip[3]);
    return buf;
}

bool ParseDotted(const std::string& text, uint8_t out[4])
{
    unsigned a, b, c, d;
    char tail;
    // The extra %c detects trailing text: any character after the fourth number raises the count
    // to five, and the address is refused. The output is written only once all four parts are in
    // range.
    if (std::sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255
        || c > 255 || d > 255)
        return false;
    out[0] = uint8_t(a);
    out[1] = uint8_t(b);
    out[2] = uint8_t(c);
    out[3] = uint8_t(d);
    return true;
}

} // namespace ovram::comm
