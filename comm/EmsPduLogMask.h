#pragma once
// What the PDU log may see of a server PDU. The driver hands the log a copy
// in which every credential slot of the records (passwords, password
// digests, SNMP communities) is blanked in full; the PDU on the wire keeps
// them. This table is the one place that knows where credentials lie in the
// server's text records, so the window and its file never get one to hide.

#include <cstdint>
#include <span>
#include <vector>

namespace ovram::comm {

// One credential slot of a server text record: every record of every
// function of the class carries it at the same place.
struct EmsCredentialSlot {
    uint16_t cid;
    uint16_t offset;
    uint16_t width;
};

// Every credential slot, class by class.
std::span<const EmsCredentialSlot> EmsCredentialSlots();

// A copy of the PDU (length word first, 70 + RealCount x UnitSize bytes as
// far as the length word covers them) with its credential slots zeroed;
// empty when `pdu` is null.
std::vector<uint8_t> CopyPduForLog(const uint8_t* pdu);

} // namespace ovram::comm
