#pragma once
// The base of the uplink side's status dialogs: tab pages of item and value
// lists lying on one area (static 1035), Refresh, Export and Close as
// buttons and as the pages' menu commands. A refresh empties every value
// first, so a value the new answer does not carry shows empty.

#include <string>
#include <vector>

#include "bridge/StatusItemPages.h"
#include "kit/KTabDialog.h"

namespace ovram {

class CTrunkStatusDlg : public CKTabDialog {
public:
    // Reads and shows the status again.
    virtual void Refresh() = 0;

protected:
    CTrunkStatusDlg(int templateId, int areaId, ui::Window* parent);

    // Adds a page onto the area, with its export file stem; a page without
    // a tab gets one when its data arrives (GiveTab).
    void AddStatusPage(int templateId, CStatusItemPageBase& page, const std::string& title, const std::string& stem,
                       bool withTab);
    void GiveTab(CStatusItemPageBase& page);
    void ClearAllValues();

    void OnFirstShowHook() override;

private:
    void Export();

    struct Entry {
        CStatusItemPageBase* page;
        std::string stem;
    };
    int areaId_;
    std::vector<Entry> pages_;
};

} // namespace ovram
