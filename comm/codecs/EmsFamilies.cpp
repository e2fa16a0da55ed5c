// Every record family the server driver knows. A static library keeps only the
// objects something refers to, so families are listed here rather than
// registering themselves: add one line per family (see comm/EmsCatalogue.h).
#include "comm/EmsCatalogue.h"
#include "comm/codecs/AlarmRecords.h"
#include "comm/codecs/BridgeRecords.h"
#include "comm/codecs/CommandRecords.h"
#include "comm/codecs/LocationRecords.h"
#include "comm/codecs/LogonRecords.h"
#include "comm/codecs/NeSystemRecords.h"
#include "comm/codecs/PmRecords.h"
#include "comm/codecs/ProfileRecords.h"
#include "comm/codecs/XdslPortRecords.h"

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
