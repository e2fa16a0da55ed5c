#pragma once
// CExportDlg: writes the rows of any list to a delimited text file (stem +
// ".txt") and describes it in an ini header file beside it (same name,
// ".ini"): where the data came from and what its columns are. The Export
// command of every list dialog and view opens it through ExportList below
// (a CKListDialog does so by itself, from the stem it declares).
//
// The data file holds, with the header option, the title and a heading line
// ("SEQ" and each visible column's title, quoted), then one line per row:
// its number and each visible cell, quoted, separated by the delimiter.
// Columns the list's owner hides are left out. In append mode the rows are
// added to the file and numbered on from its last row. Quote, TAB and
// line-break characters (and the delimiter) in a cell or a header value are
// written as a blank (quotes as an apostrophe), so they can break neither a
// column nor the header file. The data file replaces what was at its place
// (a link there included, which is never written through); an append opens
// only a file there, not a link (core/FileAccess.h).

#include <cstdint>
#include <string>
#include <vector>

#include "kit/KDialog.h"

namespace ovram::ui {
class Chart;
}

namespace ovram {

class CExportDlg : public CKDialog {
public:
    // The longest path a data or header file may have; a longer one is refused.
    static constexpr std::size_t kMaxPath = 127;
    static constexpr std::size_t kMaxTitle = 255;

    explicit CExportDlg(ui::Window* parent = nullptr);

    // The list (not owned), the file stem ("Location"; a ".txt" at its end is
    // dropped) and the delimiter. Nothing happens for a null list or stem.
    void SetSource(ui::ListView* list, const char* stem, char delimiter);
    // A title of the caller's (at most 255 characters); empty: the owner's caption.
    void SetExportTitle(const std::string& title) { title_ = title.substr(0, kMaxTitle); }
    const std::string& GetExportTitle() const { return title_; }
    // The list shows secrets (communities, passwords): its data file is
    // made readable by its owner alone, as the backups are.
    void SetHoldsSecrets(bool on) { holdsSecrets_ = on; }
    const std::string& GetPathStem() const { return pathStem_; }
    const std::string& GetDataFile() const { return dataFile_; }
    // The header file that goes with a data file: its name with ".ini" in
    // place of its extension.
    static std::string HeaderFileFor(const std::string& dataFile);

protected:
    bool OnInitDialog() override;
    void OnFirstShowHook() override;
    void OnOK() override;

private:
    struct Options {
        std::string dataFile;
        int append = 0;
        int header = 0;
    };
    void OnAppendClicked();
    void OnHeaderClicked();
    void OnBrowse();
    void FillInfoList();
    void SetInfoValue(int rowFromEnd, const std::string& value);
    // The source list's owner: its title and which columns it hides.
    ui::Dialog* SourceOwner() const;
    std::string OwnerCaption() const;
    bool WriteFiles(const std::string& dataFile, const std::vector<int>& columns);

    ui::ListView* source_ = nullptr;
    std::string pathStem_;
    char delimiter_ = '\t';
    std::string title_;
    std::string dataFile_;
    Options options_;
    bool holdsSecrets_ = false;
};

// The Export command of a list: the export dialog in the context of the
// window that owns the list (its location when it has one, its NE and
// entity), writing stem.txt and stem.ini, under the title given (empty:
// the owner's caption). Nothing happens without a list. A list that shows
// secrets says so (CExportDlg::SetHoldsSecrets).
void ExportList(const CWindowContext& owner, ui::ListView* list, const std::string& stem,
                const std::string& title = {}, bool holdsSecrets = false);

// The "Save Chart" command of a chart window: asks for a file and writes the
// chart there as PNG or PDF (by its extension), the way exports are written;
// false when cancelled or not written.
bool SaveChartAs(ui::Chart& chart, ui::Window* owner);

} // namespace ovram
