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
#include "core/ValueHelpers.h"
#include "core/wire/records/LocationRecords.h"
#include "core/wire/records/LogonRecords.h"
#include "fault_pm/AlarmSync.h"
#include "kit/StoreLock.h"
#include "kit/BaseHost.h"
#include "kit/CommWaitDlg.h"
#include "kit/MessageOps.h"
#include "ne/Telnet.h"
#include "platform/Messages.h"
#include "platform/ProgramStart.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

bool Refused(PrivilegeFunction function, char letter)
{
    if (BaseHost().Store().MayUse(function, letter))
        return false;
    (void)ShowErrorMessage(IDS_ERR_NO_PRIVILEGE);
    return true;
}

bool Confirmed(int question) { return AskMessage(question, kWarningQuestion) == ui::IDYES; }

// One change request to the NE (0: the server) under the wait window, with
// the command's failure title; its success message when it succeeded.
template <class Record>
int Send(TableCode table, const Record& record, std::uint32_t neId, unsigned failureTitle, int doneMessage)
{
    comm::CNetDrv* driver = BaseHost().CurrentDriver();
    if (driver == nullptr)
        return kNetDrvNotInitialized;
    CRequestWaitDialog wait;
    std::vector<std::uint8_t> none;
    const int rc =
        comm::Modify(*driver, table, record, none, {.neId = neId, .failureTitle = failureTitle, .wait = &wait});
    if (rc == 0 && doneMessage != 0)
        (void)ShowErrorMessage(doneMessage);
    return rc;
}

// The requests that carry nothing the peer reads.
constexpr std::uint8_t kUnused = 0;

} // namespace

void OnReset(CMainFrame& frame)
{
    if (Refused(PrivilegeFunction::Nes, access::kExecute))
        return;
    const std::uint32_t neId = frame.GetSelectedNe();
    bool known = false;
    {
        const CStoreLock hold(&BaseHost().Store(), kStorePassWaitMs);
        known = BaseHost().Store().FindNe(neId) != nullptr;
    }
    if (!known) {
        (void)ShowErrorMessage(IDS_ERR_UNKNOWN_NE);
        return;
    }
    const int level = frame.GetSelectedAddress().count;
    const EntityIndexRecord entity{frame.GetSelectedEntity().Index()};
    switch (level) {
    case kLevelNe:
    case kLevelShelf:
        if (Confirmed(IDS_ASK_RESET_NE))
            (void)Send(kTableReboot, kUnused, neId, IDS_FAIL_RESET_NE, IDS_DONE_RESET_NE);
        break;
    case kLevelSlot:
        if (Confirmed(IDS_ASK_RESET_CARD))
            (void)Send(kTableBoardReset, entity, neId, IDS_FAIL_RESET_CARD, IDS_DONE_RESET_CARD);
        break;
    case kLevelPort:
        if (Confirmed(IDS_ASK_RESET_PORT))
            (void)Send(kTablePortReset, entity, neId, IDS_FAIL_RESET_PORT, IDS_DONE_RESET_PORT);
        break;
    default:
        // Nothing, or a sub-port, which cannot be reset on its own.
        break;
    }
}

// Each command below takes what it acts on from the selection when it is
// given, before its question: while the question is open the frame goes on
// refreshing, and a rebuilt tree may move the selection, so a Yes must act
// on what the person was asked about.

void OnSaveConfiguration(CMainFrame& frame)
{
    const std::uint32_t neId = frame.GetSelectedNe();
    if (Refused(PrivilegeFunction::Nes, access::kExecute) || !Confirmed(IDS_ASK_WRITE_FLASH))
        return;
    (void)Send(kTableWriteFlash, kUnused, neId, IDS_FAIL_WRITE_FLASH, IDS_DONE_WRITE_FLASH);
}

void OnEraseConfiguration(CMainFrame& frame)
{
    const std::uint32_t neId = frame.GetSelectedNe();
    if (Refused(PrivilegeFunction::Nes, access::kExecute) || !Confirmed(IDS_ASK_ERASE_FLASH))
        return;
    (void)Send(kTableEraseConfig, kUnused, neId, IDS_FAIL_WRITE_FLASH, IDS_DONE_ERASE_FLASH);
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
    const std::uint32_t neId = frame.GetSelectedNe();
    if (Refused(PrivilegeFunction::Nes, access::kExecute) || !Confirmed(IDS_ASK_DOWNLOAD_CONFIG))
        return;
    const ProfileKindFlags whole = WholeConfiguration();
    (void)Send(kTableNeConfigDownload, whole, neId, IDS_FAIL_CONFIG_SYNC, IDS_DONE_CONFIG_SYNC_RESET);
}

void OnUploadConfiguration(CMainFrame& frame)
{
    const std::uint32_t neId = frame.GetSelectedNe();
    if (Refused(PrivilegeFunction::Nes, access::kExecute) || !Confirmed(IDS_ASK_UPLOAD_CONFIG))
        return;
    const ProfileKindFlags whole = WholeConfiguration();
    if (Send(kTableNeConfigUpload, whole, neId, IDS_FAIL_CONFIG_SYNC, 0) != 0)
        return;
    CDataStore& store = BaseHost().Store();
    {
        // The NE's equipment is what the server now holds: empty the tree
        // until the NE list and the boards below fill it again.
        const CStoreLock hold(&store, kStorePassWaitMs);
        if (CNeRecord* ne = store.FindNe(neId))
            SetEntityType(ne, 1, 1, 1);
    }
    comm::CNetDrv* driver = BaseHost().CurrentDriver();
    if (driver != nullptr) {
        std::vector<std::uint8_t> ignored;
        {
            CRequestWaitDialog wait;
            (void)comm::Query(*driver, kTableNes, kUnused, ignored, {.timeoutMs = driver->GetTimeout(), .wait = &wait});
        }
        (void)comm::Query(*driver, kTableBoards, kUnused, ignored, {.neId = neId});
        const EntityIndexRecord all{0};
        (void)comm::Query(*driver, kTableCurrentAlarms, all, ignored, {.neId = neId});
    }
    // The follow-up replies feed the data store; the upload itself succeeded.
    (void)ShowErrorMessage(IDS_DONE_CONFIG_SYNC);
}

void OnDeleteLocation(CMainFrame& frame)
{
    LocationWireRecord record{};
    record.locationId = frame.GetSelectedLocation();
    if (Refused(PrivilegeFunction::Locations, access::kDelete) || !Confirmed(IDS_ASK_DELETE))
        return;
    {
        const CStoreLock hold(&BaseHost().Store(), kStorePassWaitMs);
        if (const CLocationRecord* location = BaseHost().Store().FindLocation(record.locationId))
            CopyCut(record.name, location->name);
    }
    (void)Send(kTableLocationDelete, record, 0, IDS_FAIL_DELETE, IDS_DONE_DELETE_FILE);
}

void OnDeleteNe(CMainFrame& frame)
{
    NeWireRecord record{};
    record.neId = frame.GetSelectedNe();
    if (Refused(PrivilegeFunction::Nes, access::kDelete) || !Confirmed(IDS_ASK_DELETE))
        return;
    {
        const CStoreLock hold(&BaseHost().Store(), kStorePassWaitMs);
        if (const CNeRecord* ne = BaseHost().Store().FindNe(record.neId))
            CopyCut(record.name, ne->name);
    }
    (void)Send(kTableNeDelete, record, record.neId, IDS_FAIL_DELETE, IDS_DONE_DELETE_FILE);
}

void OnDeleteMember(CMainFrame& frame)
{
    const std::string user = frame.GetUserName();
    if (Refused(PrivilegeFunction::UserAccounts, access::kDelete) || !Confirmed(IDS_ASK_DELETE))
        return;
    if (CompareText(user.c_str(), BaseHost().Store().LoginUser()) == 0) {
        (void)ShowErrorMessage(IDS_ERR_DATA_IN_USE);
        return;
    }
    UserDataRecord record{};
    CopyCut(record.name, user.c_str());
    (void)Send(kTableDeleteUser, record, 0, IDS_FAIL_DELETE, IDS_DONE_DELETE_FILE);
}

void OnHelp(CMainFrame&)
{
    const std::string path = NativePath(ReadSettingText(Setting::HelpFile, BaseHost().ProfilePath()));
    std::error_code error;
    // A missing help file is no error: the program works without it.
    if (std::filesystem::is_regular_file(path, error))
        (void)ui::OpenWithDesktop(path);
}

void OnStopTransaction(CMainFrame&)
{
    if (comm::CNetDrv* driver = BaseHost().CurrentDriver())
        driver->CancelCurrent();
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
