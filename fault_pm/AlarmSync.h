#pragma once
// Alarm synchronisation of the selected NE (the frame's "Alarm Sync"
// command): the NE's current alarms are fetched again (the server sends
// them as notifications, the direct-control driver answers with the NE's
// alarm table), then its line cards; the data store applies both.

#include <cstdint>

namespace ovram {

// Synchronises the NE's alarms on the current driver. A user without the
// right gets "No privilege" and nothing is sent. 0, or a driver code (the
// driver has shown its failure), or -1 when refused.
int RunAlarmSync(std::uint32_t neId);

} // namespace ovram
