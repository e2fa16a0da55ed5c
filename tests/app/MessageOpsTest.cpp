/*
 * Checks where a message to the user ends up: on the hint line of the dialog in front, in the
 * program's modal message dialog, or in a system box whose answer comes from a hook. The message
 * dialog keeps its caller waiting until it is closed, so a test first queues a callback with the
 * router and then makes the call; the callback runs while the dialog is up, notes what it shows
 * and closes it. The dialog in front, the application title and the box answerer are process-wide
 * hooks that tests install and TearDown removes. The string id 4242 serves as one without text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/MessageBoxDlg.h"
#include "kit/MessageOps.h"
#include "platform/MessageBox.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"

namespace ovram {
namespace {

using ui::Dialog;

// A dialog in front with a hint line.
class FakeDialog : public CMessageTarget {
public:
    // With 1 an error lands on the hint line; a test sets 0 to have the same error open a window
    // instead.
    int firstShowDone = 1;
    // Starts non-empty so that a hint left alone ("old") differs from one that was emptied ("").
    std::string hint = "old";
    int invalidated = 0;
    int IsFirstShowDone() const override { return firstShowDone; }
    void SetHintText(const char* text) override { hint = text != nullptr ? text : ""; }
    void InvalidateAll() override { ++invalidated; }
};

class MessageOpsTest : public ::testing::Test {
protected:
    // The installed lambdas refer to locals of a test body, so they must not be left in place for
    // the next test.
    void TearDown() override
    {
        SetActiveDialogSource(nullptr);
        SetAppTitleSource(nullptr);
        ui::SetMessageBoxAnswerer(nullptr);
    }

    // Queues a look at the next message dialog: its text, then a click on button index.
    void ExpectMessageDialog(std::string& text, std::size_t press = 0, int* flagInside = nullptr,
                             int* modalInside = nullptr)
    {
        // The callback runs after this helper has returned: text is held by reference and must
        // outlive the dialog, while press and the two pointers are copied.
        router.OnOpen(IDD_MESSAGE_BOX, [&text, press, flagInside, modalInside](Dialog& d) {
            text = d.GetDlgItemText(IDC_INFO_TEXT);
            if (flagInside != nullptr)
                *flagInside = IsMessageActive();
            if (modalInside != nullptr)
                *modalInside = IsModalActive();
            // The click comes last because it closes the dialog; both activity flags have to be
            // read while it is still up.
            ui::test::Click(*d.Item<ui::Button>(CMessageBoxDlg::kButtonIds[press]));
        });
    }

    test::ModalRouter router;
};

TEST_F(MessageOpsTest, ErrorGoesToTheHintLineOfAShownDialogWithoutOpeningAWindow)
{
    FakeDialog front;
    SetActiveDialogSource([&front] { return &front; });
    EXPECT_EQ(ShowErrorMessage(IDS_ERR_NO_PRIVILEGE), 1);
    EXPECT_EQ(front.hint, "No privilege");
    EXPECT_EQ(front.invalidated, 1);
    EXPECT_TRUE(router.Seen().empty()) << "a window was opened";
    EXPECT_EQ(IsMessageActive(), 0);
}

TEST_F(MessageOpsTest, ErrorOpensTheMessageDialogWhenNoShownDialogIsInFront)
{
    struct Case {
        const char* what;
        bool hasFront;
        int firstShowDone;
        int stringId;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"no active dialog", false, 0, IDS_ERR_NO_PRIVILEGE, "No privilege"},
        {"active dialog not shown yet", true, 0, IDS_ERR_NO_PRIVILEGE, "No privilege"},
        {"a string id without text shows an empty message", false, 0, 4242, ""},
    };
    for (const Case& c : cases) {
        FakeDialog front;
        front.firstShowDone = c.firstShowDone;
        // The source is set on every pass: the second case leaves one that refers to its own
        // front, which no longer exists when the third case runs.
        if (c.hasFront)
            SetActiveDialogSource([&front] { return &front; });
        else
            SetActiveDialogSource(nullptr);
        // Differs from the empty text the third case expects, so a dialog that never opened cannot
        // pass for an empty message. The flag starts at -1 for the same reason.
        std::string text = "not shown";
        int flag = -1;
        ExpectMessageDialog(text, 0, &flag);
        EXPECT_EQ(ShowErrorMessage(c.stringId), 1) << c.what;
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(flag, 1) << c.what;
        EXPECT_EQ(front.hint, "old") << c.what;
        EXPECT_EQ(IsMessageActive(), 0) << c.what;
    }
}

TEST_F(MessageOpsTest, EmptyErrorInAShownDialogEmptiesItsHintLine)
{
    FakeDialog front;
    SetActiveDialogSource([&front] { return &front; });
    EXPECT_EQ(ShowErrorMessage(4242), 1);
    EXPECT_EQ(front.hint, "");
}

TEST_F(MessageOpsTest, QuestionAnswersWithTheButtonPressedAndDefaultsToNo)
{
    struct Case {
        std::size_t press;
        int expected;
    };
    for (const unsigned type : {kQuestion, kWarningQuestion}) {
        SCOPED_TRACE(type);
        // Index 0 presses Yes and index 1 presses No, for both question types.
        for (const Case& c : {Case{0, ui::IDYES}, Case{1, ui::IDNO}}) {
            std::string text;
            ExpectMessageDialog(text, c.press);
            EXPECT_EQ(AskMessage(IDS_ASK_EXIT, type), c.expected);
            EXPECT_EQ(text, "Are you sure to exit?");
        }
        // Enter takes the default button: No.
        router.OnOpen(IDD_MESSAGE_BOX, [](Dialog& d) { ui::test::PressKey(d, "Return"); });
        EXPECT_EQ(AskMessageText("Delete?", type), ui::IDNO);
    }
}

TEST_F(MessageOpsTest, MessageDialogShowsAtMost1023Characters)
{
    std::string text;
    ExpectMessageDialog(text);
    const std::string longText(1500, 'a');
    EXPECT_EQ(ShowMessageDialog(longText.c_str(), 0), ui::IDOK);
    EXPECT_EQ(text, std::string(1023, 'a'));
    // text still holds the 1023 characters of the first dialog, so finding it empty shows that the
    // null message was really displayed as "".
    ExpectMessageDialog(text);
    EXPECT_EQ(ShowMessageDialog(nullptr, 0), ui::IDOK);
    EXPECT_EQ(text, "");
}

TEST_F(MessageOpsTest, ModalActiveWhileAMessageIsUpOrADialogIsActive)
{
    EXPECT_EQ(IsModalActive(), 0);
    std::string text;
    int modal = -1;
    ExpectMessageDialog(text, 0, nullptr, &modal);
    (void)ShowMessageDialog("x", 0);
    EXPECT_EQ(modal, 1);
    EXPECT_EQ(IsModalActive(), 0);
    // No message is up any more, so the dialog in front alone must make the answer 1.
    FakeDialog front;
    SetActiveDialogSource([&front] { return &front; });
    EXPECT_EQ(IsModalActive(), 1);
}

TEST_F(MessageOpsTest, SystemBoxUsesTheFrameworkTitleWhateverTheApplicationTitle)
{
    SetAppTitleSource([] { return std::string("My DSLAMs"); });
    std::string caption;
    std::string text;
    unsigned type = 0;
    int flag = -1;
    // Stands in for the system box: it records the arguments, and the IDNO it returns must come
    // back from ShowMessageBoxByIdType.
    ui::SetMessageBoxAnswerer([&](const std::string& t, const std::string& c, unsigned ty) {
        text = t;
        caption = c;
        type = ty;
        flag = IsMessageActive();
        return ui::IDNO;
    });
    EXPECT_EQ(ShowMessageBoxByIdType(IDS_ASK_EXIT, 0x124), ui::IDNO);
    EXPECT_EQ(caption, "Ovram");
    EXPECT_EQ(text, "Are you sure to exit?");
    EXPECT_EQ(type, 0x124u);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(IsMessageActive(), 0);
    (void)ShowMessageBoxById(4242);
    // text and type still hold the values of the first call, so "" and 0 prove that the answerer
    // ran again.
    EXPECT_EQ(text, "");
    EXPECT_EQ(type, 0u) << "by id alone is an OK box";
    // The program's own message dialog carries the application title instead.
    std::string dialogCaption;
    router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& d) {
        dialogCaption = d.GetText();
        d.EndDialog(ui::IDOK);
    });
    (void)ShowMessageDialog("x", 0);
    EXPECT_EQ(dialogCaption, "My DSLAMs");
}

} // namespace
} // namespace ovram
