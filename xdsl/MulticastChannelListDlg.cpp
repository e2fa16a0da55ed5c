/*
 * Lists the multicast channels at or below one entity and runs the commands on them. The records
 * live in rows_, and each list row carries the index of its record as item data, so sorting or
 * deleting rows does not disturb the link. Refresh rebuilds both from the NE's table; Add and
 * Modify take the record the setting dialog hands back and patch one row, and a delete is written
 * from here. Row images carry the enabled state, which also drives the row colour and the loopback
 * test button. Commands that change rows end by updating the buttons.
 */
#include "xdsl/MulticastChannelListDlg.h"

#include <array>
#include <cstring>
#include <tuple>

#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/EntityCombos.h"
#include "kit/ListImages.h"
#include "kit/MessageOps.h"
#include "kit/RowColors.h"
#include "core/StoreLock.h"
#include "ne/AtmLoopbackOamCellTestingDlg.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslVcVlanList.h"
#include "xdsl/ListedEntity.h"
#include "xdsl/MulticastChannelRules.h"
#include "xdsl/MulticastChannelSettingDlg.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/RecordNames.h"

namespace ovram {

namespace {

// The multicast service page of the VLAN profile list.
constexpr std::uint8_t kMulticastServicePage = 2;
constexpr ui::Color kGreyText = 0x808080;

using Row = CXdslMulticastChannelListDlg::Row;

// The order is shared: RowTexts fills its array in it and OnInitDialog binds the columns in it, so
// a new column has to go into all three at the same place.
enum Column : int { kNumber, kPort, kVpi, kVci, kVlan, kProfile, kEntIndex, kColumns };

std::array<std::string, kColumns> RowTexts(const Row& r)
{
    return {std::to_string(r.number),
            r.portName,
            std::to_string(r.channel.vpi),
            std::to_string(r.channel.vci),
            std::to_string(r.channel.vlanId),
            FieldText(r.channel.serviceProfile),
            std::to_string(r.channel.portIndex)};
}

// Three-way result without subtracting, since unsigned keys would wrap: 1 against 2 gives -1 here,
// not a huge positive number.
template <class T>
int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Sort keys: the port first, or the VC first; all unsigned.
auto PortFirst(const Row& r)
{
    return std::tuple<std::uint32_t, std::uint8_t, std::uint16_t, std::uint16_t>(r.channel.portIndex, r.channel.vpi,
                                                                                 r.channel.vci, r.channel.vlanId);
}
// Numeric keys keep VCI 40 before VCI 100 under the same VPI, where their texts would sort the
// other way round. The port comes last and orders the ports that share one VC and VLAN.
auto VcFirst(const Row& r)
{
    return std::tuple<std::uint8_t, std::uint16_t, std::uint16_t, std::uint32_t>(r.channel.vpi, r.channel.vci,
                                                                                 r.channel.vlanId, r.channel.portIndex);
}

// Pairs one cell's text with the order used when its column is sorted; the whole row of texts is
// built and one entry taken.
ListColumn<Row> TextOf(Column column, std::function<int(const Row&, const Row&)> compare)
{
    return {[column](const Row& r) { return RowTexts(r)[column]; }, std::move(compare)};
}

// Gives an empty name when the store lock is not held, the NE is not found or the store has no
// name for the port, so a row can still be listed.
std::string PortName(int neId, std::uint32_t port)
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(neId)) : nullptr;
    const char* name = ne != nullptr ? store.FormatEntityNameByIndex(ne, port, 0, 0) : nullptr;
    // The text is copied into the returned string before the lock is let go.
    return name != nullptr ? name : "";
}

} // namespace

CXdslMulticastChannelListDlg::CXdslMulticastChannelListDlg(ui::Window* parent)
    : CKListDialog(IDD_XDSL_MCAST_CHANNEL_LIST, parent)
{
    // Only an enabled channel's VC carries cells to loop back: the button
    // says so, while the menu offers the test on any row (without one the
    // handler asks for a row).
    DeclareList({.menu = ListMenu(list_menu::kMulticastChannelList),
                 .exportStem = "xDslMc",
                 .commands = {
                     {.button = IDC_MCL_SHOW, .command = ID_SHOW, .run = [this] { Show(); }, .needsRow = true},
                     {.button = IDC_MCL_MODIFY, .command = ID_MODIFY, .run = [this] { Modify(); }, .needsRow = true},
                     {.button = IDC_MCL_ADD, .command = ID_ADD, .run = [this] { Add(); }},
                     {.button = IDC_MCL_DELETE, .command = ID_DELETE, .run = [this] { Delete(); }, .needsRow = true},
                     {.button = IDC_MCL_MULTI_DELETE,
                      .command = ID_MULTI_DELETE,
                      .run = [this] { MultiDelete(); },
                      .needsTick = true},
                     {.button = IDC_MCL_CHECK_ALL,
                      .command = ID_CHECK_ALL,
                      .run = [this] { CheckAll(true); },
                      .needsRows = true},
                     {.button = IDC_MCL_UNCHECK_ALL,
                      .command = ID_UNCHECK_ALL,
                      .run = [this] { CheckAll(false); },
                      .needsRows = true},
                     {.button = IDC_MCL_OAM_TEST,
                      .command = ID_VC_OAM_TEST,
                      .run = [this] { OamTest(); },
                      .rowAllows = [this](int row) { return GetItemImage(row, IDC_LIST) == list_image::kEnabled; },
                      .menu = MenuGrey::Never},
                     {.button = IDC_MCL_PROFILE, .command = ID_MC_PROFILE, .run = [this] { OpenProfiles(); }},
                 }});
    // What it deletes is the row the person chose.
    SetContract({.open = ByMode(PrivilegeFunction::Multicast),
                 .needs = Needs::Ne,
                 .writes = kTableMcastChannelDelete,
                 .writesFrom = WritesFrom::Typed});
    // A check box clicked on or off changes what Multi-Delete may do.
    OnNotifyId(IDC_LIST, ui::LVN_ITEMCHANGED, [this](ui::NotifyInfo& n) {
        // The exclusive or leaves the bits that changed, so a mere change of selection or focus
        // does not pass this test.
        if (((n.oldState ^ n.newState) & ui::LVIS_STATEIMAGEMASK) != 0)
            UpdateListCommands();
    });
}

bool CXdslMulticastChannelListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    EnableCheckBoxes(IDC_LIST);
    // Rows a column finds equal keep the order they came in (columns 0 and 6).
    const auto arrival = [](const Row&, const Row&) { return 0; };
    const auto byPort = [](const Row& a, const Row& b) { return Compare(PortFirst(a), PortFirst(b)); };
    const auto byVc = [](const Row& a, const Row& b) { return Compare(VcFirst(a), VcFirst(b)); };
    // Channels with the same profile text fall back to port order, which keeps each profile's
    // group sorted.
    const auto byProfile = [byPort](const Row& a, const Row& b) {
        const int c = detail::CompareText(FieldText(a.channel.serviceProfile), FieldText(b.channel.serviceProfile));
        return c != 0 ? c : byPort(a, b);
    };
    BindRecords(IDS_COL_MULTICAST_CHANNELS, rows_,
                {TextOf(kNumber, arrival), TextOf(kPort, byPort), TextOf(kVpi, byVc), TextOf(kVci, byVc),
                 TextOf(kVlan, byVc), TextOf(kProfile, byProfile), TextOf(kEntIndex, arrival)});
    SetRowColorMode(kRowColorsByImage);
    // Colour follows the row image, so a row whose image is not set again after a state change
    // keeps its old colour.
    SetRowColors({{list_image::kDisabled, kGreyText, 0xFFFFFF}});
    return true;
}

void CXdslMulticastChannelListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

// Reads the channel table again and rebuilds records and rows together. The query's result code is
// returned, but the list is filled with whatever records arrived, none included.
int CXdslMulticastChannelListDlg::Refresh(bool /*silent*/)
{
    const std::uint32_t listed = StartListedRefresh(*this, rows_);
    const PortQueryKey key{listed, 0};
    std::vector<McastChannelRecord> channels;
    const int rc = QueryTable(kTableMcastChannels, key, channels, static_cast<std::uint32_t>(GetNeId()));
    std::uint32_t number = 0;
    for (const McastChannelRecord& c : channels) {
        // Keeps the listed entity itself and what lies under it. Numbers are given after this
        // test, so they run without gaps: if the second of three records is dropped, the other two
        // become 1 and 2.
        if (c.portIndex != listed && CEntityRef(c.portIndex).IsDescendantOf(listed) == 0)
            continue;
        rows_.push_back({++number, c, PortName(GetNeId(), c.portIndex)});
    }
    FillBoundList(ListId());
    // Images are set in a second pass because they belong to rows, not records; the record is
    // looked up through the row, as the two orders may differ.
    for (int row = 0; row < List()->GetItemCount(); ++row)
        SetItemImage(row, rows_[IndexOfRow(row)].channel.adminState == kMcastEnabled ? list_image::kEnabled : list_image::kDisabled,
                     IDC_LIST);
    UpdateListCommands();
    return rc;
}

// The one way from a row to its record. The row must exist; a row number used directly on rows_
// would pick the wrong record once the list is sorted or a row is gone.
std::size_t CXdslMulticastChannelListDlg::IndexOfRow(int row) const
{
    return static_cast<std::size_t>(List()->GetItemData(row));
}

// Redraws one row from its record, which must already be updated in rows_. The image is not among
// the bound texts and has to be set separately.
void CXdslMulticastChannelListDlg::WriteRow(int row, std::size_t index)
{
    WriteBoundRow(row);
    SetItemImage(row, rows_[index].channel.adminState == kMcastEnabled ? list_image::kEnabled : list_image::kDisabled, IDC_LIST);
}

void CXdslMulticastChannelListDlg::OnRowOpen(int /*row*/) { Show(); }

void CXdslMulticastChannelListDlg::OnOK()
{
    // Enter shows the selected channel; the list is not closed by it.
    if (SelectedRow() >= 0)
        Show();
}

void CXdslMulticastChannelListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_MCL_ICON_ENABLE, list_image::kEnabled, *this);
    PaintListIcon(dc, IDC_MCL_ICON_DISABLE, list_image::kDisabled, *this);
}

// Runs the setting dialog on the entity in the given mode. The caller's record is filled only when
// the dialog ends with OK; on false it is untouched and the caller must leave its rows alone.
bool CXdslMulticastChannelListDlg::OpenSetting(std::uint8_t mode, const CEntityRef& entity,
                                               McastChannelRecord& written)
{
    CXdslMulticastChannelSettingDlg dlg(this);
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.SetAccessMode(mode);
    if (dlg.DoModal() != ui::IDOK)
        return false;
    written = dlg.GetRecord();
    return true;
}

void CXdslMulticastChannelListDlg::Show()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // Showing changes nothing in the list, so the record and the result are dropped.
    McastChannelRecord written{};
    (void)OpenSetting(kAccessShow, CEntityRef(rows_[IndexOfRow(row)].channel.portIndex), written);
}

void CXdslMulticastChannelListDlg::Modify()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    const std::size_t index = IndexOfRow(row);
    McastChannelRecord written{};
    if (!OpenSetting(kAccessModify, CEntityRef(rows_[index].channel.portIndex), written))
        return;
    // The record is replaced before the row is written, because WriteRow reads the state from it.
    rows_[index].channel = written;
    WriteRow(row, index);
    UpdateListCommands();
}

void CXdslMulticastChannelListDlg::Add()
{
    // The dialog starts from the selected row's port, or from the listed entity when no row is
    // selected.
    const int selected = SelectedRow();
    const CEntityRef context = selected >= 0 ? CEntityRef(rows_[IndexOfRow(selected)].channel.portIndex)
                               : ListedEntity(*this);
    McastChannelRecord written{};
    if (!OpenSetting(kAccessAdd, context, written))
        return;
    ui::ListView* list = List();
    int row = -1;
    // Matches on the port alone and walks the visible rows, not rows_, where records of deleted
    // rows remain. The port comes from the written record, since it may differ from the one the
    // dialog started with. A hit has its record replaced, so adding to a listed port changes that
    // row instead of making a second one.
    for (int i = 0; i < list->GetItemCount() && row < 0; ++i)
        if (rows_[IndexOfRow(i)].channel.portIndex == written.portIndex)
            row = i;
    std::size_t index;
    if (row >= 0) {
        index = IndexOfRow(row);
        rows_[index].channel = written;
    } else {
        // The new record goes after every record kept, deleted ones too: an
        // index taken from the row count would land on a listed row's record
        // once a row was deleted.
        const auto number = static_cast<std::uint32_t>(list->GetItemCount() + 1);
        rows_.push_back({number, written, PortName(GetNeId(), written.portIndex)});
        index = rows_.size() - 1;
        // The record must be in rows_ first, as the new row is made from its index.
        row = AppendBoundRow(index);
    }
    WriteRow(row, index);
    list->EnsureVisible(row);
    UpdateListCommands();
}

// Deletes one channel on the NE and then its row; when the write fails, both row and record stay.
// The record itself is never erased: after deleting the middle of rows 0, 1 and 2, the last row
// moves up to 1 but its item data still says 2, and that index has to stay right.
bool CXdslMulticastChannelListDlg::DeleteRow(int row)
{
    // Read before the row goes, since the index is stored in the row.
    const std::size_t index = IndexOfRow(row);
    McastChannelRecord key{};
    // The key names the channel by port, VPI and VCI; the other fields stay zero.
    key.portIndex = rows_[index].channel.portIndex;
    key.vpi = rows_[index].channel.vpi;
    key.vci = rows_[index].channel.vci;
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Delete, kTableMcastChannelDelete, key, echo, IDS_FAIL_DELETE) != 0)
        return false;
    List()->DeleteItem(row);
    // Port 0 marks the record as no longer listed.
    rows_[index].channel.portIndex = 0;
    return true;
}

void CXdslMulticastChannelListDlg::Delete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion))
        (void)DeleteRow(row);
    // Runs after a refusal or a failure too, which leaves the buttons matching the list in each
    // case.
    UpdateListCommands();
}

void CXdslMulticastChannelListDlg::MultiDelete()
{
    if (!AnyRowChecked()) {
        ShowErrorById(IDS_ERR_CHECK_ONE);
        return;
    }
    // One question a ticked row; No ends the whole command, and a failed
    // delete stops it with the rows before it gone.
    ForEachCheckedRow([this](int row) {
        return ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion) && DeleteRow(row);
    });
    // Needed even when the walk stopped early, because rows before the stop are already gone.
    UpdateListCommands();
}

void CXdslMulticastChannelListDlg::CheckAll(bool checked)
{
    CheckAllRows(checked);
    UpdateListCommands();
}

void CXdslMulticastChannelListDlg::OamTest()
{
    // The test's own right: the list writes nothing here.
    if (!RequireRight(PrivilegeFunction::Multicast, access::kExecute))
        return;
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The reference points into rows_, so it must not be used after anything that adds to or
    // rebuilds the records.
    const McastChannelRecord& c = rows_[IndexOfRow(row)].channel;
    CAtmLoopbackOamCellTestingDlg dlg(this);
    const CEntityRef port(c.portIndex);
    dlg.SetNeEntity(GetNeId(), &port);
    dlg.SetChannel(c.vpi, c.vci);
    dlg.DoModal();
}

void CXdslMulticastChannelListDlg::OpenProfiles()
{
    CProfileListDlg dlg(this);
    dlg.SetFamily(kFamilyVlan);
    dlg.SetTemplateMode(0);
    dlg.SetInitialPage(kMulticastServicePage);
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
    // A profile modified or deleted may be one a channel names.
    if ((dlg.GetChangeFlags() & (kChangeModify | kChangeDelete)) != 0)
        (void)Refresh(false);
}

} // namespace ovram
