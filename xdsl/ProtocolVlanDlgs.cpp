/*
 * Lists an NE's protocol VLAN entries, each tying an Ethernet type to a VLAN and a name, and edits
 * them along with the switch that is kept beside them. The list reads the switch, then the entries
 * into rows_, and opens one dialog for an entry and another for the switch. Each of these writes
 * to the NE itself and ends with OK only after the write succeeded; the list then takes over the
 * result without querying again. The Ethernet type is the key towards the NE, while the running
 * number identifies a row within the list alone.
 */
#include "xdsl/ProtocolVlanDlgs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "bridge/SpinSteps.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/EntityCombos.h"
#include "kit/MessageOps.h"
#include "kit/RowColors.h"
#include "platform/MessageBox.h"
#include "res/ids/BridgeProtocolVlan.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// On is 1 for an entry and for the switch, but off is 2 for an entry and 0 for the switch. The two
// radio groups therefore need value tables of their own.
constexpr std::uint32_t kEnabled = 1;
constexpr std::uint32_t kEntryDisabled = 2;
constexpr std::uint32_t kSwitchOff = 0;
// The buttons of an entry's state and of the switch, in order: Enable, Disable.
constexpr std::int64_t kEntryStates[] = {kEnabled, kEntryDisabled};
constexpr std::int64_t kSwitchStates[] = {kEnabled, kSwitchOff};
// VLAN ids have 12 bits, and IEEE 802.1Q reserves 0 and 4095, which leaves 1 to 4094 to choose
// from.
constexpr std::uint16_t kVlanMin = 1;
constexpr std::uint16_t kVlanMax = 4094;
constexpr int kTypeDigits = 4;
constexpr int kNameChars = 32;
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr ui::Color kGreyText = 0x808080;
constexpr ui::Color kWhite = 0xFFFFFF;
// Not for display alone: ChangeState compares the shown text with this constant to learn the
// switch's state.
constexpr char kEnableText[] = "enable";
constexpr char kDisableText[] = "disable";
// The NE answers every entry, and its switch, whatever the key holds.
constexpr std::uint8_t kEntriesKey = 0;
constexpr NeSettingRecord kSwitchKey{};

using Row = CProtocolVlanListDlg::Row;

// No two rows share a number, so as the last comparison this gives rows with equal cells a
// definite order.
int ByNumber(const Row& a, const Row& b) { return detail::CompareNumbers(a.number, b.number); }

std::string NameOf(const ProtocolVlanRecord& r) { return detail::MemberText(r.name); }

} // namespace

// One test serves entries and the switch, since anything but 1 counts as off, be it 2 or 0.
bool IsProtocolVlanEnabled(std::uint32_t state) { return state == kEnabled; }

// Pads to four lower-case digits, so 0x800 gives 0800. A 16-bit value needs at most 5 bytes with
// the terminator, which fits the buffer.
std::string EtherTypeText(std::uint16_t etherType)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(etherType));
    return text;
}

std::string EtherTypeCell(std::uint16_t etherType) { return "0x" + EtherTypeText(etherType); }

// Keeps the first four hex digits in their order and drops the rest, so 86-DD becomes 86DD. Case
// is left as typed.
std::string EtherTypeDigits(const std::string& typed)
{
    std::string digits;
    for (const char c : typed)
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0 && digits.size() < kTypeDigits)
            digits += c;
    return digits;
}

// Reads back both the cell's form and the edit box's: 0x0800 and 0800 give the same value. It
// stops at the first character that is no hex digit, empty text gives 0, and of longer input the
// last four digits count, so 12345 gives 0x2345.
std::uint16_t EtherTypeValue(const std::string& text)
{
    const std::string digits = text.rfind("0x", 0) == 0 ? text.substr(2) : text;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (std::isxdigit(static_cast<unsigned char>(c)) == 0)
            break;
        // Each digit moves the earlier ones up by four bits: 0800 runs through 0, 8, 0x80 and
        // 0x800. The test above leaves a single hex digit for stoul, which therefore cannot throw.
        value = (value << 4) | static_cast<std::uint32_t>(std::stoul(std::string(1, c), nullptr, 16));
    }
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

// ---- the list --------------------------------------------------------------------

CProtocolVlanListDlg::CProtocolVlanListDlg(ui::Window* parent) : CKListDialog(IDD_PROTOCOL_VLAN_LIST, parent)
{
    DeclareList({.menu = list_menu::kAddDeleteEdit,
                 .exportStem = "ProtocolVlan",
                 .commands = {{.button = IDC_MODIFY,
                               .command = ID_MODIFY,
                               .run = [this] { Modify(); },
                               .needsRow = true},
                              {.button = IDC_ADD, .command = ID_ADD, .run = [this] { Add(); }},
                              {.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { Delete(); },
                               .needsRow = true}}});
    // Deleting is the one write this dialog does itself; adding, modifying and the switch are
    // declared by the dialogs it opens.
    SetContract({.open = ByMode(PrivilegeFunction::ProtocolVlans),
                 .needs = Needs::Ne,
                 .reads = kTableProtocolVlans,
                 .writes = kTableProtocolVlanDelete,
                 .writesFrom = WritesFrom::Typed});
    OnCommandId(IDC_PVLAN_CHANGE_STATE, [this] { ChangeState(); });
}

bool CProtocolVlanListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // The type and the name sort by their texts, the VLAN by its number;
    // equal ones keep the running numbers' order.
    BindRecords(IDS_COL_PROTOCOL_VLANS, rows_,
                {ListColumn<Row>{[](const Row& r) { return std::to_string(r.number); }, ByNumber},
                 ListColumn<Row>{[](const Row& r) { return EtherTypeCell(r.entry.etherType); },
                                 [](const Row& a, const Row& b) {
                                     // The cells have equal width and leading zeros, so their text
                                     // order is also the order of the values: 0x0800 before
                                     // 0x86dd.
                                     const int c = detail::CompareText(EtherTypeCell(a.entry.etherType),
                                                                       EtherTypeCell(b.entry.etherType));
                                     return c != 0 ? c : ByNumber(a, b);
                                 }},
                 ListColumn<Row>{[](const Row& r) { return NameOf(r.entry); },
                                 [](const Row& a, const Row& b) {
                                     const int c = detail::CompareText(NameOf(a.entry), NameOf(b.entry));
                                     return c != 0 ? c : ByNumber(a, b);
                                 }},
                 ListColumn<Row>{[](const Row& r) { return std::to_string(r.entry.vlanId); },
                                 [](const Row& a, const Row& b) {
                                     const int c = detail::CompareNumbers(a.entry.vlanId, b.entry.vlanId);
                                     return c != 0 ? c : ByNumber(a, b);
                                 }}});
    // The colour follows the row's image, so a row turns grey only once ShowRows has given it the
    // disabled image.
    SetRowColorMode(kRowColorsByImage);
    SetRowColors({{kImageDisabled, kGreyText, kWhite}});
    return true;
}

void CProtocolVlanListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    Fill();
}

// Store and control are emptied first, so a failed query leaves an empty list and no stale rows.
// When the switch cannot be read, the entries are not asked for.
void CProtocolVlanListDlg::Fill()
{
    rows_.clear();
    lastNumber_ = 0;
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    // Done while the list is empty, so that Modify and Delete do not stay enabled when a query
    // below returns early.
    UpdateListCommands();
    std::vector<NeSettingRecord> setting;
    if (Query(kTableProtocolVlanSetting, kSwitchKey, setting, IDS_FAIL_QUERY) != 0)
        return;
    if (!setting.empty())
        ShowSwitch(IsProtocolVlanEnabled(setting.front().value));
    std::vector<ProtocolVlanRecord> entries;
    if (Read(kEntriesKey, entries) != 0)
        return;
    // Numbers start at 1 in the order of the NE's answer, which leaves 0 free to mean no row in
    // ShowRows.
    for (const ProtocolVlanRecord& e : entries)
        rows_.push_back({++lastNumber_, e});
    ShowRows(0);
}

void CProtocolVlanListDlg::ShowSwitch(bool enabled)
{
    SetDlgItemText(IDC_PVLAN_STATE, enabled ? kEnableText : kDisableText);
}

// Selects by running number because sorting may put the row on any line; 0 matches none, so
// nothing is selected.
void CProtocolVlanListDlg::ShowRows(std::uint32_t number)
{
    // The bound list refills in the order it is sorted by.
    FillBoundList(ListId());
    ui::ListView* list = List();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // The item data is an index into rows_. Erasing a row shifts the later ones down, so the
        // control has to be refilled after a change to rows_ before its item data is used again.
        const Row& r = rows_[static_cast<std::size_t>(list->GetItemData(row))];
        SetItemImage(row, IsProtocolVlanEnabled(r.entry.adminState) ? kImageEnabled : kImageDisabled, IDC_LIST);
        if (r.number == number) {
            list->SetItemState(row, ui::LVIS_SELECTED | ui::LVIS_FOCUSED, ui::LVIS_SELECTED | ui::LVIS_FOCUSED);
            list->EnsureVisible(row);
        }
    }
    UpdateListCommands();
}

void CProtocolVlanListDlg::OnRowOpen(int /*row*/) { Modify(); }

void CProtocolVlanListDlg::OnDrawHook(ui::DeviceContext& dc)
{
    PaintListIcon(dc, IDC_PVLAN_LEGEND_ENABLE, kImageEnabled, *this);
    PaintListIcon(dc, IDC_PVLAN_LEGEND_DISABLE, kImageDisabled, *this);
}

// The label is the list's only record of the switch. It presets the dialog, and is rewritten from
// the dialog's result only after OK.
void CProtocolVlanListDlg::ChangeState()
{
    CProtocolVlanSettingDlg dlg(this);
    const CEntityRef entity = GetEntity();
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.SetEnabled(GetDlgItemText(IDC_PVLAN_STATE) == kEnableText);
    if (dlg.DoModal() == ui::IDOK)
        ShowSwitch(dlg.IsEnabled());
}

void CProtocolVlanListDlg::Add()
{
    CProtocolVlanDlg dlg(this);
    const CEntityRef entity = GetEntity();
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.SetAccessMode(kAccessAdd);
    if (dlg.DoModal() != ui::IDOK)
        return;
    // An entry the NE had already is the row of its type, written anew.
    const ProtocolVlanRecord& added = dlg.Record();
    auto row = std::find_if(rows_.begin(), rows_.end(),
                            [&](const Row& r) { return r.entry.etherType == added.etherType; });
    // The iterator is taken anew from insert, because a growing vector may move its rows and makes
    // the old end invalid.
    if (row == rows_.end())
        row = rows_.insert(rows_.end(), Row{++lastNumber_, {}});
    row->entry = added;
    ShowRows(row->number);
}

void CProtocolVlanListDlg::Modify()
{
    const auto chosen = SelectedStoredRow(rows_.size());
    if (!chosen)
        return;
    CProtocolVlanDlg dlg(this);
    const CEntityRef entity = GetEntity();
    dlg.SetNeEntity(GetNeId(), &entity);
    dlg.SetAccessMode(kAccessModify);
    // The row names its entry by the type it shows.
    dlg.SetEtherType(EtherTypeValue(List()->GetItemText(chosen->row, kColEtherType)));
    if (dlg.DoModal() != ui::IDOK)
        return;
    // The number stays as it was, so the selection follows the entry even when its new name sorts
    // it elsewhere.
    Row& row = rows_[chosen->index];
    row.entry = dlg.Record();
    ShowRows(row.number);
}

void CProtocolVlanListDlg::Delete()
{
    const auto chosen = SelectedStoredRow(rows_.size());
    // Without a selected row the question is not asked. Deleting names its own right, apart from
    // the one the dialog opens with.
    if (!chosen || !ConfirmWrite(IDS_ASK_DELETE, Right{PrivilegeFunction::ProtocolVlans, access::kDelete}, kQuestion))
        return;
    // The NE deletes by the type alone.
    ProtocolVlanRecord key{};
    key.etherType = EtherTypeValue(List()->GetItemText(chosen->row, kColEtherType));
    std::vector<std::uint8_t> echo;
    // On failure the row stays, because the entry is taken out of rows_ only after the NE has
    // accepted the delete.
    if (Write(comm::RecordAction::Delete, kTableProtocolVlanDelete, key, echo, IDS_FAIL_DELETE) != 0)
        return;
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(chosen->index));
    ShowRows(0);
}

// ---- one entry ----------------------------------------------------------------------

CProtocolVlanDlg::CProtocolVlanDlg(ui::Window* parent) : CKDialog(IDD_PROTOCOL_VLAN, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::ProtocolVlans),
                 .needs = Needs::Ne,
                 .reads = kTableProtocolVlans,
                 .okWaitsForRead = true,
                 .writes = kTableProtocolVlans,
                 .writesFrom = WritesFrom::Read});
    // Type and name are edited as texts that OnOK checks and converts, while VLAN and state are
    // bound straight to entry_. UpdateData moves both sets in one call.
    static const Field<Fields> kFields[] = {
        {IDC_PVLAN_ETHER_TYPE, &Fields::etherType, field::Text{kTypeDigits}},
        {IDC_PVLAN_NAME, &Fields::name, field::Text{kNameChars}},
    };
    BindFields(fields_, kFields);
    // A VLAN or a state the NE holds outside what the controls offer (4095,
    // a state of 0) shows as it is and goes back unchanged while the person
    // leaves it.
    static const Field<ProtocolVlanRecord> kEntryFields[] = {
        {IDC_PVLAN_VLAN_ID, &ProtocolVlanRecord::vlanId,
         field::Range{.min = kVlanMin,
                      .max = kVlanMax,
                      .whileWritable = true,
                      .spin = IDC_PVLAN_VLAN_ID_SPIN,
                      .keepsShown = true}},
        {IDC_PVLAN_ENABLE, &ProtocolVlanRecord::adminState, field::Radio{kEntryStates}},
    };
    BindFields(entry_, kEntryFields);
    OnCommandCode(IDC_PVLAN_ETHER_TYPE, ui::EN_CHANGE, [this] { KeepHexDigits(); });
    // Leaving the box completes the type to four digits: 800 becomes 0800, and an empty box
    // becomes 0000.
    OnCommandCode(IDC_PVLAN_ETHER_TYPE, ui::EN_KILLFOCUS, [this] {
        SetDlgItemText(IDC_PVLAN_ETHER_TYPE, EtherTypeText(EtherTypeValue(GetDlgItemText(IDC_PVLAN_ETHER_TYPE))));
    });
    OnNotifyId(IDC_PVLAN_VLAN_ID_SPIN, ui::UDN_DELTAPOS,
               [](ui::NotifyInfo& n) { StepWrapped(n, kVlanMin, kVlanMax); });
}

bool CProtocolVlanDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    // The type is the entry's key: it is chosen once, when the entry is made.
    Item<ui::Edit>(IDC_PVLAN_ETHER_TYPE)->SetReadOnly(GetAccessMode() != kAccessAdd);
    return true;
}

void CProtocolVlanDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // A new entry starts with these values, VLAN 1 and enabled. In the other modes they stand only
    // until Load has read the entry.
    fields_ = {EtherTypeText(etherType_), ""};
    entry_.vlanId = kVlanMin;
    entry_.adminState = kEnabled;
    (void)UpdateData(false);
    if (GetAccessMode() != kAccessAdd)
        Load();
}

void CProtocolVlanDlg::Load()
{
    // The query brings the whole table, so the entry is searched for here by its type.
    std::vector<ProtocolVlanRecord> entries;
    int rc = Query(kTableProtocolVlans, kEntriesKey, entries, IDS_FAIL_QUERY);
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [this](const ProtocolVlanRecord& e) { return e.etherType == etherType_; });
    // An entry the NE no longer holds is no read: OK would write the defaults over it.
    if (rc == 0 && entry == entries.end())
        rc = kNetDrvNoData;
    // The return also keeps the end iterator from being dereferenced below.
    if (MarkRead(rc) != 0)
        return;
    fields_.name = NameOf(*entry);
    // The entry as read: what the person leaves goes back as the NE has it.
    entry_ = *entry;
    (void)UpdateData(false);
}

void CProtocolVlanDlg::KeepHexDigits()
{
    // Setting the text raises EN_CHANGE again, which would call this method from within itself;
    // the flag ends that inner call at once.
    if (editingType_)
        return;
    auto* edit = Item<ui::Edit>(IDC_PVLAN_ETHER_TYPE);
    const std::string typed = GetDlgItemText(IDC_PVLAN_ETHER_TYPE);
    const std::string kept = EtherTypeDigits(typed);
    if (kept == typed)
        return;
    int start = 0, end = 0;
    // The caret is read before the text is replaced, because setting the text resets it.
    edit->GetSel(start, end);
    editingType_ = true;
    SetDlgItemText(IDC_PVLAN_ETHER_TYPE, kept);
    editingType_ = false;
    // The caret stays behind what was typed before the refused character.
    const int caret = std::clamp(start - 1, 0, static_cast<int>(kept.size()));
    // Typing g in the middle of 0800 gives 08g00 with the caret at 3; the kept text is 0800 again
    // and the caret goes to 2.
    edit->SetSel(caret, caret);
}

void CProtocolVlanDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    const bool adding = GetAccessMode() == kAccessAdd;
    // A name left as read goes back byte for byte, blanks and all.
    const bool nameAsRead = !adding && fields_.name == NameOf(entry_);
    const std::string typed = fields_.name;
    // Blanks are cut at both ends but kept inside: two blanks, voip and one more blank give first
    // 2, last 5 and so a length of 4.
    const std::size_t first = typed.find_first_not_of(' ');
    const std::string name = first == std::string::npos ? std::string()
                                                        : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    // A blank name is accepted only when the NE already holds it that way and it was not touched.
    if (name.empty() && !nameAsRead) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_PVLAN_NAME);
        return;
    }
    // The NE keeps a new entry's name as a host name; a name it has already
    // is left as it is.
    const auto bad = std::find_if(name.begin(), name.end(),
                                  [](char c) { return IsHostNameChar(static_cast<unsigned char>(c)) == 0; });
    if (adding && bad != name.end()) {
        ShowErrorById(IDS_ERR_INVALID_CHARACTERS, IDC_PVLAN_NAME);
        // The position was found in the trimmed name, so the leading blanks are added back: with 2
        // of them, a bad character at 3 is selected at 5 in the box.
        const int at = static_cast<int>(first + static_cast<std::size_t>(bad - name.begin()));
        Item<ui::Edit>(IDC_PVLAN_NAME)->SetSel(at, at + 1);
        return;
    }
    // A changed entry starts from the record as read, so whatever this dialog does not show goes
    // back unaltered; a new one starts from zeros.
    ProtocolVlanRecord entry = adding ? ProtocolVlanRecord{} : entry_;
    entry.etherType = adding ? EtherTypeValue(fields_.etherType) : etherType_;
    if (!nameAsRead) {
        // The whole field is cleared first, or a shorter new name would leave the tail of the old
        // one behind it.
        std::fill(std::begin(entry.name), std::end(entry.name), '\0');
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), kNameChars), entry.name);
    }
    // UpdateData has put the controls' values into entry_, and a new record starts empty, so both
    // are copied here.
    entry.vlanId = entry_.vlanId;
    entry.adminState = entry_.adminState;
    const auto action = adding ? comm::RecordAction::Create : comm::RecordAction::Modify;
    std::vector<std::uint8_t> echo;
    // New entries go to a table code of their own, while changes go to the one the entries are
    // read from. A refused write leaves the dialog open with its input.
    if (Write(action, adding ? kTableProtocolVlanAdd : kTableProtocolVlans, entry, echo, IDS_FAIL_UPDATE) != 0)
        return;
    written_ = entry;
    EndDialog(ui::IDOK);
}

// ---- the switch --------------------------------------------------------------------------

CProtocolVlanSettingDlg::CProtocolVlanSettingDlg(ui::Window* parent) : CKDialog(IDD_PROTOCOL_VLAN_SETTING, parent)
{
    // ChangeState sets no access mode, and the switch can only be changed, not added, so the
    // dialog sets the mode itself.
    SetAccessMode(kAccessModify);
    SetContract({.open = ByMode(PrivilegeFunction::ProtocolVlans),
                 .needs = Needs::Ne,
                 .reads = kTableProtocolVlanSetting,
                 .okWaitsForRead = true,
                 .writes = kTableProtocolVlanSetting,
                 .writesFrom = WritesFrom::Read});
    static const Field<NeSettingRecord> kFields[] = {
        {IDC_PVLAN_SET_ENABLE, &NeSettingRecord::value, field::Radio{kSwitchStates}},
    };
    BindFields(setting_, kFields);
}

void CProtocolVlanSettingDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    // The caller's state is the preset, and it stays in place when the read below fails.
    setting_.value = enabled_ ? kEnabled : kSwitchOff;
    NeSettingRecord read{};
    // A value neither button stands for checks none and goes back as read.
    if (ReadRecord(kSwitchKey, read) == 0)
        setting_.value = read.value;
    (void)UpdateData(false);
}

void CProtocolVlanSettingDlg::OnOK()
{
    // The write is tried only when the controls' values were accepted; if either step fails, the
    // dialog stays open and enabled_ keeps its old value.
    if (!UpdateData(true) || Write(comm::RecordAction::Modify, setting_) != 0)
        return;
    // A value that is neither 0 nor 1 and went back as read counts as off here, as it does in
    // IsProtocolVlanEnabled.
    enabled_ = setting_.value == kEnabled;
    EndDialog(ui::IDOK);
}

} // namespace ovram
