#pragma once
// CXdslProfilePage<Kind>: a page of the profile list for a profile kind
// keyed by name (PM threshold, IP traffic, traffic policing) or by number
// (multicast channel). It lists the profiles of an NE or of the server's
// template store, keeps the records it
// read (a row's item data is its record's index), and shows, adds, modifies
// and deletes them through the kind's dialog; in NE mode it saves all as
// templates, in template mode it hands one to the download.
//
// A kind names its record, dialog, tables, right, columns and texts:
//
//   struct PmThresholdKind {
//       using Record = XdslPmThresholdProfileRecord;
//       using Dialog = CXdslPmThresholdProfileDlg;
//       static constexpr int kPage = IDD_...;            // the page's template
//       static constexpr PrivilegeFunction kFunction = ...;
//       static constexpr int kColumns = IDS_COL_...;
//       static constexpr ProfileTables kTables{...};
//       static constexpr const char* kExportStem = "...";
//       static constexpr const char* kTitle = "...";     // export title, download description
//       static constexpr std::size_t kSaveBatch = 20;    // profiles to a Save All request
//       static const int kDownloadQuestion;              // 0: the download's own question
//       static bool Keep(const Record&);                 // which records the page lists
//       static std::vector<std::string> RowTexts(const Record&);
//       static std::vector<ListColumn<Record>> Columns();
//   };
//
// A kind keyed by number rather than by name says so with three more:
//
//       static std::string KeyText(const Record&);        // its key as column 0 shows it
//       static Record KeyOf(const Record&);               // what a delete carries
//       static std::string Describe(const Record&);       // the download's description
//
// A row shows only part of its profile, and some of it as a text that
// stands for several values ("---" for a threshold not set). What the page
// hands on (Show, Modify, Save All, Download) is the record as it was read
// (or last written), never one rebuilt from the row's texts, so that these
// operations change nothing the person did not.

#include <cstring>
#include <string>
#include <vector>

#include "core/wire/TableCodes.h"
#include "kit/KProfileListDialog.h"
#include "kit/ListRecords.h"
#include "kit/MessageOps.h"
#include "kit/PduTraceSuspend.h"
#include "kit/RowColors.h"
#include "kit/ServedInMode.h"
#include "platform/MessageBox.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Profiles.h"
#include "res/ids/Strings.h"
#include "server/TemplateDownloadDlg.h"

namespace ovram {

// The tables of a profile kind on an NE and in the server's template store.
struct ProfileTables {
    TableCode query, create, remove;
    TableCode templates, templateCreate, templateRemove, templateClear;
};

namespace profile_page {
inline constexpr int kImageEnabled = 33;
inline constexpr int kImageDisabled = 34;
inline constexpr ui::Color kGreyText = 0x808080;
inline constexpr std::uint32_t kActive = 1;
inline constexpr std::size_t kSaveBatch = 20;

// What the kinds that list every record they read and ask the download's
// own question share.
struct EveryRecord {
    static constexpr std::size_t kSaveBatch = profile_page::kSaveBatch;
    static constexpr int kDownloadQuestion = 0;
    template <class Record>
    static bool Keep(const Record&)
    {
        return true;
    }
};

template <class Record>
std::string NameOf(const Record& r)
{
    return std::string(r.name, strnlen(r.name, sizeof r.name));
}

template <class Kind>
concept KeyedByNumber = requires(const typename Kind::Record& r) {
    Kind::KeyText(r);
    Kind::KeyOf(r);
    Kind::Describe(r);
};
} // namespace profile_page

// (kByNumber is decided here: inside the class the window's own Kind()
// hides the parameter's name where a type is not expected.)
template <class Kind, bool kByNumber = profile_page::KeyedByNumber<Kind>>
class CXdslProfilePage : public CKProfileListDialog {
public:
    using Record = typename Kind::Record;

    CXdslProfilePage() : CKProfileListDialog(Kind::kPage)
    {
        const std::pair<int, void (CXdslProfilePage::*)()> commands[] = {
            {IDC_SHOW, &CXdslProfilePage::Show},     {ID_SHOW, &CXdslProfilePage::Show},
            {IDC_MODIFY, &CXdslProfilePage::Modify}, {ID_MODIFY, &CXdslProfilePage::Modify},
            {IDC_ADD, &CXdslProfilePage::Add},       {ID_ADD, &CXdslProfilePage::Add},
            {IDC_DELETE, &CXdslProfilePage::Delete}, {ID_DELETE, &CXdslProfilePage::Delete},
            {IDC_SAVE_AS_TEMPLATES, &CXdslProfilePage::SaveAllAsTemplates},
            {IDC_DOWNLOAD_TO_NES, &CXdslProfilePage::DownloadToNes},
        };
        for (auto [id, action] : commands)
            OnCommandId(id, [this, action = action] { (this->*action)(); });
        DeclareList({.menu = list_menu::kGenericAll,
                     .greyedWithoutRow = {ID_SHOW, ID_MODIFY, ID_DELETE},
                     .exportStem = Kind::kExportStem,
                     .exportTitle = Kind::kTitle});
        SetContract(PageContract(false));
    }

    int FillList() override
    {
        ui::ListView* list = List();
        if (list == nullptr)
            return kNetDrvBadParameter;
        list->DeleteAllItems();
        records_.clear();
        // A kind the mode does not serve is not asked for: the dialog says
        // why while the page is in front, and its commands stay greyed.
        if (UnservedWhy(Contract()) != 0)
            return 0;
        const Record key{};
        std::vector<Record> rows;
        const bool templates = GetTemplateMode() != 0;
        // The writes below send back what the list holds: they wait for it.
        if (const int rc = MarkRead(QueryTable(templates ? Kind::kTables.templates : Kind::kTables.query, key, rows,
                                               static_cast<std::uint32_t>(QueryNeId())));
            rc != 0)
            return rc;
        for (const Record& r : rows) {
            if (!Kind::Keep(r))
                continue;
            records_.push_back(r);
            WriteRow(list->InsertItem(list->GetItemCount(), ""), records_.size() - 1);
        }
        AutoSizeColumns(IDC_LIST);
        SortList(GetSortColumn(), GetSortDirection(), IDC_LIST);
        return 0;
    }
    int GetSelectedIndex() override
    {
        ui::ListView* list = List();
        return list != nullptr ? list->GetFirstSelected() : -1;
    }
    int Refresh(bool /*silent*/) override { return FillList(); }
    const std::vector<Record>& Records() const { return records_; }
    // The record a row stands for, as it was read.
    Record RowRecord(int row) const
    {
        return records_[static_cast<std::size_t>(List()->GetItemData(row))];
    }

protected:
    bool OnInitDialog() override
    {
        // What the page reads and writes follows the mode its owner gave it.
        SetContract(PageContract(GetTemplateMode() != 0));
        if (!CKProfileListDialog::OnInitDialog())
            return false;
        SetImageList(IDC_LIST);
        BindRecords(Kind::kColumns, records_, Kind::Columns());
        SetRowColorMode(kRowColorsByImage);
        SetRowColors({{profile_page::kImageDisabled, profile_page::kGreyText, 0xFFFFFF}});
        return true;
    }
    // The profile list hands its buttons over as posted commands.
    std::intptr_t OnMessage(std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam) override
    {
        if (msg == ui::WM_COMMAND) {
            SendCommand(static_cast<int>(wParam), ui::BN_CLICKED);
            return 0;
        }
        return CKProfileListDialog::OnMessage(msg, wParam, lParam);
    }
    void OnRowOpen(int /*row*/) override { Show(); }
    // The menu of a page the mode does not serve offers none of its commands.
    std::vector<int> GreyedCommands() override
    {
        if (UnservedWhy(Contract()) != 0)
            return {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_REFRESH};
        return {};
    }

private:
    // Delete sends the key of a row the list read, Save All the rows it
    // read; both wait for that read. The tables follow the template mode.
    static DialogContract PageContract(bool templates)
    {
        return {.open = ByMode(Kind::kFunction),
                .reads = templates ? Kind::kTables.templates : Kind::kTables.query,
                .writesWaitForRead = true,
                .writes = templates ? Kind::kTables.templateRemove : Kind::kTables.remove,
                .writesFrom = WritesFrom::Read};
    }
    static std::string KeyText(const Record& r)
    {
        if constexpr (kByNumber)
            return Kind::KeyText(r);
        else
            return profile_page::NameOf(r);
    }
    int SelectedRowOrAsk()
    {
        const int row = GetSelectedIndex();
        if (row < 0)
            ShowErrorById(IDS_ERR_SELECT_ONE);
        return row;
    }
    void WriteRow(int row, std::size_t index)
    {
        ui::ListView* list = List();
        const Record& r = records_[index];
        const std::vector<std::string> texts = Kind::RowTexts(r);
        for (int column = 0; column < static_cast<int>(texts.size()); ++column)
            list->SetItemText(row, column, texts[static_cast<std::size_t>(column)]);
        list->SetItemData(row, static_cast<std::intptr_t>(index));
        SetItemImage(row, r.state == profile_page::kActive ? profile_page::kImageEnabled : profile_page::kImageDisabled,
                     IDC_LIST);
    }
    void Open(typename Kind::Dialog& dlg, std::uint8_t mode)
    {
        dlg.SetNeEntity(GetNeId());
        dlg.SetAccessMode(mode);
        dlg.SetTemplateMode(GetTemplateMode());
    }
    void Show()
    {
        const int row = SelectedRowOrAsk();
        if (row < 0)
            return;
        typename Kind::Dialog dlg;
        Open(dlg, kAccessShow);
        dlg.SetRecord(RowRecord(row), true);
        // The list holds rows only once its read succeeded.
        dlg.CarryOpenerRead(true);
        dlg.DoModal();
    }
    void Modify()
    {
        const int row = SelectedRowOrAsk();
        if (row < 0)
            return;
        const auto index = static_cast<std::size_t>(List()->GetItemData(row));
        typename Kind::Dialog dlg;
        Open(dlg, kAccessModify);
        dlg.SetRecord(RowRecord(row), true);
        dlg.CarryOpenerRead(true);
        if (dlg.DoModal() != ui::IDOK)
            return;
        records_[index] = dlg.GetRecord();
        WriteRow(row, index);
    }
    void Add()
    {
        // Reached all the same (its key), an add the mode cannot carry says so.
        if (const TableCode create = GetTemplateMode() != 0 ? Kind::kTables.templateCreate : Kind::kTables.create;
            RefuseUnserved(create, kEmsModify, IDS_FAIL_ADD))
            return;
        typename Kind::Dialog dlg;
        Open(dlg, kAccessAdd);
        if (dlg.DoModal() != ui::IDOK)
            return;
        ui::ListView* list = List();
        const Record& written = dlg.GetRecord();
        int row = -1;
        for (int i = 0; i < list->GetItemCount() && row < 0; ++i)
            if (list->GetItemText(i, 0) == KeyText(written))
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
    void Delete()
    {
        if (!MayWrite(ActionRight(comm::RecordAction::Delete)))
            return;
        // The page's contract needs no NE (it serves the templates too):
        // an NE's profile asks for its NE before the question.
        if (GetTemplateMode() == 0 && !RequireNe())
            return;
        const int row = SelectedRowOrAsk();
        if (row < 0)
            return;
        if (AskMessage(IDS_ASK_DELETE, kQuestion) != ui::IDYES)
            return;
        Record key{};
        if constexpr (kByNumber) {
            key = Kind::KeyOf(RowRecord(row));
        } else {
            const std::string name = List()->GetItemText(row, 0);
            std::strncpy(key.name, name.c_str(), sizeof key.name - 1);
        }
        const bool templates = GetTemplateMode() != 0;
        if (WriteRecords(comm::RecordAction::Delete, templates ? Kind::kTables.templateRemove : Kind::kTables.remove,
                         std::span<const Record>(&key, 1), IDS_FAIL_DELETE,
                         static_cast<std::uint32_t>(QueryNeId())) != 0)
            return;
        List()->DeleteItem(row);
    }
    void SaveAllAsTemplates()
    {
        if (GetTemplateMode() != 0)
            return;
        // The server's templates are replaced by the list: emptied first,
        // then filled in batches in the order of the list.
        const Right save = ActionRight(comm::RecordAction::Modify);
        if (!MayWrite(save))
            return;
        if (AskMessage(IDS_ASK_SAVE_TEMPLATES, kQuestion) != ui::IDYES)
            return;
        CPduTraceSuspend quiet;
        const std::uint8_t clear = 0;
        if (WriteRecords(save, comm::RecordAction::Delete, Kind::kTables.templateClear,
                         std::span<const std::uint8_t>(&clear, 1), IDS_FAIL_SAVE_TEMPLATES, 0) != 0)
            return;
        ui::ListView* list = List();
        std::vector<Record> batch;
        batch.reserve(Kind::kSaveBatch);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            batch.push_back(RowRecord(row));
            if (batch.size() < Kind::kSaveBatch && row + 1 < list->GetItemCount())
                continue;
            if (WriteRecords(save, comm::RecordAction::Create, Kind::kTables.templateCreate,
                             std::span<const Record>(batch), IDS_FAIL_SAVE_TEMPLATES, 0) != 0)
                return;
            batch.clear();
        }
    }
    void DownloadToNes()
    {
        if (GetTemplateMode() == 0)
            return;
        if (!RequireRight(Kind::kFunction, access::kModify))
            return;
        const int row = SelectedRowOrAsk();
        if (row < 0)
            return;
        const Record record = RowRecord(row);
        CTemplateDownloadDlg dlg;
        if constexpr (kByNumber)
            dlg.SetDescription(Kind::Describe(record));
        else
            dlg.SetDescription(std::string(Kind::kTitle) + " : " + profile_page::NameOf(record));
        dlg.SetEntry(0, kAllModelTypes, CPreparedRequest::Of(Kind::kTables.query, record));
        if (Kind::kDownloadQuestion != 0)
            dlg.SetQuestionId(Kind::kDownloadQuestion);
        dlg.SetLocationId(GetLocationId());
        dlg.SetNeEntity(GetNeId());
        dlg.DoModal();
    }

    std::vector<Record> records_;
};

} // namespace ovram
