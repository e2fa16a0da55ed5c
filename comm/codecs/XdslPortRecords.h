#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/XdslPortRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/XdslPortRecords.h"

namespace ovram::comm {

// Codecs of tables 400 to 472, 630 and 661 to 666 for the server driver.
extern const EmsRecordFamily kXdslPortFamily;

} // namespace ovram::comm
