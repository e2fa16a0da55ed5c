#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/BridgeRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/BridgeRecords.h"

namespace ovram::comm {

// Codecs of tables 480 to 522 and 710 to 716 for the server driver.
extern const EmsRecordFamily kBridgeFamily;

} // namespace ovram::comm
