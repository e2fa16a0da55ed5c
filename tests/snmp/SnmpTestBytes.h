/*
 * Builds the bytes of SNMP messages from the inside out: the parts are joined, each enclosing
 * element then gets its tag and a length counted from its finished content, and the outer SEQUENCE
 * comes last. The helpers share no state and return fresh vectors, so calls nest freely in one
 * expression.
 */
#pragma once
// Hand-built BER for the tests: independent of the codec under test, so that
// an encoder fault and a decoder fault cannot cancel out.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ovram::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The length takes the shortest form for its size: 127 content bytes give 7F, 200 give 81 C8 and
// 300 give 82 01 2C. Content must stay within 65535 bytes, as two length bytes are the most
// written here.
inline Bytes Tlv(std::uint8_t tag, const Bytes& content)
{
    Bytes out{tag};
    const std::size_t n = content.size();
    if (n < 128) {
        out.push_back(static_cast<std::uint8_t>(n));
    } else if (n < 256) {
        out.insert(out.end(), {0x81, static_cast<std::uint8_t>(n)});
    } else {
        out.insert(out.end(), {0x82, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline Bytes Str(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline Bytes Seq(std::initializer_list<Bytes> parts) { return Tlv(0x30, Cat(parts)); }
inline Bytes Int1(std::uint8_t v) { return {0x02, 0x01, v}; }
// 1.3.6.1.2.1.1.3.0 (sysUpTime.0)
inline Bytes SysUpTimeName() { return {0x06, 0x08, 0x2B, 0x06, 0x01, 0x02, 0x01, 0x01, 0x03, 0x00}; }
// 1.3.6.1.6.3.1.1.4.1.0 (snmpTrapOID.0)
inline Bytes TrapOidName() { return {0x06, 0x0A, 0x2B, 0x06, 0x01, 0x06, 0x03, 0x01, 0x01, 0x04, 0x01, 0x00}; }

inline Bytes Message(std::uint8_t version, const std::string& community, std::uint8_t pduTag, const Bytes& pduBody)
{
    return Seq({Int1(version), Tlv(0x04, Str(community)), Tlv(pduTag, pduBody)});
}

} // namespace ovram::test
