// The map view: NEs stand on the location's map at their longitude and
// latitude in their state's icon and colour, follow the data store, are
// chosen by clicks and found by name; a drag is saved to the server
// simulator (only with the right to modify NEs, and with the credentials in
// no log) and put back where the server placed the NE; the diagram is
// exported as a picture.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GeoView.h"
#include "comm/EmsCatalogue.h"
#include "comm/EmsPdu.h"
#include "comm/TypedRequest.h"
#include "core/PathUtil.h"
#include "core/wire/layouts/LocationRecords.h"
#include "platform/FileDialog.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/RackMap.h"
#include "res/ids/ShellMenuIds.h"
#include "res/ids/Views.h"
#include "tests/app/RackFixture.h"
#include "tests/comm/SimHarness.h"

namespace ovram {
namespace {

constexpr ui::Size kViewSize{700, 500};
// A point of the view where no NE stands in any test.
constexpr ui::Point kEmptySpace{600, 450};
// Europe is 40 by 25 degrees on a 400 by 250 picture: 10 pixels a degree.
constexpr float kWest = -10, kEast = 30, kNorth = 60, kSouth = 35;
constexpr double kScale = 10;
constexpr ui::Color kEuropeColor = 0x40A060;
// The server's class of the NE table.
constexpr std::uint16_t kNeClass = 21;

// Maps and locations: North (1) uses the Europe map, Harbour (2) lies
// below North, East (3) has no map of its own and the root map has no picture.
template <class Base>
class GeoFixtureOn : public test::ViewFixtureOn<Base> {
protected:
    void SetUp() override
    {
        test::ViewFixtureOn<Base>::SetUp();
        folder = this->dir.Path();
        ASSERT_TRUE(ui::Image(400, 250, kEuropeColor).SaveBmp((folder / "Europe.bmp").string()));
        const std::string maps = "[SYSTEM]\nMAPDEF=World,-180,180,90,-90,.\\None.bmp\n[MAP]\nMAPCNT=1\n"
                                 "MAP1=1,Europe,-10,30,60,35,.\\Europe.bmp\n";
        ASSERT_EQ(this->app.LoadMapsFromText(maps, false), 0);
        ASSERT_EQ(this->app.MapCount(), 1);
        AddLocation(1, 0, "North", 1);
        AddLocation(2, 1, "Harbour", 0);
        AddLocation(3, 0, "East", 0);
    }
    void AddLocation(std::uint32_t id, std::uint32_t parent, const char* name, std::uint32_t map)
    {
        CLocationRecord l(id, name, "", 0);
        l.mapId = map;
        ASSERT_EQ(this->app.AddLocation(&l), 0);
        ASSERT_EQ(this->app.FindLocation(id)->SetParentId(parent), 0);
    }

    void ShowAt(std::uint32_t location)
    {
        this->frame.SetSelectedLocation(location);
        this->Show(view, kViewSize);
        ASSERT_TRUE(view.GetDiagram().Exists());
    }

    // Where the view puts a point of the map: the picture's pixels.
    static ui::PointF Pixel(float x, float y) { return {(x - kWest) * kScale, (kNorth - y) * kScale}; }
    ui::PointF CentreOf(std::uint32_t neId)
    {
        const ui::RectF r = view.GetDiagram().NodeRect(view.FindNeNode(neId));
        return {r.left + r.width / 2, r.top + r.height / 2};
    }
    ui::Point ClientCentreOf(std::uint32_t neId)
    {
        const ui::PointF c = CentreOf(neId);
        const ui::PointF scroll = view.GetDiagram().ScrollOffset();
        return {static_cast<int>(c.x - scroll.x), static_cast<int>(c.y - scroll.y)};
    }

    // Right-clicks at a point of the view and chooses `command` from the
    // pop-up menu it shows (nothing when that item is greyed or absent);
    // returns the commands the menu offered.
    std::vector<int> ChooseFromPopup(ui::Point at, int command)
    {
        std::vector<int> offered;
        ui::SetPopupMenuAnswerer([&](const ui::Menu& menu) {
            for (int i = 0; i < menu.GetItemCount(); ++i)
                if (menu.GetItemCommand(i) != 0)
                    offered.push_back(menu.GetItemCommand(i));
            return command;
        });
        ui::test::ClickDiagram(view.GetDiagram(), at, 2);
        ui::SetPopupMenuAnswerer({});
        return offered;
    }

    std::filesystem::path folder;
    CGeoView view;
};

using GeoViewTest = GeoFixtureOn<::testing::Test>;

TEST_F(GeoViewTest, NesStandAtTheirCoordinatesOnTheLocationsMap)
{
    AddNe(1, test::kNeSmall, "Alpha", 1, 0, 50);
    AddNe(2, test::kNeSmall, "Beyond", 1, 45, 20);  // east and south of the map
    AddNe(3, test::kNeLarge, "Cove", 2, 10, 40);    // in a sub-location
    AddNe(4, test::kNeSmall, "Delta", 3, 100, 10);  // another location
    ShowAt(1);
    EXPECT_EQ(view.GetMapId(), 1u);
    EXPECT_DOUBLE_EQ(view.PixelsPerDegreeX(), kScale);
    EXPECT_EQ(view.GetDiagram().BackgroundSize(), (ui::Size{400, 250}));
    const ui::Image shot = view.GetDiagram().Render();
    EXPECT_TRUE(shot.SavePng(Picture("geo-north.png")));
    EXPECT_EQ(shot.Pixel(395, 5), kEuropeColor);

    // The corner node, then the NEs of the location and its sub-locations in name order.
    ui::Diagram& d = view.GetDiagram();
    ASSERT_EQ(d.NodeCount(), 4);
    EXPECT_TRUE(d.IsNodeHidden(d.NodeAt(0)));
    EXPECT_EQ(d.NodeText(d.NodeAt(1)), "Alpha");
    EXPECT_EQ(d.NodeTip(d.NodeAt(1)), "127.0.0.11");
    EXPECT_EQ(d.NodeKey(d.NodeAt(1)), "N1");
    EXPECT_EQ(d.NodeData(d.NodeAt(3)), 3);
    struct Case {
        std::uint32_t ne;
        ui::PointF centre;
    } cases[] = {
        {1, Pixel(0, 50)},
        {2, Pixel(kEast, kSouth)}, // at the nearest edge of the picture
        {3, Pixel(10, 40)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CentreOf(c.ne).x, c.centre.x, 0.5) << c.ne;
        EXPECT_NEAR(CentreOf(c.ne).y, c.centre.y, 0.5) << c.ne;
    }
    EXPECT_EQ(view.FindNeNode(4), 0u);

    // Without sub-locations Cove goes.
    view.GetSettings().includeSubLocations = 0;
    view.RebuildNodes(CGeoView::kMapPosition);
    EXPECT_EQ(view.FindNeNode(3), 0u);
    EXPECT_NE(view.FindNeNode(1), 0u);

    // Maps edited in the options: the diagram is built once anew.
    view.GetDiagram().SetNodeRect(view.FindNeNode(1), {300, 200, 40, 30});
    app.mapsChanged = 1;
    view.Refresh();
    EXPECT_NEAR(CentreOf(1).x, Pixel(0, 50).x, 0.5) << "rebuilt from the map positions";
    EXPECT_EQ(app.mapsChanged.load(), 0);

    // A location without a map shows the root map; without a picture it is
    // 720 by 360 pixels, 2 a degree.
    frame.SetSelectedLocation(3);
    frame.SetSelectionSource(kViewLocationTree);
    view.Refresh();
    EXPECT_EQ(view.GetMapId(), 0u);
    EXPECT_DOUBLE_EQ(view.PixelsPerDegreeX(), 2);
    EXPECT_DOUBLE_EQ(view.PixelsPerDegreeY(), 2);
    EXPECT_NEAR(CentreOf(4).x, (100 + 180) * 2, 0.5);
    EXPECT_NEAR(CentreOf(4).y, (90 - 10) * 2, 0.5);
    EXPECT_EQ(view.FindNeNode(1), 0u);
}

// The first view after log-on is the root map of the sample's map file,
// with every NE of the simulator's sample network below it: each NE stands
// apart from the others there (at 2 pixels a degree the offices' NEs stood
// on each other, one hidden).
TEST_F(GeoViewTest, TheSampleNetworksFirstViewShowsEveryNeApart)
{
    std::filesystem::create_directories(folder / "Map");
    for (const char* file : {"Map.dat", "Eurasia.png", "Europe.bmp", "Asia.bmp"})
        std::filesystem::copy_file(test::SourcePath(std::string("data/Map/") + file), folder / "Map" / file,
                                   std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(app.LoadMaps((folder / "Map" / "Map.dat").string(), false), 0);
    // The NEs and where they stand, as tools/server_sim/network.dat has them.
    std::ifstream network(test::SourcePath("tools/server_sim/network.dat"));
    std::string line;
    std::uint32_t id = 0;
    while (std::getline(network, line)) {
        if (line.rfind("ne ", 0) != 0)
            continue;
        // Its words are key=value; these values hold no blank.
        std::map<std::string, std::string> fields;
        std::istringstream words(line);
        for (std::string word; words >> word;)
            if (const std::size_t eq = word.find('='); eq != std::string::npos)
                fields[word.substr(0, eq)] = word.substr(eq + 1);
        AddNe(++id, test::kNeSmall, fields["name"].c_str(), 1, std::stof(fields["x"]), std::stof(fields["y"]));
    }
    ASSERT_EQ(id, 3u) << "the sample network's NEs";
    ShowAt(0);
    ui::Diagram& d = view.GetDiagram();
    std::vector<ui::RectF> rects;
    for (std::uint32_t ne = 1; ne <= id; ++ne) {
        ASSERT_NE(view.FindNeNode(ne), 0u) << ne;
        rects.push_back(d.NodeRect(view.FindNeNode(ne)));
    }
    EXPECT_TRUE(d.Render().SavePng(Picture("geo-sample-root.png")));
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            const ui::RectF& p = rects[a];
            const ui::RectF& q = rects[b];
            const bool apart = p.left + p.width <= q.left || q.left + q.width <= p.left ||
                               p.top + p.height <= q.top || q.top + q.height <= p.top;
            EXPECT_TRUE(apart) << "NEs " << a + 1 << " and " << b + 1 << " stand on each other";
        }
}

// The scrollable area is the map's own, however the view came to it: after a
// map larger than the view, a smaller one scrolls no further than a view
// opened on it (the area kept the larger map's corner, and a pointer over
// empty space beyond the smaller picture was taken for a place on it).
TEST_F(GeoViewTest, TheScrollableAreaFollowsTheMapShown)
{
    // A root map larger than the view: the world at 5 pixels a degree.
    ASSERT_TRUE(ui::Image(1800, 900, 0x3060C0).SaveBmp((folder / "Large.bmp").string()));
    const std::string maps = "[SYSTEM]\nMAPDEF=World,-180,180,90,-90,.\\Large.bmp\n[MAP]\nMAPCNT=1\n"
                             "MAP1=1,Europe,-10,30,60,35,.\\Europe.bmp\n";
    ASSERT_EQ(app.LoadMapsFromText(maps, false), 0);
    AddNe(1, test::kNeSmall, "Alpha", 1, 0, 50);
    AddNe(2, test::kNeSmall, "Delta", 3, 100, 10);
    struct Case {
        const char* what;
        std::uint32_t from, to;
    } cases[] = {
        {"from the large root map to Europe", 3, 1},
        {"from Europe to the large root map", 1, 3},
        {"from the large root map to the root map again", 0, 3},
    };
    for (const Case& c : cases) {
        CGeoView moved;
        frame.SetSelectedLocation(c.from);
        Show(moved, kViewSize);
        const ui::Size before = moved.GetDiagram().Extent();
        frame.SetSelectedLocation(c.to);
        frame.SetSelectionSource(kViewLocationTree);
        moved.Refresh();
        CGeoView fresh;
        Show(fresh, kViewSize);
        EXPECT_EQ(moved.GetMapId(), fresh.GetMapId()) << c.what;
        const ui::Size now = moved.GetDiagram().Extent();
        const ui::Size opened = fresh.GetDiagram().Extent();
        EXPECT_TRUE(now.cx == opened.cx && now.cy == opened.cy)
            << c.what << ": " << now.cx << " by " << now.cy << ", opened on it " << opened.cx << " by "
            << opened.cy << " (the map before spanned " << before.cx << " by " << before.cy << ")";
    }
}

TEST_F(GeoViewTest, NodesWearTheirNesIconAndColourAndFollowTheStore)
{
    CNeRecord* alpha = AddNe(1, test::kNeSmall, "Alpha", 1, 0, 50);
    CNeRecord* bravo = AddNe(2, test::kNeLarge, "Bravo", 1, 20, 40);
    alpha->root.SetSeverity(kSeverityCritical);
    alpha->SetNeSeverity(kSeverityCritical);
    ShowAt(1);
    ui::Diagram& d = view.GetDiagram();
    for (CNeRecord* ne : {alpha, bravo}) {
        const ui::DiagramNode node = view.FindNeNode(ne->neId);
        EXPECT_EQ(d.NodePicture(node), frame.GetNeIcon(ne, 0) + 1) << ne->name;
        EXPECT_EQ(d.NodeTextColor(node), frame.GetNeTextColor(ne)) << ne->name;
        EXPECT_EQ(d.NodeFillColor(node), frame.GetTreeBackColor(false)) << ne->name;
    }
    EXPECT_TRUE(d.Render().SavePng(Picture("geo-alarm.png")));
    EXPECT_EQ(d.PictureCount(), frame.GetListImages().Count()) << "the frame's list icons, in order";
    EXPECT_NE(d.NodePicture(view.FindNeNode(1)), d.NodePicture(view.FindNeNode(2))) << "critical and clear differ";

    // The alarm clears: the next refresh takes the NE's new look.
    alpha->root.SetSeverity(kSeverityNone);
    alpha->SetNeSeverity(kSeverityNone);
    view.Refresh();
    EXPECT_EQ(d.NodePicture(view.FindNeNode(1)), frame.GetNeIcon(alpha, 0) + 1);
    EXPECT_EQ(d.NodePicture(view.FindNeNode(1)), d.NodePicture(view.FindNeNode(2)));
    EXPECT_EQ(d.NodeTextColor(view.FindNeNode(1)), frame.GetNeTextColor(alpha));

    // A new NE arrives, one is renamed, one goes.
    CNeRecord* charlie = AddNe(3, test::kNeSmall, "Charlie", 2, 5, 45);
    charlie->generation = 7;
    charlie->root.flags |= kNodeFlagNewNe;
    bravo->SetName("Bravo-2");
    app.neDataChanged = 1;
    view.Refresh();
    EXPECT_NE(view.FindNeNode(3), 0u);
    EXPECT_EQ(charlie->root.flags & kNodeFlagNewNe, 0u) << "the view takes the mark";
    EXPECT_EQ(d.NodeText(view.FindNeNode(2)), "Bravo-2");
    (void)app.DeleteNe(1);
    view.Refresh();
    EXPECT_EQ(view.FindNeNode(1), 0u);
    EXPECT_EQ(d.NodeCount(), 3);

    // The server moves an NE: its node goes where the server put it.
    CNeRecord* moved = app.FindNe(2);
    moved->drawnX = 25;
    moved->drawnY = 50;
    moved->moved = 1;
    moved->generation = 8;
    view.Refresh();
    EXPECT_NEAR(CentreOf(2).x, Pixel(25, 50).x, 0.5);
    EXPECT_EQ(moved->moved, 0);
}

TEST_F(GeoViewTest, ClicksChooseTheNeAsTheSelectionWas)
{
    AddNe(1, test::kNeSmall, "Alpha", 1, 0, 50);
    AddNe(2, test::kNeSmall, "Bravo", 1, 20, 40);
    ShowAt(1);
    ui::Diagram& d = view.GetDiagram();
    struct Step {
        const char* what;
        std::uint32_t on; // 0: empty space
        bool control;
        std::uint32_t current;
    } steps[] = {
        {"a click on Bravo", 2, false, 2},
        {"Ctrl adds Alpha", 1, true, 1},
        {"Ctrl takes Alpha out: the one selected before", 1, true, 2},
        {"Ctrl takes the last one out: none", 2, true, 0},
        {"Ctrl on empty space with nothing selected", 0, true, 0},
    };
    for (const Step& s : steps) {
        const ui::Point at = s.on != 0 ? ClientCentreOf(s.on) : kEmptySpace;
        ui::test::ClickDiagram(d, at, 1, false, false, s.control);
        EXPECT_EQ(frame.GetSelectedNe(), s.current) << s.what;
        EXPECT_EQ(view.GetNeId(), static_cast<int>(s.current)) << s.what;
        EXPECT_EQ(frame.GetSelectionSource(), kViewMap) << s.what;
    }

    // The mouse over the map shows where it points.
    ui::test::HoverDiagram(d, {100, 100});
    EXPECT_NEAR(frame.GetLongitude(), 0, 0.01);
    EXPECT_NEAR(frame.GetLatitude(), 50, 0.01);
    EXPECT_EQ(frame.GetZoomRatio(), 100);
}

TEST_F(GeoViewTest, EveryContextMenuHoldsTheMapsOwnCommands)
{
    // Every context menu holds the map's commands at the positions the view
    // pops up: Frame View on an NE, Save and Restore Topology on the map
    // itself (in server mode: direct control has no server to save to).
    struct MenuCase {
        int menu;
        bool topology;
    } menus[] = {{IDR_CONTEXT_NE, true},
                 {IDR_MODEL_CONTEXT_NO_NE, true},
                 {IDR_CONTEXT_NE_PLANNED, true},
                 {IDR_MODEL_CONTEXT_DIRECT, false}};
    const auto holds = [](const ui::Menu& m, int command) {
        for (int i = 0; i < m.GetItemCount(); ++i)
            if (m.GetItemCommand(i) == command)
                return true;
        return false;
    };
    for (const MenuCase& c : menus) {
        const ui::Menu menu = ui::Menu::Load(c.menu);
        EXPECT_TRUE(holds(menu.GetSubMenu(CGeoView::kMenuMapNe), ID_FRAME_VIEW)) << c.menu;
        EXPECT_EQ(holds(menu.GetSubMenu(CGeoView::kMenuMap), ID_SAVE_TOPOLOGY), c.topology) << c.menu;
        EXPECT_EQ(holds(menu.GetSubMenu(CGeoView::kMenuMap), ID_RESTORE_TOPOLOGY), c.topology) << c.menu;
    }
}

TEST_F(GeoViewTest, SearchFindsNesByNameOneAfterAnother)
{
    AddNe(1, test::kNeSmall, "CO-A-DSLAM-1", 1, 0, 50);
    AddNe(2, test::kNeSmall, "co-b-dslam-2", 1, 10, 50);
    AddNe(3, test::kNeSmall, "Edge-7", 1, 20, 50);
    ShowAt(1);
    struct Step {
        const char* what;
        bool dialog; // a new search, else "find next"
        const char* text;
        int fullName, matchCase;
        std::uint32_t found; // 0: "Data not found"
    } steps[] = {
        {"any case finds the first by name", true, "DSLAM", 0, 0, 1},
        {"the next one, in another case", false, nullptr, 0, 0, 2},
        {"no more", false, nullptr, 0, 0, 0},
        {"with the case only one", true, "DSLAM", 0, 1, 1},
        {"and none after it", false, nullptr, 0, 1, 0},
        {"the full name in any case", true, "EDGE-7", 1, 0, 3},
        {"a part is not the full name", true, "EDGE", 1, 0, 0},
    };
    for (const Step& s : steps) {
        std::string message;
        if (s.dialog) {
            router.On(IDD_GEO_SEARCH, [&](ui::Dialog& d) {
                ui::test::Type(d, IDC_SEARCH_TEXT, s.text);
                d.CheckDlgButton(IDC_SEARCH_WHOLE_NAME, s.fullName);
                d.CheckDlgButton(IDC_SEARCH_CASE, s.matchCase);
                d.CheckDlgButton(IDC_SEARCH_FROM_BEGINNING, 1);
                ui::test::Click(d, ui::IDOK);
            });
        }
        if (s.found == 0)
            test::CatchNextMessage(router, message);
        ASSERT_TRUE(view.RouteCommand(s.dialog ? ID_EDIT_FIND : ID_FIND_NEXT, ui::CMD_MENU)) << s.what;
        if (s.found != 0) {
            EXPECT_EQ(frame.GetSelectedNe(), s.found) << s.what;
            EXPECT_TRUE(view.GetDiagram().IsNodeSelected(view.FindNeNode(s.found))) << s.what;
            EXPECT_EQ(frame.GetSelectionSource(), kViewMap) << s.what;
        } else {
            EXPECT_EQ(message, "Data not found") << s.what;
        }
        EXPECT_EQ(router.Pending(IDD_GEO_SEARCH) + router.Pending(IDD_MESSAGE_BOX), 0u) << s.what;
    }
}

TEST_F(GeoViewTest, TheDiagramIsExportedAsAPictureAndAFailureIsSaid)
{
    AddNe(1, test::kNeSmall, "Alpha", 1, 0, 50);
    ShowAt(1);
    const std::string good = (folder / "topology.png").string();
    std::string asked;
    std::filesystem::remove(good);
    EXPECT_EQ(test::ExportTo(router, view, good, &asked), "");
    EXPECT_EQ(asked, "png");
    ui::Image written;
    ASSERT_TRUE(written.Load(good));
    EXPECT_EQ(written.Width(), view.GetDiagram().Extent().cx);
    EXPECT_EQ(written.Pixel(395, 5), kEuropeColor);

    const std::string bad = (folder / "no-such-folder" / "topology.png").string();
    const std::string message = test::ExportTo(router, view, bad);
    EXPECT_NE(message.find("Fail to open file"), std::string::npos) << message;
}

// ---- with the server simulator --------------------------------------------

// The store holds the simulator's NEs, with credentials of their own that no
// log may show.
class GeoSaveTest : public GeoFixtureOn<test::SimHarness> {
protected:
    static constexpr const char* kFtpPassword = "ftp-Zq81x";
    static constexpr const char* kCommunity = "comm-Zq81x";

    void SetUp() override
    {
        GeoFixtureOn<test::SimHarness>::SetUp();
        ASSERT_EQ(LogOn(), 0);
        host.driver = &drv;
        // The simulator's NEs 1 and 2 lie in its location 2, below North.
        AddLocation(20, 1, "Central office A", 0);
        for (std::uint32_t id : {1u, 2u}) {
            const std::uint8_t ip[4] = {127, 0, 0, static_cast<std::uint8_t>(10 + id)};
            CNeRecord ne(id, 20, ip, 161, id == 1 ? "CO-A-DSLAM-1" : "CO-A-DSLAM-2", kCommunity, test::kNeSmall,
                         test::kNeSmall, kFtpPassword);
            ASSERT_EQ(app.AddNe(&ne), 0);
            CNeRecord* added = app.FindNe(id);
            added->mapX = added->drawnX = id == 1 ? 0.0f : 20.0f;
            added->mapY = added->drawnY = 50;
        }
        ShowAt(1);
    }

    // The NE table's modify requests the driver sent.
    int ModifiesSent()
    {
        int n = 0;
        for (const auto& [direction, bytes] : pduLog.Pdus()) {
            comm::CEmsPdu pdu;
            if (direction == 1 && pdu.Attach(bytes.data(), 0) == 0 && pdu.Cid() == kNeClass &&
                pdu.Fid() == comm::kFidModify)
                ++n;
        }
        return n;
    }

    NeWireRecord ServerRecord(std::uint32_t neId)
    {
        std::vector<NeWireRecord> rows;
        comm::RequestOptions o;
        o.neId = neId;
        EXPECT_EQ(comm::Query(drv, kTableNes, rows, o), 0);
        for (const NeWireRecord& r : rows)
            if (r.neId == neId)
                return r;
        ADD_FAILURE() << "NE " << neId << " not on the server";
        return NeWireRecord{};
    }

    void Drag(std::uint32_t neId, int dx, int dy)
    {
        const ui::Point from = ClientCentreOf(neId);
        ui::test::DragDiagram(view.GetDiagram(), from, {from.x + dx, from.y + dy});
    }
};

TEST_F(GeoSaveTest, ADragIsSavedToTheServerAndComesBackWhereTheServerPutIt)
{
    CNeRecord* ne = app.FindNe(1);
    Drag(1, 50, 30);
    // 50 and 30 pixels are 5 and 3 degrees.
    EXPECT_NEAR(ne->mapX, 5, 0.11);
    EXPECT_NEAR(ne->mapY, 47, 0.11);
    EXPECT_EQ(ne->drawnX, 0) << "the drag leaves the server's place";

    // A small drag of the other NE stays where it was.
    Drag(2, 2, -2);
    EXPECT_EQ(app.FindNe(2)->mapX, 20);
    // The person saves from the map's own pop-up menu (a right click on no NE).
    (void)ChooseFromPopup(kEmptySpace, ID_SAVE_TOPOLOGY);
    EXPECT_EQ(ModifiesSent(), 1) << "only the NE that moved";
    const NeWireRecord saved = ServerRecord(1);
    EXPECT_NEAR(saved.mapX, ne->mapX, 0.01);
    EXPECT_NEAR(saved.mapY, ne->mapY, 0.01);
    EXPECT_STREQ(saved.name, "CO-A-DSLAM-1");
    EXPECT_STREQ(saved.ftpPassword, kFtpPassword) << "the record travels whole";

    // No log shows the credentials: the PDU log, the server's operation log.
    for (const auto& [direction, bytes] : pduLog.Pdus()) {
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find(kFtpPassword), std::string::npos) << "direction " << direction;
        EXPECT_EQ(text.find(kCommunity), std::string::npos) << "direction " << direction;
    }
    const std::string userLog = Control("last-userlog");
    EXPECT_NE(userLog.find("CO-A-DSLAM-1"), std::string::npos) << userLog;
    EXPECT_EQ(userLog.find(kFtpPassword), std::string::npos) << userLog;
    EXPECT_EQ(userLog.find(kCommunity), std::string::npos) << userLog;

    // Another drag, then Restore: the node goes back where the server last
    // placed it, and Restore itself changes no NE record.
    Drag(1, -80, 40);
    const float mapX = ne->mapX, mapY = ne->mapY;
    (void)ChooseFromPopup(kEmptySpace, ID_RESTORE_TOPOLOGY);
    EXPECT_NEAR(CentreOf(1).x, Pixel(0, 50).x, 0.5);
    EXPECT_NEAR(CentreOf(1).y, Pixel(0, 50).y, 0.5);
    EXPECT_EQ(ne->mapX, mapX);
    EXPECT_EQ(ne->mapY, mapY);

    // The server's record arrives (as after a log-on or a notification): the
    // node stands where it was saved.
    NeWireRecord fromServer = ServerRecord(1);
    EmsMsg msg{};
    (void)BuildEmsMsg(&msg, kEmsReply, kTableNes, sizeof fromServer, &fromServer, 0);
    EXPECT_EQ(app.ApplyServerNotification(&msg), 1);
    EXPECT_NEAR(ne->drawnX, saved.mapX, 0.01);
    view.Refresh();
    EXPECT_NEAR(CentreOf(1).x, Pixel(saved.mapX, saved.mapY).x, 1);
    EXPECT_NEAR(CentreOf(1).y, Pixel(saved.mapX, saved.mapY).y, 1);
}

// Each NE's place goes through the frame commands' check right before its
// request: while the first NE's request waits (its wait window open), the
// right may be taken away or an NE deleted, and the save goes on only with
// what is still there and allowed.
TEST_F(GeoSaveTest, EachNeOfASaveIsCheckedAgainRightBeforeItsRequest)
{
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        int modifies;        // the NE table's modify requests sent
        bool secondSaved;    // CO-A-DSLAM-2's new place reached the server
        std::string message; // the box the save ends with ("": none)
    } cases[] = {
        {"the right to modify NEs taken away", [&] { app.SetUserClass(2); }, 1, false, "No privilege"},
        // The NE whose request waits goes from the store: the save looks
        // for the next NE by its id, never through the deleted record. The
        // map drawn again without the NE puts the other where the store has
        // it, so nothing more is sent.
        {"the NE being saved deleted", [&] { EXPECT_EQ(app.DeleteNe(1), 0); }, 1, false, ""},
    };
    int moved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float secondOnServer = ServerRecord(2).mapX;
        // Both NEs moved somewhere they have not been.
        ++moved;
        view.GetDiagram().SetNodeRect(view.FindNeNode(1), {100.0f + 60 * moved, 100, 60, 30});
        view.GetDiagram().SetNodeRect(view.FindNeNode(2), {100.0f + 60 * moved, 180, 60, 30});
        {
            std::lock_guard<std::mutex> hold(pduLog.m);
            pduLog.pdus.clear();
        }
        ASSERT_NE(Control("fault late 500").rfind("ok", 0), std::string::npos);
        router.On(IDD_COMM_WAIT, [&](ui::Dialog&) { c.meanwhile(); });
        std::string message;
        if (!c.message.empty())
            test::CatchNextMessage(router, message);
        ASSERT_TRUE(view.RouteCommand(ID_SAVE_TOPOLOGY, ui::CMD_MENU));
        EXPECT_EQ(router.Pending(IDD_COMM_WAIT), 0u) << "the first request waited under its window";
        EXPECT_EQ(ModifiesSent(), c.modifies);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(ServerRecord(2).mapX != secondOnServer, c.secondSaved);
        app.SetUserClass(0);
    }
}

TEST_F(GeoSaveTest, SavingNeedsTheRightToModifyNes)
{
    app.SetLoginUser("viewer");
    app.SetUserClass(2);
    const float onServer = ServerRecord(1).mapX;
    CNeRecord* ne = app.FindNe(1);
    view.GetDiagram().SetNodeRect(view.FindNeNode(1), {200, 100, 60, 30});
    std::string message;
    test::CatchNextMessage(router, message);
    ASSERT_TRUE(view.RouteCommand(ID_SAVE_TOPOLOGY, ui::CMD_MENU));
    EXPECT_EQ(message, "No privilege");
    EXPECT_EQ(ModifiesSent(), 0);
    EXPECT_EQ(ne->mapX, 0) << "nothing is taken from the nodes";
    EXPECT_EQ(ServerRecord(1).mapX, onServer);
}

} // namespace
} // namespace ovram
