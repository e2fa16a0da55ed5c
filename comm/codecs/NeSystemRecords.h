#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/NeSystemRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/NeSystemRecords.h"

namespace ovram::comm {

// Codecs of tables 300, 301, 303, 310 and 323 for the server driver.
extern const EmsRecordFamily kNeSystemFamily;

} // namespace ovram::comm
