// Every record family the server driver knows. A static library keeps only the
// objects something refers to, so families are listed here rather than
// registering themselves: add one line per family (see comm/EmsCatalogue.h).
#include "comm/EmsCatalogue.h"
#include "comm/records/AlarmRecords.h"
#include "comm/records/BridgeRecords.h"
#include "comm/records/CommandRecords.h"
#include "comm/records/LocationRecords.h"
#include "comm/records/LogonRecords.h"
#include "comm/records/NeSystemRecords.h"
#include "comm/records/PmRecords.h"
#include "comm/records/ProfileRecords.h"
#include "comm/records/XdslPortRecords.h"

namespace ovram::comm {

const EmsRecordFamily* const kEmsFamilies[] = {
    &kLogonFamily,
    &kLocationFamily,
    &kNeSystemFamily,
    &kAlarmFamily,
    &kCommandFamily,
    &kProfileFamily,
    &kXdslPortFamily,
    &kBridgeFamily,
    &kPmFamily,
    // Further families go here, one line each.
    nullptr,
};

} // namespace ovram::comm
