/*
 * Checks a main window's menus, accelerator keys, status panes, view area and closing through a
 * frame that logs the commands it receives. The suite set-up parses a menu, an accelerator table,
 * a child dialog and a picture once, and the tests refer to them by number. Menu items are reached
 * by two routes: by their text through the menu bar, as a user would, or by command number through
 * the frame itself. Both must end in the same logged pair of id and code, and greyed items must
 * add nothing to the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/FrameWindow.h"
#include "platform/ImageList.h"
#include "platform/TestDriver.h"

namespace ovram::ui {
namespace {

// Claims each command it logs, so none is passed on to the base class. It refuses to close until a
// test sets allowClose, which lets one frame show both a refused and a granted close.
class Frame : public FrameWindow {
public:
    std::vector<std::pair<int, int>> commands;
    bool allowClose = false;
    int closeAsked = 0;
    int destroyed = 0;

protected:
    bool OnCommand(int id, int code) override
    {
        commands.emplace_back(id, code);
        return true;
    }
    bool OnClose() override
    {
        ++closeAsked;
        return allowClose;
    }
    void OnDestroy() override { ++destroyed; }
};

class FrameWindowTest : public ::testing::Test {
protected:
    // The popups are nested on purpose: "&More" sits in "&Tools", which sits in "&Option", so
    // greying has to be worked out from the inside outwards.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(Resources().Parse(R"(
MENU 9700
  POPUP "&System"
    ITEM 32771 "&Login"
    ITEM 32772 "E&xit\tAlt+F4"
  END
  POPUP "&Option"
    ITEM 32769 "Focus Frame" CHECKED
    POPUP "&Tools"
      ITEM 32780 "&Ping"
      POPUP "&More"
        ITEM 32781 "&Trace"
      END
    END
  END
END
ACCELERATORS 9701
  "F1" 57670
END
DIALOG 9702 100 60 "" CHILD
  STATIC 9703 "A view" 5 5 60 8
END
PICTURE 9704 16 16
  COLOR . NONE
  COLOR o 0x404040
  COLOR g 0x30C030
  "................"
  ".....oooooo....."
  "....oooooooo...."
  "...oooggggooo..."
  "..ooggggggggoo.."
  ".oooggggggggooo."
  ".ooggggggggggoo."
  ".ooggggggggggoo."
  ".ooggggggggggoo."
  ".ooggggggggggoo."
  ".oooggggggggooo."
  "..ooggggggggoo.."
  "...oooggggooo..."
  "....oooooooo...."
  ".....oooooo....."
  "................"
END
)"));
    }
};

TEST_F(FrameWindowTest, MenuBarActionsSendTheirCommandsUntilGreyed)
{
    Frame f;
    ASSERT_TRUE(f.Create("Ovram", 9700));
    // Items are found by their text exactly as the template writes it, ampersand included.
    EXPECT_TRUE(test::ChooseMenuBarItem(f, "&Login"));
    EXPECT_TRUE(test::ChooseMenuBarItem(f, "Focus Frame"));
    EXPECT_FALSE(test::ChooseMenuBarItem(f, "Nothing"));
    EXPECT_TRUE(f.EnableMenuItem(32771, false));
    EXPECT_FALSE(test::ChooseMenuBarItem(f, "&Login")) << "a greyed item cannot be chosen";
    // Two entries for four attempts: neither the unknown text nor the greyed item sent a command.
    const std::vector<std::pair<int, int>> expected = {{32771, CMD_MENU}, {32769, CMD_MENU}};
    EXPECT_EQ(f.commands, expected);
    f.DestroyWindow();
}

// A submenu whose every item is greyed (its own submenus' too) is greyed
// itself: it does not open on nothing to choose.
TEST_F(FrameWindowTest, SubmenuWithOnlyGreyedItemsIsGreyed)
{
    Frame f;
    ASSERT_TRUE(f.Create("Ovram", 9700));
    // The steps add up in one frame. First nothing is greyed; then 32781, the only item of
    // "&More", so that submenu greys while "&Tools" still offers "&Ping"; then 32780, which leaves
    // "&Tools" with nothing to choose.
    struct Step {
        int command;  // greyed in this step
        bool tools;   // "&Tools" can then be opened
        bool more;    // "&More" can then be opened
    } const steps[] = {{0, true, true}, {32781, true, false}, {32780, false, false}};
    for (const Step& s : steps) {
        if (s.command != 0) {
            EXPECT_TRUE(f.EnableMenuItem(s.command, false));
        }
        EXPECT_EQ(test::IsMenuBarItemEnabled(f, "&Tools"), s.tools) << s.command;
        EXPECT_EQ(test::IsMenuBarItemEnabled(f, "&More"), s.more) << s.command;
    }
    EXPECT_TRUE(test::IsMenuBarItemEnabled(f, "&Option")) << "Focus Frame is still offered";
    // Greying is worked out anew on each change: "&Tools" opens again through "&Ping" although
    // "&More" inside it stays greyed.
    EXPECT_TRUE(f.EnableMenuItem(32780, true));
    EXPECT_TRUE(test::IsMenuBarItemEnabled(f, "&Tools"));
    f.DestroyWindow();
}

TEST_F(FrameWindowTest, MenuBarCommandsGreyedItemsAndChecks)
{
    Frame f;
    ASSERT_TRUE(f.Create("Ovram", 9700));
    EXPECT_EQ(f.GetText(), "Ovram");
    EXPECT_TRUE(f.ChooseMenuItem(32771));
    EXPECT_TRUE(f.EnableMenuItem(32771, false));
    EXPECT_FALSE(f.ChooseMenuItem(32771)) << "a greyed item cannot be chosen";
    EXPECT_TRUE(f.IsMenuItemChecked(32769));
    EXPECT_TRUE(f.CheckMenuItem(32769, false));
    EXPECT_FALSE(f.IsMenuItemChecked(32769));
    // The result tells whether the command is in the menu, so asking to enable an unknown number
    // fails too.
    EXPECT_FALSE(f.EnableMenuItem(1, true)) << "no such command";
    f.SetAccelerators(9701);
    // 57670 comes from the accelerator table and is not in the menu. It arrives with its own code,
    // so a handler can tell a key from a menu choice.
    test::PressKey(f, "F1");
    const std::vector<std::pair<int, int>> expected = {{32771, CMD_MENU}, {57670, CMD_ACCELERATOR}};
    EXPECT_EQ(f.commands, expected);
    f.SetMenu(0);
    EXPECT_TRUE(f.GetMenu().IsEmpty());
    f.DestroyWindow();
}

TEST_F(FrameWindowTest, GreyingAndCheckingItemsKeepsOneMenuPerPopup)
{
    Frame f;
    ASSERT_TRUE(f.Create("Ovram", 9700));
    // Only the two popups on the bar itself count; the nested ones do not.
    ASSERT_EQ(2, test::CountMenuBarMenus(f));
    // From the second round on each call flips the state left by the one before, so none of them
    // can be skipped as no change.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(f.EnableMenuItem(32771, i % 2 == 0));
        ASSERT_TRUE(f.CheckMenuItem(32769, i % 2 == 1));
    }
    EXPECT_EQ(2, test::CountMenuBarMenus(f)) << "each rebuild of the bar must release the menus of the last one";
    EXPECT_TRUE(test::ChooseMenuBarItem(f, "Focus Frame"));
    f.DestroyWindow();
}

TEST_F(FrameWindowTest, StatusPanesAndViewsInTheViewArea)
{
    Frame f;
    // The size asked for is that of the view area, not of the outer window with its frame and
    // menu.
    ASSERT_TRUE(f.Create("Ovram", 9700, {640, 480}));
    EXPECT_EQ(f.GetViewArea(), (Rect{0, 0, 640, 480}));
    f.SetStatusPanes({-1, 120, 80, 24, 24});
    EXPECT_EQ(f.GetPaneCount(), 5);
    f.SetPaneText(1, "Location");
    EXPECT_EQ(f.GetPaneText(1), "Location");
    // Index 9 is past the five panes and gives an empty text instead of failing.
    EXPECT_EQ(f.GetPaneText(9), "");
    f.SetPaneImage(4, LoadPicture(9704));
    Dialog view(9702);
    ASSERT_TRUE(view.Create(&f, true));
    EXPECT_TRUE(view.IsChildStyle());
    // Given as edges: from 10, 20 to 210, 120 makes a view of 200 by 100.
    view.Move({10, 20, 210, 120});
    f.Show(true);
    view.Show(true);
    EXPECT_TRUE(view.IsVisible());
    EXPECT_EQ(view.GetRectInParent(), (Rect{10, 20, 210, 120})) << "views are placed in view-area coordinates";
    // The picture is written for a person to look at; the test checks only that saving worked.
    EXPECT_TRUE(test::SaveWindowPng(f, std::string(OVRAM_BINARY_DIR) + "/tests/frame-window.png"));
    view.DestroyWindow();
    f.DestroyWindow();
}

TEST_F(FrameWindowTest, CloseBoxAsksTheFrameFirst)
{
    Frame f;
    ASSERT_TRUE(f.Create("Ovram"));
    f.Show(true);
    test::PressCloseBox(f);
    EXPECT_EQ(f.closeAsked, 1);
    EXPECT_TRUE(f.Exists()) << "a refused close keeps the window";
    f.allowClose = true;
    test::PressCloseBox(f);
    EXPECT_FALSE(f.Exists());
    // The refused close must not have counted, so one destruction remains after two presses.
    EXPECT_EQ(f.destroyed, 1);
    // Handles what the closing left in the queue while the frame object still exists.
    ProcessEvents();
}

} // namespace
} // namespace ovram::ui
