#include "comm/EmsPduLogMask.h"

#include <algorithm>
#include <cstring>

#include "comm/EmsPdu.h"

namespace ovram::comm {

namespace {

// Where the codecs of comm/codecs/ put each credential in the text record
// of its class. A record shorter than a slot (the NE short list of the
// log-on shares the NE class) simply has nothing there.
constexpr EmsCredentialSlot kCredentialSlots[] = {
    {21, 95, 21},    // NE: SNMP community
    {21, 155, 38},   // NE: FTP password
    {26, 17, 11},    // user account and log-on: password digest
    {31, 17, 11},    // online user: password digest
    {44, 163, 21},   // server options: trap community
    {62, 23, 17},    // firmware upgrade: FTP password
    {80, 16, 21},    // NE trap manager: community
    {86, 42, 21},    // auto-discovery range: community
    {111, 0, 21},    // NE SNMP community: the community itself
    {126, 17, 17},   // NE user account: password
};

} // namespace

std::span<const EmsCredentialSlot> EmsCredentialSlots() { return kCredentialSlots; }

std::vector<uint8_t> CopyPduForLog(const uint8_t* pdu)
{
    CEmsPdu view;
    if (pdu == nullptr || view.Attach(pdu, 0) != 0)
        return {};
    std::vector<uint8_t> copy(pdu, pdu + view.Size());
    CEmsPdu shown;
    if (shown.Attach(copy.data(), 0) != 0)
        return {};
    for (const EmsCredentialSlot& c : kCredentialSlots) {
        if (c.cid != shown.Cid() || c.offset >= shown.RecordSize())
            continue;
        const std::size_t width = std::min<std::size_t>(c.width, shown.RecordSize() - c.offset);
        for (uint32_t i = 0; i < shown.RecordCount(); ++i)
            std::memset(shown.GetRecord(i) + c.offset, 0, width);
    }
    return copy;
}

} // namespace ovram::comm
