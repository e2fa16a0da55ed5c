#pragma once
// Whether, and which way, the NE and the server synchronise their
// configurations when the NE comes back: one radio group over the NE
// record's auto-sync mode.

#include <cstdint>

#include "core/wire/layouts/LocationRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeAutoSyncPage : public CKDialog {
public:
    // The page edits the host's record of the NE.
    explicit CNeAutoSyncPage(NeWireRecord& record);
};

// The NE record's auto-sync modes; the record's last word carries them.
inline constexpr std::uint32_t kAutoSyncOff = 0;
inline constexpr std::uint32_t kAutoSyncNeToServer = 1;
inline constexpr std::uint32_t kAutoSyncServerToNe = 2;
// The store's mode of an NE as one the page offers: any mode other than
// off and NE-to-server is server-to-NE.
std::uint32_t OfferedAutoSyncMode(int mode);

} // namespace ovram
