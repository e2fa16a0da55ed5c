// The location indicator: coordinates in both notations, the map rows and
// the entity rows taking turns, entity names and models, the same entity
// twice, positions off the globe; and the topology view, which follows the
// frame's selection and keeps its one command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LocationIndicatorDlg.h"
#include "app/ManagerApp.h"
#include "app/TopoView.h"
#include "kit/KFrameWnd.h"
#include "res/ids/Menus.h"
#include "res/ids/Views.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ViewFrameFake.h"
#include "tests/core/StoreFixture.h"

namespace ovram {
namespace {

TEST(LocationIndicatorFormat, CoordinatesInDecimalDegreesOrDegreesMinutesSeconds)
{
    // The sign stands apart and the whole degrees are padded to three places, so -0.25 keeps its
    // minus although its degrees are 0. In the second notation the fraction times 60 gives the
    // minutes: 0.25 becomes 15, 0.75 becomes 45. The fraction of a minute gives the seconds in the
    // same way.
    const struct {
        float value;
        bool decimal;
        const char* text;
    } cases[] = {
        {121.5f, true, "+121.5000"},
        {121.5f, false, "+121.30'00\""},
        {-0.25f, true, "-  0.2500"},
        {-0.25f, false, "-  0.15'00\""},
        {0.0f, true, "+  0.0000"},
        {-180.0f, true, "-180.0000"},
        {45.75f, false, "+ 45.45'00\""},
        {10.0078125f, false, "+ 10.00'28\""}, // 28.125 seconds, truncated
        {89.99999f, true, "+ 89.9999"},       // truncated, not rounded up
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLocationIndicatorDlg::FormatCoordinate(c.value, c.decimal), c.text) << c.value << " " << c.decimal;
}

// Builds an application with one NE of id 7, a frame, and the indicator as a window below that
// frame. The tests drive the indicator through its Show methods and read its controls back, so
// they see what a user would see.
class LocationIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The models are loaded before the NE and its card are set up, because the types given
        // there (2 for the NE, 100 for the card) refer to them and the tests look up display names
        // by type.
        app.Models().LoadEntityModelsFromText(test::kSmallModels, test::kSmallAlarms, "");
        const std::uint8_t ip[4] = {10, 0, 0, 7};
        CNeRecord ne(7, 0, ip, 161, "Harbour-7", "public", 2, 2, nullptr);
        ASSERT_EQ(app.AddNe(&ne), 0);
        // A card in slot 1 brings its ports.
        SetEntityType(app.FindNe(7), MakeEntityIndex(1, 1, 1, 0, 0), 100, 100);
        ASSERT_TRUE(frame.Create("Ovram", 0, {400, 300}));
        ASSERT_TRUE(dlg.CreateHidden(&frame));
        dlg.Show(true);
        ASSERT_TRUE(test::WaitFirstShow(dlg));
    }
    // The dialog goes before the frame that is its parent. ResetEntityLevelMax() takes no object,
    // so what it resets outlives this fixture and would otherwise carry over to later tests.
    void TearDown() override
    {
        dlg.DestroyWindow();
        frame.DestroyWindow();
        ResetEntityLevelMax();
    }

    std::string Text(int id) const { return dlg.GetDlgItemText(id); }
    bool Shown(int id) const { return dlg.GetDlgItem(id)->IsShownFlag(); }
    // The type must be among the loaded models, since the result of the lookup is dereferenced
    // without a check.
    std::string Model(std::uint32_t type) { return app.FindEntityModel(type)->GetDisplayName(); }

    CManagerApp app;
    CKFrameWnd frame;
    CLocationIndicatorDlg dlg;
};

TEST_F(LocationIndicatorTest, TheMapPositionShowsInTheChosenNotationAndOffTheGlobeChangesNothing)
{
    dlg.ShowNe(7);
    dlg.ShowMapPosition(121.5f, -33.25f, 250);
    for (int id : {IDC_INDICATOR_LONGITUDE, IDC_INDICATOR_LATITUDE, IDC_INDICATOR_RATIO, IDC_INDICATOR_RATIO_LABEL})
        EXPECT_TRUE(Shown(id)) << id;
    for (int id : {IDC_INDICATOR_SHELF, IDC_INDICATOR_SLOT, IDC_INDICATOR_PORT, IDC_INDICATOR_SHELF_LABEL})
        EXPECT_FALSE(Shown(id)) << id;
    EXPECT_EQ(Text(IDC_INDICATOR_LONGITUDE), "+121.5000");
    EXPECT_EQ(Text(IDC_INDICATOR_LATITUDE), "- 33.2500");
    EXPECT_EQ(Text(IDC_INDICATOR_RATIO), "250%");
    EXPECT_EQ(Text(IDC_INDICATOR_MODEL), Model(2)) << "the model of the indicator's NE";

    // The longitude of 10 and the ratio of 50 are valid by themselves and are still not taken: one
    // coordinate out of range rejects the whole position. The next call does the same with a
    // longitude below -180.
    dlg.ShowMapPosition(10.0f, 91.0f, 50);
    EXPECT_EQ(Text(IDC_INDICATOR_LONGITUDE), "+121.5000") << "a latitude of 91 changes nothing";
    EXPECT_EQ(Text(IDC_INDICATOR_RATIO), "250%");
    dlg.ShowMapPosition(-181.0f, 0.0f, 50);
    EXPECT_EQ(Text(IDC_INDICATOR_LATITUDE), "- 33.2500");

    // With 0 the next position is written in degrees, minutes and seconds. The longitude is passed
    // unchanged and keeps its old decimal text, while the latitude goes from -33.25 to 45.75 and
    // appears in the new notation.
    app.MutableSettings().gradCoorSys = 0;
    dlg.ShowMapPosition(121.5f, 45.75f, 250);
    EXPECT_EQ(Text(IDC_INDICATOR_LONGITUDE), "+121.5000") << "an unchanged value is not written again";
    EXPECT_EQ(Text(IDC_INDICATOR_LATITUDE), "+ 45.45'00\"");
    EXPECT_FLOAT_EQ(dlg.GetLatitude(), 45.75f);
    EXPECT_EQ(dlg.GetZoomRatio(), 250);
}

TEST_F(LocationIndicatorTest, TheSelectedEntityShowsItsLevelNamesAndModel)
{
    CNeRecord* ne = app.FindNe(7);
    // The depth of the address decides which names are filled; levels below it stay empty. Slots
    // show as letters (1 is "A", 2 is "B"), while the shelf and the port show their numbers.
    const struct {
        EntityAddress address;
        const char* shelf;
        const char* slot;
        const char* port;
        std::uint32_t modelType;
    } cases[] = {
        // An NE chosen in the tree: no level names, the NE's model.
        {MakeEntityAddress(1, 0, 0, 0, 0), "", "", "", 2},
        {MakeEntityAddress(1, 1, 0, 0, 0), "1", "", "", 20},
        {MakeEntityAddress(1, 1, 2, 0, 0), "1", "B", "", 1},
        {MakeEntityAddress(1, 1, 1, 3, 0), "1", "A", "3", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        dlg.ShowNe(7);
        dlg.ShowEntity(c.address);
        EXPECT_EQ(dlg.GetNeName(), "Harbour-7");
        EXPECT_EQ(Text(IDC_INDICATOR_NE), "Harbour-7");
        EXPECT_EQ(Text(IDC_INDICATOR_SHELF), c.shelf);
        EXPECT_EQ(Text(IDC_INDICATOR_SLOT), c.slot);
        EXPECT_EQ(Text(IDC_INDICATOR_PORT), c.port);
        EXPECT_EQ(dlg.GetShelfName(), c.shelf);
        EXPECT_EQ(dlg.GetSlotName(), c.slot);
        EXPECT_EQ(dlg.GetPortName(), c.port);
        const CEntityModel* model = app.FindEntityModel(GetEntityTypeByAddress(ne, c.address));
        EXPECT_EQ(Text(IDC_INDICATOR_MODEL), model != nullptr ? model->GetDisplayName() : "");
        // The model text above is compared with the result of this same lookup, so the type is
        // also checked against the table; otherwise a wrong type would go unnoticed on both sides.
        EXPECT_EQ(GetEntityTypeByAddress(ne, c.address), c.modelType);
        EXPECT_TRUE(Shown(IDC_INDICATOR_PORT));
        EXPECT_FALSE(Shown(IDC_INDICATOR_LONGITUDE));
    }
    ui::test::SaveWindowPng(dlg, test::PicturePath("location-indicator.png"));

    // The same entity again changes nothing.
    dlg.SetDlgItemText(IDC_INDICATOR_PORT, "marked");
    dlg.ShowEntity(MakeEntityAddress(1, 1, 1, 3, 0));
    EXPECT_EQ(Text(IDC_INDICATOR_PORT), "marked");

    // Another NE: the names go; an NE that is gone shows nothing.
    dlg.ShowNe(8);
    EXPECT_EQ(Text(IDC_INDICATOR_NE), "");
    EXPECT_EQ(dlg.GetNeName(), "");
    EXPECT_EQ(Text(IDC_INDICATOR_PORT), "");
    EXPECT_EQ(dlg.GetPortName(), "");
    dlg.ShowEntity(MakeEntityAddress(1, 1, 1, 3, 0));
    EXPECT_EQ(Text(IDC_INDICATOR_SHELF), "");
    EXPECT_EQ(dlg.GetEntity().Index(), 0u) << "no entity is kept for an NE that is not there";
}

// Complements the check with the marked text above: repeating an entity may skip writing its
// texts, but it must still switch the rows when a map position was shown in between.
TEST_F(LocationIndicatorTest, WhicheverRanLastDecidesTheRows)
{
    dlg.ShowNe(7);
    dlg.ShowEntity(MakeEntityAddress(1, 1, 0, 0, 0));
    dlg.ShowMapPosition(1.0f, 2.0f, 100);
    EXPECT_TRUE(Shown(IDC_INDICATOR_LATITUDE));
    EXPECT_FALSE(Shown(IDC_INDICATOR_SHELF));
    // The same entity again still brings the entity rows back.
    dlg.ShowEntity(MakeEntityAddress(1, 1, 0, 0, 0));
    EXPECT_TRUE(Shown(IDC_INDICATOR_SHELF));
    EXPECT_FALSE(Shown(IDC_INDICATOR_LATITUDE));
    EXPECT_EQ(Text(IDC_INDICATOR_SHELF), "1");
}

// The fake link supplies the selection that the view would otherwise get from the frame, and the
// frame notes the commands that reach it in its commands list. The view is destroyed before the
// frame that holds it.
class TopoViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(frame.Create("Ovram", 0, {400, 300})); }
    void TearDown() override
    {
        view.DestroyWindow();
        frame.DestroyWindow();
    }

    CManagerApp app;
    test::CommandFrame frame;
    test::ViewFrameFake link;
    CTopoView view;
};

TEST_F(TopoViewTest, FollowsTheFramesSelectionMadeElsewhereAndKeepsItsCommand)
{
    view.SetFrameLink(&link);
    ASSERT_TRUE(view.CreateView(frame));
    EXPECT_EQ(view.GetViewCode(), kViewTopology);
    // The source names the view in which the selection was made. It differs from the view's own
    // code here, so Refresh() takes over the location, the NE, the entity and the user name.
    link.source = kViewLocationTree;
    link.location = 3;
    link.ne = 7;
    link.address = MakeEntityAddress(1, 1, 0, 0, 0);
    link.user = "viewer";
    view.Refresh();
    EXPECT_EQ(view.GetLocationId(), 3);
    EXPECT_EQ(view.GetNeId(), 7);
    EXPECT_EQ(view.GetEntity().Index(), EntityAddressToIndex(&link.address));
    EXPECT_EQ(view.GetUserName(), "viewer");

    // Its own selection it does not take again.
    link.source = kViewTopology;
    link.location = 9;
    view.Refresh();
    EXPECT_EQ(view.GetLocationId(), 3);

    // Both commands are sent to the frame and count as handled. The view takes ID_TOPO_IDLE first,
    // so the frame's list stays empty, while ID_EXPORT passes the view and arrives in the list.
    ASSERT_TRUE(frame.SendCommand(ID_TOPO_IDLE, ui::CMD_MENU));
    EXPECT_TRUE(frame.commands.empty()) << "the view keeps its one command";
    ASSERT_TRUE(frame.SendCommand(ID_EXPORT, ui::CMD_MENU));
    EXPECT_EQ(frame.commands, std::vector<int>{ID_EXPORT});
}

} // namespace
} // namespace ovram
