#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/LocationRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/LocationRecords.h"

namespace ovram::comm {

// Codecs of tables 20 to 34 for the server driver.
extern const EmsRecordFamily kLocationFamily;

} // namespace ovram::comm
