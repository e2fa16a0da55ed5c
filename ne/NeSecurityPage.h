#pragma once
// The NE's SNMP access and FTP login: community, SNMP version, FTP user,
// FTP password and its verification. The page holds and shows the values;
// its host fills them, checks them on OK and sends them. "Community List"
// opens the NE's community table.

#include <string>

#include "kit/KDialog.h"

namespace ovram {

struct NeSecurityValues {
    std::string community;
    std::string ftpUser;
    std::string ftpPassword;
    std::string verification;
    int versionIndex = 0; // 0 "SNMP v1", 1 "SNMP v2c"
};

class CNeSecurityPage : public CKDialog {
public:
    CNeSecurityPage();

    NeSecurityValues values;
    // A host that has no use for the community table hides its button.
    void HideCommunityList(bool hide) { hideCommunityList_ = hide; }

    void OnFirstShowHook() override;

protected:
    bool OnInitDialog() override;

private:
    void OnCommunityList();

    bool hideCommunityList_ = false;
};

} // namespace ovram
