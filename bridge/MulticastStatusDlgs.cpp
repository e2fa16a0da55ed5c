/*
 * Shows two read-only views of an NE's multicast state and tests whether IGMP runs there. The
 * channel view queries the card its shelf and slot boxes name, keeps the reply in records_ and
 * rebuilds rows_ from it, so a port change needs no new query. The group view builds its matrix of
 * line cards and uplinks once, then marks the chosen group's members from the record's bit field.
 * Both reach the NE's record and models under the store lock. The mcast functions do the
 * formatting, ordering and bit arithmetic without touching a window.
 */
#include "bridge/MulticastStatusDlgs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "comm/TypedRequest.h"
#include "core/EntityModel.h"
#include "core/NeRecord.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/CommandRecords.h"
#include "kit/BaseHost.h"
#include "kit/CommandRunner.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "core/StoreLock.h"
#include "res/ids/BridgeIgmp.h"
#include "res/ids/Dialogs.h"
#include "res/ids/PmPorts.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// The ports the status list offers: line and uplink ports of any card.
constexpr int kTrafficPortKind = 11;
// A card position's port that is an uplink.
constexpr int kUplinkPortKind = 10;
// The line cards the membership matrix counts.
constexpr int kLineCardKind = 9;

// List pictures of the matrix and its legend.
constexpr int kImageMember = 29;
constexpr int kImageNonMember = 30;

// The IGMP modes under which the NE keeps multicast state.
constexpr std::uint32_t kIgmpSnooping = 1, kIgmpProxy = 2;

// Card query key of table 491: the card's index, then zero bytes.
struct ChannelStatusKey {
    EntityIndexRecord card;
    std::uint8_t reserved[12];
};
// The key's size is held at 16 bytes: four for the index and twelve that the empty braces in
// QueryCard set to zero.
OVRAM_RECORD_SIZE(ChannelStatusKey, 16);

std::string Dotted(const std::uint8_t* b)
{
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

// The number formed by the cell's leading decimal digits (0 when none).
int CompareLeadingNumber(const std::string& a, const std::string& b)
{
    // Stops at the first character that is no digit: "12-3" gives 12, while "" and "x7" give 0.
    // Cells with the same leading number compare equal, which passes the decision on to the next
    // sort key.
    auto value = [](const std::string& s) {
        unsigned long long v = 0;
        for (char c : s) {
            // The cast keeps a byte above 127 from reaching isdigit as a negative value, for which
            // its result is undefined. CompareCaseless casts before tolower for the same reason.
            if (std::isdigit(static_cast<unsigned char>(c)) == 0)
                break;
            v = v * 10 + static_cast<unsigned>(c - '0');
        }
        return v;
    };
    const unsigned long long x = value(a), y = value(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

int CompareCaseless(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i])), y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Reached when the shorter cell equals the start of the longer one; the shorter then goes
    // first, so "10" comes before "10:1".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

using Row = mcast::ChannelStatusRow;
enum class KeyKind { Number, Text };
// The cell is named by a pointer to a string member of the row, so the one loop in
// CompareChannelStatus serves all the sort columns.
struct SortKey {
    std::string Row::*cell;
    KeyKind kind;
};

// The keys of each sort column, compared until one differs.
const std::array<std::array<SortKey, 6>, 6> kSortKeys = {{
    // 1 Slot-Port
    {{{&Row::phyIdx, KeyKind::Number}, {&Row::channel, KeyKind::Text}, {&Row::vlan, KeyKind::Text},
      {&Row::clientIp, KeyKind::Text}, {&Row::clientMac, KeyKind::Text}, {&Row::state, KeyKind::Text}}},
    // 2 Multicast Channel
    {{{&Row::channel, KeyKind::Text}, {&Row::vlan, KeyKind::Number}, {&Row::clientIp, KeyKind::Text},
      {&Row::clientMac, KeyKind::Text}, {&Row::phyIdx, KeyKind::Number}, {&Row::state, KeyKind::Text}}},
    // 3 VLAN
    {{{&Row::vlan, KeyKind::Number}, {&Row::phyIdx, KeyKind::Number}, {&Row::channel, KeyKind::Text},
      {&Row::clientIp, KeyKind::Text}, {&Row::clientMac, KeyKind::Text}, {&Row::state, KeyKind::Text}}},
    // 4 Client IP
    {{{&Row::clientIp, KeyKind::Number}, {&Row::phyIdx, KeyKind::Number}, {&Row::channel, KeyKind::Text},
      {&Row::vlan, KeyKind::Text}, {&Row::clientMac, KeyKind::Text}, {&Row::state, KeyKind::Text}}},
    // 5 Client MAC
    {{{&Row::clientMac, KeyKind::Number}, {&Row::phyIdx, KeyKind::Number}, {&Row::channel, KeyKind::Text},
      {&Row::vlan, KeyKind::Text}, {&Row::clientIp, KeyKind::Text}, {&Row::state, KeyKind::Text}}},
    // 6 State
    {{{&Row::state, KeyKind::Text}, {&Row::phyIdx, KeyKind::Number}, {&Row::channel, KeyKind::Text},
      {&Row::vlan, KeyKind::Text}, {&Row::clientMac, KeyKind::Text}, {&Row::state, KeyKind::Text}}},
}};

// The callers here hold the store lock while they call this and for as long as they use the
// returned record. They treat null as "no such NE".
CNeRecord* FindNe(CDataStore& store, int neId) { return store.FindNe(static_cast<std::uint32_t>(neId)); }

// Goes in two steps, from the address to the entity type found there and from the type to its
// model. BuildMatrix skips a shelf for which this gives null.
const CEntityModel* ModelAt(CDataStore& store, CNeRecord* ne, const EntityAddress& at)
{
    return store.FindEntityModel(GetEntityTypeByAddress(ne, at));
}

} // namespace

namespace mcast {

// Any value other than 1 and 2 reads as "idle", not just 0.
const char* ChannelStateText(std::uint32_t state)
{
    return state == 1 ? "polling" : state == 2 ? "active" : "idle";
}

// The port argument is the index Fill matched the record with. It becomes phyIdx, the first sort
// key of the Slot-Port column, so that column orders by index and not by the name it shows.
ChannelStatusRow ChannelStatusCells(std::uint32_t number, const std::string& portName, EntityIndex port,
                                    const MulticastChannelStatusRecord& r)
{
    ChannelStatusRow row;
    row.number = number;
    row.port = portName;
    row.channel = Dotted(r.address);
    row.vlan = std::to_string(r.vlanId);
    row.clientIp = Dotted(r.clientAddress);
    char mac[20];
    // Six pairs of hex digits and five colons make 17 characters, plus the closing zero.
    std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", r.clientMac[0], r.clientMac[1], r.clientMac[2],
                  r.clientMac[3], r.clientMac[4], r.clientMac[5]);
    row.clientMac = mac;
    row.state = ChannelStateText(r.state);
    row.phyIdx = std::to_string(port);
    return row;
}

int CompareChannelStatus(int column, const ChannelStatusRow& a, const ChannelStatusRow& b)
{
    // Columns 0 and 7 (No. and PhyIdx) have no entry in kSortKeys and fall back on the row number.
    // The test also guards the subtraction below, which turns column 1 into array index 0 and
    // column 6 into index 5.
    if (column < 1 || column > static_cast<int>(kSortKeys.size()))
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    for (const SortKey& k : kSortKeys[static_cast<std::size_t>(column - 1)]) {
        const std::string& x = a.*k.cell;
        const std::string& y = b.*k.cell;
        const int c = k.kind == KeyKind::Number ? CompareLeadingNumber(x, y) : CompareCaseless(x, y);
        if (c != 0)
            return c;
    }
    return 0;
}

bool MembershipBit(const MulticastGroupRecord& group, unsigned bit)
{
    // MemberCells derives its bits from the number of cards found on the NE, so it may ask past
    // the end of the field; without this test the read below would leave the array.
    if (bit >= kMembershipBits)
        return false;
    // Bit 0 is mask 0x80 of byte 0; bit 13 is byte 1 with 0x80 >> 5, which is 0x04.
    return (group.portBits[bit / 8] & (0x80u >> (bit % 8))) != 0;
}

// Relies on BuildMatrix adding its rows in the same card order, five a card. Port 13 of the second
// card (k = 1) is bit 48 + 12 = 60 and lands in row 5 + 1 = 6, column 2 + 3 = 5.
std::vector<std::pair<int, int>> MemberCells(const MulticastGroupRecord& group, int cardCount)
{
    std::vector<std::pair<int, int>> cells;
    for (int k = 0; k < cardCount; ++k)
        for (int p = 1; p <= kPortsPerCard; ++p)
            if (MembershipBit(group, static_cast<unsigned>(k * kPortsPerCard + p - 1)))
                cells.emplace_back(kMatrixRowsPerCard * k + (p - 1) / kMatrixPortsPerRow,
                                   (p - 1) % kMatrixPortsPerRow + kMatrixFirstPortColumn);
    // The uplink bits follow directly after the last card's 48. With two cards they are bits 96
    // and 97, shown in row 10, columns 3 and 4, so a wrong card count would shift both the bits
    // and the row.
    const unsigned uplinks = static_cast<unsigned>(cardCount * kPortsPerCard);
    for (unsigned u = 0; u < 2; ++u)
        if (MembershipBit(group, uplinks + u))
            cells.emplace_back(kMatrixRowsPerCard * cardCount, kMatrixFirstPortColumn + static_cast<int>(u));
    return cells;
}

std::string GroupEntryText(const MulticastGroupRecord& group)
{
    const std::uint8_t* g = group.groupAddress;
    char text[40];
    if (group.vlanId != 0)
        std::snprintf(text, sizeof text, "%3u.%3u.%3u.%3u (%u)", g[0], g[1], g[2], g[3], group.vlanId);
    else
        std::snprintf(text, sizeof text, "%3u.%3u.%3u.%3u", g[0], g[1], g[2], g[3]);
    return text;
}

} // namespace mcast

// ---------------------------------------------------------------- channel status

CMulticastChannelStatusListDlg::CMulticastChannelStatusListDlg(ui::Window* parent)
    : CKListDialog(IDD_MULTICAST_CHANNEL_STATUS_LIST, parent)
{
    DeclareList({.menu = list_menu::kRefresh, .exportStem = "xDslIdbPort"});
    SetContract({.open = ByMode(PrivilegeFunction::Multicast), .needs = Needs::Ne, .reads = kTableIgmpProxyMembers});
    OnCommandCode(IDC_SEL_SHELF, ui::CBN_SELCHANGE, [this] { OnShelfChanged(); });
    OnCommandCode(IDC_SEL_SLOT, ui::CBN_SELCHANGE, [this] { OnSlotChanged(); });
    // A new port only filters the records already held for the card, so Fill is enough; a new
    // shelf or slot names another card and has to query.
    OnCommandCode(IDC_SEL_PORT, ui::CBN_SELCHANGE, [this] { Fill(); });
}

bool CMulticastChannelStatusListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    using Column = ListColumn<Row>;
    auto sortedBy = [](int column) {
        return [column](const Row& a, const Row& b) { return mcast::CompareChannelStatus(column, a, b); };
    };
    // The columns stand in the order of the Column enum, whose values sortedBy passes on as sort
    // columns. Fill must therefore redraw through FillBoundList after it changes rows_.
    BindRecords(IDS_COL_MULTICAST_CHANNEL_STATUS, rows_,
                {Column{[](const Row& r) { return std::to_string(r.number); }, sortedBy(kColNo)},
                 Column{[](const Row& r) { return r.port; }, sortedBy(kColSlotPort)},
                 Column{[](const Row& r) { return r.channel; }, sortedBy(kColChannel)},
                 Column{[](const Row& r) { return r.vlan; }, sortedBy(kColVlan)},
                 Column{[](const Row& r) { return r.clientIp; }, sortedBy(kColClientIp)},
                 Column{[](const Row& r) { return r.clientMac; }, sortedBy(kColClientMac)},
                 Column{[](const Row& r) { return r.state; }, sortedBy(kColState)},
                 Column{[](const Row& r) { return r.phyIdx; }, sortedBy(kColPhyIdx)}});
    return true;
}

void CMulticastChannelStatusListDlg::OnFirstShowHook()
{
    // The boxes come before Refresh because QueryCard takes its shelf and slot from them; with
    // nothing chosen it would send no query.
    FillCombos();
    SetTitle(title::kNe | title::kEntity | title::kLocation);
    (void)Refresh(false);
}

// Gives 0 when nothing is selected. In the port box 0 also stands for all ports, and QueryCard
// takes a shelf or slot of 0 as no card.
std::uint8_t CMulticastChannelStatusListDlg::Chosen(int comboId) const
{
    const auto* combo = Item<ui::ComboBox>(comboId);
    const int at = combo->GetCurSel();
    return static_cast<std::uint8_t>(at >= 0 ? combo->GetItemData(at) : 0);
}

void CMulticastChannelStatusListDlg::FillCombos()
{
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? FindNe(store, GetNeId()) : nullptr;
    if (ne == nullptr)
        return;
    const EntityAddress context = GetEntity().Address();
    auto* shelves = Item<ui::ComboBox>(IDC_SEL_SHELF);
    FillShelfCombo(shelves, ne, &context, kTrafficPortKind, 1);
    // Each box depends on the choice made in the one before, so the address is built anew from the
    // shelf just selected, and again below from the slot.
    EntityAddress at = MakeEntityAddress(1, Chosen(IDC_SEL_SHELF), context.Level(kLevelSlot), 0, 0);
    FillSlotCombo(Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &at, kTrafficPortKind, 1);
    // The dialog may have been opened on a card or something higher, whose address has no port
    // level; 0 then stands for no particular port.
    const std::uint8_t port = context.count >= kLevelPort ? context.Level(kLevelPort) : 0;
    at = MakeEntityAddress(1, Chosen(IDC_SEL_SHELF), Chosen(IDC_SEL_SLOT), port, 0);
    FillPortComboEx(Item<ui::ComboBox>(IDC_SEL_PORT), ne, &at, kTrafficPortKind, ui::LoadString(IDS_ALL).c_str(), 0,
                    0);
    if (shelves->GetCount() < 2) {
        shelves->SetCurSel(0);
        EnableControl(IDC_SEL_SHELF, 0);
    }
}

void CMulticastChannelStatusListDlg::OnShelfChanged()
{
    {
        // The inner block ends the lock before Refresh runs, so it is not held during the query.
        // Fill takes it again for itself.
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? FindNe(store, GetNeId()) : nullptr;
        if (ne == nullptr)
            return;
        // The old slot and port are read before the boxes are refilled, since refilling replaces
        // their selections. The slot is read once more afterwards, as the new shelf may not offer
        // the old one.
        const std::uint8_t shelf = Chosen(IDC_SEL_SHELF), slot = Chosen(IDC_SEL_SLOT), port = Chosen(IDC_SEL_PORT);
        EntityAddress at = MakeEntityAddress(1, shelf, slot, 0, 0);
        FillSlotCombo(Item<ui::ComboBox>(IDC_SEL_SLOT), ne, &at, kTrafficPortKind, 1);
        // " <ALL>" (no port number) leaves port 1 selected on the new card.
        at = MakeEntityAddress(1, shelf, Chosen(IDC_SEL_SLOT), port, 0);
        FillPortComboEx(Item<ui::ComboBox>(IDC_SEL_PORT), ne, &at, kTrafficPortKind, ui::LoadString(IDS_ALL).c_str(),
                        1, 0);
    }
    (void)Refresh(false);
}

void CMulticastChannelStatusListDlg::OnSlotChanged()
{
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? FindNe(store, GetNeId()) : nullptr;
        if (ne == nullptr)
            return;
        const std::uint8_t slot = Chosen(IDC_SEL_SLOT);
        const EntityAddress at = MakeEntityAddress(1, Chosen(IDC_SEL_SHELF), slot, 0, 0);
        FillPortComboEx(Item<ui::ComboBox>(IDC_SEL_PORT), ne, &at, kTrafficPortKind, ui::LoadString(IDS_ALL).c_str(),
                        0, 0);
        // The controller's ports are listed together.
        const EntityAddress controller = ControllerSlotAddress(1, ne->root.GetDetectedType());
        EnableControl(IDC_SEL_PORT, slot != controller.Level(kLevelSlot) ? 1 : 0);
    }
    (void)Refresh(false);
}

int CMulticastChannelStatusListDlg::Refresh(bool /*silent*/)
{
    // Fill runs after a failed query too: QueryCard has emptied records_ by then, so the list goes
    // blank instead of showing the previous card's rows.
    const int rc = QueryCard();
    Fill();
    return rc;
}

int CMulticastChannelStatusListDlg::QueryCard()
{
    records_.clear();
    const std::uint8_t shelf = Chosen(IDC_SEL_SHELF), slot = Chosen(IDC_SEL_SLOT);
    if (shelf == 0 || slot == 0)
        return 0;
    const EntityAddress card = MakeEntityAddress(1, shelf, slot, 0, 0);
    // The query names the card, with port level 0, so the reply covers its ports together and Fill
    // can pick from it.
    const ChannelStatusKey key{{EntityAddressToIndex(&card)}, {}};
    std::vector<MulticastChannelStatusRecord> rows;
    const int rc = Query(kTableIgmpProxyMembers, key, rows, IDS_FAIL_QUERY);
    if (rc == 0)
        records_ = std::move(rows);
    return rc;
}

void CMulticastChannelStatusListDlg::Fill()
{
    rows_.clear();
    const std::uint8_t shelf = Chosen(IDC_SEL_SHELF), slot = Chosen(IDC_SEL_SLOT), chosenPort = Chosen(IDC_SEL_PORT);
    // With all ports listed the rows are coloured in groups, with a single port they simply
    // alternate through the cycle.
    SetRowColorMode(chosenPort == 0 ? kRowColorsGroups : kRowColorsCycle);
    if (!records_.empty()) {
        std::vector<std::uint8_t> ports;
        if (chosenPort != 0) {
            ports.push_back(chosenPort);
        } else {
            const auto* combo = Item<ui::ComboBox>(IDC_SEL_PORT);
            // Starts at 1 because item 0 is the entry for all ports. The box thus decides which
            // ports are listed and in what order.
            for (int i = 1; i < combo->GetCount(); ++i)
                ports.push_back(static_cast<std::uint8_t>(combo->GetItemData(i)));
        }
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? FindNe(store, GetNeId()) : nullptr;
        const EntityAddress card = MakeEntityAddress(1, shelf, slot, 0, 0);
        const CEntityModel* cardModel = ne != nullptr ? ModelAt(store, ne, card) : nullptr;
        for (std::uint8_t p : ports) {
            if (ne == nullptr)
                break;
            const EntityAddress at = MakeEntityAddress(1, shelf, slot, p, 0);
            EntityIndex index = EntityAddressToIndex(&at);
            // For an uplink port the records are matched, the name formatted and phyIdx shown with
            // an index one above that of the port's address. Line ports use the address index as
            // it is.
            if (EntityHasPortKind(cardModel, &at, kUplinkPortKind, 0) == 1)
                ++index;
            const char* name = store.FormatEntityNameByIndex(ne, index, 0, 0);
            // Scans all the records once for each port, so rows come out grouped by port, in reply
            // order within a port, and numbered from 1 without gaps.
            for (const MulticastChannelStatusRecord& r : records_)
                if (r.portIndex == index)
                    rows_.push_back(mcast::ChannelStatusCells(static_cast<std::uint32_t>(rows_.size() + 1),
                                                              name != nullptr ? name : "", index, r));
        }
    }
    FillBoundList(ListId());
}

// ---------------------------------------------------------------- group membership

CMulticastGroupMembershipListDlg::CMulticastGroupMembershipListDlg(ui::Window* parent)
    : CKListDialog(IDD_MULTICAST_GROUP_MEMBERSHIP_LIST, parent)
{
    DeclareList({.menu = list_menu::kGeneric, .exportStem = "xDslIdbSvr"});
    SetContract({.open = ByMode(PrivilegeFunction::Multicast), .needs = Needs::Ne, .reads = kTableIgmpProxyGroups});
}

bool CMulticastGroupMembershipListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetListColumns("<Multicast Channel", IDC_MCAST_GROUP_LIST);
    return true;
}

void CMulticastGroupMembershipListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    SetImageList(IDC_LIST);
    SetSubItemImageList(IDC_LIST);
    SetListColumnsById(IDS_COL_MULTICAST_MEMBERSHIP, IDC_LIST);
    SetRowColorMode(kRowColorsGroups);
    if (ui::ListView* list = List()) {
        // The least width that shows a 16-pixel icon between the cell margins. Columns past the
        // ten port columns get width 0, which hides them, and the widths are then fixed.
        const int least = GetCellMargin(1) + GetCellMargin(0) + 16;
        for (int c = mcast::kMatrixFirstPortColumn; c < list->GetColumnCount(); ++c) {
            const bool port = c < mcast::kMatrixFirstPortColumn + mcast::kMatrixPortsPerRow;
            list->SetColumnWidth(c, port ? std::max(list->GetColumnWidth(c), least) : 0);
            SetColumnFixedWidth(c, 1);
        }
    }
    if (ui::ListView* groups = GetListCtrlById(IDC_MCAST_GROUP_LIST))
        groups->SetColumnWidth(0, groups->GetClientRect().Width());
    // The matrix has to stand before Refresh, because ShowSelection marks cells in its rows and
    // needs cardCount_ and uplinkRow_ from it.
    BuildMatrix();
    (void)Refresh(false);
}

void CMulticastGroupMembershipListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_MCAST_LEGEND_MEMBER, kImageMember, *this);
    PaintListIcon(dc, IDC_MCAST_LEGEND_NONMEMBER, kImageNonMember, *this);
}

// Walks shelves and slots in ascending order and counts the line cards it finds; that count is
// what MemberCells uses to locate bits. If the NE or its model is not found, only the uplink row
// is added and the count stays 0.
void CMulticastGroupMembershipListDlg::BuildMatrix()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    cardCount_ = 0;
    CDataStore& store = BaseHost().Store();
    const CStoreLock hold(store);
    CNeRecord* ne = hold.Held() ? FindNe(store, GetNeId()) : nullptr;
    const CEntityModel* neModel = ne != nullptr ? store.FindEntityModel(ne->root.GetDetectedType()) : nullptr;
    auto addRow = [&](const std::string& name, const std::string& range, std::intptr_t data) {
        const int row = list->InsertItem(list->GetItemCount(), std::to_string(list->GetItemCount() + 1));
        list->SetItemText(row, 1, name);
        list->SetItemText(row, 2, range);
        list->SetItemData(row, data);
        return row;
    };
    for (int s = 1; neModel != nullptr && s <= neModel->ChildCount(); ++s) {
        const EntityAddress shelf = MakeEntityAddress(1, static_cast<std::uint8_t>(s), 0, 0, 0);
        const CEntityModel* shelfModel = ModelAt(store, ne, shelf);
        if (shelfModel == nullptr)
            continue;
        for (int slot = 1; slot <= shelfModel->ChildCount(); ++slot) {
            const EntityAddress card = MakeEntityAddress(1, static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(slot), 0, 0);
            if (EntityHasPortKind(shelfModel, &card, kLineCardKind, 0) != 1)
                continue;
            const EntityIndex index = EntityAddressToIndex(&card);
            const char* name = store.FormatEntityNameByIndex(ne, index, 0, 0);
            for (int first = 1; first <= mcast::kPortsPerCard; first += mcast::kMatrixPortsPerRow) {
                // Of the 48 ports the fifth row takes only 41 to 48, so its last two cells get no
                // icon.
                const int last = std::min(first + mcast::kMatrixPortsPerRow - 1, mcast::kPortsPerCard);
                char range[16];
                std::snprintf(range, sizeof range, "%02d-%02d", first, last);
                // Only the first of a card's rows shows its name, but all five carry the card's
                // index as data, which makes them one run for the row colours.
                const int row = addRow(first == 1 && name != nullptr ? name : "", range, static_cast<std::intptr_t>(index));
                for (int p = first; p <= last; ++p)
                    SetSubItemImage(row, (p - 1) % mcast::kMatrixPortsPerRow + mcast::kMatrixFirstPortColumn,
                                    kImageNonMember);
            }
            ++cardCount_;
        }
    }
    // With three cards this is row 15, the same row MemberCells works out as 5 * 3.
    uplinkRow_ = addRow("NC", "GE", 0);
    for (int u = 0; u < 2; ++u)
        SetSubItemImage(uplinkRow_, mcast::kMatrixFirstPortColumn + u, kImageNonMember);
}

int CMulticastGroupMembershipListDlg::Refresh(bool /*silent*/)
{
    ui::ListView* groups = GetListCtrlById(IDC_MCAST_GROUP_LIST);
    // The selection is remembered by its text, since the rows are rebuilt and the same group may
    // come back at another position. If it is gone, the first row is selected.
    std::string remembered;
    if (groups != nullptr && groups->GetFirstSelected() >= 0)
        remembered = groups->GetItemText(groups->GetFirstSelected(), 0);
    ListGroups();
    if (groups != nullptr && groups->GetItemCount() > 0) {
        int at = 0;
        for (int i = 0; i < groups->GetItemCount(); ++i)
            if (groups->GetItemText(i, 0) == remembered)
                at = i;
        groups->SelectItem(at);
    }
    ShowSelection();
    return 0;
}

void CMulticastGroupMembershipListDlg::ListGroups()
{
    ui::ListView* groups = GetListCtrlById(IDC_MCAST_GROUP_LIST);
    if (groups == nullptr)
        return;
    groups->DeleteAllItems();
    groups_.clear();
    std::vector<MulticastGroupRecord> rows;
    if (Query(kTableIgmpProxyGroups, MulticastGroupQueryKey{}, rows, IDS_FAIL_QUERY) != 0)
        return;
    groups_ = std::move(rows);
    // The list keeps the reply's order, so a row is its record's index. The
    // rows carry no data of their own: the matrix's row colours (runs of
    // equal data) would otherwise stripe the groups as if one were chosen.
    for (std::size_t i = 0; i < groups_.size(); ++i)
        (void)groups->InsertItem(static_cast<int>(i), mcast::GroupEntryText(groups_[i]));
}

void CMulticastGroupMembershipListDlg::OnListSelChanged(int item, int listId)
{
    CKListDialog::OnListSelChanged(item, listId);
    if (listId == IDC_MCAST_GROUP_LIST)
        ShowSelection();
}

void CMulticastGroupMembershipListDlg::ShowSelection()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return;
    // Puts the whole matrix back to non-member before any return below, so marks of the previous
    // group never remain. Testing the icon leaves alone the cells that were given none, such as
    // ports 49 and 50 of a card.
    for (int row = 0; row <= uplinkRow_ && row < list->GetItemCount(); ++row)
        for (int c = mcast::kMatrixFirstPortColumn; c < mcast::kMatrixFirstPortColumn + mcast::kMatrixPortsPerRow; ++c)
            if (GetSubItemImage(row, c) == kImageNonMember || GetSubItemImage(row, c) == kImageMember) {
                list->SetItemText(row, c, "N");
                SetSubItemImage(row, c, kImageNonMember);
            }
    for (int id : {IDC_MCAST_LAST_REPORTER, IDC_MCAST_MEMBER_COUNT, IDC_MCAST_UP_TIME})
        SetDlgItemText(id, "");
    ui::ListView* groups = GetListCtrlById(IDC_MCAST_GROUP_LIST);
    const int selected = groups != nullptr ? groups->GetFirstSelected() : -1;
    // With no groups there is nothing to select, so the user is asked to pick one only when the
    // list has entries.
    if (groups_.empty())
        return;
    if (selected < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE, IDC_MCAST_GROUP_LIST);
        return;
    }
    const auto index = static_cast<std::size_t>(selected);
    if (index >= groups_.size())
        return;
    const MulticastGroupRecord& g = groups_[index];
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? FindNe(store, GetNeId()) : nullptr;
        if (ne == nullptr)
            return;
        std::string reporter = Dotted(g.address);
        // A port index of 0 leaves just the address; otherwise the port's name goes on a line
        // above it.
        if (g.portIndex != 0) {
            const char* name = store.FormatEntityNameByIndex(ne, g.portIndex, 0, 0);
            reporter = std::string(name != nullptr ? name : "") + "\n" + reporter;
        }
        SetDlgItemText(IDC_MCAST_LAST_REPORTER, reporter);
    }
    SetDlgItemText(IDC_MCAST_MEMBER_COUNT, std::to_string(g.memberCount));
    SetDlgItemText(IDC_MCAST_UP_TIME, std::to_string(g.upTime));
    for (const auto& [row, column] : mcast::MemberCells(g, cardCount_)) {
        list->SetItemText(row, column, "Y");
        SetSubItemImage(row, column, kImageMember);
    }
}

// ---------------------------------------------------------------- IGMP check

// The views mean something only while the NE runs IGMP snooping or proxy: a
// failed read opens nothing (the driver's box said why), a mode off says so.
bool IgmpRunsOn(std::uint32_t neId)
{
    const CCommandRunner check({.reads = kTableIgmpSettings, .failureTitle = IDS_FAIL_QUERY}, neId);
    std::vector<IgmpSettingRecord> rows;
    if (check.Read(IgmpSettingRecord{}, rows) != 0)
        return false;
    // Only the first record decides, and a successful read without records counts as IGMP being
    // off.
    if (!rows.empty() && (rows.front().value0 == kIgmpSnooping || rows.front().value0 == kIgmpProxy))
        return true;
    (void)ShowErrorMessage(IDS_IGMP_DISABLED);
    return false;
}

} // namespace ovram
