#pragma once
// Fixed-width text fields of server records. Every field is a NUL-terminated
// text at a fixed offset; its width counts the NUL. The writer refuses (and
// remembers) any value whose text would not fit its slot or the record, so an
// encoder never writes past a slot; the reader never reads past a slot or the
// record, whatever the peer sent.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovram::comm {

class TextWriter {
public:
    TextWriter(uint8_t* record, std::size_t size) : rec_(record), size_(size) {}

    void Text(std::size_t off, std::size_t width, const char* text);
    // A text taken from a fixed client field: at most `max` bytes are read.
    void Field(std::size_t off, std::size_t width, const char* field, std::size_t max);
    void Uint(std::size_t off, std::size_t width, unsigned long value);
    void Int(std::size_t off, std::size_t width, long value);
    // printf-style for the few hexadecimal fields ("0x%08lx", "%08lx").
    void Format(std::size_t off, std::size_t width, const char* fmt, unsigned long value);
    // Dotted IPv4, first byte first; `blankZero` leaves 0.0.0.0 empty.
    void Ip(std::size_t off, std::size_t width, const uint8_t ip[4], bool blankZero = false);
    // "%Y-%m-%d %H:%M:%S" local time; empty for 0.
    void Time(std::size_t off, std::size_t width, uint32_t time);

    // False once any value did not fit: the record must not be sent.
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }

private:
    bool Put(std::size_t off, std::size_t width, const char* text, std::size_t len);

    uint8_t* rec_;
    std::size_t size_;
    bool ok_ = true;
};

class TextReader {
public:
    TextReader(const uint8_t* record, std::size_t size) : rec_(record), size_(size) {}

    // The slot's text, cut at its NUL, its width or the record's end.
    std::string Text(std::size_t off, std::size_t width) const;
    // Copies at most `max` characters (and at most dstSize - 1) and terminates.
    void Copy(std::size_t off, std::size_t width, char* dst, std::size_t dstSize, std::size_t max) const;
    // Unsigned decimal: digits up to the first non-digit; none gives 0.
    unsigned long Uint(std::size_t off, std::size_t width) const;
    long Int(std::size_t off, std::size_t width) const;
    unsigned long Hex(std::size_t off, std::size_t width) const;
    double Float(std::size_t off, std::size_t width) const;
    char First(std::size_t off) const;
    // 0.0.0.0 when the text is not a dotted IPv4 address.
    void Ip(std::size_t off, std::size_t width, uint8_t out[4]) const;
    uint32_t Time(std::size_t off, std::size_t width) const;

private:
    const uint8_t* rec_;
    std::size_t size_;
};

// Local-time helpers of the wire ("%Y-%m-%d %H:%M:%S"); 0 / empty for none.
std::string FormatWireTime(uint32_t time);
uint32_t ParseWireTime(const std::string& text);
std::string FormatDotted(const uint8_t ip[4]);
bool ParseDotted(const std::string& text, uint8_t out[4]);

} // namespace ovram::comm
