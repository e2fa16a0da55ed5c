/*
 * Shows an NE's IPoA next hops as a list and lets the user add or delete them, with a second
 * dialog that edits or shows a single one. Both dialogs read the whole next-hop table and pick out
 * what they need. The list keeps what it read in rows_, and its rows carry an index into that
 * vector as item data. Adding runs the setting dialog, which writes to the NE itself; the list
 * then takes the written record from it without querying again. The setting dialog needs its NE
 * and access mode set before it is run, and a name too unless it is adding.
 */
#include "xdsl/XdslIpoaNextHopDlgs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "kit/MessageOps.h"
#include "kit/RowColors.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslServices.h"
#include "xdsl/XdslProfileDlg.h"

namespace ovram {

namespace {

constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr ui::Color kGreyText = 0x808080;
constexpr std::uint32_t kActive = 1;
// The next-hop table answers every next hop to any key.
constexpr std::uint8_t kAnyNextHop = 0;

// The length is bounded by the field, so a name that fills it without a terminating zero is still
// read correctly.
std::string NameOf(const IpoaNextHopRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

std::string PaddedAddress(const std::uint8_t (&a)[4])
{
    char text[20];
    std::snprintf(text, sizeof text, "%3u.%3u.%3u.%3u", a[0], a[1], a[2], a[3]);
    return text;
}


} // namespace

bool IsNextHopAddress(const std::uint8_t (&a)[4])
{
    const bool zero = a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0;
    return !zero && a[3] >= 1 && a[3] <= 254;
}

// ---- the setting dialog -------------------------------------------------------------

CXdslIpoaNextHopSettingDlg::CXdslIpoaNextHopSettingDlg(ui::Window* parent)
    : CKDialog(IDD_XDSL_NEXT_HOP_SETTING, parent)
{
    // The name is not among the bound fields: OnInitDialog puts it in its control and OnOK reads
    // it back through CheckProfileName.
    static const Field<Form> kFields[] = {
        {IDC_NEXT_HOP_ADDRESS, &Form::address, field::Address{}},
        {IDC_NEXT_HOP_VLAN, &Form::vlanId,
         field::Range{
             .min = kNextHopVlanMin, .max = kNextHopVlanMax, .spin = IDC_NEXT_HOP_VLAN_SPIN, .keepsShown = true}},
    };
    BindFields(form_, kFields);
}

// Names longer than the field less one byte are cut. ReadByName later looks for exactly what is
// stored here.
void CXdslIpoaNextHopSettingDlg::SetName(const std::string& name)
{
    std::memset(record_.name, 0, sizeof record_.name);
    std::strncpy(record_.name, name.c_str(), sizeof record_.name - 1);
}

bool CXdslIpoaNextHopSettingDlg::OnInitDialog()
{
    // A new next hop is typed whole; one opened by name is written only
    // over what was read of it.
    const bool adding = GetAccessMode() == kAccessAdd;
    // Table and write source both follow from the access mode, so the mode has to be settled
    // before the dialog opens.
    SetContract({.open = ByMode(PrivilegeFunction::IpoaNextHops),
                 .needs = Needs::Ne,
                 .showModeReadOnly = true,
                 .reads = kTableIpoaNextHops,
                 .okWaitsForRead = true,
                 .writes = adding ? kTableIpoaNextHopCreate : kTableIpoaNextHops,
                 .writesFrom = adding ? WritesFrom::Typed : WritesFrom::Read});
    if (!CKDialog::OnInitDialog())
        return false;
    SetTitle(title::kNe | title::kLocation);
    // The name is the key ReadByName searches by, so it can be typed only for a new next hop.
    SetControlReadOnly(IDC_XDSL_NAME, adding ? 0 : 1);
    SetDlgItemText(IDC_XDSL_NAME, NameOf(record_));
    if (!adding && !ReadByName())
        return true;
    (void)UpdateData(false);
    // A new next hop starts with an empty address.
    if (adding)
        SetDlgItemText(IDC_NEXT_HOP_ADDRESS, "");
    return true;
}

// Fills record_ and form_ from the table row whose name matches. On false the fields have not been
// loaded, and OnInitDialog skips the exchange to the controls; a missing name also ends the dialog
// with cancel, while a failed query does not end it here.
bool CXdslIpoaNextHopSettingDlg::ReadByName()
{
    std::vector<IpoaNextHopRecord> hops;
    if (MarkRead(QueryTable(kTableIpoaNextHops, kAnyNextHop, hops, static_cast<std::uint32_t>(GetNeId()))) != 0)
        return false;
    const auto found = std::find_if(hops.begin(), hops.end(), [this](const IpoaNextHopRecord& h) {
        return strncmp(h.name, record_.name, sizeof h.name) == 0;
    });
    if (found == hops.end()) {
        ShowErrorById(IDS_ERR_NO_DATA);
        EndDialog(ui::IDCANCEL);
        return false;
    }
    // The whole record is kept, not just the edited fields, because OnOK starts from it when
    // modifying.
    record_ = *found;
    std::memcpy(form_.address, record_.address, sizeof form_.address);
    // A VLAN read outside the limits shows as read and goes back so.
    form_.vlanId = record_.vlanId;
    return true;
}

// Checks run from the fields to the name to the address, and a failure at any of them returns
// before anything is written, leaving the dialog open.
void CXdslIpoaNextHopSettingDlg::OnOK()
{
    const bool adding = GetAccessMode() == kAccessAdd;
    if (GetAccessMode() == kAccessShow || !UpdateData(true))
        return;
    std::string name;
    if (!CheckProfileName(*this, IDC_XDSL_NAME, adding, name))
        return;
    // An address read and left as it was is no one's typing to refuse.
    const bool addressAsRead = !adding && std::memcmp(form_.address, record_.address, sizeof form_.address) == 0;
    if (!addressAsRead && !IsNextHopAddress(form_.address)) {
        ShowErrorById(IDS_ERR_IP_ADDRESS, IDC_NEXT_HOP_ADDRESS);
        return;
    }
    // A modified next hop keeps its state and what no control shows as read.
    IpoaNextHopRecord r = adding ? IpoaNextHopRecord{} : record_;
    // strncpy stops one byte short of the field, so this clearing is what guarantees the final
    // zero when record_ supplied the old bytes.
    std::memset(r.name, 0, sizeof r.name);
    std::strncpy(r.name, name.c_str(), sizeof r.name - 1);
    std::memcpy(r.address, form_.address, sizeof r.address);
    r.vlanId = form_.vlanId;
    if (adding)
        r.state = kActive;
    std::vector<std::uint8_t> echo;
    if (Write(adding ? comm::RecordAction::Create : comm::RecordAction::Modify,
              adding ? kTableIpoaNextHopCreate : kTableIpoaNextHops, r, echo, IDS_FAIL_UPDATE) != 0)
        return;
    // Updated only after the write succeeded, so GetRecord never hands the list a next hop the NE
    // refused.
    record_ = r;
    EndDialog(ui::IDOK);
}

// ---- the list ------------------------------------------------------------------------

CXdslIpoaNextHopListDlg::CXdslIpoaNextHopListDlg(ui::Window* parent) : CKListDialog(IDD_XDSL_NEXT_HOP_LIST, parent)
{
    // The NE keeps at most four next hops: Add is not offered beyond.
    DeclareList({.menu = list_menu::kAddDeleteRefresh,
                 .exportStem = "xDslIPoAIsp",
                 .commands = {{.button = IDC_ADD,
                               .command = ID_ADD,
                               .run = [this] { Add(); },
                               .available =
                                   [this] { return List() == nullptr || List()->GetItemCount() < kMaxNextHops; }},
                              {.button = IDC_DELETE,
                               .command = ID_DELETE,
                               .run = [this] { Delete(); },
                               .needsRow = true}}});
    // Deleting sends a record built from the selected row's name, hence a typed source rather than
    // a read one.
    SetContract({.open = ByMode(PrivilegeFunction::IpoaNextHops),
                 .needs = Needs::Ne,
                 .writes = kTableIpoaNextHopDelete,
                 .writesFrom = WritesFrom::Typed});
}

bool CXdslIpoaNextHopListDlg::OnInitDialog()
{
    if (!CKListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // Addresses and VLANs sort by the address, then the VLAN; names without
    // regard to case; the number and the MAC keep the order rows came in.
    const auto byAddress = [](const Row& a, const Row& b) {
        const int c = std::memcmp(a.hop.address, b.hop.address, sizeof a.hop.address);
        return c != 0 ? (c < 0 ? -1 : 1) : detail::CompareNumbers(a.hop.vlanId, b.hop.vlanId);
    };
    const auto arrival = [](const Row&, const Row&) { return 0; };
    BindRecords(IDS_COL_IPOA_NEXT_HOPS, rows_,
                {ListColumn<Row>{[](const Row& r) { return std::to_string(r.number); }, arrival},
                 ListColumn<Row>{[](const Row& r) { return NameOf(r.hop); },
                                 [](const Row& a, const Row& b) { return detail::CompareText(NameOf(a.hop), NameOf(b.hop)); }},
                 ListColumn<Row>{[](const Row& r) { return PaddedAddress(r.hop.address); }, byAddress},
                 ListColumn<Row>{[](const Row& r) { return std::to_string(r.hop.vlanId); }, byAddress},
                 ListColumn<Row>{[](const Row& r) { return FormatMacAddress(r.hop.mac); }, arrival}});
    SetRowColorMode(kRowColorsByImage);
    // Colour follows the image WriteRow sets, so a next hop whose state is not active appears in
    // grey text.
    SetRowColors({{kImageDisabled, kGreyText, 0xFFFFFF}});
    return true;
}

void CXdslIpoaNextHopListDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    (void)Refresh(false);
}

// Rereads everything and restarts the numbering at 1. The old rows go before the query, so a
// failed one does not leave outdated entries showing; its code is returned to the caller.
int CXdslIpoaNextHopListDlg::Refresh(bool /*silent*/)
{
    rows_.clear();
    added_ = 0;
    if (ui::ListView* list = List())
        list->DeleteAllItems();
    UpdateListCommands();
    std::vector<IpoaNextHopRecord> hops;
    const int rc = QueryTable(kTableIpoaNextHops, kAnyNextHop, hops, static_cast<std::uint32_t>(GetNeId()));
    for (const IpoaNextHopRecord& hop : hops)
        rows_.push_back({++added_, hop});
    FillBoundList(ListId());
    // The record index comes from the item data, since a row's position need not match its place
    // in rows_.
    for (int row = 0; row < List()->GetItemCount(); ++row)
        WriteRow(row, static_cast<std::size_t>(List()->GetItemData(row)));
    UpdateListCommands();
    return rc;
}

void CXdslIpoaNextHopListDlg::WriteRow(int row, std::size_t index)
{
    SetItemImage(row, rows_[index].hop.state == kActive ? kImageEnabled : kImageDisabled, IDC_LIST);
}

void CXdslIpoaNextHopListDlg::Add()
{
    // Repeats the limit of the command's own availability test, so a fourth row stops a further
    // add however this is reached.
    if (List()->GetItemCount() >= kMaxNextHops)
        return;
    CXdslIpoaNextHopSettingDlg dlg;
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessAdd);
    if (dlg.DoModal() != ui::IDOK)
        return;
    ui::ListView* list = List();
    const IpoaNextHopRecord& written = dlg.GetRecord();
    // A row already showing the written name is updated in place and keeps its number; otherwise a
    // new row goes at the end.
    int row = -1;
    for (int i = 0; i < list->GetItemCount() && row < 0; ++i)
        if (list->GetItemText(i, 1) == NameOf(written))
            row = i;
    std::size_t index;
    if (row >= 0) {
        index = static_cast<std::size_t>(list->GetItemData(row));
        rows_[index].hop = written;
    } else {
        rows_.push_back({++added_, written});
        index = rows_.size() - 1;
        row = list->InsertItem(list->GetItemCount(), "");
        list->SetItemData(row, static_cast<std::intptr_t>(index));
    }
    const Row& r = rows_[index];
    // The order must match the columns bound in OnInitDialog. A newly created record has no MAC
    // filled in by the setting dialog, so that column shows zeros until the next refresh.
    const std::string texts[] = {std::to_string(r.number), NameOf(r.hop), PaddedAddress(r.hop.address),
                                 std::to_string(r.hop.vlanId), FormatMacAddress(r.hop.mac)};
    for (int column = 0; column < static_cast<int>(std::size(texts)); ++column)
        list->SetItemText(row, column, texts[column]);
    WriteRow(row, index);
    list->EnsureVisible(row);
    UpdateListCommands();
}

void CXdslIpoaNextHopListDlg::Delete()
{
    const int row = SelectedRow();
    if (row < 0) {
        ShowErrorById(IDS_ERR_SELECT_ONE);
        return;
    }
    if (!ConfirmWrite(IDS_ASK_DELETE, ActionRight(comm::RecordAction::Delete), kQuestion))
        return;
    // The name alone identifies the next hop to delete; the other fields stay zero.
    IpoaNextHopRecord key{};
    std::strncpy(key.name, List()->GetItemText(row, 1).c_str(), sizeof key.name - 1);
    std::vector<std::uint8_t> echo;
    if (Write(comm::RecordAction::Delete, kTableIpoaNextHopDelete, key, echo, IDS_FAIL_DELETE) != 0)
        return;
    // Only the list row goes. The entry stays in rows_, because erasing it would shift the indexes
    // the remaining rows hold as item data.
    List()->DeleteItem(row);
    UpdateListCommands();
}

} // namespace ovram
