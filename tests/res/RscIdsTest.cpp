// The id generator the build runs over res/*.rsc: the header it writes, and
// the mistakes that stop the build.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

// What one run left behind: its exit code and whatever it wrote to standard error.
struct Generated {
    // Exit codes are never negative, so -1 can stand for a run that did not exit normally.
    int exitCode = -1;
    std::string messages;
};

// Runs the generator on files of a scratch folder as the build does.
Generated Generate(const test::TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files)
{
    // The output header comes first, then the inputs in the order given. Single quotes keep a path
    // with spaces in one piece for the shell.
    std::string command = std::string(OVRAM_RSCIDS) + " '" + dir.File("Ids.h") + "'";
    // The order of the files is the order on the command line, and so decides which of two
    // declarations counts as the first.
    for (const auto& [name, text] : files) {
        test::WriteFile(dir.File(name), text);
        command += " '" + dir.File(name) + "'";
    }
    command += " 2>'" + dir.File("messages.txt") + "'";
    const int status = std::system(command.c_str());
    Generated run;
    // std::system returns a wait status, not the exit code itself, so it has to be decoded. A
    // shell ended by a signal gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.messages = test::ReadFile(dir.File("messages.txt"));
    return run;
}

// Gives the time in whole seconds. If stat fails, the test is marked failed and the zeroed struct
// yields 0.
time_t ModifiedAt(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mtime;
}

TEST(ResourceIdGenerator, WritesTheDeclaredNamesByKindAndRewritesOnlyOnChange)
{
    test::TempDir dir;
    // IDOK and IDS_APP_TITLE are used without a number: the window layer declares them, so the
    // generator must accept them and still not write them.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"Dialogs.rsc", "IDC_SHARED = 1279\nDIALOG IDD_BOX = 139 10 10 \"\"\n"
                        "  EDIT IDC_SHARED \"\" 0 0 1 1\n  BUTTON IDOK \"OK\" 0 0 1 1\nEND\n"},
        // The same number in another kind is another id.
        {"Strings.rsc", "STRING IDS_TEXT = 139 \"Text\"\nSTRING IDS_APP_TITLE \"Title\"\n"},
    };
    const Generated run = Generate(dir, files);
    ASSERT_EQ(run.exitCode, 0) << run.messages;
    const std::string header = test::ReadFile(dir.File("Ids.h"));
    EXPECT_NE(header.find("// Generated from Dialogs.rsc, Strings.rsc"), std::string::npos) << header;
    // The lines above the namespace are left out of the exact comparison. If the namespace were
    // absent, substr would throw and the test would fail.
    const std::string body = header.substr(header.find("namespace ovram {"));
    // Fixes the whole layout: one section for each kind that has names, none for the others.
    // IDC_SHARED is declared outside the dialog yet lands with the controls.
    EXPECT_EQ(body, "namespace ovram {\n\n"
                    "// Dialog templates\ninline constexpr int IDD_BOX = 139;\n\n"
                    "// Controls\ninline constexpr int IDC_SHARED = 1279;\n\n"
                    "// Strings\ninline constexpr int IDS_TEXT = 139;\n\n"
                    "} // namespace ovram\n")
        << "the window layer's own names (IDOK, IDS_APP_TITLE) stay out";

    // Unchanged names leave the header alone, so that its users are not rebuilt.
    const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};
    // Times are compared in whole seconds, so a rewrite right after the first run could go
    // unnoticed. Setting the header's time far back makes a rewrite visible without waiting.
    ASSERT_EQ(utimensat(AT_FDCWD, dir.File("Ids.h").c_str(), old, 0), 0);
    ASSERT_EQ(Generate(dir, files).exitCode, 0);
    EXPECT_EQ(ModifiedAt(dir.File("Ids.h")), 946684800);
    // A copy with one more string at the end of Strings.rsc, the second file; this time the header
    // has to be written again.
    auto changed = files;
    changed[1].second += "STRING IDS_MORE = 140 \"More\"\n";
    ASSERT_EQ(Generate(dir, changed).exitCode, 0);
    EXPECT_NE(test::ReadFile(dir.File("Ids.h")).find("inline constexpr int IDS_MORE = 140;"), std::string::npos);
}

TEST(ResourceIdGenerator, MenusNameTheirOwnCommands)
{
    // Two menus' items give command 33137 names of their own, beside the
    // program's name of it: the header holds all three, the menus' own
    // apart, so that each dialog uses the name its menu gives the item.
    test::TempDir dir;
    // The two menus, with what more the backup list's submenu holds.
    const auto files = [](const std::string& moreBackupItems) -> std::vector<std::pair<std::string, std::string>> {
        return {{"Found.rsc", "ID_IGNORE_FOUND_NES = 33137\n"},
                {"Menus.rsc", "MENU IDR_LISTS = 902\n  POPUP \"VC_LIST\"\n"
                              "    ITEM ID_MULTI_DELETE = 33137 \"Multi-Delete\"\n  END\n"
                              "  POPUP \"BACKUP_LIST\"\n    ITEM ID_RESTORE_BACKUP = 33137 \"Restore Backup\"\n" +
                                  moreBackupItems + "  END\nEND\n"}};
    };
    // The added item carries no number, so it takes 33137 from Found.rsc and collides with
    // ID_RESTORE_BACKUP in the same submenu.
    const Generated run = Generate(dir, files("    ITEM ID_IGNORE_FOUND_NES \"Ignore\"\n"));
    ASSERT_EQ(run.exitCode, 1) << "one submenu names 33137 twice";
    EXPECT_NE(run.messages.find("/Menus.rsc: line 7: ID_IGNORE_FOUND_NES and ID_RESTORE_BACKUP both name command 33137 "
                                "in menu IDR_LISTS \"BACKUP_LIST\""),
              std::string::npos)
        << run.messages;

    // Without the extra item the number still appears in both submenus, but once in each, which is
    // allowed. The run uses the same folder and overwrites both inputs.
    const Generated fixed = Generate(dir, files(""));
    ASSERT_EQ(fixed.exitCode, 0) << fixed.messages;
    const std::string header = test::ReadFile(dir.File("Ids.h"));
    const std::string body = header.substr(header.find("namespace ovram {"));
    // Where a name is declared decides its section: ID_IGNORE_FOUND_NES stands outside any menu
    // and goes under Commands, while the two declared on menu items go into the section after it.
    EXPECT_EQ(body, "namespace ovram {\n\n"
                    "// Menus and accelerator tables\ninline constexpr int IDR_LISTS = 902;\n\n"
                    "// Commands\ninline constexpr int ID_IGNORE_FOUND_NES = 33137;\n\n"
                    "// Commands of menu items (a menu's own names; another menu may give the number another name)\n"
                    "inline constexpr int ID_MULTI_DELETE = 33137;\ninline constexpr int ID_RESTORE_BACKUP = 33137;\n\n"
                    "} // namespace ovram\n");
}

// With --per-file the generator writes one header for each input into a folder, and the main
// header includes them.
TEST(ResourceIdGenerator, PerFileHeadersChangeOnlyWithTheirOwnFile)
{
    test::TempDir dir;
    const std::string ids = dir.File("ids");
    // The folder is made before the generator is first run.
    ASSERT_EQ(mkdir(ids.c_str(), 0755), 0);
    // Both inputs are written anew on each call, so Strings.rsc gets a fresh time with the same
    // content. The later checks thus show that an input's time alone does not cause its header to
    // be rewritten.
    auto run = [&](const std::string& neText) {
        test::WriteFile(dir.File("Ne.rsc"), neText);
        test::WriteFile(dir.File("Strings.rsc"), "STRING IDS_TEXT = 139 \"Text\"\n");
        // The argument after the folder is the path prefix that the main header puts in its
        // include lines, whatever folder the files really go to.
        const std::string command = std::string(OVRAM_RSCIDS) + " '" + dir.File("All.h") + "' --per-file '" + ids +
                                    "' res/ids '" + dir.File("Ne.rsc") + "' '" + dir.File("Strings.rsc") + "'";
        // This is the raw wait status; the callers compare it only with 0, which means a normal
        // exit with code 0.
        return std::system(command.c_str());
    };
    const std::string ne = "DIALOG IDD_NE = 139 10 10 \"\"\n  EDIT IDC_NE_NAME = 1279 \"\" 0 0 1 1\nEND\n";
    ASSERT_EQ(run(ne), 0);
    const std::string neHeader = test::ReadFile(ids + "/Ne.h");
    EXPECT_NE(neHeader.find("inline constexpr int IDD_NE = 139;"), std::string::npos) << neHeader;
    EXPECT_NE(neHeader.find("inline constexpr int IDC_NE_NAME = 1279;"), std::string::npos) << neHeader;
    EXPECT_EQ(neHeader.find("IDS_TEXT"), std::string::npos) << "a file's header holds its own names only";
    EXPECT_NE(test::ReadFile(ids + "/Strings.h").find("inline constexpr int IDS_TEXT = 139;"), std::string::npos);
    const std::string all = test::ReadFile(dir.File("All.h"));
    // The includes follow the order of the inputs.
    EXPECT_NE(all.find("#include \"res/ids/Ne.h\"\n#include \"res/ids/Strings.h\"\n"), std::string::npos) << all;

    // A control added to one template: only that file's header changes, so
    // the sources that include the other headers are not rebuilt.
    const struct timespec old[2] = {{946684800, 0}, {946684800, 0}};
    // All three headers are set back to the same old time, so whichever one the next run writes
    // stands out.
    for (const std::string& h : {ids + "/Ne.h", ids + "/Strings.h", dir.File("All.h")})
        ASSERT_EQ(utimensat(AT_FDCWD, h.c_str(), old, 0), 0);
    // The new dialog goes at the end of Ne.rsc. The main header holds include lines for the files
    // and not these names, so it must stay untouched along with Strings.h.
    ASSERT_EQ(run(ne + "DIALOG IDD_MORE = 140 10 10 \"\"\n  EDIT IDC_MORE = 1280 \"\" 0 0 1 1\nEND\n"), 0);
    EXPECT_NE(ModifiedAt(ids + "/Ne.h"), 946684800);
    EXPECT_EQ(ModifiedAt(ids + "/Strings.h"), 946684800);
    EXPECT_EQ(ModifiedAt(dir.File("All.h")), 946684800);
}

// Each case is a small set of inputs with one mistake and the message it must produce, with the
// line counted inside the file that holds it.
TEST(ResourceIdGenerator, MistakesStopTheBuildNamingFileAndLine)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message; // after the scratch folder's path
    };
    const std::vector<Case> cases = {
        {"a name declared twice",
         {{"A.rsc", "IDC_NAME = 1001\n"}, {"B.rsc", "# shared\nIDC_NAME = 1002\n"}},
         "/B.rsc: line 2: IDC_NAME is declared twice (first at "},
        {"a number reused within a kind",
         {{"A.rsc", "STRING IDS_ONE = 10000 \"one\"\nSTRING IDS_OTHER = 10000 \"other\"\n"}},
         "/A.rsc: line 2: IDS_OTHER and IDS_ONE both name string 10000"},
        {"a command on two items of one menu",
         {{"A.rsc", "MENU IDR_LISTS = 902\n  POPUP \"NE_BACKUP_LIST\"\n    ITEM ID_RESTORE_BACKUP = 33085 \"Restore\"\n"
                    "    ITEM ID_RESTORE_BACKUP \"Restore again\"\n  END\nEND\n"}},
         "/A.rsc: line 4: ID_RESTORE_BACKUP is on two items of menu IDR_LISTS \"NE_BACKUP_LIST\""},
        {"an undeclared name in a template",
         {{"A.rsc", "DIALOG IDD_BOX = 139 10 10 \"\"\n  EDIT IDC_NOT_DECLARED \"\" 0 0 1 1\nEND\n"}},
         "/A.rsc: line 2: IDC_NOT_DECLARED is not declared"},
        {"an id written as a number",
         {{"A.rsc", "DIALOG IDD_BOX = 139 10 10 \"\"\n  EDIT 1279 \"\" 0 0 1 1\nEND\n"}},
         "/A.rsc: line 2: control 1279 is written as a number; declare a name for it"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that a header or input from an earlier one cannot affect
        // the checks.
        test::TempDir dir;
        const Generated run = Generate(dir, c.files);
        // Exactly 1 is asked for, so a run that was killed (-1) or a generator the shell could not
        // find (127) does not pass as a refusal.
        EXPECT_EQ(run.exitCode, 1) << c.what;
        // The folder's path is put in front, so the message must name the file by the full path it
        // was given on the command line.
        EXPECT_NE(run.messages.find(dir.Path() + c.message), std::string::npos) << c.what << ": " << run.messages;
        EXPECT_EQ(test::ReadFile(dir.File("Ids.h")), "") << "no header is written: " << c.what;
    }
}

} // namespace
} // namespace ovram
