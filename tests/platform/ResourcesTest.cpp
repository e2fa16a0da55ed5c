/*
 * Checks how resources get from text to the objects the window layer uses: texts are parsed into a
 * ResourceSet, a set can be compiled to an image and attached to another, and lookups go by number
 * or by declared name. The image tests share one text, kEveryKind, and compare whole sets through
 * ExpectSameResources. The other parsing tests build local sets, so they do not affect each other.
 * The tests of message strings and menus instead parse into the program-wide set behind
 * Resources(), where what one adds can be seen by later code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ImageList.h"
#include "platform/Messages.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "tests/platform/WithoutProgramResources.h"

namespace ovram::ui {
namespace {

TEST(ResourceText, ReadsEveryKindOfStatement)
{
    ResourceSet set;
    std::string error;
    // The text is a raw string, so the backslashes reach the parser as written and it is the
    // parser that turns them into line breaks, tabs and quotes. The expected strings below use C++
    // escapes and hold the finished characters.
    ASSERT_TRUE(set.Parse(R"(
# comment
STRING 5 "Line one\nTab\there \"quoted\" back\\slash"   # trailing comment
DIALOG 7 100 50 "Caption" CHILD
  EDIT 70 "" 5 6 40 12 NUMBER LIMIT=5
  PICTURE 71 "" 1 2 3 4 ICON=9
END
MENU 8
  POPUP "File"
    ITEM 100 "&Open\tCtrl+O"
    SEPARATOR
    POPUP "Recent"
      ITEM 101 "One" GRAYED CHECKED
    END
  END
  ITEM 102 "Help"
END
ACCELERATORS 9
  "Ctrl+O" 100
END
PICTURE 9 2 1
  COLOR a 0x0000FF
  COLOR . NONE
  "a."
END
)",
                          &error))
        << error;
    EXPECT_EQ(*set.FindString(5), "Line one\nTab\there \"quoted\" back\\slash");
    const DialogTemplate* d = set.FindDialog(7);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->caption, "Caption");
    EXPECT_TRUE(d->style & style::kChild);
    ASSERT_EQ(d->controls.size(), 2u);
    // The statement gives position and size, the Rect holds edges: 5 + 40 = 45 for the right one
    // and 6 + 12 = 18 for the bottom one.
    EXPECT_EQ(d->controls[0].rect, (Rect{5, 6, 45, 18})) << "x y width height";
    EXPECT_EQ(d->controls[0].limit, 5);
    EXPECT_TRUE(d->controls[0].style & style::kNumber);
    EXPECT_EQ(d->controls[1].picture, 9);
    const MenuTemplate* m = set.FindMenu(8);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->items.size(), 2u);
    // A separator takes a place among the children, so the popup has three: the item, the
    // separator and the nested popup at index 2.
    ASSERT_EQ(m->items[0].children.size(), 3u);
    EXPECT_TRUE(m->items[0].children[1].separator);
    EXPECT_TRUE(m->items[0].children[2].children[0].grayed);
    EXPECT_EQ(m->items[1].command, 102);
    ASSERT_NE(set.FindAccelerators(9), nullptr);
    EXPECT_EQ(set.FindAccelerators(9)->entries[0].keys, "Ctrl+O");
    const PictureTemplate* p = set.FindPicture(9);
    ASSERT_NE(p, nullptr);
    // Each letter of a row is one pixel looked up in the COLOR lines, left to right: "a" becomes
    // 0x0000FF and ".", declared as NONE, becomes the transparent marker.
    EXPECT_EQ(p->pixels, (std::vector<std::uint32_t>{0x0000FF, PictureTemplate::kTransparent}));
}

// Every kind of statement, a name of each kind, texts with escapes and a
// menu nested three levels.
constexpr const char* kEveryKind = R"(
IDC_SHARED = 70
STRING IDS_HELLO = 5 "Line one\nTab\there \"quoted\" back\\slash"
STRING IDS_EMPTY = 6 ""
DIALOG IDD_FORM = 7 100 50 "Caption" CHILD NOHINT
  EDIT IDC_SHARED "" 5 6 40 12 NUMBER LIMIT=5
  PICTURE IDC_LOGO = 71 "" 1 2 3 4 ICON=IDB_LOGO
  STATIC IDC_STATIC "two\nlines" 1 1 1 1 CENTER
  BUTTON IDOK "OK" 1 20 20 10 DEFAULT
END
MENU IDR_MAIN = 8
  POPUP "File"
    ITEM ID_FILE_OPEN "&Open\tCtrl+O"
    SEPARATOR
    POPUP "Recent"
      ITEM ID_MULTI_DELETE = 33137 "One" GRAYED CHECKED
      POPUP "Older"
        ITEM ID_FILE_OPEN "Again"
      END
    END
  END
  ITEM ID_HELP = 102 "Help"
END
ACCELERATORS IDR_MAIN
  "Ctrl+O" ID_FILE_OPEN
  "F1" ID_HELP
END
ID_FILE_OPEN = 100
PICTURE IDB_LOGO = 9 2 2
  COLOR a 0x0000FF
  COLOR . NONE
  "a."
  ".a"
END
)";

// What a set answers for every number its texts use.
void ExpectSameResources(const ResourceSet& expected, const ResourceSet& actual)
{
    // 4711 is used by no text, so both sets must agree on a missing string as well. The pointers
    // are tested before they are read, with a stand-by text for a missing one.
    for (int id : {5, 6, 4711})
        EXPECT_EQ(expected.FindString(id) ? *expected.FindString(id) : "(none)",
                  actual.FindString(id) ? *actual.FindString(id) : "(none)")
            << "string " << id;
    // Each number is asked for in every kind, not just the one that has it. A number belongs to
    // its kind, so 8 is both a menu and a key table while a dialog 8 must be missing from both
    // sets.
    for (int id : {7, 8, 9}) {
        // The ASSERT keeps the comparison below from reading a null pointer. In a helper like this
        // it leaves only the helper, so the calling test goes on with its own checks.
        ASSERT_EQ(actual.FindDialog(id) != nullptr, expected.FindDialog(id) != nullptr) << "dialog " << id;
        if (expected.FindDialog(id) != nullptr) {
            EXPECT_TRUE(*actual.FindDialog(id) == *expected.FindDialog(id)) << "dialog " << id;
        }
        ASSERT_EQ(actual.FindMenu(id) != nullptr, expected.FindMenu(id) != nullptr) << "menu " << id;
        if (expected.FindMenu(id) != nullptr) {
            EXPECT_TRUE(*actual.FindMenu(id) == *expected.FindMenu(id)) << "menu " << id;
        }
        ASSERT_EQ(actual.FindAccelerators(id) != nullptr, expected.FindAccelerators(id) != nullptr) << "keys " << id;
        if (expected.FindAccelerators(id) != nullptr) {
            EXPECT_TRUE(*actual.FindAccelerators(id) == *expected.FindAccelerators(id)) << "keys " << id;
        }
        ASSERT_EQ(actual.FindPicture(id) != nullptr, expected.FindPicture(id) != nullptr) << "picture " << id;
        if (expected.FindPicture(id) != nullptr) {
            EXPECT_TRUE(*actual.FindPicture(id) == *expected.FindPicture(id)) << "picture " << id;
        }
    }
    // The pairs include many that have no name, such as picture 70, so a name that shows up under
    // the wrong kind is caught as well as a lost one.
    for (IdKind kind : {IdKind::Control, IdKind::Command, IdKind::Menu, IdKind::Picture})
        for (int value : {70, 71, 100, 33137, 8, 9})
            EXPECT_EQ(actual.NameOf(kind, value), expected.NameOf(kind, value)) << IdKindText(kind) << " " << value;
    // Each name is flattened into one string with its number, kind, source file and menu mark.
    // Comparing the lists then checks the order too, and a failure prints readable entries.
    const auto names = [](const ResourceSet& set) {
        std::vector<std::string> out;
        for (const IdName& n : set.DeclaredNames())
            out.push_back(n.name + "=" + std::to_string(n.value) + " " + IdKindText(n.kind) + " in " + n.file +
                          (n.menuItem ? " (menu's own)" : ""));
        return out;
    };
    EXPECT_EQ(names(actual), names(expected));
}

TEST(ResourceImage, AnAttachedImageAnswersWhatItsTextsSaid)
{
    ResourceSet parsed;
    std::string error;
    // ParseOptions{true} refuses ids written as bare numbers, so this also shows that kEveryKind
    // has a name for every id it uses.
    ASSERT_TRUE(parsed.Parse({{"every.rsc", kEveryKind}}, &error, ParseOptions{true})) << error;
    // The image is declared before the sets that attach it and so destroyed after them; a set may
    // go on reading these bytes for as long as it lives.
    const std::string image = parsed.CompiledImage();

    ResourceSet attached;
    ASSERT_TRUE(attached.AttachImage(image, &error)) << error;
    ExpectSameResources(parsed, attached);
    EXPECT_EQ(attached.StringCount(), 2u);
    // Compiling an attached set must give back the same bytes. This catches anything the image
    // holds that is lost or reordered on the way in, even where no lookup above would show it.
    EXPECT_EQ(attached.CompiledImage(), image) << "an image made from an attached one is the same image";

    // A copy reads the same image; a cleared set forgets it.
    ResourceSet copy = attached;
    ExpectSameResources(parsed, copy);
    // Clearing is done on the copy while the original stays attached, to show that the two share
    // the bytes of the image but not the state of being attached.
    copy.Clear();
    EXPECT_EQ(copy.FindDialog(7), nullptr);
    EXPECT_EQ(copy.NameOf(IdKind::Control, 70), "");
    EXPECT_NE(attached.FindDialog(7), nullptr) << "clearing the copy leaves the original";
}

TEST(ResourceImage, LaterTextsStandOverTheImageAndUseItsNames)
{
    ResourceSet parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse({{"every.rsc", kEveryKind}}, &error)) << error;
    const std::string image = parsed.CompiledImage(); // outlives the set, as a program's image does
    ResourceSet set;
    ASSERT_TRUE(set.AttachImage(image, &error)) << error;
    // Read once before the text comes: the text's template still replaces it.
    ASSERT_NE(set.FindDialog(7), nullptr);
    // The new text declares only IDS_NEW. IDS_HELLO, IDD_FORM and IDC_SHARED are used without a
    // number, so parsing succeeds only if names are also looked up in the attached image.
    ASSERT_TRUE(set.Parse("STRING IDS_HELLO \"Hi\"\nDIALOG IDD_FORM 10 10 \"Other\"\n  EDIT IDC_SHARED \"\" 0 0 1 1\nEND\n"
                          "STRING IDS_NEW = 11 \"New\"",
                          &error))
        << error;
    EXPECT_EQ(*set.FindString(5), "Hi");
    ASSERT_NE(set.FindDialog(7), nullptr);
    EXPECT_EQ(set.FindDialog(7)->caption, "Other");
    EXPECT_EQ(set.FindDialog(7)->controls.at(0).id, 70) << "the image's name of the control";
    EXPECT_EQ(*set.FindString(11), "New");
    EXPECT_EQ(*set.FindString(6), "") << "what the text did not name is the image's";
    EXPECT_EQ(set.NameOf(IdKind::String, 11), "IDS_NEW");
    EXPECT_EQ(set.NameOf(IdKind::Picture, 9), "IDB_LOGO");
}

TEST(ResourceImage, BytesThatAreNoImageAreRefusedAndABrokenRecordReadsAsMissing)
{
    ResourceSet parsed;
    ASSERT_TRUE(parsed.Parse(kEveryKind));
    const std::string image = parsed.CompiledImage();
    // Writes a number as four bytes, lowest first, so word(2) is 02 00 00 00. It lets the cases
    // below overwrite one field of a good image and leave everything else intact.
    const auto word = [](std::uint32_t v) {
        return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;
    };
    std::string otherVersion = image;
    // The replaced word is at offset 4, directly behind the first four bytes. Those stay as they
    // were, so the bytes are still recognised as an image and only the version is refused.
    otherVersion.replace(4, 4, word(2));
    std::string indexOutside = image;
    // The word at offset 16 is set to four bytes before the end of the image, which leaves no room
    // there for the index it places.
    indexOutside.replace(8 + 8, 4, word(static_cast<std::uint32_t>(image.size()) - 4));
    std::string tooManyEntries = image;
    // The word at offset 20 becomes 268435456 entries, far more than the image has bytes, so the
    // count must be checked against the size before anything is read or reserved by it.
    tooManyEntries.replace(8 + 12, 4, word(0x10000000u));
    const std::vector<Case> cases = {
        {"nothing", "", "are no image"},
        {"a text", std::string(64, 'x'), "are no image"},
        {"the head alone, cut", image.substr(0, 20), "are no image"},
        {"another version", otherVersion, "of another version"},
        {"an index past the end", indexOutside, "index outside"},
        {"more entries than bytes", tooManyEntries, "index outside"},
    };
    for (const Case& c : cases) {
        ResourceSet set;
        // The set holds a string before the attach is tried. Finding it unchanged afterwards, and
        // still no dialog 7, shows that a refusal happens before the set takes over anything.
        ASSERT_TRUE(set.Parse("STRING 5 \"kept\""));
        std::string error;
        EXPECT_FALSE(set.AttachImage(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(*set.FindString(5), "kept") << "a refused image leaves the set as it was: " << c.what;
        EXPECT_EQ(set.FindDialog(7), nullptr) << c.what;
    }

    // Cut inside the records: the head and the indexes hold, and a record
    // that runs past the end is no resource rather than a read past it.
    const ResourceSet whole = [&] {
        // The reference is attached from the full image and not taken from the parsed set, so the
        // cut images are compared with what the same reading code gives for complete bytes.
        ResourceSet s;
        EXPECT_TRUE(s.AttachImage(image));
        return s;
    }();
    // The condition is tested before the decrement, so the lengths run from one byte short of the
    // whole image down to 0. DeclaredNames is called at the end of each round only to walk the
    // names; its result is not compared.
    for (std::size_t cut = image.size(); cut-- > 0;) {
        // The cut bytes are declared before the set that attaches them, so they are still there
        // when the set is read and destroyed.
        const std::string bytes = image.substr(0, cut);
        ResourceSet set;
        // Cuts that reach the head or the indexes are refused outright. For the others each lookup
        // has two allowed answers, nothing or exactly what the whole image gives; a half-read
        // record fails the comparison.
        if (!set.AttachImage(bytes))
            continue;
        for (int id : {5, 6})
            if (const std::string* s = set.FindString(id)) {
                EXPECT_EQ(*s, *whole.FindString(id)) << "cut at " << cut;
            }
        if (const DialogTemplate* d = set.FindDialog(7)) {
            EXPECT_TRUE(*d == *whole.FindDialog(7)) << "cut at " << cut;
        }
        if (const MenuTemplate* m = set.FindMenu(8)) {
            EXPECT_TRUE(*m == *whole.FindMenu(8)) << "cut at " << cut;
        }
        if (const PictureTemplate* p = set.FindPicture(9)) {
            EXPECT_TRUE(*p == *whole.FindPicture(9)) << "cut at " << cut;
        }
        (void)set.DeclaredNames();
    }
}

TEST(ResourceText, ErrorsNameTheLineAndAddNothing)
{
    struct Case {
        const char* text;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"STRING 1 \"ok\"\nSTRING 2 \"open", "line 2"},
        {"STRING 1 \"ok\"\nSTRNG 2 \"x\"", "line 2"},
        {"DIALOG 3 10 10 \"x\"\n  WIDGET 4 \"\" 0 0 1 1\nEND", "line 2"},
        {"DIALOG 3 10 10 \"x\"\n  EDIT 4 \"\" 0 0 1\nEND", "line 2"},
        {"DIALOG 3 10 10 \"x\"\n  EDIT 4 \"\" 0 0 1 1 SHINY\nEND", "line 2"},
        {"DIALOG 3 10 10 \"x\"\n  EDIT 4 \"\" 0 0 1 1", "missing END"},
        {"MENU 4\n  POPUP \"x\"\n  END\nEND", "line 3"},
        {"PICTURE 5 2 2\n  COLOR a 0x0\n  \"aa\"\nEND", "line 4"},
        {"PICTURE 5 2 1\n  COLOR a 0x0\n  \"ab\"\nEND", "line 3"},
        {"PICTURE 5 2 1\n  \"aaa\"\nEND", "line 2"},
        {"STRING 99999999999 \"x\"", "line 1"},
    };
    for (const Case& c : cases) {
        ResourceSet set;
        std::string error;
        EXPECT_FALSE(set.Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(set.FindString(1), nullptr) << "a text with an error adds nothing: " << c.text;
    }
}

TEST(ResourceNames, NamesStandForTheirNumbersWhereverTheyAreDeclared)
{
    // Declared on a line of their own, where first used, below their use and
    // in another text of the same call; the window layer's names need none.
    const char* dialogs = R"(
IDC_SHARED = 70
DIALOG IDD_FORM = 7 100 50 "Form"
  EDIT IDC_SHARED "" 5 6 40 12
  PICTURE IDC_LOGO = 71 "" 1 2 3 4 ICON=IDB_LOGO
  STATIC IDC_STATIC "" 1 1 1 1
  BUTTON IDOK "OK" 1 20 20 10
END
MENU IDR_MAIN = 8
  ITEM ID_FILE_OPEN "&Open"
END
ACCELERATORS IDR_MAIN
  "Ctrl+O" ID_FILE_OPEN
END
)";
    // The first text uses ID_FILE_OPEN and IDB_LOGO, but they are declared in the second and the
    // third. Names can therefore only be resolved once all texts of the call have been searched
    // for declarations.
    const char* strings = "ID_FILE_OPEN = 100\nSTRING IDS_HELLO = 5 \"Hello\"\n";
    const char* pictures = "PICTURE IDB_LOGO = 9 1 1\n  COLOR a 0x0\n  \"a\"\nEND\n";
    ResourceSet set;
    std::string error;
    ASSERT_TRUE(set.Parse({{"a.rsc", dialogs}, {"b.rsc", strings}, {"c.rsc", pictures}}, &error, ParseOptions{true}))
        << error;
    const DialogTemplate* d = set.FindDialog(7);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->controls.size(), 4u);
    EXPECT_EQ(d->controls[0].id, 70);
    EXPECT_EQ(d->controls[1].id, 71);
    EXPECT_EQ(d->controls[1].picture, 9);
    EXPECT_EQ(d->controls[2].id, IDC_STATIC);
    EXPECT_EQ(d->controls[3].id, IDOK);
    ASSERT_NE(set.FindMenu(8), nullptr);
    EXPECT_EQ(set.FindMenu(8)->items[0].command, 100);
    ASSERT_NE(set.FindAccelerators(8), nullptr);
    EXPECT_EQ(set.FindAccelerators(8)->entries[0].command, 100);
    EXPECT_EQ(*set.FindString(5), "Hello");
    ASSERT_NE(set.FindPicture(9), nullptr);

    std::vector<std::string> declared;
    for (const IdName& n : set.DeclaredNames())
        declared.push_back(n.name + "=" + std::to_string(n.value));
    // The order is not that of the declarations: the kinds follow each other as dialog, control,
    // string, menu, picture and command, and the numbers rise within a kind, so IDC_SHARED=70
    // comes before IDC_LOGO=71. IDOK and IDC_STATIC are used above but not declared there, so they
    // are missing here.
    const std::vector<std::string> expected = {"IDD_FORM=7", "IDC_SHARED=70", "IDC_LOGO=71",     "IDS_HELLO=5",
                                               "IDR_MAIN=8", "IDB_LOGO=9",    "ID_FILE_OPEN=100"};
    EXPECT_EQ(declared, expected) << "by kind, then number; the window layer's names left out";
    EXPECT_EQ(set.NameOf(IdKind::Control, 70), "IDC_SHARED");
    // The names of the window layer are left out of DeclaredNames but can still be looked up by
    // number.
    EXPECT_EQ(set.NameOf(IdKind::Control, IDCANCEL), "IDCANCEL");
    EXPECT_EQ(set.NameOf(IdKind::String, 70), "") << "a number names nothing in another kind";
}

TEST(ResourceNames, MistakesNameTheTextAndLineAndAddNothing)
{
    struct Case {
        const char* what;
        const char* text;
        const char* second; // a second text of the same call, or nullptr
        bool namedIdsOnly;
        const char* message;
    };
    // Where two names clash, the message puts the later one first and gives its line, so ID_B is
    // named before ID_A. The expected texts are searched for inside the error, so one may stop
    // before the end of the message, as the one for the unknown prefix does.
    const std::vector<Case> cases = {
        {"a name declared twice", "IDC_A = 50\nIDC_A = 50", nullptr, false,
         "x.rsc: line 2: IDC_A is declared twice (first at x.rsc: line 1)"},
        {"a name declared twice across texts", "IDC_A = 50", "STRING IDS_B = 1 \"b\"\nIDC_A = 60", false,
         "y.rsc: line 2: IDC_A is declared twice (first at x.rsc: line 1)"},
        {"a number reused within a kind", "ID_A = 50\nIDS_X = 1\nID_B = 50", nullptr, false,
         "x.rsc: line 3: ID_B and ID_A both name command 50"},
        {"two names for one command in one menu",
         "MENU IDR_M = 1\n  POPUP \"List\"\n    ITEM ID_A = 50 \"a\"\n    POPUP \"More\"\n"
         "      ITEM ID_B = 50 \"b\"\n    END\n  END\nEND",
         nullptr, false, "x.rsc: line 5: ID_B and ID_A both name command 50 in menu IDR_M \"List\""},
        {"a command on two items of one list", "ID_A = 50\nMENU IDR_M = 1\n  ITEM ID_A \"a\"\n  ITEM ID_A \"again\"\nEND",
         nullptr, false, "x.rsc: line 4: ID_A is on two items of menu IDR_M"},
        {"a number of the window layer's", "IDC_MINE = 1", nullptr, false,
         "x.rsc: line 1: IDC_MINE names control 1, which is IDOK"},
        {"the window layer's name declared", "IDCANCEL = 2", nullptr, false,
         "x.rsc: line 1: IDCANCEL is the window layer's own name"},
        {"an undeclared name in a template", "DIALOG IDD_D = 1 9 9 \"\"\n  EDIT IDC_TYPO \"\" 0 0 1 1\nEND", nullptr,
         false, "x.rsc: line 2: IDC_TYPO is not declared"},
        {"a name of another kind", "IDS_TEXT = 4\nDIALOG IDS_TEXT 9 9 \"\"\nEND", nullptr, false,
         "x.rsc: line 2: IDS_TEXT names a string, not a dialog template"},
        {"an unknown prefix", "IDX_THING = 4", nullptr, false,
         "x.rsc: line 1: IDX_THING: a name is capitals, digits and '_' after"},
        {"no number", "IDC_A = five", nullptr, false, "x.rsc: line 1: IDC_A = five: a number expected"},
        {"an id written as a number in the build", "STRING 10 \"x\"", nullptr, true,
         "x.rsc: line 1: string 10 is written as a number; declare a name for it"},
        {"a control id written as a number in the build",
         "DIALOG IDD_D = 1 9 9 \"\"\n  STATIC -1 \"\" 0 0 1 1\nEND", nullptr, true,
         "x.rsc: line 2: control -1 is written as a number"},
    };
    for (const Case& c : cases) {
        ResourceSet set;
        // The set starts with one good declaration from an earlier call. After the failed call
        // exactly that one must be left, which shows both that nothing was added and that nothing
        // was lost.
        ASSERT_TRUE(set.Parse("IDS_KEPT = 3\nSTRING IDS_KEPT \"kept\""));
        std::vector<ResourceText> texts{{"x.rsc", c.text}};
        if (c.second != nullptr)
            texts.push_back({"y.rsc", c.second});
        std::string error;
        EXPECT_FALSE(set.Parse(texts, &error, ParseOptions{c.namedIdsOnly})) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << " -> " << error;
        EXPECT_EQ(set.DeclaredNames().size(), 1u) << "a call with a mistake declares nothing: " << c.what;
        EXPECT_EQ(set.FindDialog(1), nullptr) << c.what;
    }
}

TEST(ResourceNames, EachTemplateNamesItsOwnControls)
{
    // Two templates give control 50 names of their own; each finds its
    // control by its name, and a message about the number names both.
    ResourceSet set;
    std::string error;
    // Each name is declared on the control itself, inside its template, which is what lets both
    // stand for 50. The same number given to two strings is refused further down.
    ASSERT_TRUE(set.Parse({{"x.rsc", "DIALOG IDD_CONTACT = 1 9 9 \"\"\n  EDIT IDC_CONTACT_NAME = 50 \"\" 0 0 1 1\nEND\n"
                                     "DIALOG IDD_BOOT = 2 9 9 \"\"\n  COMBO IDC_NEXT_BOOT = 50 \"\" 0 0 1 1\nEND"}},
                          &error, ParseOptions{true}))
        << error;
    ASSERT_NE(set.FindDialog(2), nullptr);
    EXPECT_EQ(set.FindDialog(2)->controls[0].id, 50);
    EXPECT_EQ(set.NameOf(IdKind::Control, 50), "IDC_CONTACT_NAME or IDC_NEXT_BOOT");
    // Only controls: every other kind is one table of the program.
    ResourceSet strings;
    EXPECT_FALSE(strings.Parse({{"x.rsc", "STRING IDS_A = 5 \"a\"\nSTRING IDS_B = 5 \"b\""}}, &error));
    EXPECT_NE(error.find("IDS_B and IDS_A both name string 5"), std::string::npos) << error;
}

TEST(ResourceNames, EachMenuNamesItsOwnCommands)
{
    // The program's command 50 (declared on a line of its own) is "Ignore" in
    // one submenu; the other submenu's item declares a name of its own for
    // the number, which a second menu's item uses too. A submenu may repeat
    // a command of the submenu it is in.
    const char* menus = R"(
ID_IGNORE_FOUND = 50
MENU IDR_LISTS = 1
  POPUP "Found"
    ITEM ID_IGNORE_FOUND "Ignore"
  END
  POPUP "Channels"
    ITEM ID_MULTI_DELETE = 50 "Multi-Delete"
    POPUP "More"
      ITEM ID_MULTI_DELETE "Multi-Delete"
    END
  END
END
MENU IDR_DIRECT_LISTS = 2
  POPUP "Channels"
    ITEM ID_MULTI_DELETE "Multi-Delete"
  END
END
)";
    ResourceSet set;
    std::string error;
    ASSERT_TRUE(set.Parse({{"x.rsc", menus}}, &error, ParseOptions{true})) << error;
    ASSERT_NE(set.FindMenu(2), nullptr);
    // The second menu uses ID_MULTI_DELETE without declaring it, so a name declared on an item in
    // one menu must also be known in the others.
    EXPECT_EQ(set.FindMenu(2)->items[0].children[0].command, 50);
    // NameOf is given only the number and cannot tell which menu is meant, so it answers with both
    // names.
    EXPECT_EQ(set.NameOf(IdKind::Command, 50), "ID_IGNORE_FOUND or ID_MULTI_DELETE");
    std::vector<std::string> own;
    for (const IdName& n : set.DeclaredNames())
        if (n.menuItem)
            own.push_back(n.name);
    EXPECT_EQ(own, std::vector<std::string>{"ID_MULTI_DELETE"}) << "only a name declared on an item is a menu's own";

    // Declared on lines of their own, two names of one number still clash.
    ResourceSet program;
    // Here neither name belongs to an item, so no menu keeps them apart, and the rule of one name
    // for each command applies again.
    EXPECT_FALSE(program.Parse({{"x.rsc", "ID_IGNORE_FOUND = 50\nID_MULTI_DELETE = 50"}}, &error));
    EXPECT_NE(error.find("ID_MULTI_DELETE and ID_IGNORE_FOUND both name command 50"), std::string::npos) << error;
}

TEST(ResourceNames, ALaterTextMayDeclareANameAgain)
{
    // Tests parse texts of their own after the program's: a name then takes
    // the later number, and a number another call named is free.
    ResourceSet set;
    ASSERT_TRUE(set.Parse("IDC_A = 50\nIDC_B = 60"));
    // IDC_A moves from 50 to 70 and IDC_C takes the 60 of IDC_B. Within one call both would be
    // mistakes; across calls the later one wins, and the dialog in the same text already uses the
    // new number.
    ASSERT_TRUE(set.Parse("IDC_A = 70\nIDC_C = 60\nDIALOG IDD_D = 1 9 9 \"\"\n  EDIT IDC_A \"\" 0 0 1 1\nEND"));
    ASSERT_NE(set.FindDialog(1), nullptr);
    EXPECT_EQ(set.FindDialog(1)->controls[0].id, 70);
    EXPECT_EQ(set.NameOf(IdKind::Control, 50), "");
}

TEST(ResourceNames, TheWindowLayerBringsItsOwnTextsWhichTheProgramMayReplace)
{
    // The framework's numbers, which a program's string table may use too.
    struct Case {
        int id;
        // The number is written out beside the constant so that a changed constant fails the test,
        // even if its text moved along with it.
        int number;
        const char* text;
    };
    const std::vector<Case> cases = {
        {IDP_PARSE_INT, 61712, "Please enter an integer."},
        {IDP_PARSE_REAL, 61713, "Please enter a number."},
        {IDP_PARSE_INT_RANGE, 61714, "Please enter an integer between %1 and %2."},
        {IDP_PARSE_REAL_RANGE, 61715, "Please enter a number between %1 and %2."},
        {IDP_PARSE_STRING_SIZE, 61716, "Please enter no more than %1 characters."},
        {IDP_PARSE_BYTE, 61718, "Please enter an integer between 0 and 255."},
    };
    // A named local lives until the end of the test. An unnamed temporary would be destroyed on
    // this very line, before the lookups below.
    const test::WithoutProgramResources none;
    for (const Case& c : cases) {
        EXPECT_EQ(c.id, c.number);
        std::string text;
        EXPECT_TRUE(LoadString(c.id, text)) << c.number;
        EXPECT_EQ(text, c.text);
    }
    // The string starts with a letter in it so that the check below can show that a failed
    // LoadString overwrites its output and does not leave the caller with old text.
    std::string title = "x";
    EXPECT_FALSE(LoadString(IDS_APP_TITLE, title)) << "only the program knows its title";
    EXPECT_EQ(title, "");
    // One text replaces a message that the window layer brings, the other adds a title that was
    // missing a moment ago; both must be found at the next LoadString.
    ASSERT_TRUE(Resources().Parse("STRING IDP_PARSE_INT \"Whole numbers only.\"\nSTRING IDS_APP_TITLE \"Mine\""));
    EXPECT_EQ(LoadString(IDP_PARSE_INT), "Whole numbers only.");
    EXPECT_EQ(LoadString(IDS_APP_TITLE), "Mine");
}

TEST(ResourceText, MessagePlaceholdersAreFilledInOrder)
{
    EXPECT_EQ(FormatMessageText("between %1 and %2.", {"1", "99"}), "between 1 and 99.");
    // Placeholders go by number and not by position, so "%2/%1" gives "b/a". %3 has no argument
    // and turns into nothing, which leaves the two spaces around it, and a percent sign without a
    // digit stays as it is.
    EXPECT_EQ(FormatMessageText("%2/%1 %3 100%", {"a", "b"}), "b/a  100%");
}

TEST(MenuResource, SubmenusGreyAndCheckByCommand)
{
    ASSERT_TRUE(Resources().Parse(R"(
MENU 9300
  POPUP "List"
    ITEM 33023 "Close"
    ITEM 33024 "Refresh"
    POPUP "More"
      ITEM 33023 "Close too"
    END
  END
  POPUP "Map"
    ITEM 33042 "Frame View"
  END
END
)"));
    Menu menu = Menu::Load(9300);
    ASSERT_EQ(menu.GetItemCount(), 2);
    Menu list = menu.GetSubMenu(0);
    // Only direct children count: the two items and the popup "More", whose own item is not
    // included.
    EXPECT_EQ(list.GetItemCount(), 3);
    // A position past the end gives an empty menu, as does a position that holds a plain item, so
    // callers can test IsEmpty for both.
    EXPECT_TRUE(menu.GetSubMenu(5).IsEmpty());
    EXPECT_TRUE(list.GetSubMenu(0).IsEmpty()) << "an item is no popup";
    // 33023 is on two items, one in this list and one inside "More". The return value says whether
    // the command was found, and the one call has to grey both.
    EXPECT_TRUE(list.EnableItem(33023, false));
    EXPECT_FALSE(list.IsItemEnabled(33023));
    EXPECT_FALSE(list.GetSubMenu(2).IsItemEnabled(33023)) << "every item of the command, popups included";
    EXPECT_TRUE(list.CheckItem(33024, true));
    EXPECT_TRUE(list.IsItemChecked(33024));
    EXPECT_FALSE(list.EnableItem(1, false)) << "no such command";
    EXPECT_TRUE(Menu::Load(4711).IsEmpty());
    // The loaded resource itself is unchanged by the copies.
    EXPECT_TRUE(Menu::Load(9300).GetSubMenu(0).IsItemEnabled(33023));
}

} // namespace
} // namespace ovram::ui
