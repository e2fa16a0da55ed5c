#pragma once
// The server driver's codec of the log-on, user-account and server
// administration records: the layouts live below the drivers
// (core/wire/layouts/LogonRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LogonRecords.h"

namespace ovram::comm {

// Text record sizes the server expects.
inline constexpr uint32_t kAccountUnitSize = 282;
inline constexpr uint32_t kUserLogUnitSize = 186;

extern const EmsRecordFamily kLogonFamily;

} // namespace ovram::comm
