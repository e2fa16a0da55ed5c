#pragma once
// The location tree's fixture: an application object with three
// locations, four users of every class, four NEs (one a rack of two
// shelves), a frame window to hold the view and a fake frame link that
// records what the view reports; helpers to refresh as the frame does, to
// find items by text and to click them as a person would.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GroupView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "kit/KFrameWnd.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/Menu.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ViewFrameFake.h"

namespace ovram::test {

using Item = ui::TreeView::Item;

// NE model 2 has one child position (no shelf items); model 8 is a rack of
// two shelves and an empty third position, drawn with three rectangles.
inline constexpr const char* kGroupModels = R"(
[SYSTEM]
MAXENTITYLEVEL1=1
MAXENTITYLEVEL2=3
MAXENTITYLEVEL3=24
MAXENTITYLEVEL4=48
MAXENTITYLEVEL5=2
[ENTITYMODELLIST]
MODELCNT=3
MODEL1=NE
MODEL2=RACK
MODEL3=SHELF
[NE]
VENDORTYPE=2
LEVEL=1
MENUCLASS=01
CHILDCNT=1
CHILDFIXED1=20
[RACK]
VENDORTYPE=8
LEVEL=1
MENUCLASS=01
CHILDCNT=3
SUBPROVCLASSDEF=30
CHILDFIXED1=20
CHILDFIXED2=20
CHILDFIXED3=2000000000
[SHELF]
VENDORTYPE=20
LEVEL=2
MENUCLASS=02
CHILDCNT=0
)";

inline constexpr const char* kGroupSkins = R"(
[RACK]
SIZE=300,300
ENTITYCNT=3
ENTITY1=0,299,0,99
ENTITY2=0,299,100,199
ENTITY3=0,299,200,299
)";

class GroupViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.Models().LoadEntityModelsFromText(kGroupModels, "", kGroupSkins);
        AppSettings& s = app.MutableSettings();
        s.company = "Acme";
        s.autoSelIfLocChange = 1;
        s.flash = {0, 0};
        AddLocation(1, 0, "North");
        AddLocation(2, 1, "Harbour");
        AddLocation(3, 0, "South");
        AddUser("admin", 0, 0);
        AddUser("manager", 1, 2);
        AddUser("viewer", 2, 1);
        AddUser("guest", 7, 0);
        AddNe(11, "Alpha", 2);
        AddNe(12, "Bravo", 1);
        AddNe(13, "Rack", 3, 8);
        AddNe(14, "Zulu", 0);
        app.SetLoginUser("admin");
        app.SetUserClass(0);
        app.SetUserScope(0);
        ASSERT_TRUE(frame.Create("Ovram", 0, {400, 500}));
    }
    void TearDown() override
    {
        if (view != nullptr)
            view->DestroyWindow();
        frame.DestroyWindow();
        ui::SetFileDialogAnswerer(nullptr);
        ui::SetPopupMenuAnswerer(nullptr);
        ResetEntityLevelMax();
    }

    void AddLocation(std::uint32_t id, std::uint32_t parent, const char* name)
    {
        CLocationRecord l(id, name, "", 0);
        ASSERT_EQ(app.AddLocation(&l), 0);
        ASSERT_EQ(app.FindLocation(id)->SetParentId(parent), 0);
    }
    void AddUser(const char* name, int userClass, std::uint32_t scope)
    {
        CUserRecord u(name, "pw", "", "", "", "", scope, userClass, "");
        ASSERT_EQ(app.AddUser(&u), 0);
    }
    CNeRecord* AddNe(std::uint32_t id, const char* name, int location, std::uint32_t model = 2)
    {
        const std::uint8_t ip[4] = {10, static_cast<std::uint8_t>(id >> 16), static_cast<std::uint8_t>(id >> 8),
                                    static_cast<std::uint8_t>(id)};
        CNeRecord ne(id, location, ip, 161, name, "public", model, model, nullptr);
        EXPECT_EQ(app.AddNe(&ne), 0);
        return app.FindNe(id);
    }

    // Makes the view (after the test set mode and scope) and loads the tree.
    void Open()
    {
        view = std::make_unique<CGroupView>();
        view->SetFrameLink(&link);
        ASSERT_TRUE(view->CreateView(frame));
        frame.Show(true);
        view->Show(true);
        ASSERT_TRUE(test::WaitFirstShow(*view));
        Rebuild();
    }
    // One refresh pass of the frame, under the data lock as the frame runs it.
    void Refresh()
    {
        ASSERT_EQ(app.LockData(0), 1);
        view->Refresh();
        app.UnlockData();
        app.locationTreeChanged = 0;
        app.locationDataChanged = 0;
        app.neDataChanged = 0;
    }
    void Rebuild()
    {
        app.locationTreeChanged = 1;
        Refresh();
        link.ClearRecord();
    }
    ui::TreeView& Tree() const { return *view->Tree(); }
    // The item with that text (depth first); 0 when none.
    Item ByText(const std::string& text, Item from = 0) const
    {
        for (Item it = from != 0 ? from : Tree().GetChildItem(0); it != 0; it = Tree().GetNextSiblingItem(it)) {
            if (Tree().GetItemText(it) == text)
                return it;
            if (const Item child = Tree().GetChildItem(it))
                if (const Item inner = ByText(text, child))
                    return inner;
        }
        return 0;
    }
    // The pictures of the root and of the sample's locations North, Harbour
    // and South, in that order.
    std::vector<int> LocationImages() const
    {
        return std::vector<int>{Tree().GetItemImage(view->Root()), Tree().GetItemImage(ByText("North")),
                                Tree().GetItemImage(ByText("Harbour")), Tree().GetItemImage(ByText("South"))};
    }
    Item Folder(const std::string& location, int which) const
    {
        Item folder = Tree().GetChildItem(ByText(location));
        return which == 0 ? folder : Tree().GetNextSiblingItem(folder);
    }
    // Every item with its depth, picture and text.
    std::vector<std::string> Outline(Item from = 0, int depth = 0) const
    {
        std::vector<std::string> out;
        for (Item it = from != 0 ? from : Tree().GetChildItem(0); it != 0; it = Tree().GetNextSiblingItem(it)) {
            out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + Tree().GetItemText(it) + " [" +
                          std::to_string(Tree().GetItemImage(it)) + "]");
            if (Item child = Tree().GetChildItem(it)) {
                auto inner = Outline(child, depth + 1);
                out.insert(out.end(), inner.begin(), inner.end());
            }
        }
        return out;
    }
    // The person clicks an item with the pointer resting on it afterwards.
    void Choose(Item item, bool right = false)
    {
        if (item != 0)
            Tree().EnsureVisible(item);
        ui::test::ClickTreeItem(Tree(), item, right);
        ui::ProcessEvents(5);
    }

    std::string Hover(const std::string& text)
    {
        Tree().EnsureVisible(ByText(text));
        return ui::test::HoverTreeTip(Tree(), ByText(text));
    }

    CManagerApp app;
    CommandFrame frame;
    ViewFrameFake link;
    std::unique_ptr<CGroupView> view;
    ModalRouter router;
};

} // namespace ovram::test
