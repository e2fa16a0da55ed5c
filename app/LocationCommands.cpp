#include "app/LocationCommands.h"

#include "app/ClientOptionsDlg.h"
#include "app/CommandTable.h"
#include "app/LocationDlg.h"
#include "app/LocationListDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"

namespace ovram {

std::uint32_t LocationOrScope(const CMainFrame& frame)
{
    const std::uint32_t current = frame.GetSelectedLocation();
    return current != 0 ? current : App().UserScope();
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
