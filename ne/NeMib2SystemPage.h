#pragma once
// The NE's MIB-2 system group, shown from its host's record: description,
// object id, up time and services are read-only; contact, name and place
// may be edited where the host allows it.

#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeMib2SystemPage : public CKDialog {
public:
    // The page edits the host's record of the group.
    explicit CNeMib2SystemPage(NeMib2SystemRecord& record);

    void OnFirstShowHook() override;
};

} // namespace ovram
