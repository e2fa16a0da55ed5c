#pragma once
// The runner the frame's own commands send through, with the check every
// stored change makes just before its request (kit/WriteGate.h, shared with
// the dialog base's writes).
//
// A frame command (reset, write flash, delete an NE, ...) is no dialog: it
// has no read and no show mode, but a right, the NE it acts on and often a
// question. Its contract says those once; the runner asks the same check a
// dialog's write asks, before the question and again just before the
// request (the NE may go while the question is open), and tells a refusal
// in a box, since there is no hint line to tell it in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "kit/DialogContract.h"
#include "kit/WriteGate.h"

namespace ovram {

// A frame command's contract.
struct CommandContract {
    Right right = kNoLetterAsked;
    bool needsNe = false;    // the NE it acts on must exist ("Unknown NE")
    int confirm = 0;         // the question asked before the request; 0: none
    // The table the command reads before it acts (a state it depends on),
    // under the failure title; the read asks no right of its own.
    std::optional<TableCode> reads{};
    unsigned failureTitle = 0;
    int doneMessage = 0;     // told when the request succeeded; 0: nothing
};

class CCommandRunner {
public:
    static constexpr int kRefused = WriteGate::kRefused;

    CCommandRunner(const CommandContract& contract, std::uint32_t neId) : contract_(contract), neId_(neId) {}

    // The check, a refusal told in a box: true when the command may go on.
    [[nodiscard]] bool May() const;
    // The check, then the contract's question when it has one: true when
    // the command may go on and the answer was Yes. A refused command asks
    // nothing.
    [[nodiscard]] bool Confirmed() const;

    // The change request to the NE (0: the server) under the wait window,
    // checked again just before it; the contract's failure title, its done
    // message on success. kRefused when refused, else 0 or a driver code.
    template <class Record>
    [[nodiscard]] int Send(TableCode table, const Record& record) const
    {
        std::vector<std::uint8_t> none;
        return Finish(Through([&](const comm::WritePass& pass) {
            return Run(
                [&](comm::CNetDrv& driver, const comm::RequestOptions& options) {
                    return comm::Modify(pass, driver, table, record, none, options);
                },
                {.neId = neId_, .failureTitle = contract_.failureTitle}, true);
        }));
    }
    // The contract's read, under the wait window: 0, or a driver code (the
    // driver's box told it, titled with the contract's failure title unless
    // the read names its own).
    template <class Key, class Reply>
    [[nodiscard]] int Read(const Key& key, std::vector<Reply>& rows, unsigned failureTitle = 0) const
    {
        return Run(
            [&](comm::CNetDrv& driver, const comm::RequestOptions& options) {
                return comm::Query(driver, contract_.reads.value(), key, rows, options);
            },
            {.neId = neId_, .failureTitle = failureTitle != 0 ? failureTitle : contract_.failureTitle}, true);
    }
    // A read after the command of the records its change made stale (of the
    // NE, 0: the server), without a failure box; its replies feed the data
    // store. Under the wait window it waits the driver's own time-out.
    template <class Key>
    int Refresh(TableCode table, const Key& key, std::uint32_t neId, bool underWait) const
    {
        std::vector<std::uint8_t> ignored;
        return Run(
            [&](comm::CNetDrv& driver, comm::RequestOptions options) {
                if (underWait)
                    options.timeoutMs = driver.GetTimeout();
                return comm::Query(driver, table, key, ignored, options);
            },
            {.neId = neId}, underWait);
    }

    // Stops the request the current driver is waiting on, if any.
    static void CancelCurrent();

private:
    using RequestFn = std::function<int(comm::CNetDrv&, const comm::RequestOptions&)>;
    using WriteFn = std::function<int(const comm::WritePass&)>;
    int Run(const RequestFn& request, comm::RequestOptions options, bool underWait) const;
    // The write gate with the contract's check, a refusal told in a box:
    // kRefused, or what write returned.
    int Through(const WriteFn& write) const;
    WriteCheck Check() const;
    int Finish(int result) const;

    CommandContract contract_;
    std::uint32_t neId_;
};

} // namespace ovram
