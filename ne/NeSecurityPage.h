#pragma once
// The NE's SNMP access and FTP login: community, SNMP version, FTP user,
// FTP password and its verification. The page edits its host's record of
// the NE; the host fills it, checks it on OK and sends it. "Community List"
// opens the NE's community table.

#include <string>

#include "core/wire/layouts/LocationRecords.h"
#include "kit/KDialog.h"

namespace ovram {

class CNeSecurityPage : public CKDialog {
public:
    // The record's SNMP version is 0 (v1) or 1 (v2c): the combo's index.
    explicit CNeSecurityPage(NeWireRecord& record);

    NeWireRecord& Record() { return record_; }
    // The password typed again: the record has no room for it.
    std::string verification;
    // A host that has no use for the community table hides its button.
    void HideCommunityList(bool hide) { hideCommunityList_ = hide; }

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;

private:
    void OnCommunityList();

    NeWireRecord& record_;
    bool hideCommunityList_ = false;
};

} // namespace ovram
