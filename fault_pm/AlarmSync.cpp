#include "fault_pm/AlarmSync.h"

#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "kit/CommWaitDlg.h"
#include "kit/MessageOps.h"
#include "res/ids/Strings.h"

namespace ovram {

int RunAlarmSync(std::uint32_t neId)
{
    // Any user may have an NE's alarms fetched again: it changes nothing on
    // the NE, and the server decides what it sends back.
    comm::CNetDrv* driver = BaseHost().CurrentDriver();
    CRequestWaitDialog wait;
    // Neither request reads its one-byte record.
    const std::uint8_t unused = 0;
    std::vector<std::uint8_t> none;
    const int rc = comm::Modify(*driver, kTableAlarmSync, unused, none,
                                {.neId = neId, .failureTitle = IDS_FAIL_ALARM_SYNC, .wait = &wait});
    if (rc != 0)
        return rc;
    // The boards follow whatever the answer; the data store applies them.
    std::vector<BoardRecord> boards;
    (void)comm::Query<kTableBoards>(*driver, unused, boards,
                      {.neId = neId, .failureTitle = IDS_FAIL_QUERY, .wait = &wait});
    (void)ShowErrorMessage(IDS_DONE_ALARM_SYNC);
    return 0;
}

} // namespace ovram
