/*
 * Lists the filtering-database entries under a chosen slot or port and deletes the selected one. A
 * refresh empties rows and list, queries the NE, keeps the entries that belong to the selection as
 * numbered rows, fills the list and greys those that cannot be deleted. List items point into
 * rows_ through their item data, but a delete rebuilds its record from the texts in the row's
 * columns, so the order and format of the columns matter beyond display. The free functions take
 * the dialog or list as an argument and are not bound to this one dialog. Lookups in the data
 * store happen under its lock.
 */
#include "bridge/FdbEntryListDlg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "core/NeRecord.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/MessageOps.h"
#include "kit/RowColors.h"
#include "core/StoreLock.h"
#include "platform/MessageBox.h"
#include "res/ids/BridgeFdb.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

constexpr int kImageEntry = 33;
constexpr int kImageKept = 34;
constexpr ui::Color kGreyText = 0x808080;
constexpr ui::Color kWhite = 0xFFFFFF;
// The flag of the NE's first controller slot under which the NE keeps no
// VLAN with its entries.
constexpr std::uint32_t kControllerFlagNoVlan = 8;
// A delete of table 483 says so in the record.
constexpr std::uint32_t kDeleteRequest = 6;

// Indexed by status - 1, so the order is the numbering of the statuses: 4 is "ACL Deny", 7 is
// "Static". IsFdbRowDeletable tells rows apart by these texts, so no two may become equal.
constexpr std::array<const char*, 8> kStatusTexts = {
    "Learned Unique", "Learned Spoofed Active", "Learned Spoofed Inactive", "ACL Deny", "ACL Permit",
    "Learned Routed", "Static", "Learned Unique Non-aged"};


std::string MacOf(const FdbEntryRecord& e) { return FormatMacAddress(e.mac); }

// Needs nothing but < of its type, so whole tuples compare key by key: (5, 0, 35) comes before (5,
// 1, 32), as the second key decides before the third is looked at.
int Compare(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

// The sort keys after the clicked column's own, numbers as numbers and the
// MAC text without regard to case.
int ThenPortPvcMac(const FdbRow& a, const FdbRow& b)
{
    const int c = Compare(std::tuple(a.entry.portIndex, a.entry.vpi, a.entry.vci),
                          std::tuple(b.entry.portIndex, b.entry.vpi, b.entry.vci));
    return c != 0 ? c : detail::CompareText(MacOf(a.entry), MacOf(b.entry));
}
int ThenVpiPortMac(const FdbRow& a, const FdbRow& b)
{
    // The VPI goes before the port here, so rows with the same VCI are grouped by VPI across all
    // ports.
    const int c = Compare(std::tuple(a.entry.vpi, a.entry.portIndex), std::tuple(b.entry.vpi, b.entry.portIndex));
    return c != 0 ? c : detail::CompareText(MacOf(a.entry), MacOf(b.entry));
}

} // namespace

// Looks through the NE's entities, so the caller holds the store lock meanwhile. In doubt the
// column stays: no NE, no controller slot for its type or no node at that address all give false.
bool HidesFdbVlanColumn(CNeRecord* ne)
{
    if (ne == nullptr)
        return false;
    const EntityAddress slot = ControllerSlotAddress(1, ne->root.GetDetectedType());
    const CEntityNode* node = slot.count != 0 ? FindEntityByAddress(ne, slot) : nullptr;
    // A bit test, not a comparison: flags of 12 (8 + 4) hide the column, flags of 4 do not.
    return node != nullptr && (node->flags & kControllerFlagNoVlan) != 0;
}

const char* FdbStatusText(std::uint32_t status)
{
    // The lower bound keeps status 0 from wrapping round to a huge index, the upper one keeps 9
    // and above from reading past the eight texts.
    return status >= 1 && status <= kStatusTexts.size() ? kStatusTexts[status - 1] : "";
}

// Judges by the text because a list row offers no status number; Refresh turns its number into the
// text first and so gets the same answer. Whatever is not named in the loop counts as deletable,
// so another kept status has to be added there.
bool IsFdbRowDeletable(const std::string& statusText)
{
    for (FdbEntryStatus kept : {FdbEntryStatus::LearnedSpoofedActive, FdbEntryStatus::LearnedSpoofedInactive,
                                FdbEntryStatus::LearnedRouted})
        if (statusText == FdbStatusText(static_cast<std::uint32_t>(kept)))
            return false;
    return true;
}

bool IsFdbEntryListed(const FdbEntryRecord& entry, EntityIndex listed)
{
    // A record with an all-zero MAC is taken for an unused place in the reply and dropped before
    // its port is looked at.
    static constexpr std::uint8_t kUnused[sizeof entry.mac] = {};
    if (std::memcmp(entry.mac, kUnused, sizeof kUnused) == 0)
        return false;
    const CEntityRef port(entry.portIndex);
    // Equality serves a listed port, descent a listed slot, whose ports lie below it.
    return entry.portIndex == listed || port.IsDescendantOf(listed) != 0;
}

std::vector<ListColumn<FdbRow>> FdbEntryColumns()
{
    const auto arrival = [](const FdbRow& a, const FdbRow& b) { return Compare(a.number, b.number); };
    // The order has to agree with the kCol constants of CFdbEntryListDlg, as a delete reads the
    // row back through them. The port column shows a name but sorts by portIndex; the last column
    // carries that index as a number, so that the port can be recovered from the row.
    return {ListColumn<FdbRow>{[](const FdbRow& r) { return std::to_string(r.number); }, arrival},
            ListColumn<FdbRow>{[](const FdbRow& r) { return r.portName; }, ThenPortPvcMac},
            ListColumn<FdbRow>{[](const FdbRow& r) { return std::to_string(r.entry.vpi); },
                               [](const FdbRow& a, const FdbRow& b) {
                                   // VPI and VCI sort as a pair before the port: 0/35 on port 2
                                   // comes before 0/40 on port 1.
                                   const int c = Compare(std::tuple(a.entry.vpi, a.entry.vci),
                                                         std::tuple(b.entry.vpi, b.entry.vci));
                                   return c != 0 ? c : ThenPortPvcMac(a, b);
                               }},
            ListColumn<FdbRow>{[](const FdbRow& r) { return std::to_string(r.entry.vci); },
                               [](const FdbRow& a, const FdbRow& b) {
                                   const int c = Compare(a.entry.vci, b.entry.vci);
                                   return c != 0 ? c : ThenVpiPortMac(a, b);
                               }},
            ListColumn<FdbRow>{[](const FdbRow& r) { return MacOf(r.entry); },
                               [](const FdbRow& a, const FdbRow& b) {
                                   const int c = detail::CompareText(MacOf(a.entry), MacOf(b.entry));
                                   return c != 0 ? c : ThenPortPvcMac(a, b);
                               }},
            ListColumn<FdbRow>{[](const FdbRow& r) { return std::to_string(r.entry.vlanId); },
                               [](const FdbRow& a, const FdbRow& b) {
                                   const int c = Compare(a.entry.vlanId, b.entry.vlanId);
                                   return c != 0 ? c : ThenVpiPortMac(a, b);
                               }},
            ListColumn<FdbRow>{[](const FdbRow& r) { return std::string(FdbStatusText(r.entry.status)); },
                               [](const FdbRow& a, const FdbRow& b) {
                                   // Sorts by the text shown, not by the number: "ACL Deny" (4)
                                   // comes before "Learned Unique" (1).
                                   const int c = detail::CompareText(FdbStatusText(a.entry.status),
                                                                     FdbStatusText(b.entry.status));
                                   return c != 0 ? c : ThenPortPvcMac(a, b);
                               }},
            ListColumn<FdbRow>{[](const FdbRow& r) { return std::to_string(r.entry.portIndex); }, arrival}};
}

// Returns the list row whose entry was deleted, or -1 when nothing was: no selection, a row not
// deletable, no confirmation or a failed write. The row itself is left in the list for the caller
// to remove.
int DeleteSelectedFdbEntry(CKListDialog& dialog, int colEntIndex, TableCode table, std::uint32_t requestCode,
                           const std::function<bool(int row)>& deletable)
{
    const int row = dialog.SelectedRow();
    if (row < 0) {
        dialog.ShowErrorById(IDS_ERR_SELECT_ONE);
        return -1;
    }
    // An empty `deletable` allows every row. Otherwise it is asked before the confirmation, so
    // nobody is asked about a row that would be refused anyway.
    if ((deletable && !deletable(row)) ||
        !dialog.ConfirmWrite(IDS_ASK_DELETE, Right{PrivilegeFunction::FilteringDatabase, access::kDelete}, kQuestion))
        return -1;
    // Only the entity index column may differ from list to list; VPI, VCI and MAC have to stand
    // where CFdbEntryListDlg has them.
    FdbEntryRecord entry = FdbEntryOfRow(*dialog.List(), row, colEntIndex, CFdbEntryListDlg::kColVpi,
                                         CFdbEntryListDlg::kColVci, CFdbEntryListDlg::kColMac);
    entry.requestCode = requestCode;
    std::vector<std::uint8_t> echo;
    if (dialog.Write(comm::RecordAction::Delete, table, entry, echo, IDS_FAIL_UPDATE) != 0)
        return -1;
    return row;
}

CFdbEntryListDlg::CFdbEntryListDlg(ui::Window* parent) : CKListDialog(IDD_FDB_ENTRY_LIST, parent)
{
    // An entry the NE keeps itself is never deleted: Delete is greyed on it.
    DeclareList({.menu = list_menu::kDeleteRefresh,
                 .exportStem = "xDslFdb",
                 .commands = {{.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { Delete(); },
                               .rowAllows = [this](int row) { return RowDeletable(row); }}}});
    SetContract({.open = ByMode(PrivilegeFunction::FilteringDatabase),
                 .needs = Needs::Ne,
                 .reads = kTableFdb,
                 .writes = kTableFdbDelete,
                 .writesFrom = WritesFrom::Typed});
    // A changed box refills the ones below it: a new shelf starts at the slot box, a new slot at
    // the port box. Neither handler queries the entries again, so the list keeps its rows until
    // the next Refresh.
    OnCommandCode(IDC_SEL_SHELF, ui::CBN_SELCHANGE, [this] { boxes_.RefillFrom(IDC_SEL_SLOT); });
    OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { boxes_.RefillFrom(IDC_SEL_PORT); });
}

bool CFdbEntryListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    BindRecords(IDS_COL_FDB_ENTRIES, rows_, FdbEntryColumns());
    SetRowColorMode(kRowColorsByImage);
    // Only the kept picture has colours here, so choosing the picture in Refresh is what greys a
    // row.
    SetRowColors({{kImageKept, kGreyText, kWhite}});
    return true;
}

void CFdbEntryListDlg::OnFirstShowHook()
{
    // Comes before Refresh, which reads the selection from these boxes.
    boxes_.Fill();
    {
        CDataStore& store = BaseHost().Store();
        // The inner block ends the lock before Refresh queries the NE and AppendFdbRows takes it
        // again. When the lock is not held, the null NE leaves the VLAN column visible.
        const CStoreLock hold(store);
        SetColumnHidden(kColVlan, HidesFdbVlanColumn(hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId()))
                                                                 : nullptr)
                                      ? 1
                                      : 0);
    }
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

void AppendFdbRows(const CKDialog& dialog, const std::vector<FdbEntryRecord>& entries,
                   const std::function<bool(const FdbEntryRecord&)>& keep, std::vector<FdbRow>& rows)
{
    CDataStore& store = BaseHost().Store();
    // Held across the whole loop, as ne belongs to the store and is used for each name. Without
    // the lock or the NE the rows are still added, just without a port name.
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(dialog.GetNeId())) : nullptr;
    for (const FdbEntryRecord& entry : entries) {
        // `keep` is called without a test, so it has to hold a function. An entry it turns down
        // uses up no number.
        if (!keep(entry))
            continue;
        const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, entry.portIndex, 0, 0) : nullptr;
        // Numbered on from the last row: an added row never takes the number of a deleted one.
        const std::uint32_t number = rows.empty() ? 1 : rows.back().number + 1;
        rows.push_back({number, entry, name != nullptr ? name : ""});
    }
}

FdbEntryRecord FdbEntryOfRow(const ui::ListView& list, int row, int colEntIndex, int colVpi, int colVci, int colMac)
{
    // Fields without a column here stay 0; requestCode is for the caller to fill in.
    FdbEntryRecord entry{};
    // std::stoul throws on text that does not begin with a number, so the three columns read this
    // way have to show plain decimals.
    entry.portIndex = static_cast<std::uint32_t>(std::stoul(list.GetItemText(row, colEntIndex)));
    entry.vpi = static_cast<std::uint8_t>(std::stoul(list.GetItemText(row, colVpi)));
    entry.vci = static_cast<std::uint16_t>(std::stoul(list.GetItemText(row, colVci)));
    const MacAddr mac = ParseMacAddress(list.GetItemText(row, colMac).c_str());
    std::memcpy(entry.mac, mac.data(), sizeof entry.mac);
    return entry;
}

void BeginFdbRefresh(CKListDialog& dialog, std::vector<FdbRow>& rows)
{
    // Rows and items are emptied together: an item left behind would carry an index into a vector
    // that no longer has it. The commands follow last, when there is no row left for Delete to act
    // on.
    rows.clear();
    if (ui::ListView* list = dialog.List())
        list->DeleteAllItems();
    dialog.UpdateListCommands();
}

int CFdbEntryListDlg::Refresh(bool /*silent*/)
{
    BeginFdbRefresh(*this, rows_);
    const EntityAddress address = boxes_.Selected();
    // With anything but a slot or a port selected, the list stays empty and nothing is queried.
    // This is no failure, hence 0.
    if (address.count != kLevelSlot && address.count != kLevelPort)
        return 0;
    const EntityIndex listed = EntityAddressToIndex(&address);
    FdbQueryKey key{};
    key.entityIndex = listed;
    std::vector<FdbEntryRecord> entries;
    const int rc = Query(kTableFdb, key, entries, IDS_FAIL_QUERY);
    // Rows are numbered as they stay, in reply order.
    AppendFdbRows(*this, entries, [listed](const FdbEntryRecord& e) { return IsFdbEntryListed(e, listed); }, rows_);
    FillBoundList(ListId());
    ui::ListView* list = List();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // Goes through the item data, since a sorted list shows the rows in another order than
        // rows_ holds them.
        const Row& r = rows_[static_cast<std::size_t>(list->GetItemData(row))];
        SetItemImage(row, IsFdbRowDeletable(FdbStatusText(r.entry.status)) ? kImageEntry : kImageKept, IDC_LIST);
    }
    return rc;
}

bool CFdbEntryListDlg::RowDeletable(int row) const
{
    // Serves twice: to grey the Delete command, and again in Delete just before the confirmation.
    return row >= 0 && IsFdbRowDeletable(List()->GetItemText(row, kColStatus));
}

void CFdbEntryListDlg::Delete()
{
    // The context menu reaches here too: a kept entry is never sent.
    const int row = DeleteSelectedFdbEntry(*this, kColEntIndex, kTableFdbDelete, kDeleteRequest,
                                           [this](int row) { return RowDeletable(row); });
    if (row < 0)
        return;
    // Only the list item goes. The record stays in rows_, because the remaining items hold indices
    // into it that an erase would shift.
    List()->DeleteItem(row);
    UpdateListCommands();
}

} // namespace ovram
