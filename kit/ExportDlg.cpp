/*
 * Exports the rows of a list view to a delimited text file and writes an .ini file beside it that
 * describes the data. ExportList prepares the dialog and runs it modally; the first-show hook
 * turns the name stem into a full path and fills the info list; OK picks the visible columns and
 * has the files written. The info list is also data: its third column holds the keys under which
 * its rows go into the .ini. The source must be set before the dialog is shown, and appending and
 * a heading exclude each other.
 */
#include "kit/ExportDlg.h"

#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "core/DataStore.h"
#include "core/FileAccess.h"
#include "core/PathUtil.h"
#include "core/Profile.h"
#include "kit/BaseHost.h"
#include "kit/DialogFields.h"
#include "kit/KFormView.h"
#include "kit/MessageOps.h"
#include "platform/Chart.h"
#include "platform/FileDialog.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"

namespace ovram {

namespace {

// Stands in the info list when neither the dialog's location nor the NE's has a record.
constexpr char kRootLocationName[] = "<Root>";
constexpr char kFileFilter[] = "ASCII Files (*.txt;*.csv;*.dat)|*.txt;*.csv;*.dat|All Files (*.*)|*.*||";
// LastRowNumber takes the carriage return off again when it reads a file back for appending.
constexpr char kLineEnd[] = "\r\n";
// The info list's rows that describe the files, not where the data came
// from; they stay out of [EXPORTINFO].
constexpr int kFileRows = 3;

std::string Trim(const std::string& s)
{
    // Only spaces are stripped. A text of nothing but spaces comes back empty, which is how OnOK
    // recognises a blank file name.
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool EndsWithNoCase(const std::string& s, const std::string& tail)
{
    // Needed before the loop: with a shorter s the unsigned subtraction in the index would wrap
    // around.
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) !=
            std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

// Strips one bracketed prefix ("[NE] ", "<Shelf-1> ") from a caption.
void StripPrefix(std::string& text, char open, char close)
{
    if (text.empty() || text.front() != open)
        return;
    // Without a closing bracket the text stays whole.
    const std::size_t end = text.find(close, 1);
    if (end == std::string::npos)
        return;
    // For "[NE] Ports" the bracket closes at 3, so cut is 4, then 5 past the space, and "Ports"
    // remains.
    std::size_t cut = end + 1;
    if (cut < text.size() && text[cut] == ' ')
        ++cut;
    text.erase(0, cut);
}

// A text that can neither end a quoted cell, split a column or a line, nor
// break a key=value line of the header file.
std::string Clean(std::string text, char delimiter)
{
    // Each character is replaced by exactly one other, so the length stays the same. Quotes become
    // apostrophes instead of being doubled, so a reader of the file needs no unescaping.
    for (char& c : text) {
        if (c == '"')
            c = '\'';
        else if (c == '\t' || c == '\r' || c == '\n' || c == delimiter)
            c = ' ';
    }
    return text;
}

// Escapes nothing itself: cell texts must have gone through Clean first.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The number of the last data row of the data file open as `fd` (0 when it
// has none): the rows are numbered from 1 without quotes, and a heading line
// ("SEQ") starts the count again.
unsigned LastRowNumber(int fd, char delimiter)
{
    std::string text;
    char buffer[65536];
    // pread takes its own offset, so the descriptor's file position is left alone. An interrupted
    // read is repeated at the same offset.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    unsigned last = 0;
    std::size_t from = 0;
    while (from < text.size()) {
        // A last line without a line end still counts as a line.
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + from, end - from);
        from = end + 1;
        // With the carriage return left on, a row holding only its number would fail the test for
        // digits up to the end.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only rows below the last heading count, since each heading begins a new numbering.
        if (line.rfind("\"SEQ\"", 0) == 0) {
            last = 0;
            continue;
        }
        std::size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        // The delimiter must follow directly, so a title such as "2024 report" is not taken for a
        // row when the delimiter is a tab. Nine digits at most, 999999999, fit an unsigned of 32
        // bits and keep stoul from throwing.
        if (digits > 0 && digits <= 9 && (digits == line.size() || line[digits] == delimiter))
            last = static_cast<unsigned>(std::stoul(std::string(line.substr(0, digits))));
    }
    return last;
}

std::string Dotted(const std::array<std::uint8_t, 4>& a)
{
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
}

} // namespace

CExportDlg::CExportDlg(ui::Window* parent) : CKDialog(IDD_EXPORT, parent)
{
    // Ties the three controls to options_: UpdateData(true) reads them into it, UpdateData(false)
    // shows its values.
    static const Field<Options> kFields[] = {
        {IDC_EXPORT_FILE, &Options::dataFile, field::Text{static_cast<int>(kMaxPath)}},
        {IDC_EXPORT_APPEND, &Options::append, field::Check{}},
        {IDC_EXPORT_HEADER, &Options::header, field::Check{}},
    };
    BindFields(options_, kFields);
    {
        // Defaults from the login user. They belong here because ExportList later replaces the
        // location only when its owner has one.
        CDataStore& store = BaseHost().Store();
        if (CUserRecord* user = store.FindUser(store.LoginUser()))
            SetLocationId(static_cast<int>(user->locationScope));
        SetUserName(store.LoginUser());
    }
    SetRowColorMode(kRowColorsOff);
    OnCommandId(IDC_EXPORT_APPEND, [this] { OnAppendClicked(); });
    OnCommandId(IDC_EXPORT_HEADER, [this] { OnHeaderClicked(); });
    OnCommandId(IDC_BROWSE, [this] { OnBrowse(); });
}

// A refused call changes nothing. On a fresh dialog source_ then stays null, and the first-show
// hook reports the error and closes.
void CExportDlg::SetSource(ui::ListView* list, const char* stem, char delimiter)
{
    if (list == nullptr || stem == nullptr)
        return;
    std::string s = stem;
    // The hook appends ".txt" itself, so "ports.TXT" is kept as "ports" and does not end up with
    // the extension twice.
    if (EndsWithNoCase(s, ".txt"))
        s.resize(s.size() - 4);
    // A stem that does not fit is refused rather than cut: a cut name would
    // write a different file from the one the caller named.
    if (s.size() > kMaxPath)
        return;
    source_ = list;
    pathStem_ = s;
    delimiter_ = delimiter;
}

std::string CExportDlg::HeaderFileFor(const std::string& dataFile)
{
    // Only a dot after the last slash starts an extension: "out.d/data" gives "out.d/data.ini",
    // "data.csv" gives "data.ini", and "data.ini" gives "data.ini.ini".
    const std::size_t slash = dataFile.find_last_of('/');
    const std::size_t dot = dataFile.find_last_of('.');
    std::string base = dataFile;
    // The header must never replace the data file itself.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && !EndsWithNoCase(dataFile, ".ini"))
        base = dataFile.substr(0, dot);
    return base + ".ini";
}

bool CExportDlg::OnInitDialog()
{
    if (!CKDialog::OnInitDialog())
        return false;
    SetListColumnsById(IDS_COL_EXPORT_INFO, IDC_LIST);
    return true;
}

ui::Dialog* CExportDlg::SourceOwner() const { return source_ != nullptr ? ui::Dialog::OwnerOf(source_) : nullptr; }

std::string CExportDlg::OwnerCaption() const
{
    // The parent window comes first; the dialog that owns the source list is the fallback.
    ui::Dialog* owner = dynamic_cast<ui::Dialog*>(GetParentWindow());
    if (owner == nullptr)
        owner = SourceOwner();
    // A page or view has no caption of its own: the window it lies in has.
    while (owner != nullptr && owner->IsChildStyle()) {
        auto* up = dynamic_cast<ui::Dialog*>(owner->GetParentWindow());
        if (up == nullptr)
            break;
        owner = up;
    }
    // The climb can stop at a child whose parent is no dialog; then the application title serves,
    // as it does when no dialog was found.
    if (owner == nullptr || owner->IsChildStyle())
        return GetAppTitle();
    return owner->GetText();
}

void CExportDlg::OnFirstShowHook()
{
    // Later steps use source_ without a check and rely on this one.
    if (source_ == nullptr || pathStem_.empty()) {
        ShowErrorById(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return;
    }
    std::string dir = BaseHost().Settings().workingDirectory;
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    const std::string full = dir + pathStem_;
    // The 4 is the length of ".txt", added below.
    if (full.size() + 4 > kMaxPath) {
        ShowErrorById(IDS_ERR_INTERNAL);
        EndDialog(ui::IDCANCEL);
        return;
    }
    // The same state OnHeaderClicked sets up: heading on, append off and its box disabled.
    options_.header = 1;
    options_.append = 0;
    EnableControl(IDC_EXPORT_APPEND, 0);
    // A title set by the caller wins over the window caption.
    if (title_.empty())
        title_ = OwnerCaption().substr(0, kMaxTitle);
    // The order matters: "[NE] <Shelf-1> Ports" loses both prefixes and becomes "Ports", while
    // with the angle brackets in front only those would go.
    StripPrefix(title_, '[', ']');
    StripPrefix(title_, '<', '>');
    SetTitle(title::kText | title::kBefore, title_.c_str());
    // From here the stem is the full path. Running this step twice would put the working directory
    // in front again. The paths and the title must be final before FillInfoList, which shows them.
    pathStem_ = full;
    dataFile_ = pathStem_ + ".txt";
    FillInfoList();
    options_.dataFile = dataFile_;
    UpdateData(false);
}

void CExportDlg::FillInfoList()
{
    ui::ListView* list = GetListCtrlById(IDC_LIST);
    if (list == nullptr)
        return;
    IBaseHost& host = BaseHost();
    CDataStore& store = host.Store();
    CNeRecord* ne = store.FindNe(static_cast<std::uint32_t>(GetNeId()));
    // Each row is caption, value and .ini key.
    std::vector<std::array<std::string, 3>> rows;
    rows.push_back({"Title", title_, "TITLE"});
    // Under direct control the server and location rows are missing, so a row's index from the top
    // varies; its distance from the end does not.
    if (!host.IsDirectControl()) {
        const BaseSettings& s = host.Settings();
        std::string location = kRootLocationName;
        // The dialog's own location is tried first, then the NE's.
        CLocationRecord* loc = store.FindLocation(static_cast<std::uint32_t>(GetLocationId()));
        if (loc == nullptr && ne != nullptr)
            loc = store.FindLocation(static_cast<std::uint32_t>(ne->locationId));
        if (loc != nullptr)
            location = loc->name;
        rows.push_back({"Server IP", Dotted(s.serverAddress), "SERVERIP"});
        rows.push_back({"Server port", std::to_string(s.serverPort), "SERVERPORT"});
        rows.push_back({"Location", location, "LOCATION"});
    }
    rows.push_back({"NE", ne != nullptr ? ne->name : "", "NE"});
    rows.push_back({"Entity", ne != nullptr ? store.FormatEntityName(ne, GetEntity().Address(), 0, 1) : "", "ENTITY"});
    rows.push_back({"User", GetUserName(), "USER"});
    // These last three rows must stay last and in this order: SetInfoValue addresses them from the
    // end, and kFileRows keeps them out of the .ini.
    rows.push_back({"Export data file", dataFile_, "DATAFILE"});
    rows.push_back({"Header file", HeaderFileFor(dataFile_), "HEADERFILE"});
    rows.push_back({"Record count", std::to_string(source_->GetItemCount()), "RECORDCNT"});
    list->DeleteAllItems();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = list->InsertItem(static_cast<int>(r), rows[r][0]);
        list->SetItemText(row, 1, rows[r][1]);
        list->SetItemText(row, 2, rows[r][2]);
    }
}

// Row 1 from the end is the last. With all ten rows, 3 gives index 7, the data file; under direct
// control there are seven rows and 3 gives index 4, again the data file.
void CExportDlg::SetInfoValue(int rowFromEnd, const std::string& value)
{
    if (ui::ListView* list = GetListCtrlById(IDC_LIST))
        list->SetItemText(list->GetItemCount() - rowFromEnd, 1, value);
}

void CExportDlg::OnAppendClicked()
{
    // Brings the click into options_ before it is tested.
    UpdateData(true);
    // Appended rows continue an existing table, so no second title and heading may be written.
    // Option and check box are cleared together, so that they agree.
    if (options_.append) {
        options_.header = 0;
        CheckDlgButton(IDC_EXPORT_HEADER, 0);
        EnableControl(IDC_EXPORT_HEADER, 0);
    } else {
        EnableControl(IDC_EXPORT_HEADER, 1);
    }
}

// The mirror image of OnAppendClicked: while the heading is on, append is off and cannot be
// chosen.
void CExportDlg::OnHeaderClicked()
{
    UpdateData(true);
    if (options_.header) {
        options_.append = 0;
        CheckDlgButton(IDC_EXPORT_APPEND, 0);
        EnableControl(IDC_EXPORT_APPEND, 0);
    } else {
        EnableControl(IDC_EXPORT_APPEND, 1);
    }
}

void CExportDlg::OnBrowse()
{
    UpdateData(true);
    ui::FileDialogRequest request;
    request.open = true;
    request.filter = kFileFilter;
    request.fileName = options_.dataFile;
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = ui::RunFileDialog(request, this);
    if (!chosen)
        return;
    // Tested before anything is stored, so a refused choice leaves the earlier name in place.
    if (chosen->size() > kMaxPath) {
        ShowErrorById(IDS_FAIL_OPEN_FILE, IDC_EXPORT_FILE);
        return;
    }
    options_.dataFile = *chosen;
    dataFile_ = *chosen;
    UpdateData(false);
    SetInfoValue(3, dataFile_);
    SetInfoValue(2, HeaderFileFor(dataFile_));
}

void CExportDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // The name may have been typed by hand, so it is trimmed and its length tested again here.
    const std::string name = Trim(options_.dataFile);
    if (name.empty()) {
        ShowErrorById(IDS_ERR_DATA_BLANK, IDC_EXPORT_FILE);
        return;
    }
    if (name.size() > kMaxPath || HeaderFileFor(name).size() > kMaxPath + 4) {
        ShowErrorById(IDS_FAIL_OPEN_FILE, IDC_EXPORT_FILE);
        return;
    }
    // Columns the owner hides stay out.
    auto* owner = dynamic_cast<CListPresentation*>(SourceOwner());
    // Holds source column numbers in display order of the list's columns; an owner that is no
    // CListPresentation hides none.
    std::vector<int> columns;
    for (int c = 0; c < source_->GetColumnCount(); ++c)
        if (owner == nullptr || !owner->IsColumnHidden(c, source_->Id()))
            columns.push_back(c);
    // On failure the dialog stays open, so another name can be tried.
    if (!WriteFiles(name, columns)) {
        ShowErrorById(IDS_FAIL_OPEN_FILE, IDC_EXPORT_FILE);
        return;
    }
    ShowHintById(IDS_DONE_EXPORT_FILE);
    EndDialog(ui::IDOK);
}

bool CExportDlg::WriteFiles(const std::string& dataFile, const std::vector<int>& columns)
{
    const FileReaders readers = holdsSecrets_ ? FileReaders::Owner : FileReaders::Everyone;
    // An export appends to the file there, never through a link; it replaces
    // a file by renaming a new one over it, so a link planted at the place is
    // replaced and what it pointed to stays as it was.
    int appendTo = -1;
    if (options_.append) {
        appendTo = OpenForAppend(dataFile, readers, true);
        if (appendTo < 0)
            return false;
    }
    // Numbering continues after the rows already there: if the last is 40, the first new one is
    // 41. This has to be read before anything is appended.
    const unsigned first = appendTo >= 0 ? LastRowNumber(appendTo, delimiter_) : 0;
    // The whole output is built in memory first, so both ways of writing below receive the same
    // text.
    std::string out;
    if (options_.header) {
        out += Clean(title_, delimiter_) + kLineEnd;
        out += Quoted("SEQ");
        for (int c : columns)
            out += delimiter_ + Quoted(Clean(Trim(source_->GetColumnTitle(c)), delimiter_));
        out += kLineEnd;
    }
    const int rows = source_->GetItemCount();
    for (int r = 0; r < rows; ++r) {
        // The number stays unquoted because LastRowNumber recognises rows by their leading digits.
        out += std::to_string(first + static_cast<unsigned>(r) + 1);
        for (int c : columns)
            out += delimiter_ + Quoted(Clean(source_->GetItemText(r, c), delimiter_));
        out += kLineEnd;
    }
    if (appendTo >= 0) {
        bool written = true;
        // write may take only part of the text, so the loop goes on from done. An interrupted call
        // is repeated; any other result of zero or less ends it as a failure.
        for (std::size_t done = 0; written && done < out.size();) {
            const ssize_t n = ::write(appendTo, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += written ? static_cast<std::size_t>(n) : 0;
        }
        // close stands first in the condition so that the descriptor is released even after a
        // failed write. An error from close itself also counts as failure.
        if (::close(appendTo) != 0 || !written)
            return false;
    } else if (!WriteFileReplacing(dataFile, out, readers)) {
        return false;
    }

    const std::string header = HeaderFileFor(dataFile);
    // The .ini is filled key by key, so keys from an earlier, wider export would survive if the
    // old file stayed.
    std::remove(header.c_str());
    const char* h = header.c_str();
    if (ui::ListView* info = GetListCtrlById(IDC_LIST)) {
        // With ten rows this covers 0 to 6, from the title to the user.
        for (int r = 0; r + kFileRows < info->GetItemCount(); ++r) {
            const std::string key = info->GetItemText(r, 2).substr(0, 31);
            const std::string value = Clean(info->GetItemText(r, 1).substr(0, 127), delimiter_);
            (void)ini::WriteProfileString("EXPORTINFO", key.c_str(), value.c_str(), h);
        }
    }
    // One more than the list columns, for the leading SEQ column.
    const std::string fieldCount = std::to_string(columns.size() + 1);
    // Counts the rows from before an append too: 40 there and 10 new give 50.
    const std::string recordCount = std::to_string(first + static_cast<unsigned>(rows));
    const std::string delimiter(1, delimiter_);
    (void)ini::WriteProfileString("HEADER", "FIELDCNT", fieldCount.c_str(), h);
    (void)ini::WriteProfileString("HEADER", "RECORDCNT", recordCount.c_str(), h);
    (void)ini::WriteProfileString("HEADER", "DELIMITER", delimiter.c_str(), h);
    (void)ini::WriteProfileString("HEADER", "FILED0", "SEQ", h);
    for (int c : columns) {
        const std::string key = "FIELD" + std::to_string(c + 1);
        const std::string title = Clean(Trim(source_->GetColumnTitle(c)), delimiter_);
        (void)ini::WriteProfileString("HEADER", key.c_str(), title.c_str(), h);
    }
    // Success means the data file was written; the results of the .ini writes do not change it.
    return true;
}

bool SaveChartAs(ui::Chart& chart, ui::Window* owner)
{
    const std::optional<std::string> path = chart.AskSaveFile(owner);
    std::string bytes;
    // The tests run in order and stop at the first failure, so an existing file is replaced only
    // once the chart has been encoded. A cancelled file dialog also returns false.
    return path.has_value() && chart.EncodeForFile(*path, bytes) &&
           WriteFileReplacing(*path, bytes, FileReaders::Everyone);
}

void ExportList(const CWindowContext& owner, ui::ListView* list, const std::string& stem, const std::string& title,
                bool holdsSecrets)
{
    if (list == nullptr)
        return;
    // The constructor has set the login user's defaults; everything set below must come before
    // DoModal, because the first-show hook already uses it.
    CExportDlg dlg;
    // Without a location of its own the export keeps the user's home location.
    if (owner.GetLocationId() != 0)
        dlg.SetLocationId(owner.GetLocationId());
    dlg.SetNeEntity(owner.GetNeId(), &owner.GetEntity());
    // With a tab as delimiter, commas in cells are kept; Clean turns tabs into spaces anyway.
    dlg.SetSource(list, stem.c_str(), '\t');
    // An empty title is left unset, so the dialog takes the caption of the owning window.
    if (!title.empty())
        dlg.SetExportTitle(title);
    dlg.SetHoldsSecrets(holdsSecrets);
    dlg.DoModal();
}

} // namespace ovram
