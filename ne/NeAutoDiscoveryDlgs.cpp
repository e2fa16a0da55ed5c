/*
 * Keeps two lists in step with the server: the address ranges it searches and the NEs it has
 * found. A timer calls Refresh, which queries both tables and merges each reply into the existing
 * rows, so ticks and ping states outlive a refresh. Found NEs that are already managed or have no
 * known model are queued in toIgnore_, which a second timer drains, while a third pings the found
 * rows in turn. The cells are also the working data: addresses and model numbers are parsed back
 * from their text when a request is built. The two child dialogs at the end collect a new range
 * and the settings for the ticked NEs.
 */
#include "ne/NeAutoDiscoveryDlgs.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/PathUtil.h"
#include "core/Settings.h"
#include "core/TextFields.h"
#include "core/icmp/PingHost.h"
#include "core/wire/NetDrvError.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "core/StoreLock.h"
#include "ne/NeAutoSyncPage.h"
#include "ne/NeDlg.h"
#include "ne/NePositionPage.h"
#include "ne/NeSecurityPage.h"
#include "ne/NeTextChecks.h"
#include "ne/PingNeFromClientDlg.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/NeDiscovery.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Columns of the range list (IDS_COL_DISCOVERY_RANGES) and the found list
// (IDS_COL_DISCOVERED_NES).
enum RangeColumn : int { kRangeNo = 0, kRangeFrom, kRangeTo, kRangeModel, kRangeState, kRangeModelNumber };
// The last column holds the numeric model type behind the displayed name. OnAddNes parses it back,
// so its text must stay a plain decimal number.
enum FoundColumn : int { kFoundNo = 0, kFoundAddress, kFoundModel, kFoundDescription, kFoundStatus, kFoundModelNumber };

// Submenus of the server's list context menu.
constexpr int kRangeMenu = 17;
constexpr int kFoundMenu = 29;

// Range rows carry their number with bit 31 set, found rows the number alone.
constexpr std::uint32_t kRangeRowBit = 0x80000000u;
// FillRangeRow shows every other state value as "polling".
constexpr std::uint32_t kStateFinished = 1;
// Used both to look an address up and to fill new NE records, so that a lookup asks for the same
// port the records were created with.
constexpr std::uint16_t kSnmpPort = 161;
// The silent refresh and its ignore requests do not wait long: the next tick tries again.
constexpr std::int32_t kSilentTimeoutMs = 1000;
// The queries of tables 25 and 28 carry one byte nobody reads.
constexpr std::uint8_t kQueryKey = 0;
// FillRangeRow joins the model name and the community with this text and OnRestartRange splits on
// it, so both must use the same constant.
constexpr const char* kSeparator = " / ";
constexpr std::uint8_t kNeModelLevel = 1;
// The status ping: one echo of 64 bytes.
constexpr std::uint16_t kPingDataSize = 64;
constexpr std::uint8_t kPingTtl = 255;

// Shared by every instance and restarted at each first show, so a number is
// never reused while a dialog is open.
std::uint32_t rangeRowsNumbered = 0;
std::uint32_t foundRowsNumbered = 0;
// Holds a zero-based row index, unlike the two counters above, which hold the numbers shown in the
// rows.
std::uint32_t lastPingedRow = 0;

CNeAutoDiscoveryDlg::Pinger& ActivePinger()
{
    // A function-local static returned by reference: it is built at the first call, and SetPinger
    // replaces it by assigning through the reference.
    static CNeAutoDiscoveryDlg::Pinger pinger = [](icmp::PingRequest* r) { return icmp::PingHost(r); };
    return pinger;
}

std::string Dotted(const std::uint8_t (&a)[4]) { return FormatIpAddress(a); }

void PutAddress(std::uint8_t (&out)[4], const std::string& text)
{
    const IpAddr a = ParseIpAddress(text.c_str());
    std::memcpy(out, a.data(), 4);
}

// IsIpAddressZero answers 0 for an address that is not zero. The merges below rely on this test to
// skip records whose address they have zeroed as used.
bool AddressSet(const std::uint8_t (&a)[4]) { return IsIpAddressZero(a) == 0; }

std::string Number(std::uint32_t n)
{
    // Enough for the largest value, 4294967295, which takes ten digits and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%u", n);
    return text;
}

// The name of the model with the vendor type, empty when none has it.
std::string ModelName(CDataStore& store, std::uint32_t type)
{
    const CEntityModel* m = store.FindEntityModel(type);
    return m != nullptr ? m->GetDisplayName() : std::string();
}

// Reads the store, so the caller must hold the CStoreLock, as MergeFound and OnAddNes do.
bool Managed(CDataStore& store, const std::uint8_t (&address)[4])
{
    return store.FindNeByAddress(address, kSnmpPort) != nullptr;
}

std::string DefaultCommunity() { return ReadSettingText(Setting::DiscoveryCommunity, ConfigFilePath()); }

} // namespace

void CNeAutoDiscoveryDlg::SetPinger(Pinger pinger)
{
    // An empty function brings the default back; storing it as it is would make the next PingRow
    // throw std::bad_function_call.
    if (pinger)
        ActivePinger() = std::move(pinger);
    else
        ActivePinger() = [](icmp::PingRequest* r) { return icmp::PingHost(r); };
}

CNeAutoDiscoveryDlg::CNeAutoDiscoveryDlg(ui::Window* parent) : CKListDialog(IDD_NE_AUTO_DISCOVERY, parent)
{
    // Its writes are ranges the person types (Add) and the range of the row
    // chosen (Delete, Restart, which deletes it and adds it again).
    SetContract({.open = ByMode(PrivilegeFunction::DiscoveryRanges),
                 .writes = kTableDiscoveryCriterionCreate,
                 .writesFrom = WritesFrom::Typed});
    // Each entry stands at the index of its column, so a change to the order of RangeColumn needs
    // the same change here. The model number column has no entry.
    SortCellsBy(IDC_LIST, {{CellOrder::Number},
                           {CellOrder::Address, kRangeTo},
                           {CellOrder::Address, kRangeFrom},
                           {CellOrder::Text},
                           {CellOrder::Text}});
    SortCellsBy(IDC_DISCOVERY_FOUND,
                {{CellOrder::Number}, {CellOrder::Address}, {CellOrder::Text}, {CellOrder::Text}, {CellOrder::Text}});
    // The ranges' export shows their communities. Add, Delete and Restart
    // check their rights themselves (Restart both of its writes' rights
    // before either), so nothing here is greyed by the rights.
    DeclareList({.menu = ListMenu(kRangeMenu),
                 .exportStem = "NEAutoFilter",
                 .exportHoldsSecrets = true,
                 .commands = {
                     {.button = IDC_ADD, .command = ID_ADD, .run = [this] { OnAddRange(); }},
                     {.button = IDC_DELETE, .command = ID_DELETE, .run = [this] { OnDeleteRange(); }, .needsRow = true},
                     {.button = IDC_DISCOVERY_RESTART,
                      .command = ID_RESET,
                      .run = [this] { OnRestartRange(); },
                      .needsRow = true},
                 }});
    // The found NEs: Add NEs and Ignore NEs act on the ticked rows.
    DeclareSecondList({.listId = IDC_DISCOVERY_FOUND,
                       .menu = ListMenu(kFoundMenu),
                       .exportStem = "NEAutoFound",
                       .commands = {
                           {.button = IDC_DISCOVERY_ADD_NES,
                            .command = ID_ADD_FOUND_NES,
                            .run = [this] { OnAddNes(); },
                            .needsTick = true},
                           {.button = IDC_DISCOVERY_IGNORE,
                            .command = ID_IGNORE_FOUND_NES,
                            .run = [this] { OnIgnoreNes(); },
                            .needsTick = true},
                           {.button = IDC_DISCOVERY_PING, .command = ID_PING_NE_FROM_CLIENT, .run = [this] { OnPingNe(); }},
                       },
                       .exportButton = IDC_DISCOVERY_EXPORT_FOUND,
                       .exportCommand = ID_EXPORT_FOUND_NES});
    OnNotifyId(IDC_DISCOVERY_FOUND, ui::NM_CLICK, [this](ui::NotifyInfo&) { OnFoundListClick(); });
    // With check boxes on, the list keeps the box in the state image bits: 0x1000 for clear and
    // 0x2000 for ticked. A change of selection leaves these bits alone, so the XOR under the mask
    // lets only box changes through. The flag then tells OnFoundListClick, which runs on the click
    // notification that follows, that the box has already been toggled.
    OnNotifyId(IDC_DISCOVERY_FOUND, ui::LVN_ITEMCHANGED, [this](ui::NotifyInfo& n) {
        if (((n.oldState ^ n.newState) & ui::LVIS_STATEIMAGEMASK) != 0) {
            checkToggledByClick_ = true;
            UpdateListCommands();
        }
    });
}

bool CNeAutoDiscoveryDlg::OnInitDialog()
{
    // The base sets itself up before the lists are touched. Only columns and images are prepared
    // here; the rows come with the first Refresh in OnFirstShowHook.
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    SetImageList(IDC_DISCOVERY_FOUND);
    SetListColumnsById(IDS_COL_DISCOVERY_RANGES, IDC_LIST);
    SetListColumnsById(IDS_COL_DISCOVERED_NES, IDC_DISCOVERY_FOUND);
    EnableCheckBoxes(IDC_DISCOVERY_FOUND);
    return true;
}

void CNeAutoDiscoveryDlg::OnFirstShowHook()
{
    // The server searches; in direct control there is nothing to show.
    if (BaseHost().IsDirectControl() != 0) {
        // Leaves before any query is sent or timer started.
        EndDialog(ui::IDCANCEL);
        return;
    }
    rangeRowsNumbered = 0;
    foundRowsNumbered = 0;
    lastPingedRow = 0;
    // The intervals are read at each first show, so a changed setting takes effect the next time
    // the dialog is opened.
    const std::string ini = ConfigFilePath();
    refreshMs_ = static_cast<int>(ReadSetting(Setting::AutoDiscoveryRefreshTime, ini));
    pingMs_ = static_cast<int>(ReadSetting(Setting::AutoDiscoveryPingTime, ini));
    pingWaitMs_ = static_cast<int>(ReadSetting(Setting::AutoDiscoveryPingWait, ini));
    // This first refresh may show its failure, while those from the timer are silent. Its result
    // is not tested: the timers start either way, so a failed first query is simply tried again at
    // the next period.
    Refresh(false);
    StartTimers();
}

void CNeAutoDiscoveryDlg::StartTimers()
{
    // ignoreRun_ is not started here; MergeFound starts it when there is something to ignore.
    refresh_.Start(refreshMs_);
    ping_.Start(pingMs_);
}

void CNeAutoDiscoveryDlg::OnTimerHook(int id)
{
    // The base sees every tick first. After it the three runners are offered the id in turn, and
    // the hook ends at the first one that reports the tick as its own.
    CKListDialog::OnTimerHook(id);
    // Nothing while a question, a child dialog or a wait dialog is up: the
    // tick waits for the next period.
    const bool idle = GetActiveDialog() == this;
    if (ignoreRun_.OnTimer(id, [this] { return IgnoreNext(); }))
        return;
    // The last refresh's ignores go out first: a refresh meanwhile would
    // note them again.
    if (refresh_.OnTimer(id, [&] {
            if (idle && !ignoreRun_.IsRunning())
                Refresh(true);
            return true;
        }))
        return;
    (void)ping_.OnTimer(id, [&] {
        // Counted anew at each tick because merges add and delete rows. The rows > 0 test also
        // keeps the modulo below from dividing by zero.
        const int rows = Item<ui::ListView>(IDC_DISCOVERY_FOUND)->GetItemCount();
        if (idle && rows > 0) {
            // Stepped before use and wrapped at the current count: with three rows the pings go to
            // rows 1, 2, 0, 1 and so on. If rows have been deleted since the last tick, the modulo
            // brings the index back into range.
            lastPingedRow = (lastPingedRow + 1) % static_cast<std::uint32_t>(rows);
            PingRow(static_cast<int>(lastPingedRow));
        }
        return true;
    });
}

// ---- refresh ---------------------------------------------------------------

int CNeAutoDiscoveryDlg::Refresh(bool silent)
{
    CPduTraceSuspend trace;
    // The merges address rows by index over several calls, and a sort in between would move the
    // row being filled. No path returns before SetSortDisabled(0) at the end, and it must stay
    // that way.
    SetSortDisabled(1);
    // One query in two manners: the loud one names a failure message, the silent one uses the
    // short timeout. Both fill the header that is checked before a merge.
    const auto query = [&](TableCode table, auto& rows, comm::ReplyHeader& header) {
        if (!silent)
            return Query(table, kQueryKey, rows, header, IDS_FAIL_QUERY);
        return QuerySilently(table, kQueryKey, rows, {.timeoutMs = kSilentTimeoutMs, .neId = 0, .header = &header});
    };
    std::vector<AutoDiscoveryCriterionRecord> ranges;
    comm::ReplyHeader header;
    int rc = query(kTableDiscoveryCriteria, ranges, header);
    if (rc == 0) {
        // A reply of another type or for another table is not merged, so the rows stay as they
        // were; rc is still 0 then. Merging an empty vector instead would delete every row.
        if (header.type == kEmsReply && header.tableCode == kTableDiscoveryCriteria)
            MergeRanges(std::move(ranges));
        std::vector<DiscoveredNeRecord> found;
        // Cleared so that the check after the second query cannot read values left from the first
        // reply.
        header = {};
        // Runs only when the ranges query succeeded, so rc is the result of the last query sent.
        rc = query(kTableDiscoveredNes, found, header);
        if (rc == 0 && header.type == kEmsReply && header.tableCode == kTableDiscoveredNes)
            MergeFound(std::move(found));
    }
    SetSortDisabled(0);
    return rc;
}

// Matches rows and records by their pair of addresses. With rows A and B and records B and C, row
// B is refilled, row A is deleted and C is appended.
void CNeAutoDiscoveryDlg::MergeRanges(std::vector<AutoDiscoveryCriterionRecord> records)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const int before = list->GetItemCount();
    // Runs from the end so that DeleteItem does not shift the rows still to be visited.
    for (int row = before - 1; row >= 0; --row) {
        const IpAddr from = ParseIpAddress(list->GetItemText(row, kRangeFrom).c_str());
        const IpAddr to = ParseIpAddress(list->GetItemText(row, kRangeTo).c_str());
        const auto same = std::find_if(records.begin(), records.end(), [&](const AutoDiscoveryCriterionRecord& r) {
            return std::memcmp(r.firstAddress, from.data(), 4) == 0 && std::memcmp(r.lastAddress, to.data(), 4) == 0;
        });
        if (same == records.end()) {
            list->DeleteItem(row);
            continue;
        }
        FillRangeRow(row, *same);
        // Zeroing both addresses marks the record as used. The loop below appends only records
        // with an address left, so a matched range does not get a second row.
        std::memset(same->firstAddress, 0, 4);
        std::memset(same->lastAddress, 0, 4);
    }
    for (const AutoDiscoveryCriterionRecord& r : records)
        if (AddressSet(r.firstAddress) || AddressSet(r.lastAddress))
            (void)AppendRangeRow(r);
    // Sized only when the list gets its first rows; later refreshes leave the widths the person
    // has set.
    if (before == 0 && list->GetItemCount() > 0)
        AutoSizeColumns(IDC_LIST);
}

// Gives back the index of the new row, or a negative value when the insert failed; callers test it
// before scrolling to the row. A failed insert still uses up its number.
int CNeAutoDiscoveryDlg::AppendRangeRow(const AutoDiscoveryCriterionRecord& r)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    const std::uint32_t number = ++rangeRowsNumbered;
    const int row = list->InsertItem(list->GetItemCount(), Number(number));
    if (row < 0)
        return row;
    // The row with number 3 carries 0x80000003 as item data, which keeps it distinct from found
    // row 3.
    list->SetItemData(row, static_cast<std::intptr_t>(number | kRangeRowBit));
    FillRangeRow(row, r);
    return row;
}

void CNeAutoDiscoveryDlg::FillRangeRow(int row, const AutoDiscoveryCriterionRecord& r)
{
    auto* list = Item<ui::ListView>(IDC_LIST);
    std::string model;
    {
        // The lock covers only the lookup. The name is copied into a string, so the list is filled
        // after the lock is released.
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        model = ModelName(store, r.neModel);
    }
    // A type for which no name is found shows the same text that the range dialog offers for type
    // 0.
    if (model.empty())
        model = ui::LoadString(IDS_ALL);
    list->SetItemText(row, kRangeFrom, Dotted(r.firstAddress));
    list->SetItemText(row, kRangeTo, Dotted(r.lastAddress));
    list->SetItemText(row, kRangeModel, model + kSeparator + FieldText(r.community));
    const bool finished = r.state == kStateFinished;
    list->SetItemText(row, kRangeState, finished ? "finished" : "polling");
    // Image -1 takes the mark away again when a range that had finished is being searched once
    // more.
    SetItemImage(row, finished ? kImageFinished : -1, IDC_LIST);
    list->SetItemText(row, kRangeModelNumber, std::to_string(r.neModel));
}

// Updates the rows that are still valid, deletes the others, then goes through the unused records:
// those that can be added become new rows, the rest are queued to be ignored.
void CNeAutoDiscoveryDlg::MergeFound(std::vector<DiscoveredNeRecord> records)
{
    auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
    const int before = list->GetItemCount();
    std::vector<std::array<std::uint8_t, 4>> ignore;
    {
        CDataStore& store = BaseHost().Store();
        // Held across both loops, since each row and each record is checked against the store's
        // NEs and models.
        CStoreLock lock(store);
        for (int row = before - 1; row >= 0; --row) {
            std::uint8_t address[4];
            PutAddress(address, list->GetItemText(row, kFoundAddress));
            // An NE that has become managed loses its row here. Its record is not zeroed, so the
            // second loop meets it again and queues its address for ignoring.
            if (Managed(store, address)) {
                list->DeleteItem(row);
                continue;
            }
            const auto same = std::find_if(records.begin(), records.end(), [&](const DiscoveredNeRecord& r) {
                return std::memcmp(r.address, address, 4) == 0;
            });
            // Gone from the server's list, or of a model the store does not know. In the second
            // case the record again stays unzeroed for the second loop to queue.
            if (same == records.end() || store.FindEntityModel(same->value) == nullptr) {
                list->DeleteItem(row);
                continue;
            }
            // Only the model and description cells are rewritten: the status cell keeps the last
            // ping result, and the tick stays.
            list->SetItemText(row, kFoundModel, ModelName(store, same->value));
            list->SetItemText(row, kFoundDescription, FieldText(same->description));
            list->SetItemText(row, kFoundModelNumber, std::to_string(same->value));
            // Marks the record as used, as in MergeRanges, so the second loop passes over it.
            std::memset(same->address, 0, 4);
        }
        for (const DiscoveredNeRecord& r : records) {
            if (!AddressSet(r.address))
                continue;
            if (Managed(store, r.address) || store.FindEntityModel(r.value) == nullptr) {
                // Only the address is noted, because that is all the delete request in
                // IgnoreSilently fills in.
                ignore.push_back({r.address[0], r.address[1], r.address[2], r.address[3]});
                continue;
            }
            const std::uint32_t number = ++foundRowsNumbered;
            const int row = list->InsertItem(list->GetItemCount(), Number(number));
            if (row < 0)
                continue;
            list->SetItemData(row, static_cast<std::intptr_t>(number));
            list->SetItemText(row, kFoundAddress, Dotted(r.address));
            list->SetItemText(row, kFoundModel, ModelName(store, r.value));
            list->SetItemText(row, kFoundDescription, FieldText(r.description));
            // Stays so until the ping timer reaches the row or finds it gone.
            list->SetItemText(row, kFoundStatus, "unknown");
            list->SetItemText(row, kFoundModelNumber, std::to_string(r.value));
        }
    }
    // The ignores go out with the data lock released, one a tick of their
    // own, each under the wait dialog: the window lives between them, and
    // Stop in a wait ends the rest. Sent in one go, twenty found NEs whose
    // ignores went unanswered held the window twenty seconds.
    for (const auto& a : ignore)
        if (std::find(toIgnore_.begin(), toIgnore_.end(), a) == toIgnore_.end())
            toIgnore_.push_back(a);
    // A run already under way takes the addresses just appended, so it is not started a second
    // time.
    if (!toIgnore_.empty() && !ignoreRun_.IsRunning())
        ignoreRun_.StartAfter(0);
    if (before == 0 && list->GetItemCount() > 0)
        AutoSizeColumns(IDC_DISCOVERY_FOUND);
    // The merge may have deleted ticked rows, and the Add and Ignore buttons depend on a tick.
    UpdateListCommands();
}

// Sends one queued delete for each tick and returns whether more are waiting; with the queue empty
// it stops its own runner.
bool CNeAutoDiscoveryDlg::IgnoreNext()
{
    if (!toIgnore_.empty()) {
        // Copied before the erase, which destroys the front element. The entry leaves the queue
        // whatever the request returns, so a failed ignore is not repeated until a later refresh
        // finds the address in the server's list again.
        const std::array<std::uint8_t, 4> a = toIgnore_.front();
        toIgnore_.erase(toIgnore_.begin());
        const std::uint8_t address[4] = {a[0], a[1], a[2], a[3]};
        // The person stopped the wait: what is left stays in the server's
        // found list, and the next refresh notes it again.
        if (IgnoreSilently(address) == kNetDrvCancelled)
            toIgnore_.clear();
    }
    if (!toIgnore_.empty())
        return true;
    ignoreRun_.Stop();
    return false;
}

int CNeAutoDiscoveryDlg::IgnoreSilently(const std::uint8_t (&address)[4])
{
    // The server's found list loses what no one could add from it, whoever
    // looks at it: no letter is asked, and nothing is said if it fails.
    DiscoveredNeRecord r{};
    std::memcpy(r.address, address, 4);
    std::vector<DiscoveredNeRecord> echo;
    // The result code goes back to IgnoreNext, which looks only for a cancelled wait.
    return WriteRequest(kNoLetterAsked, 0, 0,
                        [&](const comm::WritePass& pass, comm::CNetDrv& driver, const comm::RequestOptions& options) {
                            // The options arrive as const, so a copy takes the shorter timeout and
                            // everything else is passed on unchanged.
                            comm::RequestOptions quick = options;
                            quick.timeoutMs = kSilentTimeoutMs;
                            return comm::Delete(pass, driver, kTableDiscoveredNeDelete, r, echo, quick);
                        });
}

// ---- ping ------------------------------------------------------------------

void CNeAutoDiscoveryDlg::PingRow(int row)
{
    auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
    // Guards against an index from before a merge that shortened the list.
    if (row < 0 || row >= list->GetItemCount())
        return;
    icmp::PingRequest request;
    const IpAddr address = ParseIpAddress(list->GetItemText(row, kFoundAddress).c_str());
    request.address = address;
    request.count = 1;
    request.timeoutMs = pingWaitMs_;
    request.dataSize = kPingDataSize;
    request.ttl = kPingTtl;
    icmp::NextPingSession(&request);
    // Online needs both a return of 0 and at least one reply; a ping that ran but got no answer
    // counts as offline. The result is read straight after the call, so a replacement pinger must
    // have finished the request when it returns.
    const bool online = ActivePinger()(&request) == 0 && request.Result().replies > 0;
    // The row may have gone while the echo was out.
    if (row < list->GetItemCount())
        list->SetItemText(row, kFoundStatus, online ? "online" : "offline");
}

// ---- selection and menus ---------------------------------------------------------

void CNeAutoDiscoveryDlg::OnFoundListClick()
{
    // A click on the row toggles its check box; a click on the box itself
    // has toggled it already.
    if (!checkToggledByClick_) {
        auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
        if (const int row = list->GetFirstSelected(); row >= 0)
            list->SetCheck(row, !list->GetCheck(row));
    }
    // Cleared last because SetCheck above changes the box as well, which sets the flag through the
    // item-changed handler. Left set, it would make the next click on a row do nothing.
    checkToggledByClick_ = false;
    UpdateListCommands();
}

// ---- ranges ------------------------------------------------------------------

AutoDiscoveryCriterionRecord CNeAutoDiscoveryDlg::RangeKey(int row) const
{
    const auto* list = Item<ui::ListView>(IDC_LIST);
    // Starts out zeroed, so the state and community of the key stay empty; the addresses and the
    // model number come from the row's cells.
    AutoDiscoveryCriterionRecord key{};
    PutAddress(key.firstAddress, list->GetItemText(row, kRangeFrom));
    PutAddress(key.lastAddress, list->GetItemText(row, kRangeTo));
    key.neModel = static_cast<std::uint32_t>(std::strtoul(list->GetItemText(row, kRangeModelNumber).c_str(), nullptr, 10));
    return key;
}

void CNeAutoDiscoveryDlg::OnAddRange()
{
    // Asked before the person types a range the write would refuse.
    if (!RequireRight(PrivilegeFunction::DiscoveryRanges, access::kCreate))
        return;
    CAddNeAutoDiscoveryIpRangeDlg dlg(this);
    if (dlg.DoModal() != ui::IDOK)
        return;
    AutoDiscoveryCriterionRecord range = dlg.GetRange();
    // A range begins unfinished, so the row appended below reads "polling".
    range.state = 0;
    std::vector<AutoDiscoveryCriterionRecord> echo;
    if (Write(comm::RecordAction::Create, kTableDiscoveryCriterionCreate, range, echo, IDS_FAIL_ADD) != 0)
        return;
    // The row is made from the record just sent, without waiting for a refresh. The next refresh
    // finds it by its two addresses and updates it in place.
    const int row = AppendRangeRow(range);
    if (row >= 0)
        Item<ui::ListView>(IDC_LIST)->EnsureVisible(row);
}

void CNeAutoDiscoveryDlg::OnDeleteRange()
{
    // The index is still good after the question and the write, because OnTimerHook starts no
    // refresh while another dialog is active.
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, 0, IDC_LIST);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), ui::MB_YESNO))
        return;
    std::vector<AutoDiscoveryCriterionRecord> echo;
    if (Write(comm::RecordAction::Delete, kTableDiscoveryCriterionDelete, RangeKey(row), echo, IDS_FAIL_DELETE) != 0)
        return;
    // Reached only after the server accepted the delete, so a failed write leaves the row in
    // place.
    Item<ui::ListView>(IDC_LIST)->DeleteItem(row);
    UpdateListCommands();
}

void CNeAutoDiscoveryDlg::OnRestartRange()
{
    // Both rights before either write: a delete whose create is then
    // refused would lose the range.
    if (!RequireRight(PrivilegeFunction::DiscoveryRanges, access::kDelete) ||
        !RequireRight(PrivilegeFunction::DiscoveryRanges, access::kCreate))
        return;
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, 0, IDC_LIST);
        return;
    }
    CPduTraceSuspend trace;
    auto* list = Item<ui::ListView>(IDC_LIST);
    // RangeKey leaves the state at 0, so the range created again starts as unfinished.
    AutoDiscoveryCriterionRecord range = RangeKey(row);
    // The community follows " / " in the model column; a row without one
    // searches with the configured community.
    const std::string modelText = list->GetItemText(row, kRangeModel);
    // For a cell "X / abc" the separator is found at 1, and the text from 1 + 3 on gives "abc".
    const auto at = modelText.find(kSeparator);
    PutFieldText(range.community,
                 at != std::string::npos ? modelText.substr(at + std::strlen(kSeparator)) : DefaultCommunity());
    // The delete is sent without the community, the same key that OnDeleteRange sends; range keeps
    // the community for the create.
    AutoDiscoveryCriterionRecord key = range;
    std::memset(key.community, 0, sizeof key.community);
    std::vector<AutoDiscoveryCriterionRecord> echo;
    if (Write(comm::RecordAction::Delete, kTableDiscoveryCriterionDelete, key, echo, IDS_FAIL_DELETE) != 0)
        return;
    // Taken out as soon as the delete has succeeded, so the list agrees with the server whatever
    // the create returns. The range then comes back as a new row with a new number.
    list->DeleteItem(row);
    if (Write(comm::RecordAction::Create, kTableDiscoveryCriterionCreate, range, echo, IDS_FAIL_ADD) != 0)
        return;
    const int added = AppendRangeRow(range);
    if (added >= 0)
        list->EnsureVisible(added);
    UpdateListCommands();
}

// ---- found NEs -------------------------------------------------------------------

void CNeAutoDiscoveryDlg::ClearFoundImages()
{
    // Takes away the failure marks of an earlier attempt, so that the marks seen afterwards belong
    // to the current one.
    auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
    for (int row = 0; row < list->GetItemCount(); ++row)
        SetItemImage(row, -1, IDC_DISCOVERY_FOUND);
}

void CNeAutoDiscoveryDlg::OnAddNes()
{
    // Asked before the person fills in settings the writes would refuse.
    if (!RequireRight(PrivilegeFunction::DiscoveredNes, access::kCreate))
        return;
    // Comes before the check for ticked rows, so old marks go even when nothing is ticked.
    ClearFoundImages();
    if (!AnyRowChecked(IDC_DISCOVERY_FOUND)) {
        ShowErrorById(IDS_ERR_SELECT_ONE, 0, IDC_DISCOVERY_FOUND);
        return;
    }
    CAddAutoDiscoveredNesDlg settingsDlg(this);
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        // Proposes the user's own scope as the location, but only if one is set and the store
        // still has it.
        if (const std::uint32_t scope = store.UserScope(); scope != 0 && store.FindLocation(scope) != nullptr)
            settingsDlg.SetLocationId(static_cast<int>(scope));
    }
    if (settingsDlg.DoModal() != ui::IDOK)
        return;
    // A reference into settingsDlg, which lives to the end of this method and so outlasts the loop
    // below.
    const AutoDiscoveredNeSettings& s = settingsDlg.GetSettings();
    // Holds what all the new NEs share. Each ticked row gets a copy, to which its address, name
    // and model are added.
    NeWireRecord base{};
    base.state = 0;
    base.locationId = static_cast<std::uint32_t>(settingsDlg.GetLocationId());
    PutFieldText(base.ftpUser, s.ftpUser);
    PutFieldText(base.ftpPassword, s.ftpPassword);
    PutFieldText(base.community, s.community);
    base.snmpVersion = s.snmpVersion;
    base.mapX = s.longitude;
    base.mapY = s.latitude;
    base.reserved120 = s.autoSync;
    base.port = kSnmpPort;

    // Named explicitly because the dialog's contract is declared for DiscoveryRanges, while these
    // writes need the right on DiscoveredNes.
    const Right create{PrivilegeFunction::DiscoveredNes, access::kCreate};
    SendCheckedFound([&](int row, const std::string& address) {
        NeWireRecord r = base;
        PutAddress(r.address, address);
        // The dotted address serves as the name too, which is why the check below looks for an NE
        // with that name as well as that address.
        PutFieldText(r.name, address);
        // Asked again for each row just before its write, since the store may have changed since
        // the last merge. The lock is released before the request goes out.
        bool taken = false;
        {
            CDataStore& store = BaseHost().Store();
            CStoreLock lock(store);
            taken = store.FindNeByName(address.c_str()) != nullptr || Managed(store, r.address);
        }
        // Nothing is sent for such a row; returning false makes SendCheckedFound mark it as
        // failed.
        if (taken)
            return false;
        const auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
        r.model = static_cast<std::uint32_t>(std::strtoul(list->GetItemText(row, kFoundModelNumber).c_str(), nullptr, 10));
        std::vector<NeWireRecord> created;
        // Passes 0 where the range writes pass a failure message, since a failed row is shown by
        // its image.
        return Write(create, comm::RecordAction::Create, kTableNeCreate, r, created, 0) == 0;
    });
}

// Runs the given send for each ticked row and deletes the row when it returns true. OnAddNes and
// OnIgnoreNes share it and differ only in the request they send.
void CNeAutoDiscoveryDlg::SendCheckedFound(const std::function<bool(int, const std::string&)>& send)
{
    // Rows are deleted and marked by index during the pass, so a sort must not move them until it
    // has ended.
    SetSortDisabled(1);
    auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
    ForEachCheckedRow(IDC_DISCOVERY_FOUND, [&](int row) {
        if (send(row, list->GetItemText(row, kFoundAddress)))
            list->DeleteItem(row);
        else // marked and left ticked for another attempt
            SetItemImage(row, kImageFailed, IDC_DISCOVERY_FOUND);
        // The answer is the same for a failed row as for one that was sent.
        return true;
    });
    SetSortDisabled(0);
    UpdateListCommands();
}

void CNeAutoDiscoveryDlg::OnIgnoreNes()
{
    ClearFoundImages();
    if (!AnyRowChecked(IDC_DISCOVERY_FOUND)) {
        ShowErrorById(IDS_ERR_SELECT_ONE, 0, IDC_DISCOVERY_FOUND);
        return;
    }
    // Unlike IgnoreSilently, which sends the same kind of delete, this asks the person and checks
    // the right first.
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), ui::MB_YESNO))
        return;
    SendCheckedFound([&](int, const std::string& address) {
        DiscoveredNeRecord r{};
        PutAddress(r.address, address);
        std::vector<DiscoveredNeRecord> echo;
        return Write(comm::RecordAction::Delete, kTableDiscoveredNeDelete, r, echo, 0) == 0;
    });
}

void CNeAutoDiscoveryDlg::OnPingNe()
{
    const auto* list = Item<ui::ListView>(IDC_DISCOVERY_FOUND);
    const int row = list->GetFirstSelected();
    // Stays all zero when no row is selected, and the ping dialog is opened all the same.
    icmp::Ipv4 address{};
    if (row >= 0)
        address = ParseIpAddress(list->GetItemText(row, kFoundAddress).c_str());
    OpenPingDialog(0, address);
}

// ---- the range dialog -------------------------------------------------------------

CAddNeAutoDiscoveryIpRangeDlg::CAddNeAutoDiscoveryIpRangeDlg(ui::Window* parent)
    : CKDialog(IDD_ADD_DISCOVERY_RANGE, parent)
{
    // The right to create ranges is checked by OnAddRange before it opens this dialog.
    SetContract(kChecksNothingAtOpen);
}

bool CAddNeAutoDiscoveryIpRangeDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    Item<ui::Edit>(IDC_DISCOVERY_COMMUNITY)->SetLimitText(20);
    return true;
}

void CAddNeAutoDiscoveryIpRangeDlg::OnFirstShowHook()
{
    Item<ui::IpAddressControl>(IDC_DISCOVERY_FROM)->SetAddress(IpToUInt32(range_.firstAddress));
    Item<ui::IpAddressControl>(IDC_DISCOVERY_TO)->SetAddress(IpToUInt32(range_.lastAddress));
    SetDlgItemText(IDC_DISCOVERY_COMMUNITY, DefaultCommunity());
    auto* models = Item<ui::ComboBox>(IDC_DISCOVERY_MODEL);
    models->ResetContent();
    // The item data carries the model type that OnOK reads back, with 0 standing for all models.
    // It is set on the index AddString returns, so it lands on the entry just added.
    models->SetItemData(models->AddString(ui::LoadString(IDS_ALL)), 0);
    {
        CDataStore& store = BaseHost().Store();
        CStoreLock lock(store);
        // The catalog and its models belong to the store, so the lock is held for the whole walk.
        const CModelCatalog& catalog = store.Models();
        for (std::size_t i = 0; i < catalog.ModelCount(); ++i) {
            const CEntityModel* m = catalog.ModelAt(i);
            // Only models of this level are offered; an empty catalog slot is passed over.
            if (m != nullptr && m->level == kNeModelLevel)
                models->SetItemData(models->AddString(m->GetDisplayName()), m->vendorType);
        }
    }
    models->SetCurSel(0);
}

void CAddNeAutoDiscoveryIpRangeDlg::OnOK()
{
    // Nothing is stored when the fields are refused; the dialog then stays open.
    if (!UpdateData(true))
        return;
    auto* from = Item<ui::IpAddressControl>(IDC_DISCOVERY_FROM);
    auto* to = Item<ui::IpAddressControl>(IDC_DISCOVERY_TO);
    // Each end is tested separately so that the message points to the control that needs filling.
    if (from->IsBlank()) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, 0, IDC_DISCOVERY_FROM);
        return;
    }
    if (to->IsBlank()) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, 0, IDC_DISCOVERY_TO);
        return;
    }
    std::uint32_t first = 0, last = 0;
    (void)from->GetAddress(first);
    (void)to->GetAddress(last);
    // A range typed backwards is the same range.
    if (first > last)
        std::swap(first, last);
    const IpAddr a = UInt32ToIp(first), b = UInt32ToIp(last);
    std::memcpy(range_.firstAddress, a.data(), 4);
    std::memcpy(range_.lastAddress, b.data(), 4);
    PutFieldText(range_.community, GetDlgItemText(IDC_DISCOVERY_COMMUNITY));
    const auto* models = Item<ui::ComboBox>(IDC_DISCOVERY_MODEL);
    const int at = models->GetCurSel();
    // Without a selection the range covers all models, as with the first entry.
    range_.neModel = at >= 0 ? models->GetItemData(at) : 0;
    EndDialog(ui::IDOK);
}

// ---- the settings of the found NEs ----------------------------------------------------

CAddAutoDiscoveredNesDlg::CAddAutoDiscoveredNesDlg(ui::Window* parent)
    : CKTabDialog(IDD_ADD_DISCOVERED_NES, parent), security_(std::make_unique<CNeSecurityPage>(record_)),
      position_(std::make_unique<CNePositionPage>(record_)), autoSync_(std::make_unique<CNeAutoSyncPage>(record_))
{
    // OnAddNes has already checked the right. The three pages were built on the same record_, so
    // what they edit comes together there and OnOK can read it from one place.
    SetContract(kChecksNothingAtOpen);
    SetAccessMode(kAccessAdd);
    OnCommandCode(IDC_DISCOVERED_LOCATION, ui::CBN_SELCHANGE, [this] { OnLocationChanged(); });
}

// Defaulted where the page classes are complete, which unique_ptr needs in order to delete them.
CAddAutoDiscoveredNesDlg::~CAddAutoDiscoveredNesDlg() = default;

void CAddAutoDiscoveredNesDlg::OnFirstShowHook()
{
    security_->HideCommunityList(true);
    AddPage(IDD_NE_SECURITY_PAGE, security_.get(), "Security");
    AddPage(IDD_NE_POSITION_PAGE, position_.get(), "Position");
    AddPage(IDD_NE_AUTOSYNC_PAGE, autoSync_.get(), "Auto-sync");
    // The page is added but not shown; its setting is fixed to off below and still travels to the
    // new NEs through settings_.
    HidePage(autoSync_.get());
    FillNeLocationCombo(*Item<ui::ComboBox>(IDC_DISCOVERED_LOCATION), static_cast<std::uint32_t>(GetLocationId()));
    // The login every new NE starts with, from the configuration.
    SetNewNeSecurity(*security_);
    record_.reserved120 = kAutoSyncOff;
    UpdateAllPageData(0);
    // The order matters from here on: the location's map bounds are set before the position is
    // centred, and the pages are updated again before the marker is moved.
    OnLocationChanged();
    position_->CenterPosition();
    UpdateAllPageData(0);
    position_->MoveMarker();
}

std::uint32_t CAddAutoDiscoveredNesDlg::SelectedLocation() const
{
    const auto* combo = Item<ui::ComboBox>(IDC_DISCOVERED_LOCATION);
    const int i = combo->GetCurSel();
    // Falls back to the location set by the opener when nothing is selected in the combo.
    return i >= 0 ? combo->GetItemData(i) : static_cast<std::uint32_t>(GetLocationId());
}

void CAddAutoDiscoveredNesDlg::OnLocationChanged() { ShowLocationMapBounds(*position_, SelectedLocation()); }

void CAddAutoDiscoveredNesDlg::OnOK()
{
    // Carries the pages' input into record_, so it must come before the security check and the
    // copies below. A result of 0 keeps the dialog open.
    if (UpdateAllPageData(1) == 0)
        return;
    if (!CheckNeSecurityPage(*this, *security_))
        return;
    // Stored only after both checks have passed; OnAddNes reads it back with GetLocationId.
    SetLocationId(static_cast<int>(SelectedLocation()));
    settings_.ftpUser = FieldText(record_.ftpUser);
    settings_.ftpPassword = FieldText(record_.ftpPassword);
    settings_.community = FieldText(record_.community);
    // Brings the value down to 0 or 1: 1 stays 1, and anything else becomes 0.
    settings_.snmpVersion = record_.snmpVersion == 1 ? 1 : 0;
    settings_.longitude = record_.mapX;
    settings_.latitude = record_.mapY;
    // In this record reserved120 carries the auto-sync setting; OnAddNes writes it back into the
    // same field of each new NE.
    settings_.autoSync = record_.reserved120;
    EndDialog(ui::IDOK);
}

} // namespace ovram
