/*
 * Edits a named set of multicast channels, stored as one bit per channel id, through a list with a
 * check box for each channel profile. The helpers at the top convert the set to and from ids, an
 * id list and hexadecimal text, and the dialog and the list page build on them. On opening, the
 * dialog reads the channel profiles first and its own record second, because the checks need both,
 * and only then reports the read as done. OK goes back from the checks to bits, starting from the
 * record as read. Show opens the channel dialog on the selected row.
 */
#include "xdsl/XdslMulticastServiceProfileDlgs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "kit/PduTraceSuspend.h"
#include "res/ids/MulticastService.h"
#include "res/ids/XdslServices.h"
#include "xdsl/XdslMulticastChannelProfileDlgs.h"

namespace ovram {

namespace {

// Taken from the record, so the loops follow its size. Its 100 bytes hold 800 bits, which has to
// match kMcastChannelIdMax: AddMcastServiceChannel checks an id against that limit alone before it
// indexes the bytes.
constexpr std::size_t kSetBytes = sizeof McastServiceProfileRecord::channelBits;
constexpr int kBitsPerByte = 8;
constexpr std::uint8_t kFirstBit = 0x80;
// Each byte of the set text: two digits and a blank.
constexpr std::size_t kSetTextStride = 3;

// Bits count from the top of each byte. Index 8, which is id 9, gives 0x80 in byte 1; index 799,
// id 800, gives 0x01 in byte 99.
std::uint8_t BitOf(int index) { return static_cast<std::uint8_t>(kFirstBit >> (index % kBitsPerByte)); }

// The order of the channel profiles in the dialog's list: rows a column
// finds equal follow their ids.
int ById(const McastChannelProfileRecord& a, const McastChannelProfileRecord& b)
{
    return detail::CompareNumbers(a.id, b.id);
}

// Pads each octet to three places so that comparing the texts orders the addresses by number: "
// 9." comes before " 10." because a blank sorts before a digit. The result has 15 characters.
std::string PaddedAddress(const std::uint8_t* a)
{
    char text[20];
    std::snprintf(text, sizeof text, "%3u.%3u.%3u.%3u", a[0], a[1], a[2], a[3]);
    return text;
}

} // namespace

std::vector<int> McastServiceChannelIds(const McastServiceProfileRecord& r)
{
    std::vector<int> ids;
    // Walking the bits upwards yields the ids in ascending order, which the binary search in
    // CheckChannelsOfSet depends on.
    for (int index = 0; index < static_cast<int>(kSetBytes) * kBitsPerByte; ++index)
        if ((r.channelBits[index / kBitsPerByte] & BitOf(index)) != 0)
            ids.push_back(index + 1);
    return ids;
}

void AddMcastServiceChannel(McastServiceProfileRecord& r, int id, bool in)
{
    // Keeps the index inside channelBits: id 0 would give index -1, and id 801 the byte after the
    // last.
    if (id < kMcastChannelIdMin || id > kMcastChannelIdMax)
        return;
    // Id 10 becomes index 9, which is byte 1 and bit 0x40. Setting a bit already set, or clearing
    // one already clear, changes nothing.
    const int index = id - 1;
    if (in)
        r.channelBits[index / kBitsPerByte] |= BitOf(index);
    else
        r.channelBits[index / kBitsPerByte] &= static_cast<std::uint8_t>(~BitOf(index));
}

std::string McastServiceIdList(const McastServiceProfileRecord& r)
{
    std::string text;
    for (int id : McastServiceChannelIds(r))
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

std::string McastServiceSetText(const McastServiceProfileRecord& r)
{
    std::string text;
    text.reserve(kSetBytes * kSetTextStride);
    for (std::uint8_t byte : r.channelBits) {
        // Two digits, the blank and the closing zero fill the four bytes exactly.
        char two[4];
        std::snprintf(two, sizeof two, "%02x ", byte);
        text += two;
    }
    return text;
}

void ReadMcastServiceSetText(const std::string& text, McastServiceProfileRecord& r)
{
    // Clearing first is what leaves the remaining bytes empty when the text ends early.
    std::memset(r.channelBits, 0, sizeof r.channelBits);
    // Two characters are required, not three, so the last byte is read even when its trailing
    // blank is gone: byte 99 starts at 297 and needs a text of 299.
    for (std::size_t i = 0; i < kSetBytes && i * kSetTextStride + 2 <= text.size(); ++i) {
        const char* digits = text.data() + i * kSetTextStride;
        unsigned value = 0;
        // Both characters must be hexadecimal digits. For "8 " the parse succeeds but stops after
        // one character, so the end check turns that byte into 0 instead of 8.
        const auto [end, error] = std::from_chars(digits, digits + 2, value, 16);
        r.channelBits[i] = error == std::errc() && end == digits + 2 ? static_cast<std::uint8_t>(value) : 0;
    }
}

// ---- the dialog ------------------------------------------------------------------

CXdslMulticastServiceProfileDlg::CXdslMulticastServiceProfileDlg(ui::Window* parent)
    : CXdslProfileDlg(IDD_XDSL_MCAST_SERVICE_PROFILE, IDC_XDSL_NAME, McastServiceKind::kFunction,
                      McastServiceKind::kTables, parent)
{
    OnCommandId(IDC_SHOW, [this] { ShowChannel(); });
}

bool CXdslMulticastServiceProfileDlg::OnInitDialog()
{
    const bool templates = GetTemplateMode() != 0;
    // OK writes the set from the list's checks: it waits for the channel
    // profiles (and a profile given by name) to have been read, so a failed
    // read never writes the set back empty.
    DialogContract contract = ProfileDialogContract(McastServiceKind::kFunction, McastServiceKind::kTables,
                                                    GetAccessMode(), GetTemplateMode(), RecordGiven());
    contract.okWaitsForRead = true;
    SetContract(contract);
    if (!CKDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    const auto padded = [](const McastChannelProfileRecord& r) { return PaddedAddress(r.groupAddress); };
    // The list is bound to channels_, and each row carries its index in that vector as item data.
    // Sorting moves rows but not the records, so a row number must go through GetItemData before
    // it is used on channels_.
    BindListColumns(IDC_LIST, IDS_COL_MULTICAST_SERVICE_CHANNELS,
                    RecordColumns(channels_, {Column(&McastChannelProfileRecord::id),
                                              ThenBy(Column(&McastChannelProfileRecord::name), {{}, ById}),
                                              ThenBy(TextColumn<McastChannelProfileRecord>(padded), {{}, ById})}));
    // Nothing is selected yet; OnListSelChanged enables the button once a row is.
    EnableControl(IDC_SHOW, 0);
    const std::string name = profile_page::NameOf(record_);
    SetControlReadOnly(IDC_XDSL_NAME, Adding() ? 0 : 1);
    SetTitleString(Adding() ? title::kNew : title::kText, name, nullptr, 1);
    if (templates)
        SetTitle(title::kText | title::kBefore, "{Template}");
    else
        SetTitle(title::kLocation | title::kNe);
    if (!Adding())
        SetDlgItemText(IDC_XDSL_NAME, name);

    // Held until the method returns, so it covers the read of the channels as well as that of the
    // profile itself.
    CPduTraceSuspend quiet;
    const bool listed = ReadChannels();
    // A new profile is named first (the list would take the focus otherwise).
    if (Adding())
        if (ui::Window* edit = GetDlgItem(IDC_XDSL_NAME))
            edit->SetFocus();
    // ReadChannels has already passed its error to MarkRead. Returning here skips the MarkRead(0)
    // below, so OK goes on waiting while the dialog stays open.
    if (!listed)
        return true;
    if (!Adding()) {
        const std::uint32_t neId = templates ? 0 : static_cast<std::uint32_t>(GetNeId());
        // Names compare exactly: a name in capitals is another profile.
        if (!RecordGiven() &&
            !ReadProfileByName(*this, templates ? McastServiceKind::kTables.templates : McastServiceKind::kTables.query,
                               neId, record_))
            return !IsEnded();
        // Has to come after both reads: the rows come from ReadChannels and the set from record_.
        // A new profile has no set yet and skips this.
        CheckChannelsOfSet();
    }
    (void)MarkRead(0);
    return true;
}

bool CXdslMulticastServiceProfileDlg::ReadChannels()
{
    const bool templates = GetTemplateMode() != 0;
    const McastChannelProfileRecord key{};
    const int rc = QueryTable(templates ? McastChannelKind::kTables.templates : McastChannelKind::kTables.query, key,
                              channels_, templates ? 0 : static_cast<std::uint32_t>(GetNeId()));
    if (rc != 0) {
        // Drops whatever the query may have left before it failed, so Channels() is empty and no
        // index can refer to it.
        channels_.clear();
        (void)MarkRead(rc);
        return false;
    }
    FillBoundList(IDC_LIST);
    AutoSizeColumns(IDC_LIST);
    return true;
}

void CXdslMulticastServiceProfileDlg::CheckChannelsOfSet()
{
    // Only listed channels can be checked: an id of the set without a
    // channel profile stays in the set as read.
    ui::ListView* list = GetListCtrlById(IDC_LIST);
    if (list == nullptr)
        return;
    const std::vector<int> ids = McastServiceChannelIds(record_);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const int id = channels_[static_cast<std::size_t>(list->GetItemData(row))].id;
        // Sets the check either way, so a row outside the set is cleared explicitly.
        list->SetCheck(row, std::binary_search(ids.begin(), ids.end(), id));
    }
}

void CXdslMulticastServiceProfileDlg::OnListSelChanged(int item, int listId)
{
    CXdslProfileDlg::OnListSelChanged(item, listId);
    // A negative item means that no row is selected, which disables Show again.
    if (listId == IDC_LIST)
        EnableControl(IDC_SHOW, item >= 0 ? 1 : 0);
}

void CXdslMulticastServiceProfileDlg::ShowChannel()
{
    const int row = FirstSelectedRow(IDC_LIST);
    // GetItemData below needs an existing row, so the selection is checked here and not left to
    // the state of the button.
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    // The dialog gets the same NE and template mode as this one, so it reads from the table the
    // list was filled from. Passing false with the record marks it as a bare key, which makes the
    // dialog fetch the profile by id itself.
    CXdslMulticastChannelProfileDlg dlg(this);
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessShow);
    dlg.SetTemplateMode(GetTemplateMode());
    McastChannelProfileRecord key{};
    key.id = channels_[static_cast<std::size_t>(GetListCtrlById(IDC_LIST)->GetItemData(row))].id;
    dlg.SetRecord(key, false);
    dlg.DoModal();
}

void CXdslMulticastServiceProfileDlg::OnOK()
{
    // An empty result means that OK may not go on, and the dialog stays as it is. Otherwise the
    // record supplies the name to be written.
    std::optional<McastServiceProfileRecord> begun = BeginOk();
    if (!begun)
        return;
    // A modified profile keeps its state, the bytes no control shows and the
    // ids of the set no listed channel stands for as read; the checks set
    // or clear the ids of the listed channels.
    McastServiceProfileRecord r = Adding() ? McastServiceProfileRecord{} : record_;
    std::memcpy(r.name, begun->name, sizeof r.name);
    // If the set read was 1, 5 and 9, only 1 and 9 are listed, and 9 is now unchecked, the set
    // written is 1 and 5. A new profile starts from an empty set, so it gets just the checked
    // rows.
    if (ui::ListView* list = GetListCtrlById(IDC_LIST))
        for (int row = 0; row < list->GetItemCount(); ++row)
            AddMcastServiceChannel(r, channels_[static_cast<std::size_t>(list->GetItemData(row))].id,
                                   list->GetCheck(row));
    if (Adding())
        r.state = profile_page::kActive;
    (void)WriteProfile(r);
}

// ---- the page --------------------------------------------------------------------

const int McastServiceKind::kPage = IDD_XDSL_MCAST_SERVICE_PAGE;
const int McastServiceKind::kColumns = IDS_COL_MULTICAST_SERVICE_PROFILES;
const ProfileTables McastServiceKind::kTables{
    kTableMcastServiceProfiles,         kTableMcastServiceProfileCreate,         kTableMcastServiceProfileDelete,
    kTableMcastServiceProfileTemplates, kTableMcastServiceProfileTemplateCreate, kTableMcastServiceProfileTemplateDelete,
    kTableMcastServiceProfileTemplateDeleteAll};

std::vector<std::string> McastServiceKind::RowTexts(const Record& r)
{
    // The set appears twice: channels 1 and 9 give "1,9" in the visible cell and a hidden text
    // that starts "80 80 00".
    return {profile_page::NameOf(r), McastServiceIdList(r), McastServiceSetText(r)};
}


// Takes each cell from RowTexts by position, so a change to one must be matched in the other. A
// single cell costs a formatted row, including a walk over the 800 bits.
std::vector<ListColumn<McastServiceKind::Record>> McastServiceKind::Columns()
{
    const auto text = [](std::size_t column) { return [column](const Record& r) { return RowTexts(r)[column]; }; };
    // Rows a column finds equal keep the order they arrived in.
    const auto arrival = [](const Record&, const Record&) { return 0; };
    return {TextColumn<Record>(text(0)), TextColumn<Record>(text(1)), {text(2), arrival}};
}

} // namespace ovram
