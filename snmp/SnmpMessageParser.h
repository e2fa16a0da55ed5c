#pragma once
// Turns one received datagram into a CSnmpMessage. The datagram is network
// input: every length is checked against the bytes that are left, and a
// datagram that overruns, is cut short or nests elements where SNMP does not
// put them yields no message at all.

#include "snmp/SnmpMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ovram {

class CSnmpMessageParser {
public:
    CSnmpMessageParser() = default;
    ~CSnmpMessageParser() = default;
    CSnmpMessageParser(const CSnmpMessageParser&) = delete;
    CSnmpMessageParser& operator=(const CSnmpMessageParser&) = delete;

    // True when a message was decoded. A PDU of a type the codec does not
    // handle gives a message without PDU and without bindings.
    bool Parse(const std::uint8_t* data, std::size_t length);
    // Hands the message to the caller; null when parsing produced none.
    std::unique_ptr<CSnmpMessage> Detach() { return std::move(message_); }

private:
    std::unique_ptr<CSnmpMessage> message_;
};

} // namespace ovram
