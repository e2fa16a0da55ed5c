#include "fault_pm/AlarmSync.h"

#include <vector>

#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/CommandRunner.h"
#include "kit/MessageOps.h"
#include "res/ids/Strings.h"

namespace ovram {

int RunAlarmSync(std::uint32_t neId)
{
    // Any user may have an NE's alarms fetched again: it changes nothing on
    // the NE, and the server decides what it sends back. The NE must still
    // be there when the request goes, as for every frame command.
    const CCommandRunner sync({.needsNe = true, .reads = kTableBoards, .failureTitle = IDS_FAIL_ALARM_SYNC}, neId);
    // Neither request reads its one-byte record.
    const std::uint8_t unused = 0;
    if (const int rc = sync.Send(kTableAlarmSync, unused); rc != 0)
        return rc;
    // The boards follow whatever the answer; the data store applies them.
    std::vector<BoardRecord> boards;
    (void)sync.Read(unused, boards, IDS_FAIL_QUERY);
    (void)ShowErrorMessage(IDS_DONE_ALARM_SYNC);
    return 0;
}

} // namespace ovram
