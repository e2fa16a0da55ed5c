/*
 * Opens dialogs from template text, drives them with simulated input and compares what the dialog
 * object recorded or stored. The suite set-up parses one form into the shared Resources() table;
 * several tests add templates under other numbers. A modal test queues its action before DoModal,
 * because that call returns only once something ends the dialog, while a modeless test goes
 * through Create, its checks and DestroyWindow. Message boxes raised by the data exchange are
 * answered by a callback that also captures their text. Queued actions and that callback live
 * outside the fixture, so tear-down clears both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "tests/platform/WithoutProgramResources.h"
#include "tests/support/TestSupport.h"

namespace ovram::ui {
namespace {

// A small form: every control kind a dialog template can name.
constexpr const char* kForm = R"(
DIALOG 9100 220 160 "Form"
  STATIC 9101 "&Name:" 7 9 40 8
  EDIT 9102 "" 50 7 100 12 LIMIT=10
  EDIT 9103 "" 50 22 40 12 NUMBER
  SPIN 9104 "" 90 22 10 12 AUTOBUDDY SETBUDDYINT VERTICAL
  COMBO 9105 "" 50 37 100 60
  CHECKBOX 9106 "Enabled" 7 52 60 10
  RADIO 9107 "One" 7 64 40 10 GROUP
  RADIO 9108 "Two" 50 64 40 10
  RADIO 9109 "Three" 93 64 40 10
  RADIO 9110 "Alpha" 7 76 40 10 GROUP
  RADIO 9111 "Beta" 50 76 40 10
  LIST 9112 "" 7 90 150 40
  TAB 9113 "" 160 7 55 14
  DATETIME 9114 "" 160 25 55 12
  IPADDRESS 9115 "" 160 40 55 12
  PROGRESS 9116 "" 160 55 55 8
  BUTTON 1 "OK" 110 140 50 14 DEFAULT
  BUTTON 2 "Cancel" 165 140 50 14
END
)";

// A text typed into an edit control and what the data exchange makes of it:
// accepted, or refused with the message shown.
struct ExchangeCase {
    const char* text;
    bool ok;
    std::string message;
};

// Types the case's text into the control and saves: the result and the one
// message shown (none when accepted) are checked.
void ExpectSaved(Dialog& d, int id, const ExchangeCase& c)
{
    // Stays empty unless a box opens, so comparing it with an empty message also proves that an
    // accepted text raised no box.
    std::string shown;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string&, unsigned) {
        shown = text;
        return IDOK;
    });
    d.SetDlgItemText(id, c.text);
    EXPECT_EQ(d.UpdateData(true), c.ok) << c.text;
    EXPECT_EQ(shown, c.message) << c.text;
    // The callback holds a reference to the local string above, so it has to be taken out before
    // this function returns.
    SetMessageBoxAnswerer(nullptr);
}

// Logs the commands and notifications that reach it and ties four members to controls. Set the
// members before Create to choose what the controls load; read them after UpdateData(true) to see
// what was saved.
class Form : public Dialog {
public:
    Form() : Dialog(9100) {}

    std::vector<std::pair<int, int>> commands;
    std::vector<NotifyInfo> notes;
    // Handed back as the result of each notification; zero leaves the sender at its default
    // handling.
    std::intptr_t answer = 0;
    int initCalls = 0;
    bool endInInit = false;

    std::string name = "abc";
    int number = 5;
    int check = 1;
    // Position within the group that starts at 9107, counted from zero: 1 stands for 9108 and 2
    // for 9109.
    int radio = 1;

protected:
    bool OnInitDialog() override
    {
        ++initCalls;
        Dialog::OnInitDialog();
        // Ends the dialog before DoModal has entered its loop, so the code has to be remembered
        // and returned without the loop running.
        if (endInInit)
            EndDialog(IDCANCEL);
        return true;
    }
    bool OnCommand(int id, int code) override
    {
        // Logged before the base class acts, so if that handling raises further commands the list
        // still shows them in order of arrival.
        commands.emplace_back(id, code);
        return Dialog::OnCommand(id, code);
    }
    bool OnNotify(NotifyInfo& info, std::intptr_t& result) override
    {
        // Custom-draw notifications come with painting, and their number depends on how often the
        // control is redrawn; leaving them out keeps the list down to events a test can predict.
        // They still get the same answer.
        if (info.code != NM_CUSTOMDRAW)
            notes.push_back(info);
        result = answer;
        return true;
    }
    // One routine serves both directions: members go to the controls at creation and come back on
    // UpdateData(true). The order counts, because the exchange stops at the first refusal: a bad
    // number in 9103 leaves the check box and the radio group unread.
    void DoDataExchange(DataExchange& dx) override
    {
        dx.Text(9102, name, 10);
        dx.Int(9103, number, 1, 99);
        dx.Check(9106, check);
        dx.Radio(9107, radio);
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so template 9100 is there for each test without being parsed
    // again.
    static void SetUpTestSuite()
    {
        std::string error;
        ASSERT_TRUE(Resources().Parse(kForm, &error)) << error;
    }
    // Runs even when a fatal assertion leaves a test early. Without it an unused action would fire
    // in the next test's modal dialog, and a leftover answerer could write to locals that no
    // longer exist.
    void TearDown() override
    {
        test::ClearModalActions();
        SetMessageBoxAnswerer(nullptr);
    }
};

TEST_F(DialogTest, ControlsFromTheTemplateAreFoundByIdAndKind)
{
    Form f;
    ASSERT_TRUE(f.Create());
    EXPECT_EQ(f.GetText(), "Form");
    // Sixteen controls numbered 9101 to 9116, plus the two buttons 1 and 2.
    EXPECT_EQ(f.GetControls().size(), 18u);
    ASSERT_NE(f.GetDlgItem(9102), nullptr);
    EXPECT_EQ(f.GetDlgItem(9102)->Kind(), ControlKind::Edit);
    // The typed lookup yields null when the control exists but is of another kind, so a caller
    // cannot treat an edit as a list.
    EXPECT_NE(f.Item<ListView>(9112), nullptr);
    EXPECT_EQ(f.Item<ListView>(9102), nullptr) << "an edit is no list";
    EXPECT_EQ(f.GetDlgItem(4242), nullptr);
    EXPECT_EQ(f.GetDlgItemText(9101), "&Name:");
    // Positions follow the dialog units of the template.
    const Rect du = f.MapDialogRect({50, 7, 150, 19});
    // The template gives position and size, while MapDialogRect takes edges: 50 7 100 12 becomes
    // right 50 + 100 = 150 and bottom 7 + 12 = 19.
    EXPECT_EQ(f.GetDlgItem(9102)->GetRectInParent(), du);
    EXPECT_EQ(f.GetClientRect(), f.MapDialogRect({0, 0, 220, 160}));
    f.DestroyWindow();
    EXPECT_FALSE(f.Exists());
}

TEST_F(DialogTest, DoModalReturnsTheCodeOfTheButtonPressed)
{
    struct Case {
        const char* what;
        std::function<void(Dialog&)> act;
        int expected;
    };
    // The two key cases send the key to the edit 9102 rather than to the dialog, so they also show
    // that a control lets Escape and Return through to the dialog's own handling.
    const std::vector<Case> cases = {
        {"OK", [](Dialog& d) { ui::test::Click(*d.Item<Button>(IDOK)); }, IDOK},
        {"Cancel", [](Dialog& d) { ui::test::Click(*d.Item<Button>(IDCANCEL)); }, IDCANCEL},
        {"EndDialog(7)", [](Dialog& d) { d.EndDialog(7); }, 7},
        {"close box", [](Dialog& d) { test::PressCloseBox(d); }, IDCANCEL},
        {"Escape", [](Dialog& d) { test::PressKey(*d.GetDlgItem(9102), "Escape"); }, IDCANCEL},
        {"Return clicks the default button", [](Dialog& d) { test::PressKey(*d.GetDlgItem(9102), "Return"); }, IDOK},
    };
    for (const Case& c : cases) {
        Form f;
        // Has to be queued first: DoModal blocks, and this action is what ends it.
        test::OnNextModal(c.act);
        EXPECT_EQ(f.DoModal(), c.expected) << c.what;
        EXPECT_FALSE(f.Exists()) << c.what;
    }
}

TEST_F(DialogTest, EndDialogDuringInitialisationNeverShowsTheDialog)
{
    Form f;
    f.endInInit = true;
    // A probe rather than a driver: it would run only if the modal loop started, and then it fails
    // the test.
    test::OnNextModal([](Dialog&) { FAIL() << "the dialog ran its modal loop"; });
    EXPECT_EQ(f.DoModal(), IDCANCEL);
    EXPECT_EQ(f.initCalls, 1);
    // The action is still waiting, which confirms from the other side that no loop picked it up.
    // Tear-down discards it.
    EXPECT_EQ(test::PendingModalActions(), 1u);
}

// A dialog that opens another as it is shown: the second modal loop starts
// before the first dialog's action has had its turn.
class OpensAnotherOnShow : public Dialog {
public:
    OpensAnotherOnShow() : Dialog(9100) {}
    void OnShowWindow(bool show) override
    {
        if (!show || opened_)
            return;
        // Set before the nested loop starts, since that loop handles events and a further show of
        // this dialog would otherwise open yet another one.
        opened_ = true;
        // Passing this dialog as parent is what lets the observer tell the two apart, as both use
        // the same template and title.
        Dialog nested(9100, this);
        (void)nested.DoModal();
        // Ended from its own loop, which has not started yet.
        PostToGuiThread([this] { EndDialog(IDCANCEL); });
    }

private:
    bool opened_ = false;
};

// A chain of one-shot actions, each queuing the next, misses a dialog that
// opens before the previous one's action has run (as a message posted from
// another thread may): the observer sees every modal dialog.
TEST_F(DialogTest, TheObserverSeesADialogOpenedBeforeTheFirstOnesActionRan)
{
    std::vector<std::string> seen;
    // Ends only the nested dialog. The outer one is ended by the call it posts to itself, so the
    // observer merely notes it.
    const int observer = test::AddModalObserver([&](Dialog& d) {
        const bool nested = d.GetParentWindow() != nullptr;
        seen.push_back(d.GetText() + (nested ? " (nested)" : ""));
        if (nested)
            d.EndDialog(IDCANCEL);
    });
    OpensAnotherOnShow outer;
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    // Either dialog may be seen first, depending on whose turn comes earlier in the event queue,
    // so the order is taken out of the comparison.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Form", "Form (nested)"}));
    // A queued action still goes first, and a removed observer sees nothing.
    test::OnNextModal([&](Dialog& d) {
        seen.push_back("action");
        d.EndDialog(IDOK);
    });
    Form second;
    EXPECT_EQ(second.DoModal(), IDOK);
    test::RemoveModalObserver(observer);
    test::OnNextModal([](Dialog& d) { d.EndDialog(IDOK); });
    Form third;
    EXPECT_EQ(third.DoModal(), IDOK);
    // Only "action" was added since the sort. The queued action ended the second dialog without
    // the observer noting another "Form", and by the third the observer was gone.
    EXPECT_EQ(seen, (std::vector<std::string>{"Form", "Form (nested)", "action"}));
}

// A window opened while a modal dialog runs (a message that came in) is
// shown above that dialog when the dialog owns it, where the person can use
// it; it outlives the dialog, passing to the dialog's own parent still open
// where it was.
TEST_F(DialogTest, AWindowOpenedAboveAModalDialogOutlivesIt)
{
    Form outer;
    ASSERT_TRUE(outer.Create());
    outer.Show(true);
    Form above;
    Form loose;
    Rect placed;
    // Both start at the opposite of the expected value, so the checks below fail if the action
    // never ran.
    bool aboveBlocked = true, looseBlocked = false;
    test::OnNextModal([&](Dialog& modal) {
        // Owned by the modal dialog, unlike the next window, which has no owner. That is the one
        // difference between the two, and it decides which of them takes input.
        ASSERT_TRUE(above.Create(&modal));
        above.Show(true);
        ASSERT_TRUE(loose.Create());
        loose.Show(true);
        ProcessEvents(20);
        aboveBlocked = test::IsBlockedByModal(above);
        looseBlocked = test::IsBlockedByModal(loose);
        // Taken while the modal dialog is still open, to be compared with the position after
        // ownership has passed on.
        placed = above.GetWindowRect();
        modal.EndDialog(IDOK);
    });
    Form modal;
    // Without a parent of its own the modal dialog would have nobody to hand the window over to
    // when it closes.
    modal.SetParentWindow(&outer);
    EXPECT_EQ(modal.DoModal(), IDOK);
    ProcessEvents(20); // the modal dialog's window is deleted
    EXPECT_FALSE(aboveBlocked) << "the modal dialog's own window takes input";
    EXPECT_TRUE(looseBlocked) << "a window of nobody's lies behind the modal dialog";
    ASSERT_TRUE(above.Exists()) << "the window outlived the modal dialog";
    EXPECT_TRUE(above.IsVisible());
    EXPECT_EQ(above.GetParentWindow(), &outer) << "it passed to the modal dialog's parent";
    EXPECT_EQ(above.GetWindowRect().left, placed.left);
    EXPECT_EQ(above.GetWindowRect().top, placed.top);
    // Writing and reading a control shows that the window kept its contents and still works,
    // beyond merely existing.
    above.SetDlgItemText(9102, "still here");
    EXPECT_EQ(above.GetDlgItemText(9102), "still here");
    above.DestroyWindow();
    loose.DestroyWindow();
    outer.DestroyWindow();
}

// Work put off until a dialog is seen runs once, after the dialog's first
// paint, and not for a dialog closed before it was ever drawn.
TEST_F(DialogTest, WorkPutOffUntilTheFirstPaintRunsOnceAfterIt)
{
    Form shown;
    int runs = 0;
    // Registered before the window exists, so the work has to be kept through creation until
    // something is drawn.
    shown.AfterFirstPaint([&] { ++runs; });
    ASSERT_TRUE(shown.Create());
    ProcessEvents(20);
    EXPECT_EQ(runs, 0) << "made, never shown, so never drawn";
    shown.Show(true);
    // When the first paint comes is up to the platform, so the test keeps handling events until
    // the counter moves instead of counting on one fixed delay.
    EXPECT_TRUE(ovram::test::WaitFor([&] {
        ProcessEvents(5);
        return runs != 0;
    })) << "the first paint never came";
    EXPECT_EQ(runs, 1);
    // Asks for a second paint and forces it at once; a callback tied to painting in general would
    // raise the counter to 2.
    shown.Invalidate();
    shown.UpdateWindow();
    ProcessEvents(20);
    EXPECT_EQ(runs, 1) << "once, not on every paint";
    shown.DestroyWindow();

    Form closed;
    int closedRuns = 0;
    closed.AfterFirstPaint([&] { ++closedRuns; });
    ASSERT_TRUE(closed.Create());
    // Closed between creation and the first paint. The events handled afterwards give any work
    // still waiting a chance to run, which would show in the counter.
    closed.DestroyWindow();
    ProcessEvents(20);
    EXPECT_EQ(closedRuns, 0);
}

TEST_F(DialogTest, MissingTemplateFailsToOpen)
{
    Dialog d(4711);
    // -1 is the code for a dialog that could not be opened, distinct from the IDOK and IDCANCEL of
    // one that was answered.
    EXPECT_EQ(d.DoModal(), -1);
    EXPECT_FALSE(d.Create());
}

TEST_F(DialogTest, UserActionsReachTheDialogAsCommandsAndProgramChangesDoNot)
{
    Form f;
    ASSERT_TRUE(f.Create());
    // Filled and preselected by the program, so that choosing item 0 below is a real change of
    // selection from item 1.
    auto* combo = f.Item<ComboBox>(9105);
    combo->AddString("first");
    combo->AddString("second");
    combo->SetCurSel(1);
    ui::test::TypeText(*f.Item<Edit>(9102), "x");
    ui::test::ChooseItem(*combo, 0);
    ui::test::Click(*f.Item<Button>(9106));
    using P = std::pair<int, int>;
    const std::vector<P> expected = {{9102, EN_CHANGE}, {9105, CBN_SELCHANGE}, {9106, BN_CLICKED}};
    std::vector<P> got;
    // Focus codes accompany typing and clicking but are not what is compared here, and commands of
    // the number edit 9103 are left out as well.
    for (const P& c : f.commands)
        if (c.second != EN_SETFOCUS && c.second != EN_KILLFOCUS && c.second != CBN_SETFOCUS &&
            c.second != CBN_KILLFOCUS && c.first != 9103)
            got.push_back(c);
    // The initial exchange wrote the edits (EN_CHANGE from the program), then the user acted.
    ASSERT_GE(got.size(), expected.size());
    // Only the last three are compared, because creation may have logged commands before them. The
    // size check above keeps end() - 3 from stepping in front of the first element.
    EXPECT_EQ(std::vector<P>(got.end() - 3, got.end()), expected);
    EXPECT_EQ(combo->GetCurSel(), 0);
    f.DestroyWindow();
}

TEST_F(DialogTest, ComboKeepsItemDataThroughSortingAndSearch)
{
    constexpr const char* kSorted = R"(
DIALOG 9200 100 60 "Sorted"
  COMBO 9201 "" 5 5 80 60 SORT
END
)";
    ASSERT_TRUE(Resources().Parse(kSorted));
    Dialog d(9200);
    ASSERT_TRUE(d.Create());
    auto* c = d.Item<ComboBox>(9201);
    for (const auto& [text, data] : std::vector<std::pair<const char*, unsigned>>{{"pear", 3}, {"apple", 1}, {"fig", 2}}) {
        // In a sorted combo the new string may land anywhere, so the data is attached at the index
        // AddString returns. Pear goes to 0, apple then takes 0 and pushes pear to 1, and fig
        // takes 1 and pushes pear to 2; each number has to move along with its text.
        const int i = c->AddString(text);
        ASSERT_TRUE(c->SetItemData(i, data));
    }
    EXPECT_EQ(c->GetLBText(0), "apple");
    EXPECT_EQ(c->GetItemData(0), 1u);
    EXPECT_EQ(c->GetItemData(2), 3u);
    EXPECT_EQ(c->GetCurSel(), -1) << "a filled combo chooses nothing by itself";
    // -1 starts the search at the top, and case is ignored: "FIG" finds "fig" at index 1. A text
    // that is not there, like an index out of range in DeleteString, gives -1.
    EXPECT_EQ(c->FindStringExact(-1, "FIG"), 1);
    EXPECT_EQ(c->FindItemData(3), 2);
    EXPECT_EQ(c->FindStringExact(-1, "plum"), -1);
    EXPECT_EQ(c->DeleteString(7), -1);
    d.DestroyWindow();
}

TEST_F(DialogTest, DataExchangeChecksIntegersAndRangesWithTheFrameworkMessages)
{
    // Blanks around a number are accepted. 0 and 100 lie one step outside 1 to 99 and get the
    // range message, while an empty text or trailing letters fail earlier, as no integer at all.
    const std::vector<ExchangeCase> cases = {
        {"42", true, ""},
        {" 7 ", true, ""},
        {"0", false, "Please enter an integer between 1 and 99."},
        {"100", false, "Please enter an integer between 1 and 99."},
        {"", false, "Please enter an integer."},
        {"1x", false, "Please enter an integer."},
    };
    for (const ExchangeCase& c : cases) {
        Form f;
        ASSERT_TRUE(f.Create());
        // A list rather than a single string, so that a second box for the same mistake would be
        // noticed.
        std::vector<std::string> shown;
        SetMessageBoxAnswerer([&](const std::string& text, const std::string& caption, unsigned) {
            shown.push_back(text);
            EXPECT_EQ(caption, "Ovram");
            return IDOK;
        });
        f.SetDlgItemText(9103, c.text);
        const int before = f.number;
        EXPECT_EQ(f.UpdateData(true), c.ok) << c.text;
        if (c.ok) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.text;
            EXPECT_EQ(shown[0], c.message);
            EXPECT_TRUE(f.GetDlgItem(9103)->HasFocus()) << "focus goes to the offending control";
            EXPECT_EQ(f.number, before) << "a failed range check keeps the member";
            EXPECT_EQ(f.check, 1) << "the exchange stops at the first failure";
        }
        f.DestroyWindow();
    }
}

TEST_F(DialogTest, DataExchangeSpeaksWithoutTheProgramsStrings)
{
    // The window layer's own texts; without a title of the program's the
    // caption is the name the window layer gives the application.
    const test::WithoutProgramResources none;
    // Parsed again while the guard is in place, so this test does not rely on what the suite
    // set-up loaded.
    ASSERT_TRUE(Resources().Parse(kForm));
    const std::vector<ExchangeCase> cases = {
        {"100", false, "Please enter an integer between 1 and 99."},
        {"1x", false, "Please enter an integer."},
    };
    for (const ExchangeCase& c : cases) {
        Form f;
        ASSERT_TRUE(f.Create());
        std::string shown;
        std::string caption;
        SetMessageBoxAnswerer([&](const std::string& text, const std::string& boxCaption, unsigned) {
            shown = text;
            caption = boxCaption;
            return IDOK;
        });
        f.SetDlgItemText(9103, c.text);
        EXPECT_FALSE(f.UpdateData(true)) << c.text;
        EXPECT_EQ(shown, c.message);
        // Lower case, against the "Ovram" of the test above: the caption falls back to the
        // application's name when the program supplies no title.
        EXPECT_EQ(caption, "ovram") << c.text;
        f.DestroyWindow();
    }
}

TEST_F(DialogTest, AnItemTheTemplateDoesNotHoldStopsTheProgramNamingIdAndTemplate)
{
#ifdef NDEBUG
    GTEST_SKIP() << "only debug and test builds stop";
#endif
    // In this style each death test starts the program anew and runs this test from the top up to
    // the dying statement, instead of continuing in a forked copy that has lost its other threads.
    // The lines above therefore have to work in that second process too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_TRUE(Resources().Parse(R"(
IDC_ELSEWHERE = 9172
DIALOG IDD_NAMED = 9170 100 40 "Named"
  EDIT IDC_NAMED_EDIT = 9171 "" 5 5 60 12
END
)"));
    Form f;
    ASSERT_TRUE(f.Create());
    // An id with no name in the resources appears as a bare number; one with a name appears as the
    // name followed by the number in parentheses, as in the next two checks. The parentheses are
    // escaped because the text is matched as a regular expression.
    EXPECT_DEATH((void)f.Item<Edit>(4242), "Item\\(4242\\): dialog template 9100 holds no such control");
    Dialog named(9170);
    // This dialog has no window at this point, so the stop is decided by the template alone. The
    // resources know the name IDC_ELSEWHERE, but the template holds no control for it.
    EXPECT_DEATH((void)named.Item<Edit>(9172),
                 "Item\\(IDC_ELSEWHERE \\(9172\\)\\): dialog template IDD_NAMED \\(9170\\) holds no such control");
    Dialog missing(4711);
    EXPECT_DEATH((void)missing.Item<Button>(IDOK), "Item\\(IDOK \\(1\\)\\): dialog template 4711 does not exist");
    // No faults: a control whose window is not made yet, a control of another
    // kind, a control made by code, and lookups that may miss.
    EXPECT_EQ(named.Item<Edit>(9171), nullptr);
    EXPECT_EQ(f.Item<ListView>(9102), nullptr);
    // 9180 is not in the template, yet the lookup finds it because the control exists. Once the
    // window is destroyed the same lookup gives null and does not stop the program.
    ASSERT_NE(f.CreateControl(ControlKind::Button, 9180, "Made", {1, 1, 20, 10}), nullptr);
    EXPECT_NE(f.Item<Button>(9180), nullptr);
    EXPECT_EQ(f.GetDlgItem(4242), nullptr);
    EXPECT_EQ(f.IsDlgButtonChecked(4242), 0);
    // The range covers both radio groups, 9107 to 9111, and the button asked for in the middle
    // ends up as the checked one of the first group.
    f.CheckRadioButton(9107, 9111, 9109);
    EXPECT_EQ(f.GetCheckedRadioButton(9107, 9109), 9109);
    f.DestroyWindow();
    EXPECT_EQ(f.Item<Button>(9180), nullptr) << "the window is gone";
}

TEST_F(DialogTest, DataExchangeMovesTextsChecksAndRadioGroups)
{
    Form f;
    f.name = "Alice";
    f.check = 1;
    f.radio = 2;
    ASSERT_TRUE(f.Create());
    EXPECT_EQ(f.GetDlgItemText(9102), "Alice");
    EXPECT_EQ(f.IsDlgButtonChecked(9106), 1);
    // Member value 2 counts from the first button of the group: 9107 + 2 = 9109.
    EXPECT_EQ(f.GetCheckedRadioButton(9107, 9109), 9109);
    // The second group is a group of its own: choosing in it leaves the first alone.
    ui::test::Click(*f.Item<Button>(9111));
    EXPECT_EQ(f.GetCheckedRadioButton(9107, 9109), 9109);
    ui::test::Click(*f.Item<Button>(9108));
    f.CheckDlgButton(9106, 0);
    f.SetDlgItemText(9102, "Bob");
    ASSERT_TRUE(f.UpdateData(true));
    EXPECT_EQ(f.name, "Bob");
    EXPECT_EQ(f.check, 0);
    // The way back: 9108 was clicked, and 9108 - 9107 = 1.
    EXPECT_EQ(f.radio, 1);
    // The text limit of the exchange reaches the edit.
    ui::test::TypeText(*f.Item<Edit>(9102), "abcdefghijklmnop");
    // Sixteen letters are typed and the first ten stay. Nothing of "Bob" is left, so the typing
    // replaced the old text.
    EXPECT_EQ(f.GetDlgItemText(9102), "abcdefghij");
    f.DestroyWindow();
}


TEST_F(DialogTest, ComboBoxesMeasureWithTheirDroppedListAsTheirTemplateSaysAndMoveBack)
{
    Form f;
    ASSERT_TRUE(f.Create());
    auto* combo = f.GetDlgItem(9105);
    // The 60 units of height in the template include the dropped list: 37 + 60 gives the bottom
    // edge 97.
    const Rect templ = f.MapDialogRect({50, 37, 150, 97});
    EXPECT_EQ(combo->GetRectInParent(), templ);
    EXPECT_LT(combo->GetClientRect().Height(), templ.Height()) << "on screen only the closed box is shown";
    // Moving what was read back puts it where it was.
    Rect taller = templ;
    // Ten template heights more go to the list alone; the closed box has to stay below even one of
    // them.
    taller.bottom += 10 * templ.Height();
    combo->Move(taller);
    EXPECT_EQ(combo->GetRectInParent(), taller);
    EXPECT_LT(combo->GetClientRect().Height(), templ.Height());
    // A top-level window moved to its own outer rectangle stays the same size.
    const Rect outer = f.GetRectInParent();
    f.Move(outer);
    EXPECT_EQ(f.GetRectInParent(), outer);
    Rect grown = outer;
    grown.bottom += 30;
    f.Move(grown);
    // Frame and title bar keep their size, so 30 pixels more outside are 30 more inside.
    EXPECT_EQ(f.GetClientRect().Height(), f.MapDialogRect({0, 0, 220, 160}).Height() + 30);
    f.DestroyWindow();
}


TEST_F(DialogTest, MouseOverTheSurfaceReachesTheDialogWithClientPoints)
{
    // Returns true for each event to claim it, and records kind and point in order of arrival.
    class View : public Form {
    public:
        std::vector<std::pair<MouseEvent::Kind, Point>> seen;

    protected:
        bool OnMouse(const MouseEvent& e) override
        {
            seen.emplace_back(e.kind, e.point);
            return true;
        }
    };
    View v;
    ASSERT_TRUE(v.Create());
    v.Show(true);
    using K = MouseEvent::Kind;
    // Move and press use points one pixel apart, so a point carried over from the previous event
    // would be caught. The points must arrive unchanged, with no offset for the title bar.
    test::MouseAt(v, K::Move, {300, 250});
    test::MouseAt(v, K::LeftDown, {301, 251});
    test::MouseAt(v, K::LeftUp, {301, 251});
    test::MouseAt(v, K::ContextMenu, {5, 6});
    const std::vector<std::pair<K, Point>> expected = {
        {K::Move, {300, 250}}, {K::LeftDown, {301, 251}}, {K::LeftUp, {301, 251}}, {K::ContextMenu, {5, 6}}};
    EXPECT_EQ(v.seen, expected);
    v.DestroyWindow();
}


TEST_F(DialogTest, RealNumbersAreCheckedWithTheNumberMessages)
{
    ASSERT_TRUE(Resources().Parse("DIALOG 9150 100 40 \"Bounds\"\n  EDIT 9151 \"\" 5 5 60 12\nEND\n"));
    class Bounds : public Dialog {
    public:
        Bounds() : Dialog(9150) {}
        // 12.5 is exact in binary, so it loads as "12.5" without rounding digits.
        float west = 12.5f;

    protected:
        void DoDataExchange(DataExchange& dx) override
        {
            dx.Text(9151, west);
            // Has to follow the Text call: the value is read from the member at this moment, and
            // on saving it is Text that has just filled it. With "180.5" the text parses and the
            // range refuses it; with "east" the exchange has failed before the range matters.
            dx.MinMax(9151, static_cast<double>(west), -180.0, 180.0);
        }
    };
    const std::vector<ExchangeCase> cases = {
        {"-179.5", true, ""},
        {"180.5", false, "Please enter a number between -180 and 180."},
        {"east", false, "Please enter a number."},
    };
    for (const ExchangeCase& c : cases) {
        Bounds b;
        ASSERT_TRUE(b.Create());
        EXPECT_EQ(b.GetDlgItemText(9151), "12.5") << "loading writes the member";
        ExpectSaved(b, 9151, c);
        b.DestroyWindow();
    }
}

TEST_F(DialogTest, IntegerMembersRefuseTextsBeyondTheirOwnRange)
{
    ASSERT_TRUE(Resources().Parse("DIALOG 9160 100 40 \"Counts\"\n  EDIT 9161 \"\" 5 5 60 12\nEND\n"));
    class Counts : public Dialog {
    public:
        // The flag selects which member is exchanged, and with it the overload of Text whose range
        // is tested.
        explicit Counts(bool asUnsigned) : Dialog(9160), asUnsigned_(asUnsigned) {}
        int signedCount = 5;
        unsigned unsignedCount = 5;

    protected:
        void DoDataExchange(DataExchange& dx) override
        {
            if (asUnsigned_)
                dx.Text(9161, unsignedCount);
            else
                dx.Text(9161, signedCount);
        }

    private:
        bool asUnsigned_;
    };
    struct Case {
        bool asUnsigned;
        ExchangeCase exchange;
        std::int64_t stored; // the member afterwards (kept at 5 when refused)
    };
    const std::string refused = "Please enter an integer.";
    // Each limit is tried exactly and one step beyond: 2147483647 fits a signed member and
    // 2147483648 does not, 4294967295 fits an unsigned one and 4294967296 does not. For the
    // unsigned member "-1" must be refused and not wrap round to 4294967295.
    const std::vector<Case> cases = {
        {false, {"-2147483648", true, ""}, -2147483648LL},
        {false, {"2147483647", true, ""}, 2147483647},
        {false, {"2147483648", false, refused}, 5},
        {false, {"-2147483649", false, refused}, 5},
        {true, {"0", true, ""}, 0},
        {true, {"4294967295", true, ""}, 4294967295LL},
        {true, {"4294967296", false, refused}, 5},
        {true, {"-1", false, refused}, 5},
    };
    for (const Case& c : cases) {
        Counts d(c.asUnsigned);
        ASSERT_TRUE(d.Create());
        ExpectSaved(d, 9161, c.exchange);
        // A 64-bit value holds the full range of both members, so one comparison serves both
        // without a sign change.
        const std::int64_t stored = c.asUnsigned ? std::int64_t{d.unsignedCount} : std::int64_t{d.signedCount};
        EXPECT_EQ(stored, c.stored) << c.exchange.text;
        d.DestroyWindow();
    }
}


TEST_F(DialogTest, OpeningAComboListIsReportedBeforeItShows)
{
    Form f;
    ASSERT_TRUE(f.Create());
    f.Show(true);
    auto* combo = f.Item<ComboBox>(9105);
    combo->AddString("one");
    // Drops what creation, showing and filling logged, so only the opening and closing remain.
    f.commands.clear();
    combo->ShowDropDown(true);
    EXPECT_TRUE(combo->IsDroppedDown());
    combo->ShowDropDown(false);
    std::vector<int> codes;
    for (const auto& [id, code] : f.commands)
        if (id == 9105 && (code == CBN_DROPDOWN || code == CBN_CLOSEUP))
            codes.push_back(code);
    // Exactly one report of each, opening first, even though the program and not the user dropped
    // the list.
    EXPECT_EQ(codes, (std::vector<int>{CBN_DROPDOWN, CBN_CLOSEUP}));
    f.DestroyWindow();
}

} // namespace
} // namespace ovram::ui
