#include "xdsl/AdslLineProfileListPage.h"

#include <cstdio>
#include <cstring>

#include "app/MessageOps.h"
#include "app/PduTraceSuspend.h"
#include "app/RowColors.h"
#include "core/wire/TableCodes.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Profiles.h"
#include "res/ids/Strings.h"
#include "server/TemplateDownloadDlg.h"
#include "xdsl/AdslLineProfileDlg.h"
#include "xdsl/AdslLineProfileRules.h"

namespace ovram {

namespace {

constexpr unsigned kQuestion = ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2;
constexpr int kImageEnabled = 33;
constexpr int kImageDisabled = 34;
constexpr ui::Color kGreyText = 0x808080;
constexpr std::uint32_t kKbps = 1000;

bool IsListedChannel(std::uint32_t channel) { return channel == kChannelFast || channel == kChannelInterleave; }

std::string Name(const AdslLineProfileRecord& r) { return std::string(r.name, strnlen(r.name, sizeof r.name)); }

} // namespace

std::array<std::string, 5> AdslLineProfileRowTexts(const AdslLineProfileRecord& r)
{
    const bool fast = r.lineType == kChannelFast;
    const auto pair = [](std::uint32_t max, std::uint32_t min) {
        char text[40];
        std::snprintf(text, sizeof text, "%6ld / %6ld", static_cast<long>(max / kKbps), static_cast<long>(min / kKbps));
        return std::string(text);
    };
    return {Name(r), fast ? "fast" : "interleave",
            r.rateMode == kRateAdaptiveStartup   ? "adaptive/startup"
            : r.rateMode == kRateAdaptiveRuntime ? "adaptive/runtime"
                                                 : "fixed",
            fast ? pair(r.upFastMaxRate, r.upFastMinRate) : pair(r.upInterleaveMaxRate, r.upInterleaveMinRate),
            fast ? pair(r.downFastMaxRate, r.downFastMinRate) : pair(r.downInterleaveMaxRate, r.downInterleaveMinRate)};
}

CAdslLineProfileListPage::CAdslLineProfileListPage() : CKProfileListDialog(IDD_ADSL_LINE_PROFILE_PAGE)
{
    const std::pair<int, void (CAdslLineProfileListPage::*)()> commands[] = {
        {IDC_SHOW, &CAdslLineProfileListPage::Show},
        {ID_SHOW, &CAdslLineProfileListPage::Show},
        {IDC_MODIFY, &CAdslLineProfileListPage::Modify},
        {ID_MODIFY, &CAdslLineProfileListPage::Modify},
        {IDC_ADD, &CAdslLineProfileListPage::Add},
        {ID_ADD, &CAdslLineProfileListPage::Add},
        {IDC_DELETE, &CAdslLineProfileListPage::Delete},
        {ID_DELETE, &CAdslLineProfileListPage::Delete},
        {IDC_SAVE_AS_TEMPLATES, &CAdslLineProfileListPage::SaveAllAsTemplates},
        {IDC_DOWNLOAD_TO_NES, &CAdslLineProfileListPage::DownloadToNes},
    };
    for (auto [id, action] : commands)
        OnCommandId(id, [this, action = action] { (this->*action)(); });
    DeclareList({.menu = list_menu::kGenericAll,
                 .greyedWithoutRow = {ID_SHOW, ID_MODIFY, ID_DELETE},
                 .exportStem = "AdslLineProf",
                 .exportTitle = "ADSL Line Profile"});
    SetContract({.open = ByMode(PrivilegeFunction::LineProfiles), .okWaitsForRead = true});
}

bool CAdslLineProfileListPage::OnInitDialog()
{
    if (!CKProfileListDialog::OnInitDialog())
        return false;
    SetImageList(IDC_LIST);
    // The rows' item data are the indexes of their records; the rate
    // columns sort as their texts, profiles of equal texts by name.
    const auto text = [](std::size_t column) {
        return TextColumn<AdslLineProfileRecord>(
            [column](const AdslLineProfileRecord& r) { return AdslLineProfileRowTexts(r)[column]; });
    };
    BindRecords(IDS_COL_ADSL_LINE_PROFILES, records_,
                {text(0), ThenBy(text(1), text(0)), ThenBy(text(2), text(0)), ThenBy(text(3), text(0)),
                 ThenBy(text(4), text(0))});
    SetRowColorMode(kRowColorsByImage);
    SetRowColors({{kImageDisabled, kGreyText, 0xFFFFFF}});
    records_.reserve(1000);
    return true;
}

// The profile list hands its buttons over as posted commands.
std::intptr_t CAdslLineProfileListPage::OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    if (msg == ui::WM_COMMAND) {
        SendCommand(static_cast<int>(wParam), ui::BN_CLICKED);
        return 0;
    }
    return CKProfileListDialog::OnMessage(msg, wParam, lParam);
}

int CAdslLineProfileListPage::GetSelectedIndex()
{
    ui::ListView* list = List();
    return list != nullptr ? list->GetFirstSelected() : -1;
}

int CAdslLineProfileListPage::SelectedRowOrAsk()
{
    const int row = GetSelectedIndex();
    if (row < 0)
        ShowErrorById(IDS_ERR_SELECT_ONE);
    return row;
}

void CAdslLineProfileListPage::WriteRow(int row, std::size_t index)
{
    ui::ListView* list = List();
    const AdslLineProfileRecord& r = records_[index];
    const auto texts = AdslLineProfileRowTexts(r);
    for (int column = 0; column < static_cast<int>(texts.size()); ++column)
        list->SetItemText(row, column, texts[static_cast<std::size_t>(column)]);
    list->SetItemData(row, static_cast<std::intptr_t>(index));
    SetItemImage(row, r.state == kRowActive ? kImageEnabled : kImageDisabled, IDC_LIST);
}

int CAdslLineProfileListPage::FillList()
{
    ui::ListView* list = List();
    if (list == nullptr)
        return kNetDrvBadParameter;
    list->DeleteAllItems();
    records_.clear();
    const AdslLineProfileRecord key{};
    std::vector<AdslLineProfileRecord> rows;
    const TableCode table = GetTemplateMode() != 0 ? kTableAdslLineProfileTemplates : kTableAdslLineProfiles;
    // What the list holds is what the writes below send back: they wait for it.
    if (const int rc = MarkRead(QueryTable(table, key, rows, static_cast<std::uint32_t>(QueryNeId()))); rc != 0)
        return rc;
    for (const AdslLineProfileRecord& r : rows) {
        // Only the channels the dialog can show are listed and kept.
        if (!IsListedChannel(r.lineType))
            continue;
        records_.push_back(r);
        WriteRow(list->InsertItem(list->GetItemCount(), ""), records_.size() - 1);
    }
    AutoSizeColumns(IDC_LIST);
    SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
    return 0;
}

void CAdslLineProfileListPage::Show()
{
    const int row = SelectedRowOrAsk();
    if (row < 0)
        return;
    CAdslLineProfileDlg dlg;
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessShow);
    dlg.SetTemplateMode(GetTemplateMode());
    dlg.SetRecord(records_[static_cast<std::size_t>(List()->GetItemData(row))], true);
    dlg.DoModal();
}

void CAdslLineProfileListPage::Modify()
{
    const int row = SelectedRowOrAsk();
    if (row < 0)
        return;
    const auto index = static_cast<std::size_t>(List()->GetItemData(row));
    CAdslLineProfileDlg dlg;
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessModify);
    dlg.SetTemplateMode(GetTemplateMode());
    dlg.SetRecord(records_[index], true);
    if (dlg.DoModal() != ui::IDOK)
        return;
    records_[index] = dlg.GetRecord();
    WriteRow(row, index);
}

void CAdslLineProfileListPage::Add()
{
    CAdslLineProfileDlg dlg;
    dlg.SetNeEntity(GetNeId());
    dlg.SetAccessMode(kAccessAdd);
    dlg.SetTemplateMode(GetTemplateMode());
    if (dlg.DoModal() != ui::IDOK)
        return;
    ui::ListView* list = List();
    const AdslLineProfileRecord& written = dlg.GetRecord();
    int row = -1;
    for (int i = 0; i < list->GetItemCount() && row < 0; ++i)
        if (list->GetItemText(i, 0) == Name(written))
            row = i;
    std::size_t index;
    if (row >= 0) {
        index = static_cast<std::size_t>(list->GetItemData(row));
        records_[index] = written;
    } else {
        records_.push_back(written);
        index = records_.size() - 1;
        row = list->InsertItem(list->GetItemCount(), "");
    }
    WriteRow(row, index);
    list->EnsureVisible(row);
}

void CAdslLineProfileListPage::Delete()
{
    if (!MayWrite(ActionRight(comm::RecordAction::Delete)))
        return;
    if (GetTemplateMode() == 0 && !RequireNe())
        return;
    const int row = SelectedRowOrAsk();
    if (row < 0)
        return;
    if (AskMessage(IDS_ASK_DELETE, kQuestion) != ui::IDYES)
        return;
    AdslLineProfileRecord key{};
    const std::string name = List()->GetItemText(row, 0);
    std::strncpy(key.name, name.c_str(), sizeof key.name - 1);
    const bool templates = GetTemplateMode() != 0;
    if (WriteRecords(comm::RecordAction::Delete,
                     templates ? kTableAdslLineProfileTemplateDelete : kTableAdslLineProfileDelete,
                     std::span<const AdslLineProfileRecord>(&key, 1), IDS_FAIL_DELETE,
                     static_cast<std::uint32_t>(QueryNeId())) != 0)
        return;
    List()->DeleteItem(row);
}

void CAdslLineProfileListPage::SaveAllAsTemplates()
{
    if (GetTemplateMode() != 0)
        return;
    // The server's templates are replaced by the list: nothing goes unless
    // the list was read, and the whole save asks 'm'.
    const Right save = ActionRight(comm::RecordAction::Modify);
    if (!MayWrite(save))
        return;
    if (AskMessage(IDS_ASK_SAVE_TEMPLATES, kQuestion) != ui::IDYES)
        return;
    CPduTraceSuspend quiet;
    // What the server keeps is replaced: emptied first, then filled in
    // batches in the order of the list.
    const std::uint8_t clear = 0;
    if (WriteRecords(save, comm::RecordAction::Delete, kTableAdslLineProfileTemplateDeleteAll,
                     std::span<const std::uint8_t>(&clear, 1), IDS_FAIL_SAVE_TEMPLATES, 0) != 0)
        return;
    ui::ListView* list = List();
    std::vector<AdslLineProfileRecord> batch;
    batch.reserve(kSaveBatch);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        batch.push_back(records_[static_cast<std::size_t>(list->GetItemData(row))]);
        if (batch.size() < kSaveBatch && row + 1 < list->GetItemCount())
            continue;
        if (WriteRecords(save, comm::RecordAction::Create, kTableAdslLineProfileTemplateCreate,
                         std::span<const AdslLineProfileRecord>(batch), IDS_FAIL_SAVE_TEMPLATES, 0) != 0)
            return;
        batch.clear();
    }
}

void CAdslLineProfileListPage::DownloadToNes()
{
    if (GetTemplateMode() == 0)
        return;
    if (!RequireRight(PrivilegeFunction::LineProfiles, access::kModify))
        return;
    const int row = SelectedRowOrAsk();
    if (row < 0)
        return;
    const AdslLineProfileRecord& record = records_[static_cast<std::size_t>(List()->GetItemData(row))];
    CTemplateDownloadDlg dlg;
    dlg.SetDescription("ADSL Line Profile : " + Name(record));
    dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(kTableAdslLineProfiles, record));
    dlg.SetQuestionId(IDS_ASK_DOWNLOAD_TEMPLATE_RETRAIN);
    dlg.SetLocationId(GetLocationId());
    dlg.SetNeEntity(GetNeId());
    dlg.DoModal();
}

} // namespace ovram
