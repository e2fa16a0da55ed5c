#include "ne/FrameCommands.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "app/MainFrame.h"
#include "comm/TypedRequest.h"
#include "core/LocationRecord.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/TextCompare.h"
#include "core/TextFields.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "fault_pm/AlarmSync.h"
#include "core/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/CommandRunner.h"
#include "kit/MessageOps.h"
#include "ne/Telnet.h"
#include "platform/Messages.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr Right kExecuteOnNes{PrivilegeFunction::Nes, access::kExecute};

// The requests that carry nothing the peer reads.
constexpr std::uint8_t kUnused = 0;

} // namespace

void OnReset(CMainFrame& frame)
{
    const std::uint32_t neId = frame.GetSelectedNe();
    if (!CCommandRunner({.right = kExecuteOnNes, .needsNe = true}, neId).May())
        return;
    // What each level of the selection resets; a sub-port cannot be reset
    // on its own.
    struct Reset {
        int level;
        TableCode table;
        int question;
        unsigned failure;
        int done;
    };
    static constexpr Reset kResets[] = {
        {kLevelNe, kTableReboot, IDS_ASK_RESET_NE, IDS_FAIL_RESET_NE, IDS_DONE_RESET_NE},
        {kLevelShelf, kTableReboot, IDS_ASK_RESET_NE, IDS_FAIL_RESET_NE, IDS_DONE_RESET_NE},
        {kLevelSlot, kTableBoardReset, IDS_ASK_RESET_CARD, IDS_FAIL_RESET_CARD, IDS_DONE_RESET_CARD},
        {kLevelPort, kTablePortReset, IDS_ASK_RESET_PORT, IDS_FAIL_RESET_PORT, IDS_DONE_RESET_PORT},
    };
    const int level = frame.GetSelectedAddress().count;
    const EntityIndexRecord entity{frame.GetSelectedEntity().Index()};
    for (const Reset& r : kResets) {
        if (r.level != level)
            continue;
        const CCommandRunner reset({.right = kExecuteOnNes, .needsNe = true, .confirm = r.question,
                                    .failureTitle = r.failure, .doneMessage = r.done},
                                   neId);
        if (!reset.Confirmed())
            return;
        // The NE's own reboot carries nothing the peer reads.
        if (r.table == kTableReboot)
            (void)reset.Send(r.table, kUnused);
        else
            (void)reset.Send(r.table, entity);
        return;
    }
}

// Each command below takes what it acts on from the selection when it is
// given, before its question: while the question is open the frame goes on
// refreshing, and a rebuilt tree may move the selection, so a Yes must act
// on what the person was asked about.

void OnSaveConfiguration(CMainFrame& frame)
{
    const CCommandRunner flash({.right = kExecuteOnNes, .needsNe = true, .confirm = IDS_ASK_WRITE_FLASH,
                                .failureTitle = IDS_FAIL_WRITE_FLASH, .doneMessage = IDS_DONE_WRITE_FLASH},
                               frame.GetSelectedNe());
    if (flash.Confirmed())
        (void)flash.Send(kTableWriteFlash, kUnused);
}

void OnEraseConfiguration(CMainFrame& frame)
{
    const CCommandRunner erase({.right = kExecuteOnNes, .needsNe = true, .confirm = IDS_ASK_ERASE_FLASH,
                                .failureTitle = IDS_FAIL_WRITE_FLASH, .doneMessage = IDS_DONE_ERASE_FLASH},
                               frame.GetSelectedNe());
    if (erase.Confirmed())
        (void)erase.Send(kTableEraseConfig, kUnused);
}

namespace {

// Every kind of the NE's configuration at once.
ProfileKindFlags WholeConfiguration()
{
    ProfileKindFlags flags{};
    flags.all = 1;
    return flags;
}

} // namespace

void OnDownloadConfiguration(CMainFrame& frame)
{
    const CCommandRunner download({.right = kExecuteOnNes, .needsNe = true, .confirm = IDS_ASK_DOWNLOAD_CONFIG,
                                   .failureTitle = IDS_FAIL_CONFIG_SYNC, .doneMessage = IDS_DONE_CONFIG_SYNC_RESET},
                                  frame.GetSelectedNe());
    if (download.Confirmed())
        (void)download.Send(kTableNeConfigDownload, WholeConfiguration());
}

void OnUploadConfiguration(CMainFrame& frame)
{
    const std::uint32_t neId = frame.GetSelectedNe();
    const CCommandRunner upload({.right = kExecuteOnNes, .needsNe = true, .confirm = IDS_ASK_UPLOAD_CONFIG,
                                 .failureTitle = IDS_FAIL_CONFIG_SYNC},
                                neId);
    if (!upload.Confirmed() || upload.Send(kTableNeConfigUpload, WholeConfiguration()) != 0)
        return;
    CDataStore& store = BaseHost().Store();
    {
        // The NE's equipment is what the server now holds: empty the tree
        // until the NE list and the boards below fill it again.
        const CStoreLock hold(store, kStorePassWaitMs);
        if (CNeRecord* ne = store.FindNe(neId))
            SetEntityType(ne, 1, 1, 1);
    }
    (void)upload.Refresh(kTableNes, kUnused, 0, true);
    (void)upload.Refresh(kTableBoards, kUnused, neId, false);
    const EntityIndexRecord all{0};
    (void)upload.Refresh(kTableCurrentAlarms, all, neId, false);
    // The follow-up replies feed the data store; the upload itself succeeded.
    (void)ShowErrorMessage(IDS_DONE_CONFIG_SYNC);
}

namespace {

// A delete from the frame's menu: the right to delete the function's
// records, asked first, "Fail to delete" on failure and done when sent.
CCommandRunner DeleteRunner(PrivilegeFunction function, std::uint32_t neId, bool needsNe)
{
    return CCommandRunner({.right = {function, access::kDelete},
                           .needsNe = needsNe,
                           .confirm = IDS_ASK_DELETE,
                           .failureTitle = IDS_FAIL_DELETE,
                           .doneMessage = IDS_DONE_DELETE_FILE},
                          neId);
}

} // namespace

void OnDeleteLocation(CMainFrame& frame)
{
    LocationWireRecord record{};
    record.locationId = frame.GetSelectedLocation();
    const CCommandRunner remove = DeleteRunner(PrivilegeFunction::Locations, 0, false);
    if (!remove.Confirmed())
        return;
    {
        const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
        if (const CLocationRecord* location = BaseHost().Store().FindLocation(record.locationId))
            CopyCut(record.name, location->name);
    }
    (void)remove.Send(kTableLocationDelete, record);
}

void OnDeleteNe(CMainFrame& frame)
{
    NeWireRecord record{};
    record.neId = frame.GetSelectedNe();
    const CCommandRunner remove = DeleteRunner(PrivilegeFunction::Nes, record.neId, true);
    if (!remove.Confirmed())
        return;
    {
        const CStoreLock hold(BaseHost().Store(), kStorePassWaitMs);
        if (const CNeRecord* ne = BaseHost().Store().FindNe(record.neId))
            CopyCut(record.name, ne->name);
    }
    (void)remove.Send(kTableNeDelete, record);
}

void OnDeleteMember(CMainFrame& frame)
{
    const std::string user = frame.GetUserName();
    const CCommandRunner remove = DeleteRunner(PrivilegeFunction::UserAccounts, 0, false);
    if (!remove.Confirmed())
        return;
    if (CompareText(user.c_str(), BaseHost().Store().LoginUser()) == 0) {
        (void)ShowErrorMessage(IDS_ERR_DATA_IN_USE);
        return;
    }
    UserDataRecord record{};
    CopyCut(record.name, user.c_str());
    (void)remove.Send(kTableDeleteUser, record);
}

void OnHelp(CMainFrame&)
{
    const std::string path = NativePath(ReadSettingText(Setting::HelpFile, BaseHost().ProfilePath()));
    std::error_code error;
    // A missing help file is no error: the program works without it.
    if (!std::filesystem::is_regular_file(path, error))
        return;
    // The page is there but another program shows it: when none starts, or
    // the one that starts finds nothing to show it with, the person learns
    // where the page lies instead of waiting for it.
    const auto unopened = [path] {
        (void)ShowErrorMessageText((ui::LoadString(IDS_ERR_HELP_NOT_OPENED) + "\n\n" + path).c_str());
    };
    if (!ui::OpenWithDesktop(path, unopened))
        unopened();
}

void OnStopTransaction(CMainFrame&)
{
    CCommandRunner::CancelCurrent();
}

std::vector<FrameCommand> DiagnosticCommands()
{
    return {
        {ID_RESET, OnReset},
        {ID_SAVE_CONFIGURATION, OnSaveConfiguration},
        {ID_ERASE_CONFIGURATION, OnEraseConfiguration},
        {ID_DOWNLOAD_CONFIGURATION, OnDownloadConfiguration},
        {ID_UPLOAD_CONFIGURATION, OnUploadConfiguration},
        {ID_DELETE_LOCATION, OnDeleteLocation},
        {ID_DELETE_NE, OnDeleteNe},
        {ID_DELETE_MEMBER, OnDeleteMember},
        {ID_TELNET, [](CMainFrame& f) { TelnetToNe(f.GetSelectedNe()); }},
        {ID_HELP_CONTENTS, OnHelp},
        {ID_STOP_TRANSACTION, OnStopTransaction},
    };
}

} // namespace ovram
