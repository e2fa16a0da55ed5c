#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/CommandRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/CommandRecords.h"

namespace ovram::comm {

// Codecs of tables 2, 302, 304 to 309, 316 to 318 and 340 to 346 for the server driver.
extern const EmsRecordFamily kCommandFamily;

} // namespace ovram::comm
