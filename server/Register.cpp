/*
 * Ties the server windows to the names by which commands open them, and supplies the opener that
 * downloads alarm definitions. That opener turns each NE model's records into a prepared request,
 * hands these to the download dialog as its entries and runs it modally for the given location and
 * NE.
 */
#include "server/Register.h"

#include <algorithm>
#include <span>
#include <vector>

#include "app/CommandTable.h"
#include "kit/DialogOpeners.h"
#include "server/ConfigurationVerificationDlg.h"
#include "server/DatabaseBackupDlgs.h"
#include "server/ServerHostDlgs.h"
#include "server/ServerManagementDlgs.h"
#include "server/SynchronizeNeProfilesDlg.h"
#include "server/TemplateDownloadDlg.h"

namespace ovram {

// The opener below also clamps its count, which would silently drop models if the two limits ever
// drifted apart; this stops the build instead.
static_assert(opens::AlarmDefinitionDownload::kMaxModels == CTemplateDownloadDlg::kMaxEntries,
              "the alarm definition list hands the download dialog no more NE models than it holds");

void RegisterServerCommands()
{
    // The server's own windows: in direct control their requests fail on
    // the server's tables and the dialogs say so themselves.
    RegisterCommandDialog<CSynchronizeNeProfilesDlg>("CSynchronizeNeProfilesDlg");
    RegisterCommandDialog<CDatabaseBackupFileListDlg>("CDatabaseBackupFileListDlg");
    RegisterCommandDialog<CConfigurationVerificationDlg>("CConfigurationVerificationDlg");
    RegisterCommandDialog<CServerManagementDlg>("CServerManagementDlg");
    RegisterCommandDialog<CServerSystemMonitoringDlg>("CServerSystemMonitoringDlg");
    RegisterCommandDialog<CServerSystemDateTimeDlg>("CServerSystemDateTimeDlg");
    // Alarm definitions of every NE model, each NE getting its model's.
    RegisterOpener<opens::AlarmDefinitionDownload>(
        [](std::uint32_t locationId, std::uint32_t neId, const std::vector<opens::AlarmDefinitionDownload::Model>& models) {
            // A new dialog for each call, so no entries or rights are left over from an earlier
            // download.
            CTemplateDownloadDlg dlg;
            dlg.SetDescription("Alarm Definition");
            dlg.SetAllModels(0);
            dlg.AddWriteRight({PrivilegeFunction::AlarmDefinitions, access::kModify});
            const std::size_t count = std::min<std::size_t>(models.size(), CTemplateDownloadDlg::kMaxEntries);
            // Of copies the records, so the entries do not depend on the caller's models staying
            // alive.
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
