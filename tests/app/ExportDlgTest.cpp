// The export of a list: the data and header files byte for byte, append
// mode, the header file beside the data file chosen, names that do not fit,
// characters that would break a column, and the dialog's refusals.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/ExportDlg.h"
#include "kit/MessageBoxDlg.h"
#include "platform/FileDialog.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using test::BaseHostFixture;
using ui::Dialog;
using ui::IDCANCEL;
using ui::IDOK;

// Drives the export dialog through its own controls and then checks what is left on disk: file
// contents, file modes and the hint shown. NodesDlg supplies the list, and ExportDlgTest::Export
// opens it, opens the export over it and hands control to the test's callback, which has to end
// the export by OK or Cancel. Modal calls block, so each handler is registered before the DoModal
// that needs it. The fixture's temporary folder is also the working directory, so default file
// names land there.
constexpr int kIddOwner = 9780;

// The ids are plain text here: 9780 has to stay equal to kIddOwner, and the list's id has to be
// the one IDC_LIST names, because OnInitDialog and Export look the list up by it. The caption
// "Nodes" becomes the export title when a test sets no other.
constexpr const char* kTemplates = R"(
DIALOG 9780 240 120 "Nodes"
  LIST 1150 "" 7 7 226 90
  BUTTON 1 "OK" 183 102 50 14 DEFAULT
END
)";

// A list dialog whose first column (an id) is hidden by its owner.
class NodesDlg : public CKDialog {
public:
    NodesDlg() : CKDialog(kIddOwner) {}
    // The first cell of each row is the hidden id. These ids happen to equal the sequence numbers
    // of a first export; the append test tells them apart, where ids 1 and 2 are written as 3 and
    // 4.
    std::vector<std::vector<std::string>> rows{{"1", "alpha", "10.0.0.1"}, {"2", "beta", "10.0.0.2"}};
    // The column marked "@" is the hidden one: "@Id|Name|IP" yields only Name and IP in the files,
    // after the SEQ column.
    std::string columns = "@Id|Name|IP";
    // Left empty, the caption of the template stays.
    std::string caption;

protected:
    bool OnInitDialog() override
    {
        if (!CKDialog::OnInitDialog())
            return false;
        if (!caption.empty())
            SetText(caption);
        // The columns are set before the rows, whose cells are addressed by column index.
        SetListColumns(columns.c_str());
        auto* list = Item<ui::ListView>(IDC_LIST);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            list->InsertItem(static_cast<int>(r), rows[r][0]);
            // Starts at 1 because InsertItem has already set the text of column 0.
            for (std::size_t c = 1; c < rows[r].size(); ++c)
                list->SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
        }
        return true;
    }
};

class ExportDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner's template has to be known before a test opens a NodesDlg.
        test::ParseTemplates(kTemplates);
        host.settings.workingDirectory = dir.Path();
        host.settings.serverAddress = {10, 1, 2, 3};
        host.settings.serverPort = 19460;
    }
    // The answerers capture locals of a test by reference, so none may stay installed after that
    // test.
    void TearDown() override { ui::SetFileDialogAnswerer(nullptr); }

    // Opens the export over the owner's list and lets `act` drive it.
    int Export(NodesDlg& owner, const std::string& stem, const std::function<void(CExportDlg&)>& act,
               const std::string& title = "")
    {
        // Stays -1 if the owner's handler never runs, which neither an IDOK nor an IDCANCEL
        // expectation would accept.
        int result = -1;
        // Captures by reference, so this handler must not run once Export has returned.
        router.On(kIddOwner, [&](Dialog&) {
            CExportDlg dlg;
            // Has to happen while the owner is open, since the source is its live list control.
            dlg.SetSource(owner.Item<ui::ListView>(IDC_LIST), stem.c_str(), '\t');
            if (!title.empty())
                dlg.SetExportTitle(title);
            router.OnOpen(IDD_EXPORT, [&](Dialog&) {
                // The export can end itself while opening; the callback is then skipped and
                // DoModal's result still reaches the caller.
                if (!test::WaitFirstShow(dlg) || dlg.IsEnded())
                    return;
                act(dlg);
            });
            result = dlg.DoModal();
            // Without this the owner's DoModal below would not return.
            owner.EndDialog(IDOK);
        });
        owner.DoModal();
        return result;
    }

    // Members are destroyed in reverse order: the router with its handlers goes first, then the
    // folder, and the host last.
    BaseHostFixture host;
    test::TempDir dir;
    test::ModalRouter router;
};

TEST_F(ExportDlgTest, DataAndHeaderFilesAreWrittenAsTheExampleShows)
{
    NodesDlg owner;
    std::string caption, dataFileShown;
    const int result = Export(
        owner, "Nodes",
        [&](CExportDlg& dlg) {
            caption = dlg.GetText();
            dataFileShown = dlg.GetDlgItemText(IDC_EXPORT_FILE);
            test::Pump();
            ui::test::SaveWindowPng(dlg, test::PicturePath("export-dialog.png"));
            ASSERT_TRUE(ui::test::Click(dlg, IDOK));
        },
        "NE list");
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, "NE list Export");
    EXPECT_EQ(dataFileShown, dir.Path() + "/Nodes.txt");
    // Data lines end in CR LF while the header file uses LF alone. The sequence number is the one
    // value written without quotes.
    EXPECT_EQ(test::ReadFile(dir.File("Nodes.txt")),
              "NE list\r\n"
              "\"SEQ\"\t\"Name\"\t\"IP\"\r\n"
              "1\t\"alpha\"\t\"10.0.0.1\"\r\n"
              "2\t\"beta\"\t\"10.0.0.2\"\r\n");
    // FIELDCNT=3 counts SEQ, Name and IP but not the hidden id. DELIMITER holds the tab that
    // Export passes to SetSource.
    EXPECT_EQ(test::ReadFile(dir.File("Nodes.ini")),
              "[EXPORTINFO]\n"
              "TITLE=NE list\n"
              "SERVERIP=10.1.2.3\n"
              "SERVERPORT=19460\n"
              "LOCATION=<Root>\n"
              "NE=\n"
              "ENTITY=\n"
              "USER=admin\n"
              "[HEADER]\n"
              "FIELDCNT=3\n"
              "RECORDCNT=2\n"
              "DELIMITER=\t\n"
              "FILED0=SEQ\n"
              "FIELD2=Name\n"
              "FIELD3=IP\n");
}

TEST_F(ExportDlgTest, AppendedRowsAreNumberedOnAndTheHeaderCountsTheWholeFile)
{
    // The first round creates the files and the second appends. Owner and dialog are new objects
    // each time, so only the files and the fixture link the rounds.
    for (int round = 0; round < 2; ++round) {
        NodesDlg owner;
        Export(owner, "Nodes", [&](CExportDlg& dlg) {
            if (round == 1) {
                // A failed ASSERT inside a callback leaves only the callback, not the test; the
                // checks after Export still run.
                ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_HEADER)); // header off frees append
                ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_APPEND));
                EXPECT_FALSE(dlg.GetDlgItem(IDC_EXPORT_HEADER)->IsEnabled());
            }
            ASSERT_TRUE(ui::test::Click(dlg, IDOK));
        });
    }
    // Title and column line appear once: an append adds rows only.
    EXPECT_EQ(test::ReadFile(dir.File("Nodes.txt")),
              "Nodes\r\n"
              "\"SEQ\"\t\"Name\"\t\"IP\"\r\n"
              "1\t\"alpha\"\t\"10.0.0.1\"\r\n"
              "2\t\"beta\"\t\"10.0.0.2\"\r\n"
              "3\t\"alpha\"\t\"10.0.0.1\"\r\n"
              "4\t\"beta\"\t\"10.0.0.2\"\r\n");
    // Two rows present plus two added make 4, so an append also brings the existing header file up
    // to date.
    EXPECT_NE(test::ReadFile(dir.File("Nodes.ini")).find("RECORDCNT=4\n"), std::string::npos);
}

// A list that shows secrets is written for its owner alone, also over or
// after an older export that others could read; any other list keeps the
// mode new files get.
TEST_F(ExportDlgTest, AListOfSecretsIsWrittenForItsOwnerAlone)
{
    const struct {
        const char* name;
        bool secrets;
        bool olderExport; // an export at 0644 is there already
        bool append;
        unsigned mode;
    } cases[] = {
        {"secrets, a new file", true, false, false, 0600},
        {"secrets over an older export", true, true, false, 0600},
        {"secrets appended to an older export", true, true, true, 0600},
        {"no secrets", false, false, false, 0644},
    };
    // Fixes the mode of ordinary new files whatever the caller's mask: 0666 without the 022 bits
    // is 0644. The mask belongs to the whole process, so it is put back at the end.
    const mode_t oldMask = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File("Nodes.txt");
        // Otherwise the file of the previous case, with its mode, would count as an older export.
        std::remove(file.c_str());
        if (c.olderExport) {
            test::WriteFile(file, "Nodes\r\n");
            ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        }
        NodesDlg owner;
        EXPECT_EQ(Export(owner, "Nodes", [&](CExportDlg& dlg) {
            dlg.SetHoldsSecrets(c.secrets);
            if (c.append) {
                ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_HEADER));
                ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_APPEND));
            }
            ASSERT_TRUE(ui::test::Click(dlg, IDOK));
        }), IDOK);
        struct stat st{};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode);
        // The last row shows that the export ran to its end, so the mode checked is that of a
        // finished file.
        EXPECT_NE(test::ReadFile(file).find("\"beta\""), std::string::npos);
    }
    ::umask(oldMask);
}

// A link planted at the export's place is replaced by the export, and the
// file it pointed to keeps its contents and its mode; an append refuses the
// link and writes nothing. So does a pipe at the place, at once.
TEST_F(ExportDlgTest, AnExportNeverWritesThroughALinkAtItsPlace)
{
    const struct {
        const char* name;
        bool secrets;
        bool append;
        bool pipe; // a pipe at the place instead of the link
        bool written;
    } cases[] = {
        {"secrets over a link", true, false, false, true},
        {"no secrets over a link", false, false, false, true},
        {"secrets appended to a link", true, true, false, false},
        {"no secrets appended to a link", false, true, false, false},
        {"over a pipe", false, false, true, false},
        {"appended to a pipe", false, true, true, false},
    };
    const std::string file = dir.File("Nodes.txt"), victim = dir.File("victim.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself, not the file it points to.
        std::remove(file.c_str());
        test::WriteFile(victim, "someone else's file");
        ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
        // Nobody reads this pipe, so an ordinary blocking open for writing would hang the test
        // instead of failing.
        if (c.pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            ASSERT_EQ(::symlink(victim.c_str(), file.c_str()), 0);
        NodesDlg owner;
        std::string hint;
        const int result = Export(owner, "Nodes", [&](CExportDlg& dlg) {
            dlg.SetHoldsSecrets(c.secrets);
            if (c.append) {
                ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_HEADER));
                ASSERT_TRUE(ui::test::Click(dlg, IDC_EXPORT_APPEND));
            }
            ASSERT_TRUE(ui::test::Click(dlg, IDOK));
            hint = dlg.GetHintText();
            // A refusal leaves the dialog open, and DoModal would not return without this.
            if (!dlg.IsEnded())
                dlg.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(result, c.written ? IDOK : IDCANCEL) << hint;
        EXPECT_EQ(test::ReadFile(victim), "someone else's file");
        struct stat st{};
        ASSERT_EQ(::stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        // lstat looks at the place itself. stat would follow a surviving link to the victim,
        // report a regular file and hide that the link was still there.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        if (c.written) {
            EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link gave way to the export";
            EXPECT_NE(test::ReadFile(file).find("\"beta\""), std::string::npos);
        } else {
            EXPECT_FALSE(S_ISREG(st.st_mode)) << "what was there stays";
            EXPECT_EQ(hint, "Fail to open file");
        }
    }
}

TEST_F(ExportDlgTest, TheHeaderFileGoesBesideTheDataFileChosen)
{
    std::filesystem::create_directory(dir.File("elsewhere"));
    const std::string chosen = dir.File("elsewhere/ports.csv");
    ui::SetFileDialogAnswerer([&](const ui::FileDialogRequest& request) -> std::optional<std::string> {
        // The file dialog is offered the name currently in the field.
        EXPECT_EQ(request.fileName, dir.Path() + "/Nodes.txt");
        return chosen;
    });
    NodesDlg owner;
    std::vector<std::vector<std::string>> info;
    Export(owner, "Nodes", [&](CExportDlg& dlg) {
        ASSERT_TRUE(ui::test::Click(dlg, IDC_BROWSE));
        // Read before OK, while the dialog still exists, to show that browsing alone updates both
        // names.
        info = ui::test::ListCells(dlg, IDC_LIST);
        ASSERT_TRUE(ui::test::Click(dlg, IDOK));
    });
    // Keeps the unsigned subtractions below from wrapping on a short list.
    ASSERT_GE(info.size(), 3u);
    EXPECT_EQ(info[info.size() - 3][1], chosen);
    // The chosen file's extension is replaced, ports.csv giving ports.ini, whereas a stem such as
    // Nodes.csv keeps its own.
    EXPECT_EQ(info[info.size() - 2][1], dir.File("elsewhere/ports.ini"));
    EXPECT_FALSE(test::ReadFile(chosen).empty());
    EXPECT_NE(test::ReadFile(dir.File("elsewhere/ports.ini")).find("FIELDCNT=3"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("Nodes.ini"))) << "nothing beside the stem";
    EXPECT_FALSE(std::filesystem::exists(dir.File("Nodes.txt")));
}

TEST_F(ExportDlgTest, NamesThatDoNotFitAreRefusedNotCut)
{
    // A chosen path beyond the longest name is refused; the name stays.
    const std::string longPath = dir.Path() + "/" + std::string(200, 'x') + ".txt";
    ui::SetFileDialogAnswerer([&](const ui::FileDialogRequest&) -> std::optional<std::string> { return longPath; });
    NodesDlg owner;
    std::string hint, name;
    const int result = Export(owner, "Nodes", [&](CExportDlg& dlg) {
        ASSERT_TRUE(ui::test::Click(dlg, IDC_BROWSE));
        // The hint is there straight after browsing, without a click on OK.
        hint = dlg.GetHintText();
        name = dlg.GetDlgItemText(IDC_EXPORT_FILE);
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(hint, "Fail to open file");
    EXPECT_EQ(name, dir.Path() + "/Nodes.txt");

    // A stem that does not fit is not taken: the dialog ends with "Internal error".
    NodesDlg owner2;
    std::string shown;
    // Written out instead of using Export because the message appears in the owner's hint line,
    // which is read before the owner ends.
    router.On(kIddOwner, [&](Dialog&) {
        CExportDlg dlg;
        dlg.SetSource(owner2.Item<ui::ListView>(IDC_LIST), std::string(130, 's').c_str(), '\t');
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        shown = owner2.GetHintText();
        owner2.EndDialog(IDOK);
    });
    owner2.DoModal();
    EXPECT_EQ(shown, "Internal error");
    // Neither refusal left a file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(ExportDlgTest, QuotesTabsAndLineBreaksCannotBreakAColumnOrTheHeaderFile)
{
    NodesDlg owner;
    owner.columns = "Name|Note\tx";
    // Tab, CR and LF each become one space, so "cols\r\nand" comes out with two spaces; double
    // quotes become single ones.
    owner.rows = {{"say \"hi\"", "two\tcols\r\nand lines"}};
    Export(
        owner, "Notes", [&](CExportDlg& dlg) { ASSERT_TRUE(ui::test::Click(dlg, IDOK)); }, "A \"quoted\"\ntitle");
    EXPECT_EQ(test::ReadFile(dir.File("Notes.txt")),
              "A 'quoted' title\r\n"
              "\"SEQ\"\t\"Name\"\t\"Note x\"\r\n"
              "1\t\"say 'hi'\"\t\"two cols  and lines\"\r\n");
    const std::string header = test::ReadFile(dir.File("Notes.ini"));
    // An unchanged line break in the title would have split this entry in two.
    EXPECT_NE(header.find("TITLE=A 'quoted' title\n"), std::string::npos);
    EXPECT_NE(header.find("FIELD2=Note x\n"), std::string::npos);
}

TEST_F(ExportDlgTest, StemsTitlesAndRefusals)
{
    struct Case {
        const char* stem;
        const char* dataFile;
        const char* headerFile;
    };
    // A .txt ending is recognised in any case and replaced, so Nodes.TXT gives Nodes.txt; .csv is
    // kept as part of the name.
    const Case stems[] = {{"Nodes.TXT", "Nodes.txt", "Nodes.ini"}, {"Nodes.csv", "Nodes.csv.txt", "Nodes.csv.ini"}};
    for (const Case& c : stems) {
        SCOPED_TRACE(c.stem);
        NodesDlg owner;
        Export(owner, c.stem, [&](CExportDlg& dlg) { ASSERT_TRUE(ui::test::Click(dlg, IDOK)); });
        EXPECT_TRUE(std::filesystem::exists(dir.File(c.dataFile)));
        EXPECT_TRUE(std::filesystem::exists(dir.File(c.headerFile)));
    }

    // The owner's caption without its bracketed context is the title.
    NodesDlg owner;
    // Both the square and the angle brackets go with their contents, leaving "Ports".
    owner.caption = "[Harbour:NE-7] <Slot-B> Ports";
    std::string title;
    Export(owner, "Ports", [&](CExportDlg& dlg) {
        title = dlg.GetExportTitle();
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(title, "Ports");

    // An empty name and a folder that does not exist are refused in the hint line.
    NodesDlg owner2;
    std::vector<std::string> hints;
    Export(owner2, "Nodes2", [&](CExportDlg& dlg) {
        // Blanks alone count as an empty name.
        ASSERT_TRUE(ui::test::Type(dlg, IDC_EXPORT_FILE, "   "));
        ASSERT_TRUE(ui::test::Click(dlg, IDOK));
        hints.push_back(dlg.GetHintText());
        ASSERT_TRUE(ui::test::Type(dlg, IDC_EXPORT_FILE, dir.File("missing/x.txt")));
        ASSERT_TRUE(ui::test::Click(dlg, IDOK));
        hints.push_back(dlg.GetHintText());
        // The second refusal also marks the file field; its id is stored as text so that one
        // comparison covers everything.
        hints.push_back(std::to_string(dlg.GetFrameCtrlId(1)));
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(hints, (std::vector<std::string>{"Data is blank", "Fail to open file", std::to_string(IDC_EXPORT_FILE)}));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

TEST_F(ExportDlgTest, InDirectControlTheHeaderNamesNoServer)
{
    host.directControl = 1;
    NodesDlg owner;
    Export(owner, "Direct", [&](CExportDlg& dlg) { ASSERT_TRUE(ui::test::Click(dlg, IDOK)); });
    const std::string header = test::ReadFile(dir.File("Direct.ini"));
    // SERVERIP, SERVERPORT and LOCATION are absent here. The title comes from the owner's caption,
    // not from the stem "Direct".
    EXPECT_EQ(header.substr(0, header.find("[HEADER]")), "[EXPORTINFO]\nTITLE=Nodes\nNE=\nENTITY=\nUSER=admin\n");
}

} // namespace
} // namespace ovram
