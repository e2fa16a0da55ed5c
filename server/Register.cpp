#include "server/Register.h"

#include <algorithm>
#include <span>
#include <vector>

#include "app/DialogOpeners.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "res/ids/Menus.h"
#include "server/ConfigurationVerificationDlg.h"
#include "server/DatabaseBackupDlgs.h"
#include "server/SynchronizeNeProfilesDlg.h"
#include "server/TemplateDownloadDlg.h"

namespace ovram {

static_assert(opens::AlarmDefinitionDownload::kMaxModels == CTemplateDownloadDlg::kMaxEntries,
              "the alarm definition list hands the download dialog no more NE models than it holds");

void RegisterServerCommands()
{
    CMainFrame::RegisterCommand(ID_SYNC_NE_PROFILES, [](CMainFrame& frame) {
        // The server's template store does not exist in direct control.
        if (App().IsDirectControl() != 0)
            return;
        CSynchronizeNeProfilesDlg dlg;
        const std::uint32_t location = frame.GetSelectedLocation();
        dlg.SetLocationId(static_cast<int>(location != 0 ? location : App().UserScope()));
        const CEntityRef entity = frame.GetSelectedEntity();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), entity.Index() != 0 ? &entity : nullptr);
        dlg.DoModal();
    });
    CMainFrame::RegisterCommand(ID_SERVER_DB_BACKUP, [](CMainFrame&) {
        // The server's own database: nothing of it exists in direct control.
        if (App().IsDirectControl() != 0)
            return;
        CDatabaseBackupFileListDlg dlg;
        dlg.DoModal();
    });
    CMainFrame::RegisterCommand(ID_VERIFY_CONFIGURATION, [](CMainFrame& frame) {
        // The server's templates do not exist in direct control.
        if (App().IsDirectControl() != 0)
            return;
        CConfigurationVerificationDlg dlg;
        dlg.SetLocationId(static_cast<int>(frame.GetSelectedLocation()));
        const CEntityRef entity = frame.GetSelectedEntity();
        dlg.SetNeEntity(static_cast<int>(frame.GetSelectedNe()), entity.Index() != 0 ? &entity : nullptr);
        dlg.DoModal();
    });
    // Alarm definitions of every NE model, each NE getting its model's.
    RegisterOpener<opens::AlarmDefinitionDownload>(
        [](std::uint32_t locationId, std::uint32_t neId, const std::vector<opens::AlarmDefinitionDownload::Model>& models) {
            CTemplateDownloadDlg dlg;
            dlg.SetDescription("Alarm Definition");
            dlg.SetAllModels(0);
            const std::size_t count = std::min<std::size_t>(models.size(), CTemplateDownloadDlg::kMaxEntries);
            for (std::size_t i = 0; i < count; ++i)
                dlg.SetEntry(static_cast<int>(i), models[i].neModelType,
                             CPreparedRequest::Of(kTableAlarmDefinitions,
                                                  std::span<const AlarmDefinitionRecord>(models[i].records)));
            dlg.SetLocationId(static_cast<int>(locationId));
            dlg.SetNeEntity(static_cast<int>(neId));
            dlg.DoModal();
        });
}

} // namespace ovram
