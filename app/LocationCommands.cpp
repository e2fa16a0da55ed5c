#include "app/LocationCommands.h"

#include "app/ClientOptionsDlg.h"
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

std::vector<FrameCommand> LocationCommands()
{
    return {
        {ID_EDIT_LOCATION,
         [](CMainFrame& f) { (void)OpenLocationDialog(kAccessModify, f.GetSelectedLocation(), 0); }},
        {ID_SHOW_LOCATION, [](CMainFrame& f) { (void)OpenLocationDialog(kAccessShow, f.GetSelectedLocation(), 0); }},
        {ID_ADD_SUB_LOCATION,
         [](CMainFrame& f) {
             const std::uint32_t current = f.GetSelectedLocation();
             if (current != 0)
                 (void)OpenLocationDialog(kAccessAdd, 0, current);
             else
                 (void)OpenLocationDialog(kAccessAdd, App().UserScope(), App().UserScope());
         }},
        {ID_LOCATION_MANAGEMENT, [](CMainFrame& f) { (void)OpenLocationListDialog(LocationOrScope(f)); }},
        {ID_SUB_LOCATION_MANAGEMENT, [](CMainFrame& f) { (void)OpenLocationListDialog(LocationOrScope(f)); }},
        {ID_CLIENT_OPTIONS, [](CMainFrame&) { (void)OpenClientOptionsDialog(); }},
    };
}

} // namespace ovram
