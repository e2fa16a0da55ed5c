// The rack and map views in the running main frame: registered by their
// codes, put into the right pane by the view tabs and refreshed by the
// frame's tick. An alarm notification shows on the port by the next refresh,
// the card's menu comes from the frame's model menu, the map selects the
// frame's NE, and a double click on it or Frame View from its menu opens
// the rack.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/FrameView.h"
#include "app/GeoView.h"
#include "core/EntityAlarmRecord.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"
#include "kit/KDialog.h"
#include "platform/Menu.h"
#include "res/ids/Menus.h"
#include "res/ids/RackMap.h"
#include "tests/app/RackFixture.h"

namespace ovram {
namespace {

constexpr ui::Color kCriticalLed = 0x0000EB;

constexpr const char* kBoardSettingDialog = "CBoardSettingListDlg";

class RackMapFrameTest : public test::ViewFixture {
protected:
    void SetUp() override
    {
        test::ViewFixture::SetUp();
        RegisterRackAndMapViews();
        // One command of the card's menu that the program serves: its row's
        // dialog class registered (a stand-in that opens nothing).
        RegisterCommandDialog(kBoardSettingDialog, [](const CommandContext&) { return std::unique_ptr<CKDialog>(); });
        // The whole frame this time: bars, splitters and views.
        frame.DestroyWindow();
        ASSERT_TRUE(frame.LoadFrame());
        frame.KillTimer(CMainFrame::kTickTimer);
        ne = AddNe(1, test::kNeSmall, "DSL-2000");
        Plug(ne, 1, 1, test::kCardAdsl48);
    }
    void TearDown() override
    {
        CMainFrame::RegisterView(kViewRack, nullptr);
        CMainFrame::RegisterView(kViewMap, nullptr);
        RegisterCommandDialog(kBoardSettingDialog, CommandDialogFactory{});
        test::ViewFixture::TearDown();
    }

    // Waits until every view of the frame has had its first show.
    void Settle()
    {
        ASSERT_TRUE(test::WaitFor([this] {
            ui::ProcessEvents(5);
            for (CKFormView* v : {frame.GetTreeView(), frame.GetSummaryView(), frame.GetRightView()})
                if (v == nullptr || v->IsFirstShowDone() == 0)
                    return false;
            return true;
        }));
    }

    // One refresh of the frame, as its tick gives it.
    void Refresh()
    {
        frame.OnTimer(CMainFrame::kRefreshNowTimer);
        frame.KillTimer(CMainFrame::kTickTimer);
        ui::ProcessEvents(10);
    }

    void SelectNe()
    {
        const EntityAddress neLevel = MakeEntityAddress(1, 0, 0, 0, 0);
        frame.SetSelectedNe(ne->neId, &neLevel);
    }

    CNeRecord* ne = nullptr;
};

TEST_F(RackMapFrameTest, TheRackShowsAnAlarmByTheNextRefreshAndOpensTheCardsMenu)
{
    SelectNe();
    frame.SetViewTabs(kSelNe, kViewRack);
    EXPECT_EQ(frame.GetRightViewCode(), kViewRack);
    auto* rack = dynamic_cast<CFrameView*>(frame.GetRightView());
    ASSERT_NE(rack, nullptr) << "the registered rack view, not a stand-in";
    Settle();
    Refresh();
    const EntityAddress port = MakeEntityAddress(1, 1, 1, 3, 0);
    const SkinArea area = rack->GetEntityRect(port);
    ASSERT_FALSE(area.IsEmpty());
    const auto ledPixels = [&](ui::Color c) {
        const ui::Image shot = rack->Grab();
        int n = 0;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.left + area.Width() / 3; ++x)
                n += shot.Pixel(x, y) == c;
        return n;
    };
    EXPECT_EQ(ledPixels(kCriticalLed), 0);

    // The server reports a critical alarm on the port.
    EntityAlarmRecord alarm{};
    alarm.entityIndex = EntityAddressToIndexByValue(port);
    alarm.alarmBits = 0x2;
    alarm.severity = kSeverityCritical;
    alarm.serviceEffect = 1;
    alarm.detectedType = alarm.provisionedType = 64;
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsReply, kTableAlarmNotification, sizeof alarm, &alarm, ne->neId);
    EXPECT_EQ(app.ApplyServerNotification(&msg), 1);
    Refresh();
    EXPECT_GT(ledPixels(kCriticalLed), 0) << "the port's LED is red after one refresh";
    EXPECT_TRUE(rack->Grab().SavePng(Picture("frame-rack-alarm.png")));

    // The right button over the card opens its model's menu: what the
    // program serves is live, what nothing serves (Reset) greyed, as in the
    // main menu.
    const SkinArea card = rack->GetEntityRect(MakeEntityAddress(1, 1, 1, 0, 0));
    ui::test::MouseAt(*rack, ui::MouseEvent::Kind::Move, {card.left + 2, card.top + 2});
    std::vector<std::string> items;
    bool boardSettingLive = false;
    bool resetLive = true;
    ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
        for (int i = 0; i < menu.GetItemCount(); ++i)
            items.push_back(menu.GetItemText(i));
        boardSettingLive = menu.IsItemEnabled(ID_BOARD_SETTING);
        resetLive = menu.IsItemEnabled(ID_RESET);
        return 0;
    });
    ui::test::MouseAt(*rack, ui::MouseEvent::Kind::ContextMenu, {card.left + 2, card.top + 2});
    ui::SetPopupMenuAnswerer(nullptr);
    EXPECT_NE(std::find(items.begin(), items.end(), "&Board Setting"), items.end());
    EXPECT_TRUE(boardSettingLive);
    EXPECT_FALSE(resetLive);
    EXPECT_EQ(frame.GetActiveView(), rack) << "the frame's commands go to the view worked in";

    // A port's menu likewise: every item either served or greyed.
    const SkinArea portArea = rack->GetEntityRect(port);
    ui::test::MouseAt(*rack, ui::MouseEvent::Kind::Move, {portArea.left + 1, portArea.top + 1});
    std::vector<int> live;
    std::vector<int> greyed;
    ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
        for (int i = 0; i < menu.GetItemCount(); ++i)
            if (const int command = menu.GetItemCommand(i); command != 0)
                (menu.IsItemEnabled(command) ? live : greyed).push_back(command);
        return 0;
    });
    ui::test::MouseAt(*rack, ui::MouseEvent::Kind::ContextMenu, {portArea.left + 1, portArea.top + 1});
    ui::SetPopupMenuAnswerer(nullptr);
    EXPECT_FALSE(greyed.empty()) << "the port's menu opened";
    for (int command : live)
        EXPECT_TRUE(frame.IsCommandAvailable(command)) << "command " << command << " is live and nothing serves it";
}

// A view is no dialog: Enter and Esc pressed in any of them leave every view
// in its place.
TEST_F(RackMapFrameTest, EnterAndEscInAViewLeaveItInPlace)
{
    SelectNe();
    for (std::uint8_t right : {kViewRack, kViewMap}) {
        frame.SetViewTabs(kSelNe, right);
        Settle();
        Refresh();
        for (CKFormView* view : {frame.GetTreeView(), frame.GetSummaryView(), frame.GetRightView()}) {
            ASSERT_NE(view, nullptr);
            SCOPED_TRACE(static_cast<int>(view->GetViewCode()));
            for (const char* key : {"Escape", "Return"}) {
                ui::test::PressKey(*view, key);
                ui::ProcessEvents(10);
                Refresh();
                EXPECT_TRUE(view->Exists()) << key;
                EXPECT_TRUE(view->IsVisible()) << key;
            }
        }
        EXPECT_EQ(frame.GetRightViewCode(), right);
    }
}

// The NE stands for everything in it: an alarm of a port or a card shows on
// the NE's icon (tree and map) and on the card that holds the port.
TEST_F(RackMapFrameTest, AlarmsOfCardsAndPortsReachTheNeAndTheCard)
{
    SelectNe();
    frame.SetViewTabs(kSelNe, kViewRack);
    auto* rack = dynamic_cast<CFrameView*>(frame.GetRightView());
    ASSERT_NE(rack, nullptr);
    Settle();
    Refresh();
    const CEntityModel* model = app.FindEntityModel(ne->root.GetDetectedType());
    ASSERT_NE(model, nullptr);
    const int greenIcon = frame.GetNeIcon(ne, 0);
    ASSERT_EQ(greenIcon, model->GetIcon(0)) << "no alarm yet";
    const EntityAddress cardAddress = MakeEntityAddress(1, 1, 1, 0, 0);
    const EntityAddress portAddress = MakeEntityAddress(1, 1, 1, 5, 0);
    const SkinArea cardArea = rack->GetEntityRect(cardAddress);
    const SkinArea portArea = rack->GetEntityRect(portAddress);
    ASSERT_FALSE(cardArea.IsEmpty());
    // Critical pixels of the card outside its ports' row of LEDs.
    const auto cardLedPixels = [&] {
        const ui::Image shot = rack->Grab();
        int n = 0;
        for (int y = cardArea.top; y <= cardArea.bottom; ++y)
            for (int x = cardArea.left; x <= cardArea.right; ++x)
                if (y < portArea.top || y > portArea.bottom)
                    n += shot.Pixel(x, y) == kCriticalLed;
        return n;
    };
    const int quiet = cardLedPixels();
    const auto notify = [&](const EntityAddress& a, std::uint32_t type, std::uint32_t bits, int severity) {
        EntityAlarmRecord alarm{};
        alarm.entityIndex = EntityAddressToIndexByValue(a);
        alarm.alarmBits = bits;
        alarm.severity = severity;
        alarm.serviceEffect = 1;
        alarm.detectedType = alarm.provisionedType = static_cast<std::int32_t>(type);
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsReply, kTableAlarmNotification, sizeof alarm, &alarm, ne->neId);
        EXPECT_EQ(app.ApplyServerNotification(&msg), 1);
        Refresh();
    };
    const std::uint32_t cardType = FindEntityByAddress(ne, cardAddress)->GetDetectedType();
    struct Step {
        const char* what;
        EntityAddress address;
        std::uint32_t type;
        std::uint32_t bits;
        int severity;
        int neState;   // the icon state of the NE afterwards
        bool cardLit;  // the card shows a critical indicator
    } const steps[] = {
        {"a major port alarm", portAddress, 64, 0x2, kSeverityMajor, kSeverityMajor, false},
        {"a critical card alarm on top", cardAddress, cardType, 0x4, kSeverityCritical, kSeverityCritical, true},
        {"the card's alarm cleared", cardAddress, cardType, 0, 0, kSeverityMajor, false},
        {"the port's cleared", portAddress, 64, 0, 0, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        notify(s.address, s.type, s.bits, s.severity);
        EXPECT_EQ(frame.GetNeIcon(ne, 0), model->GetIcon(s.neState)) << "the NE's icon in the tree and on the map";
        if (s.cardLit)
            EXPECT_GT(cardLedPixels(), quiet) << "the card's indicator";
        else
            EXPECT_EQ(cardLedPixels(), quiet);
    }
    EXPECT_TRUE(rack->Grab().SavePng(Picture("frame-rack-card-alarm.png")));
}

TEST_F(RackMapFrameTest, TheMapSelectsTheFramesNeAndADoubleClickOpensItsRack)
{
    SelectNe();
    frame.SetViewTabs(kSelNe, kViewMap);
    auto* map = dynamic_cast<CGeoView*>(frame.GetRightView());
    ASSERT_NE(map, nullptr);
    Settle();
    Refresh();
    const ui::DiagramNode node = map->FindNeNode(ne->neId);
    ASSERT_NE(node, 0u);
    EXPECT_TRUE(map->GetDiagram().IsNodeSelected(node));
    EXPECT_TRUE(frame.Grab().SavePng(Picture("frame-map.png")));

    // A double click on the NE asks for its rack.
    const ui::RectF r = map->GetDiagram().NodeRect(node);
    const ui::PointF scroll = map->GetDiagram().ScrollOffset();
    const ui::Point at{static_cast<int>(r.left + r.width / 2 - scroll.x), static_cast<int>(r.top + r.height / 2 - scroll.y)};
    ui::test::ClickDiagram(map->GetDiagram(), at, 1, true);
    EXPECT_EQ(frame.GetRightViewCode(), kViewRack);
    Refresh(); // the map view goes
    EXPECT_NE(dynamic_cast<CFrameView*>(frame.GetRightView()), nullptr);

    // Back on the map, Frame View from the NE's pop-up menu does the same.
    frame.SetViewTabs(kSelNe, kViewMap);
    map = dynamic_cast<CGeoView*>(frame.GetRightView());
    ASSERT_NE(map, nullptr);
    Settle();
    Refresh();
    int offered = 0;
    ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
        offered = menu.IsItemEnabled(ID_FRAME_VIEW) ? ID_FRAME_VIEW : 0;
        return ID_FRAME_VIEW;
    });
    ui::test::ClickDiagram(map->GetDiagram(), at, 2);
    ui::SetPopupMenuAnswerer(nullptr);
    EXPECT_EQ(offered, ID_FRAME_VIEW);
    EXPECT_EQ(frame.GetRightViewCode(), kViewRack);
}

} // namespace
} // namespace ovram
