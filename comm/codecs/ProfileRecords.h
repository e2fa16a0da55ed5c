#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/ProfileRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/ProfileRecords.h"

namespace ovram::comm {

// Codecs of the profile tables of NEs and of the template store for the server driver.
extern const EmsRecordFamily kProfileFamily;

} // namespace ovram::comm
