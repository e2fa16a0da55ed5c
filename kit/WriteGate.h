#pragma once
// The write gate: the one place where a change to stored values gets the
// pass it needs to reach a driver (comm/WritePass.h). The dialog base
// (CKDialog's writes) and the frame commands' runner (CCommandRunner) build
// what their contract asks of the write, and the gate lets the write run
// only when nothing stands against it, right before the request: a write
// that did not come through here does not compile.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "comm/WritePass.h"
#include "kit/DialogContract.h"

namespace ovram {

class CDataStore;

// What a write needs to find true: each part left unset is not asked.
struct WriteCheck {
    std::optional<std::uint32_t> ne{};       // the NE still exists
    std::optional<std::uint32_t> targetNe{}; // the NE the write is sent to still exists
    std::optional<std::uint32_t> location{}; // the location still exists
    std::optional<std::string> user{};       // the user still exists
    int userClassAtMost = -1;                // the weakest user class allowed
    bool readMissing = false;                // the read the write waits for failed
    bool showOnly = false;                   // show mode, which writes nothing
    Right right = kNoLetterAsked;            // the write right (letter 0: none)
};

// 0 when the write may go, else the string that says why not, in the order
// the parts are listed above.
int WriteRefusal(CDataStore& store, const WriteCheck& check);

class WriteGate {
public:
    // What a refused write returns; its reason is in `refusal`.
    static constexpr int kRefused = -1;

    // Runs write(pass) when the check finds nothing against it and gives
    // its result; else kRefused, with the string that says why in
    // `refusal` (told by the caller, in its hint line or a box).
    template <class Write>
    [[nodiscard]] static int Through(CDataStore& store, const WriteCheck& check, int& refusal, Write&& write)
    {
        refusal = WriteRefusal(store, check);
        if (refusal != 0)
            return kRefused;
        const comm::WritePass pass;
        return std::forward<Write>(write)(pass);
    }
};

} // namespace ovram
