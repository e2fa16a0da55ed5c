/*
 * Checks the program's message box: which buttons, icon, focus and result follow from a style, how
 * line breaks and long texts are shown, and where a text is cut. A test that opens the box sets
 * text and style with SetMessage, gives the router a handler, and then calls DoModal, in that
 * order, because the handler runs while DoModal does and has to close the box. The handler copies
 * what it sees into local variables, which are compared once the box is gone. Expected positions
 * are taken from a probe, a plain dialog made from the same template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/MessageBoxDlg.h"
#include "platform/ImageList.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Pictures.h"
#include "tests/app/AppFixture.h"

namespace ovram {
namespace {

using ui::Dialog;


class MessageBoxDlgTest : public ::testing::Test {
protected:
    // The three button places of the template, in pixels.
    static std::vector<ui::Rect> Places()
    {
        // A plain Dialog and not a CMessageBoxDlg, so the buttons still stand where the template
        // puts them.
        Dialog probe(IDD_MESSAGE_BOX);
        // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
        EXPECT_TRUE(probe.Create());
        std::vector<ui::Rect> places;
        for (int id : CMessageBoxDlg::kButtonIds)
            places.push_back(probe.GetDlgItem(id)->GetRectInParent());
        probe.DestroyWindow();
        return places;
    }

    // Opens the box with a style, looks at it, presses button `press` (index) and returns the result.
    int Run(unsigned style, std::size_t press, std::vector<std::string>& labels, std::vector<int>& places,
            int& focused, int& iconFill)
    {
        const std::vector<ui::Rect> templatePlaces = Places();
        CMessageBoxDlg dlg(nullptr);
        dlg.SetMessage("Are you sure?", style);
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& d) {
            for (int id : CMessageBoxDlg::kButtonIds) {
                ui::Window* b = d.GetDlgItem(id);
                // A hidden button is entered as an empty label and place -1, so that both lists
                // keep one entry per id and line up with the table.
                if (!b->IsShownFlag()) {
                    labels.push_back("");
                    places.push_back(-1);
                    continue;
                }
                labels.push_back(b->GetText());
                // Stays -1 if the button stands in none of the template's places; its label then
                // sets it apart from a hidden one.
                int place = -1;
                for (std::size_t i = 0; i < templatePlaces.size(); ++i)
                    if (b->GetRectInParent() == templatePlaces[i])
                        place = static_cast<int>(i);
                places.push_back(place);
                if (b->HasFocus())
                    focused = id;
            }
            const ui::Image icon = d.Item<ui::PictureControl>(IDC_MESSAGE_ICON)->GetImage();
            // One pixel serves to recognise the icon; the test reads the same point from both
            // pictures.
            iconFill = static_cast<int>(icon.Pixel(6, 16));
            // The index picks an id, not a place: with OK alone, press 0 is the first button
            // although it stands in the right-hand place 2.
            ui::test::Click(*d.Item<ui::Button>(CMessageBoxDlg::kButtonIds[press]));
        });
        return dlg.DoModal();
    }

    test::ModalRouter router;
};

TEST_F(MessageBoxDlgTest, ButtonSetsLabelsPlacesFocusIconAndResults)
{
    constexpr int kFirst = IDC_MESSAGE_BUTTON1;
    constexpr int kSecond = IDC_MESSAGE_BUTTON2;
    const int single = static_cast<int>(ui::LoadPicture(IDB_NOTE).Pixel(6, 16));
    const int choice = static_cast<int>(ui::LoadPicture(IDB_QUESTION).Pixel(6, 16));
    // If both pictures had the same colour at this point, the icon column of the table would prove
    // nothing.
    ASSERT_NE(single, choice);
    struct Case {
        unsigned style;
        std::vector<std::string> labels;
        std::vector<int> places;
        int focused;
        int icon;
        std::size_t press;
        int result;
    };
    // Buttons fill the places from the right: one takes place 2, two take 1 and 2, three take all.
    // The icon follows the number of buttons and not the icon bits, so 0x134 shows the question
    // and 0x30 the note. Style 0x9 names no set of its own and gets OK alone.
    const std::vector<Case> cases = {
        // Yes/No, second button default, exclamation icon bits: No has the focus.
        {0x134, {"&Yes", "&No", ""}, {1, 2, -1}, kSecond, choice, 0, ui::IDYES},
        {0x134, {"&Yes", "&No", ""}, {1, 2, -1}, kSecond, choice, 1, ui::IDNO},
        // OK alone sits in the right-hand place; the icon bits choose nothing.
        {0x30, {"&OK", "", ""}, {2, -1, -1}, kFirst, single, 0, ui::IDOK},
        {0x1, {"&OK", "&Cancel", ""}, {1, 2, -1}, kFirst, choice, 1, ui::IDCANCEL},
        {0x2, {"&Abort", "&Retry", "&Ignore"}, {0, 1, 2}, kFirst, choice, 2, ui::IDIGNORE},
        {0x3, {"&Yes", "&No", "&Cancel"}, {0, 1, 2}, kFirst, choice, 2, ui::IDCANCEL},
        {0x5, {"&Retry", "&Cancel", ""}, {1, 2, -1}, kFirst, choice, 0, ui::IDRETRY},
        {0x9, {"&OK", "", ""}, {2, -1, -1}, kFirst, single, 0, ui::IDOK},
        // A second-button default with one button falls back to the first.
        {0x100, {"&OK", "", ""}, {2, -1, -1}, kFirst, single, 0, ui::IDOK},
    };
    for (const Case& c : cases) {
        std::vector<std::string> labels;
        std::vector<int> places;
        int focused = 0;
        int icon = 0;
        const int result = Run(c.style, c.press, labels, places, focused, icon);
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(MessageBoxDlgTest, CarriageReturnsGiveTheSameLinesAsLineFeeds)
{
    std::vector<std::string> shown;
    // The second text must read back with a single line feed, the carriage return gone.
    for (const char* text : {"first\nsecond", "first\r\nsecond"}) {
        CMessageBoxDlg dlg(nullptr);
        dlg.SetMessage(text, 0);
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& d) {
            shown.push_back(d.GetDlgItemText(IDC_INFO_TEXT));
            d.EndDialog(ui::IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "first\nsecond");
    EXPECT_EQ(shown[1], shown[0]);
}

// A summary of many lines (an upgrade of several NEs, a long warning) shows
// whole: the box grows until the text fits, the buttons below it; a short
// text keeps the box as it is drawn.
TEST_F(MessageBoxDlgTest, TheBoxGrowsUntilTheTextShowsWhole)
{
    std::string summary;
    for (int i = 1; i <= 12; ++i)
        summary += "NE CO-A-DSLAM-" + std::to_string(i) + ": the firmware upgrade completed\n";
    summary += std::string("A last paragraph long enough to be wrapped by the box into more than one line, ") +
               "as the template download's warning is.";
    struct Seen {
        ui::Rect dialog, edit, button;
        int lineHeight = 0;
    };
    // Opens the box with a text and returns its measures, taken in the handler before the box
    // closes, so that a short and a long text can be compared.
    const auto open = [this](const std::string& text) {
        Seen seen;
        CMessageBoxDlg dlg(nullptr);
        dlg.SetMessage(text.c_str(), 0);
        router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& d) {
            seen.dialog = d.GetClientRect();
            seen.edit = d.GetDlgItem(IDC_INFO_TEXT)->GetRectInParent();
            seen.button = d.GetDlgItem(IDC_MESSAGE_BUTTON3)->GetRectInParent();
            // Measured in the text control's own font, so the line count below holds for whichever
            // font is in use.
            seen.lineHeight = d.GetDlgItem(IDC_INFO_TEXT)->TextExtent("Ag").cy;
            d.EndDialog(ui::IDOK);
        });
        (void)dlg.DoModal();
        return seen;
    };
    const Seen shortText = open("Are you sure?");
    const Seen longText = open(summary);
    Dialog probe(IDD_MESSAGE_BOX);
    ASSERT_TRUE(probe.Create());
    EXPECT_EQ(shortText.edit, probe.GetDlgItem(IDC_INFO_TEXT)->GetRectInParent()) << "a short text keeps the box";
    probe.DestroyWindow();
    ASSERT_GT(longText.lineHeight, 0);
    // 14 is twelve lines for the NEs plus at least two for the paragraph that has to wrap.
    EXPECT_GE(longText.edit.Height(), 14 * longText.lineHeight) << "twelve lines and a wrapped paragraph";
    EXPECT_GT(longText.edit.Height(), shortText.edit.Height());
    EXPECT_GE(longText.button.top, longText.edit.bottom) << "the buttons stay below the text";
    EXPECT_LE(longText.button.bottom, longText.dialog.bottom) << "and inside the box";
    // The gap between text and buttons is the same in both boxes, so the buttons move down by
    // exactly as much as the bottom of the text does.
    EXPECT_EQ(longText.button.top - longText.edit.bottom, shortText.button.top - shortText.edit.bottom);
}

TEST_F(MessageBoxDlgTest, TextIsCutAt1023CharactersAndCaptionIsTheTitle)
{
    CMessageBoxDlg dlg(nullptr);
    dlg.SetMessage(std::string(1500, 'x').c_str(), 0);
    // SetMessage itself cuts the text, so the length can be checked before the box is opened.
    EXPECT_EQ(dlg.GetMessageText().size(), 1023u);
    CMessageBoxDlg empty(nullptr);
    // A null text counts as an empty one.
    empty.SetMessage(nullptr, 0);
    EXPECT_EQ(empty.GetMessageText(), "");
    std::string caption;
    router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& d) {
        caption = d.GetText();
        d.EndDialog(ui::IDOK);
    });
    (void)dlg.DoModal();
    EXPECT_EQ(caption, "Ovram");
}

} // namespace
} // namespace ovram
