#pragma once
// Who may stop a ping run. Each caller that starts runs which a later run of
// its own must stop (the ping dialog, the traceroute) owns one counter; a
// run stays current while its session number is its counter minus one
// (modulo 256). Runs of other owners, and runs with no owner at all, never
// see this counter move: the SNMP driver's re-ping on its agent thread and a
// ping dialog's worker cannot stop each other.

#include <atomic>
#include <cstdint>

namespace ovram::icmp {

class CPingSessionCounter {
public:
    // The session number for a new run; the counter moves past it, so every
    // earlier run of this owner stops at its next check.
    [[nodiscard]] uint8_t Take() { return counter_.fetch_add(1); }
    // Stops the owner's running runs (a dialog that closes).
    void Advance() { counter_.fetch_add(1); }
    // Starts numbering again at 0, which stops the owner's running runs but a
    // run numbered 255 (a dialog that opens).
    void Reset() { counter_.store(0); }
    [[nodiscard]] uint8_t Value() const { return counter_.load(); }
    [[nodiscard]] bool IsCurrent(uint8_t session) const
    {
        return static_cast<uint8_t>(counter_.load() - 1) == session;
    }

private:
    std::atomic<uint8_t> counter_{0};
};

} // namespace ovram::icmp
