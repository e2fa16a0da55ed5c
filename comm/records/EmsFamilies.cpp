// Every record family the server driver knows. A static library keeps only the
// objects something refers to, so families are listed here rather than
// registering themselves: add one line per family (see comm/EmsCatalogue.h).
#include "comm/EmsCatalogue.h"
#include "comm/records/LogonRecords.h"

namespace ovram::comm {

const EmsRecordFamily* const kEmsFamilies[] = {
    &kLogonFamily,
    // Further families go here, one line each.
    nullptr,
};

} // namespace ovram::comm
