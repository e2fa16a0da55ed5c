#pragma once
// The pass a change of stored values carries to the driver. Every call that
// can change what an NE or the server stores takes one: the typed Modify,
// Create and Delete (comm/TypedRequest.h), RequestRecords, the raw requests
// of CNetDrv, the SNMP manager's Set, and the start of an upload to an NE.
// Only these make one:
//  - the write gate of the window kit (kit/WriteGate.h), after the dialog's
//    contract or the frame command's check found nothing against the write;
//  - the session's own requests (comm/SessionRequests.h): the log-on with
//    its alarm subscription and its clock set, the log-off and the answer to
//    the server's keep-alive, each a named request of a fixed table;
//  - a driver, for the changes its worker carries out (the direct-control
//    driver's SNMP Sets), each of which reached it with a pass;
//  - the tests' own road (tests/support/TestWriteRoad.h), which no code of
//    the program can include.
// A pass lives on the stack of the one that made it for one write: it can
// be neither copied nor moved, so no caller keeps one for a later write
// that skipped the check. A road to a change that has no pass does not
// compile.

namespace ovram {
class WriteGate;
} // namespace ovram

namespace ovram::comm {

class SessionRequests;
class CNetDrv;
// Defined in tests/support/TestWriteRoad.h alone.
struct TestWriteRoad;

class WritePass {
public:
    WritePass(const WritePass&) = delete;
    WritePass& operator=(const WritePass&) = delete;
    WritePass(WritePass&&) = delete;
    WritePass& operator=(WritePass&&) = delete;
    ~WritePass() = default;

private:
    WritePass() = default;
    friend class ::ovram::WriteGate;
    friend class SessionRequests;
    friend class CNetDrv;
    friend struct TestWriteRoad;
};

// What a call that changes stored values says when it is made without a
// pass (the static_assert of the typed calls of comm/TypedRequest.h).
#define OVRAM_WRITE_GATE_MESSAGE                                                                                 \
    "a change goes to the driver only with the write gate's pass (comm/WritePass.h): a dialog writes through "  \
    "its base (Write, WriteRecords, WriteRequest), a frame command through CCommandRunner"

namespace detail {
// False for every argument list: a static_assert on it fails only when the
// template it stands in is chosen, that is, when a change has no pass.
template <class... Args>
inline constexpr bool kWithoutWritePass = false;
} // namespace detail

} // namespace ovram::comm
