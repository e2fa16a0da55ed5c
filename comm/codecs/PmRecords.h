#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/PmRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/PmRecords.h"

namespace ovram::comm {

// The server sends no time with the 15-minute history: record i of a reply
// decoded at `now` ends at the last quarter-hour boundary minus i quarters.
uint32_t HistoryIntervalEnd(uint32_t now, uint32_t index);

// Codecs of tables 100 to 115, 600 to 619 and 700 for the server driver.
extern const EmsRecordFamily kPmFamily;

} // namespace ovram::comm
