#pragma once
// Alarm synchronisation of the selected NE (the frame's "Alarm Sync"
// command): the NE's current alarms are fetched again (the server sends
// them as notifications, the direct-control driver answers with the NE's
// alarm table), then its line cards; the data store applies both.

#include <cstdint>

namespace ovram {

// Synchronises the NE's alarms on the current driver, for a user of any
// class, the NE checked right before the request as for every frame
// command. 0, CCommandRunner::kRefused (an NE gone, told in a box), or a
// driver code (the driver has shown its failure).
int RunAlarmSync(std::uint32_t neId);

} // namespace ovram
