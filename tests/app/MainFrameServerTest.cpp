// The main frame against the server simulator over real sockets: what a
// selection sends, and the refresh cycle's link pane.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameView.h"
#include "app/GeoView.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "comm/EmsNetDrv.h"
#include "comm/NetDrvHooks.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "platform/Application.h"
#include "tests/app/AppFixture.h"
#include "tools/server_sim/SimServer.h"

namespace ovram {
namespace {

// Counts the PDUs the driver sends.
class SentPdus : public comm::IPduLogSink {
public:
    int LogEmsPdu(const uint8_t*, std::size_t, int direction, int) override
    {
        if (direction == 1)
            sent.fetch_add(1);
        return 0;
    }
    std::atomic<int> sent{0};
};

class MainFrameServer : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        sim::SimOptions o;
        o.port = 0;
        o.controlPort = 0;
        o.dataFile = test::SourcePath("tools/server_sim/network.dat");
        server_ = std::make_unique<sim::SimServer>(o);
        std::string error;
        ASSERT_TRUE(server_->Start(&error)) << error;
        for (auto [section, key, value] :
             {std::tuple{"SYSTEM", "SERVERIP", std::string("127.0.0.1")}, {"SYSTEM", "DIRECTCONTROL", std::string("0")},
              {"LINK", "SERVERPORT", std::to_string(server_->Port())},
              {"LINK", "SERVERTRAPPORT", std::to_string(test::FreeUdpPort())}})
            SetIni(section, key, value);
        CManagerApp& a = MakeApp();
        ASSERT_EQ(a.LoadSettings(1), 1);
        router_.On(IDD_LOGIN, TypeLogin("admin", "admin"));
        ASSERT_EQ(a.Login("admin"), 1);
        driver_ = dynamic_cast<comm::CEmsNetDrv*>(a.GetCommDriver());
        ASSERT_NE(driver_, nullptr);
        driver_->SetPduLog(&pdus_);
    }
    void TearDown() override
    {
        if (driver_ != nullptr)
            driver_->SetPduLog(nullptr);
        frame_.reset();
        AppFixture::TearDown();
        server_->Stop();
    }

    CMainFrame& Frame()
    {
        if (frame_ == nullptr) {
            frame_ = std::make_unique<CMainFrame>();
            EXPECT_TRUE(frame_->LoadFrame());
            frame_->KillTimer(CMainFrame::kTickTimer);
        }
        return *frame_;
    }

    test::ModalRouter router_;
    std::unique_ptr<sim::SimServer> server_;
    comm::CEmsNetDrv* driver_ = nullptr;
    SentPdus pdus_;
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameServer, ANewlySelectedNeAsksForItsAlarmsAndBoardsOnce)
{
    CMainFrame& f = Frame();
    CNeRecord* ne = app->FindNe(1);
    ASSERT_NE(ne, nullptr);
    ne->state = 0;
    ne->root.SetInService(1);
    struct Step {
        const char* what;
        std::uint32_t neId;
        EntityAddress address;
        int sent;
    };
    const Step steps[] = {
        {"a new NE in service: alarms and boards", 1, MakeEntityAddress(1, 0, 0, 0, 0), 2},
        {"the same NE with another entity: nothing", 1, MakeEntityAddress(1, 1, 2, 0, 0), 0},
        {"an NE the store does not hold: nothing", 77, EntityAddress{}, 0},
    };
    for (const Step& s : steps) {
        const int before = pdus_.sent.load();
        f.SetSelectedNe(s.neId, &s.address);
        // They go out once the selection's own work is done, with the
        // message it posts: requests that were not due would go with them.
        if (s.sent > 0) {
            EXPECT_TRUE(test::PumpUntil([&] { return pdus_.sent.load() - before >= s.sent; })) << s.what;
        }
        ui::ProcessEvents(50);
        EXPECT_EQ(pdus_.sent.load() - before, s.sent) << s.what;
    }
}

// The sample network's NEs each stand in a place of their own, and on the
// map each of its locations is drawn on (the sample maps of data/) no marker
// hides another: places a few degrees apart still overlap on a map too
// coarse for them.
TEST_F(MainFrameServer, TheSampleNesStandApartOnTheMap)
{
    std::vector<std::pair<float, float>> places;
    for (const std::uint32_t id : {1u, 2u, 3u}) {
        const CNeRecord* ne = app->FindNe(id);
        ASSERT_NE(ne, nullptr) << id;
        EXPECT_TRUE(ne->mapX != 0.0f || ne->mapY != 0.0f) << "NE " << id << " at 0, 0";
        EXPECT_LE(std::abs(ne->mapX), 180.0f);
        EXPECT_LE(std::abs(ne->mapY), 90.0f);
        places.emplace_back(ne->mapX, ne->mapY);
    }
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            EXPECT_NE(places[i], places[j]) << "NEs " << i + 1 << " and " << j + 1 << " share a place";

    RegisterRackAndMapViews();
    struct Unregister {
        ~Unregister()
        {
            CMainFrame::RegisterView(kViewRack, nullptr);
            CMainFrame::RegisterView(kViewMap, nullptr);
        }
    } unregister;
    CMainFrame& f = Frame();
    const auto apart = [](const ui::RectF& a, const ui::RectF& b) {
        return a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
               b.top + b.height <= a.top;
    };
    for (const std::uint32_t location : {1u, 2u, 3u}) {
        SCOPED_TRACE("location " + std::to_string(location));
        f.SetSelectedLocation(location);
        f.SetViewTabs(kSelLocation, kViewMap);
        auto* map = dynamic_cast<CGeoView*>(f.GetRightView());
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return map->IsFirstShowDone() != 0;
        }, test::kFunctionWait));
        map->Refresh();
        std::vector<std::pair<std::uint32_t, ui::RectF>> markers;
        for (const std::uint32_t id : {1u, 2u, 3u})
            if (const ui::DiagramNode node = map->FindNeNode(id); node != 0)
                markers.emplace_back(id, map->GetDiagram().NodeRect(node));
        EXPECT_FALSE(markers.empty()) << "the location's NEs on its map";
        for (std::size_t i = 0; i < markers.size(); ++i)
            for (std::size_t j = i + 1; j < markers.size(); ++j)
                EXPECT_TRUE(apart(markers[i].second, markers[j].second))
                    << "the markers of NEs " << markers[i].first << " and " << markers[j].first << " overlap";
    }
}

// Selecting an NE puts its shelf and cards in place from the server's
// answers, without an alarm or a synchronisation: each as planned as found,
// so the rack shows it plainly (no mismatch marks).
TEST_F(MainFrameServer, ASelectedNesCardsAreInPlaceAtOnce)
{
    CMainFrame& f = Frame();
    const EntityAddress neLevel = MakeEntityAddress(1, 0, 0, 0, 0);
    // As the location tree selects it: inside the views' refresh, with the
    // data lock held.
    ASSERT_EQ(app->LockData(5000), 1);
    f.SetSelectedNe(1, &neLevel);
    app->UnlockData();
    struct Card {
        std::uint32_t index;
        std::uint32_t type;
    } const cards[] = {{10000, 20}, {10100, 1148}, {10500, 2102}};
    std::string seen;
    const bool placed = test::WaitFor([&] {
        ui::ProcessEvents(10);
        (void)app->ApplyServerNotification(nullptr); // what the frame's tick drains
        if (app->LockData(1000) != 1)
            return false;
        bool all = true;
        seen.clear();
        for (const Card& c : cards) {
            const CEntityNode* node = FindEntityByIndex(app->FindNe(1), c.index);
            const bool ok = node != nullptr && node->GetDetectedType() == c.type && node->GetProvisionState() == 0;
            seen += std::to_string(c.index) + (ok ? " placed; " : " not placed; ");
            all = all && ok;
        }
        app->UnlockData();
        return all;
    }, std::chrono::seconds(20));
    EXPECT_TRUE(placed) << seen;
}

TEST_F(MainFrameServer, LinkPaneShowsTheDriversState)
{
    CMainFrame& f = Frame();
    EXPECT_EQ(f.GetPaneText(2), "Disconnect (127.0.0.1)") << "until the first tick";
    f.PostMessage(ui::WM_TIMER, CMainFrame::kRefreshNowTimer);
    ui::ProcessEvents();
    EXPECT_EQ(f.GetPaneText(2), "Connected (127.0.0.1)");
}

} // namespace
} // namespace ovram
