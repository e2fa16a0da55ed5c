#pragma once
// The server driver's codec of these records: the layouts live below the
// drivers (core/wire/layouts/AlarmRecords.h), shared with the dialogs and the
// direct-control driver.

#include "comm/EmsCatalogue.h"
#include "core/wire/layouts/AlarmRecords.h"

namespace ovram::comm {

// Size of the alarm record the data store applies (tables 325, 330).
inline constexpr uint32_t kEntityAlarmRecordSize = 60;

// Codecs of tables 145, 325, 327, 328, 330 to 333 and 335 to 337 for the server
// driver (the subscription, 334, is sent by the driver itself after log-on).
extern const EmsRecordFamily kAlarmFamily;

} // namespace ovram::comm
