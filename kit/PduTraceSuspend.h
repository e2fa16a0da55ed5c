#pragma once
// A series of requests (a batch, a download, a page fill) would flood the PDU
// log window one PDU at a time; for the life of this object the window stops
// showing each PDU and is cleared, and it shows them again afterwards,
// whichever way the series ends.

namespace ovram {

class CPduTraceSuspend {
public:
    CPduTraceSuspend();
    ~CPduTraceSuspend();
    CPduTraceSuspend(const CPduTraceSuspend&) = delete;
    CPduTraceSuspend& operator=(const CPduTraceSuspend&) = delete;
};

} // namespace ovram
