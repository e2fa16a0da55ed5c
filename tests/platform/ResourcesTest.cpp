#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ImageList.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "res/Resources.h"

namespace ovram::ui {
namespace {

TEST(ResourceText, ReadsEveryKindOfStatement)
{
    ResourceSet set;
    std::string error;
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
    EXPECT_EQ(d->controls[0].rect, (Rect{5, 6, 45, 18})) << "x y width height";
    EXPECT_EQ(d->controls[0].limit, 5);
    EXPECT_TRUE(d->controls[0].style & style::kNumber);
    EXPECT_EQ(d->controls[1].picture, 9);
    const MenuTemplate* m = set.FindMenu(8);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->items.size(), 2u);
    ASSERT_EQ(m->items[0].children.size(), 3u);
    EXPECT_TRUE(m->items[0].children[1].separator);
    EXPECT_TRUE(m->items[0].children[2].children[0].grayed);
    EXPECT_EQ(m->items[1].command, 102);
    ASSERT_NE(set.FindAccelerators(9), nullptr);
    EXPECT_EQ(set.FindAccelerators(9)->entries[0].keys, "Ctrl+O");
    const PictureTemplate* p = set.FindPicture(9);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pixels, (std::vector<std::uint32_t>{0x0000FF, PictureTemplate::kTransparent}));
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

TEST(ResourceText, TheProgramsResourcesParseAndHoldTheFrameworkTexts)
{
    std::string error;
    ASSERT_TRUE(res::InstallResources(&error)) << error;
    EXPECT_EQ(LoadString(61712), "Please enter an integer.");
    EXPECT_EQ(LoadString(61714), "Please enter an integer between %1 and %2.");
    EXPECT_EQ(LoadString(57344), "Ovram");
    EXPECT_EQ(LoadString(20029), "No privilege");
    std::string missing = "x";
    EXPECT_FALSE(LoadString(4242, missing));
    EXPECT_EQ(missing, "");
    EXPECT_NE(Resources().FindDialog(139), nullptr);
    EXPECT_NE(Resources().FindDialog(101), nullptr);
    EXPECT_EQ(LoadPicture(916).Width(), 32);
}

TEST(ResourceText, MessagePlaceholdersAreFilledInOrder)
{
    EXPECT_EQ(FormatMessageText("between %1 and %2.", {"1", "99"}), "between 1 and 99.");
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
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_TRUE(menu.GetSubMenu(5).IsEmpty());
    EXPECT_TRUE(list.GetSubMenu(0).IsEmpty()) << "an item is no popup";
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
