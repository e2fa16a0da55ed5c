#include "app/LocationCommands.h"

#include "app/ClientOptionsDlg.h"
#include "app/CommandTable.h"
#include "app/LocationDlg.h"
#include "app/LocationListDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "res/ids/Menus.h"

namespace ovram {

std::uint32_t LocationOrScope(const CMainFrame& frame)
{
    const std::uint32_t current = frame.GetSelectedLocation();
    return current != 0 ? current : App().UserScope();
}

int OpenLocationDialog(std::uint8_t mode, std::uint32_t locationId, std::uint32_t superiorId)
{
    CLocationDlg dlg;
    dlg.SetAccessMode(mode);
    dlg.SetLocation(locationId, superiorId);
    return dlg.DoModal();
}

int OpenLocationListDialog(std::uint32_t locationId)
{
    CLocationListDlg dlg;
    dlg.SetLocationId(static_cast<int>(locationId));
    return dlg.DoModal();
}

int OpenClientOptionsDialog()
{
    CClientOptionsDlg dlg;
    return dlg.DoModal();
}

void RegisterLocationDialogs()
{
    // An add goes under the parent the command chose; edit and show take the
    // current location itself.
    RegisterCommandDialog<CLocationDlg>("CLocationDlg", [](CLocationDlg& d, const CommandContext& c) {
        d.SetLocation(static_cast<std::uint32_t>(c.locationId), static_cast<std::uint32_t>(c.parentLocationId));
    });
    RegisterCommandDialog<CLocationListDlg>("CLocationListDlg");
    RegisterCommandDialog<CClientOptionsDlg>("CClientOptionsDlg");
}

} // namespace ovram
