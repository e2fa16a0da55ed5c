/*
 * Drives the main frame without a server, against a small store of two locations and two NEs and
 * an Ovram.ini in a temporary directory. The frame reads its toolbar, icons, colours and toggles
 * from that file when it is loaded, so a test writes the settings and chooses the mode first and
 * calls Frame() afterwards; to try another mode it drops frame_ and calls Frame() again. The
 * frame's own timer is stopped and ticks are given by hand, which makes refresh counts exact.
 * View, command and dialog registrations outlive a frame, so the tests that make them also take
 * them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AboutView.h"
#include "app/CommandTable.h"
#include "app/LocationIndicatorDlg.h"
#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/EntityAlarmRecord.h"
#include "core/EntityModel.h"
#include "core/IniFile.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"
#include "kit/KDialog.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/ShellMenuIds.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

// The frame with its protected tick reachable, as the timer would call it.
class TestFrame : public CMainFrame {
public:
    using CMainFrame::OnTimer;
};

// Writes a BMP of one colour with the given bits per pixel (24 or 32).
void WriteBmp(const std::string& path, int side, int depth, std::uint32_t rgb)
{
    // Rows of a BMP are padded to a multiple of four bytes. Five pixels at 24 bits take 15 bytes
    // and are stored as 16; the sides used here, 16 and 32, give 48 and 96 bytes and need no
    // padding.
    const int rowBytes = ((side * depth / 8) + 3) & ~3;
    const int dataSize = rowBytes * side;
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header. Filling
    // with zeros also sets the header fields not written below, among them the compression, where
    // 0 means plain pixels.
    std::vector<unsigned char> f(54 + static_cast<std::size_t>(dataSize), 0);
    // Stores a value low byte first, as BMP wants it whatever the host's byte order: 54 becomes 36
    // 00 00 00 in hexadecimal.
    auto put32 = [&f](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<std::uint32_t>(f.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(side));
    // A positive height means that rows are stored bottom up, which makes no difference to a
    // picture of one colour.
    put32(22, static_cast<std::uint32_t>(side));
    // Planes and bits per pixel are 16-bit fields. Their values fit the low byte, and the high
    // byte is already 0.
    f[26] = 1;
    f[28] = static_cast<unsigned char>(depth);
    put32(34, static_cast<std::uint32_t>(dataSize));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // With side 16 and depth 24, pixel (1, 1) lies at 54 + 48 + 3 = 105. The depth must be
            // a multiple of 8, or pixels would not start on whole bytes.
            const std::size_t at = 54 + static_cast<std::size_t>(y * rowBytes + x * depth / 8);
            f[at] = static_cast<unsigned char>(rgb & 0xFF);             // blue
            f[at + 1] = static_cast<unsigned char>((rgb >> 8) & 0xFF);  // green
            f[at + 2] = static_cast<unsigned char>((rgb >> 16) & 0xFF); // red
            // A 24-bit pixel has no fourth byte. For the last pixel of a 16 by 16 picture at is
            // 819 and the buffer ends at 821, so writing at + 3 there would run past it.
            if (depth == 32)
                f[at + 3] = 0xFF;
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()),
                                                 static_cast<std::streamsize>(f.size()));
}

// Where a picture of the frame goes; the run on a real display writes its own.
std::string PicturePath(const std::string& stem)
{
    // getenv gives null when the variable is not set, and a std::string must not be built from
    // null, so that is tested first.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool real = platform != nullptr && std::string(platform) == "xcb";
    return std::string(OVRAM_BINARY_DIR) + "/tests/" + stem + (real ? "-xvfb" : "") + ".png";
}

// The store and the settings file exist before a test body runs, but the frame does not. A test
// can therefore still change the settings, the mode and the NEs before its first call of Frame().
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIni("");
        app_ = std::make_unique<CManagerApp>();
        app_->SetWorkingDirectory(dir_.Path());
        app_->SetMainThreadId(GetCurrentThreadId());
        app_->Models().LoadEntityModelsFromText(test::kSmallModels, test::kSmallAlarms, "");
        // The first string belongs to user class 0, in which the tests run, and grants the rights.
        // The dashes of the other two grant none, which the trap test uses by changing to class 1.
        std::string admin(127, 'a');
        std::string none(127, '-');
        (void)app_->Privileges().SetPrivilegeStrings(admin.c_str(), none.c_str(), none.c_str());
        app_->SetLoginUser("admin");
        app_->SetUserClass(0);
        // The parent comes before its child: North stands at the top (parent 0) and Harbour lies
        // beneath it.
        for (auto [id, parent, name] : {std::tuple{1u, 0u, "North"}, {2u, 1u, "Harbour"}}) {
            CLocationRecord location(id, name, "", parent);
            (void)app_->AddLocation(&location);
        }
        AddNe(7, "NE-7", 2);
        AddNe(9, "NE-9", 1);
    }
    void TearDown() override
    {
        // The frame works on the application's store, so it is destroyed first. The entity level
        // limit is reset as well, because it is not part of the application object and would carry
        // over into the next test.
        frame_.reset();
        app_.reset();
        ResetEntityLevelMax();
        ui::ProcessEvents();
    }

    // systemKeys go into [SYSTEM]; sections follow it.
    void WriteIni(const std::string& sections, const std::string& systemKeys = "")
    {
        // The file is replaced, not extended, so a second call drops what the first one wrote.
        // systemKeys must end with a newline, and sections must begin with its own header, or its
        // keys would fall into [SYSTEM].
        std::ofstream(dir_.File("Ovram.ini")) << "[SYSTEM]\nSERVERIP=127.0.0.1\n" << systemKeys << sections;
    }

    // One tick as the timer gives it; the real timer stays off, so that only
    // the test's ticks count.
    void Tick(int id)
    {
        // The tick is handled directly, without the event queue. The timer is stopped again
        // afterwards in case handling the tick has started it.
        Frame().OnTimer(id);
        Frame().KillTimer(CMainFrame::kTickTimer);
    }

    // Returns the record the store finds under the id, not the local one, which ends with this
    // call. Tests change state, type and service through that pointer and the frame sees it.
    CNeRecord* AddNe(std::uint32_t id, const char* name, int location)
    {
        // The id becomes the last part of the address: NE 7 has 10.0.0.7.
        const std::uint8_t ip[4] = {10, 0, 0, static_cast<std::uint8_t>(id)};
        CNeRecord ne(id, location, ip, 161, name, "public", 2, 2, nullptr);
        (void)app_->AddNe(&ne);
        CNeRecord* added = app_->FindNe(id);
        // In service is the starting point, so a test of an NE that is off line has to set 0
        // itself.
        added->root.SetInService(1);
        return added;
    }

    // Creates and loads the frame on the first call and hands out the same one afterwards. After
    // frame_.reset() the next call builds a new one from the present settings and mode, and
    // references taken before are no longer valid.
    TestFrame& Frame()
    {
        if (frame_ == nullptr) {
            frame_ = std::make_unique<TestFrame>();
            EXPECT_TRUE(frame_->LoadFrame());
            frame_->KillTimer(CMainFrame::kTickTimer);
        }
        return *frame_;
    }

    // Lets the views take their first show.
    void Settle()
    {
        (void)test::WaitFor(
            [this] {
                ui::ProcessEvents(5);
                // The views are asked for in each round, as one may not exist yet; a null pointer
                // counts as not ready. The result of the wait is dropped, so after five seconds
                // the test goes on and its own checks have to show what is wrong.
                for (CKFormView* v : {Frame().GetTreeView(), Frame().GetSummaryView(), Frame().GetRightView()})
                    if (v == nullptr || v->IsFirstShowDone() == 0)
                        return false;
                return true;
            },
            std::chrono::seconds(5));
    }

    // Members are destroyed in reverse order, so even without TearDown the frame goes before the
    // application and the application before its directory.
    test::TempDir dir_;
    std::unique_ptr<CManagerApp> app_;
    std::unique_ptr<TestFrame> frame_;
};

TEST_F(MainFrameTest, NewFrameLaysOutViewsBarsAndTheServerMenu)
{
    TestFrame& f = Frame();
    Settle();
    ASSERT_NE(f.GetTreeView(), nullptr);
    EXPECT_EQ(f.GetTreeView()->GetViewCode(), kViewLocationTree);
    EXPECT_EQ(f.GetSummaryView()->GetViewCode(), kViewAlarmSummary) << "the alarm summary's place is kept";
    // No NE is selected yet, so there is no tab for the rack, and the map comes first.
    EXPECT_EQ(f.GetTabCodes(), (std::vector<std::uint8_t>{kViewMap, kViewTrapLog}));
    EXPECT_EQ(f.GetRightViewCode(), kViewMap) << "start-up shows the first tab";
    EXPECT_EQ(f.GetMainMenuId(), IDR_MAIN_SERVER);
    EXPECT_EQ(app_->GetModelMenuId(), static_cast<unsigned>(IDR_MODEL_CONTEXT_NO_NE));
    EXPECT_EQ(f.GetPaneCount(), 6);
    EXPECT_EQ(f.GetPaneText(2), "Disconnect (127.0.0.1)");
    EXPECT_TRUE(f.PaneHasImage(2));
    EXPECT_FALSE(f.PaneHasImage(4)) << "alarm flash is off";
    EXPECT_FALSE(f.PaneHasImage(5)) << "alarm beep is off";

    // Commands of windows still to come are there but greyed; what works is not.
    struct Item {
        int command;
        bool enabled;
    };
    // A command counts as available when something handles it, not because the menu lists it. The
    // three greyed ones are in the menu with nothing to serve them.
    for (const Item& i : {Item{ID_NE_MANAGEMENT, false}, Item{ID_LOCATION_ACTIVE_ALARM, false},
                          Item{ID_CLIENT_OPTIONS, false}, Item{ID_VIEW_PORT_TIP, true}, Item{ID_LOGOUT, true},
                          Item{ID_APP_EXIT, true}, Item{ID_APP_ABOUT, true}, Item{ID_VIEW_STATUS_BAR, true}})
        EXPECT_EQ(f.IsMenuItemEnabled(i.command), i.enabled) << "command " << i.command;
    EXPECT_FALSE(f.ChooseMenuItem(ID_NE_MANAGEMENT)) << "a greyed item cannot be chosen";
    EXPECT_TRUE(f.IsMenuItemChecked(ID_VIEW_LOCATION_INDICATOR));

    // A dialog's pop-up menu keeps its own commands and the application's;
    // the views' (the tree's Export) do not reach a dialog.
    ui::Menu popup = ui::Menu::Load(IDR_LIST_CONTEXT_SERVER).GetSubMenu(2);
    // The owner gets an empty handler: that it is there is enough to keep Refresh enabled. The
    // three checks below cover the cases of a command served by the owner, by the application, and
    // by neither.
    ui::Dialog owner(IDD_ABOUT_VIEW);
    owner.OnCommandId(ID_REFRESH, [] {});
    f.GreyUnavailable(popup, &owner);
    EXPECT_TRUE(popup.IsItemEnabled(ID_REFRESH)) << "the owner handles it";
    EXPECT_TRUE(popup.IsItemEnabled(ID_CLOSE)) << "the application handles it";
    EXPECT_FALSE(popup.IsItemEnabled(ID_EXPORT)) << "the dialog does not handle it";

    f.SetSelectedLocation(2);
    EXPECT_EQ(f.GetSelectedLocation(), 2u);
    EXPECT_TRUE(ui::test::SaveWindowPng(f, PicturePath("main-frame")));
}

// The frame opens over the screen's free area, window manager or not, so
// that the alarm summary's rows and columns and the views have their room.
TEST_F(MainFrameTest, FrameOpensOverTheScreensFreeArea)
{
    TestFrame& f = Frame();
    Settle();
    const ui::Rect work = ui::ScreenWorkArea();
    ASSERT_FALSE(work.IsEmpty());
    const ui::Rect r = f.GetWindowRect();
    // A tenth is left for window borders and the like: on a free area of 1280 by 800 the frame
    // must measure at least 1152 by 720.
    EXPECT_GE(r.Width(), work.Width() * 9 / 10) << "screen " << work.Width() << " x " << work.Height();
    EXPECT_GE(r.Height(), work.Height() * 9 / 10) << "screen " << work.Width() << " x " << work.Height();
    // The alarm summary has room for its header and five rows of about 20
    // pixels each, the tree the rest.
    ui::ProcessEvents(50);
    ASSERT_NE(f.GetSummaryView(), nullptr);
    // 120 pixels are six lines of 20, the header and five rows.
    EXPECT_GE(f.GetSummaryView()->GetClientRect().Height(), 120);
    EXPECT_GT(f.GetTreeView()->GetClientRect().Height(), f.GetSummaryView()->GetClientRect().Height());
    EXPECT_TRUE(ui::test::SaveWindowPng(f, PicturePath("main-frame-opened")));

    // The location indicator (on by default) stands in the right pane's top
    // right-hand corner, clear of the middle where the map and the rack are.
    CLocationIndicatorDlg* indicator = f.GetLocationIndicator();
    ASSERT_NE(indicator, nullptr);
    ASSERT_NE(f.GetRightView(), nullptr);
    const ui::Rect pane = f.GetRightView()->GetClientRect();
    // The pane's rectangle is in its own client coordinates and the indicator's is in screen
    // coordinates, so both corners are converted before they are compared.
    const ui::Point paneTopLeft = f.GetRightView()->ClientToScreen({pane.left, pane.top});
    const ui::Point paneBottomRight = f.GetRightView()->ClientToScreen({pane.right, pane.bottom});
    const ui::Rect shown = indicator->GetWindowRect();
    EXPECT_TRUE(indicator->IsVisible());
    EXPECT_LE(shown.right, paneBottomRight.x) << "inside the pane";
    // Together with the check above this puts the indicator's right edge within the last 20 pixels
    // of the pane; its top is held to the first 20 in the same way.
    EXPECT_GE(shown.right, paneBottomRight.x - 20) << "against its right edge";
    EXPECT_GE(shown.top, paneTopLeft.y) << "inside the pane";
    EXPECT_LE(shown.top, paneTopLeft.y + 20) << "against its top";
    EXPECT_GT(shown.left, paneTopLeft.x);
}

TEST_F(MainFrameTest, ViewTabsByKindAndMode)
{
    // wanted is either a view code or one of the special values kKeepRightView and kWantFirstTab.
    // tabs are the codes expected in order, and rightView is what is shown in the end.
    struct Case {
        const char* what;
        int direct;
        int kind;
        int wanted;
        std::vector<std::uint8_t> tabs;
        int rightView;
    };
    // A wanted view is shown if its tab exists, apart from the shelf in direct control, which gets
    // the rack. Keeping the map works while there is a map tab; a direct location has none and
    // falls to the trap log. A kind without tabs ends at the about view.
    const Case cases[] = {
        {"server NE, keep: the map stays", 0, kSelNe, kKeepRightView, {kViewRack, kViewMap, kViewTrapLog}, kViewMap},
        {"server NE, rack wanted", 0, kSelNe, kViewRack, {kViewRack, kViewMap, kViewTrapLog}, kViewRack},
        {"server shelf, first tab", 0, kSelShelf, kWantFirstTab, {kViewRack, kViewMap, kViewTrapLog}, kViewRack},
        {"server member", 0, kSelMember, kViewTrapLog, {kViewMap, kViewTrapLog}, kViewTrapLog},
        {"direct shelf asks for the trap log, gets the rack", 1, kSelShelf, kViewTrapLog, {kViewRack, kViewTrapLog},
         kViewRack},
        {"direct location", 1, kSelLocation, kKeepRightView, {kViewTrapLog}, kViewTrapLog},
        {"no tabs for kind 9", 0, 9, kKeepRightView, {}, kViewAbout},
    };
    for (const Case& c : cases) {
        // The mode is set before the frame is built again, so each case starts in its mode and
        // nothing is left of the previous one.
        app_->SetDirectControl(c.direct);
        frame_.reset();
        TestFrame& f = Frame();
        f.SetViewTabs(c.kind, c.wanted);
        EXPECT_EQ(f.GetTabCodes(), c.tabs) << c.what;
        EXPECT_EQ(f.GetRightViewCode(), c.rightView) << c.what;
        ASSERT_NE(f.GetRightView(), nullptr) << c.what;
        // The frame's code and the view's own code are compared separately, to show that the view
        // itself was replaced and not just the frame's note of it.
        EXPECT_EQ(f.GetRightView()->GetViewCode(), c.rightView) << c.what;
    }
}

TEST_F(MainFrameTest, SwitchingTheRightViewUsesRegisteredViewsAndResetsTheEntity)
{
    // Being static, the counter can be used by the factory without a capture.
    static int made = 0;
    CMainFrame::RegisterView(kViewTrapLog, [] {
        ++made;
        return std::make_unique<CAboutView>();
    });
    TestFrame& f = Frame();
    // The address reaches down to a port, deeper than an NE, so the cut back to kLevelNe after the
    // switch can be seen.
    const EntityAddress port = MakeEntityAddress(1, 1, 2, 3, 0);
    f.SetSelectedNe(7, &port);
    f.SetSelectionSource(kViewLocationTree);
    f.SetViewTabs(kSelNe, kViewTrapLog);
    EXPECT_EQ(made, 1);
    // The frame reports the code of the tab, although the factory has made a CAboutView for it.
    EXPECT_EQ(f.GetRightViewCode(), kViewTrapLog);
    EXPECT_EQ(f.GetSelectedNe(), 7u);
    EXPECT_EQ(f.GetSelectedAddress().count, kLevelNe) << "a new right view starts at the NE";
    EXPECT_EQ(f.GetSelectionSource(), 0);
    f.SwitchRightView(-1);
    EXPECT_EQ(f.GetRightViewCode(), kViewAbout) << "no tab selected: the end marker, the about view";
    f.SetViewTabs(kSelNe, kViewTrapLog);
    // Coming back to the trap log calls the factory again: the earlier view was not kept for
    // reuse.
    EXPECT_EQ(made, 2);
    // A null factory takes the registration back. It belongs to the class and not to this frame,
    // and would otherwise reach later tests.
    CMainFrame::RegisterView(kViewTrapLog, nullptr);
}

TEST_F(MainFrameTest, MenusContextMenusAndToolbarByModeAndNeState)
{
    // The toolbar shows the two location alarm commands, which only some
    // modes take away.
    WriteIni("[TOOLICON]\nICONCNT=2\nICON1=" + dir_.File("a.bmp") + ",FFFFFF,33030\nICON2=" +
             dir_.File("a.bmp") + ",FFFFFF,32773\n");
    WriteBmp(dir_.File("a.bmp"), 32, 24, 0x102030);
    CNeRecord* planned = AddNe(11, "PLANNED", 2);
    // State 1 marks an NE that is planned. This one stays in service, so the state alone must
    // choose the planned menu.
    planned->state = 1;
    CNeRecord* offline = AddNe(12, "OFFLINE", 2);
    offline->root.SetInService(0);
    CNeRecord* mismatch = AddNe(13, "MISMATCH", 2);
    // The detected type is 4 and the planned one 2. The NE is in service, and the difference alone
    // must give it the offline menu.
    mismatch->root.SetType(4, 2);

    struct Case {
        const char* what;
        int direct;
        std::uint32_t ne;
        int menu;
        int context;
        bool locationAlarmButton;
    };
    // An id of 0 and an id the store does not hold behave alike in server mode. Direct control has
    // a single context menu, and its main menu depends on whether an NE is selected.
    const Case cases[] = {
        {"server, no NE", 0, 0, IDR_MAIN_SERVER, IDR_MODEL_CONTEXT_NO_NE, true},
        {"server, unknown NE", 0, 99, IDR_MAIN_SERVER, IDR_MODEL_CONTEXT_NO_NE, true},
        {"server, NE as planned", 0, 7, IDR_MENU_NE, IDR_CONTEXT_NE, false},
        {"server, NE only planned", 0, 11, IDR_MENU_NE_PLANNED, IDR_CONTEXT_NE_PLANNED, false},
        {"server, NE off line", 0, 12, IDR_MENU_NE_OFFLINE, IDR_MODEL_CONTEXT_NO_NE, false},
        {"server, NE of another model", 0, 13, IDR_MENU_NE_OFFLINE, IDR_MODEL_CONTEXT_NO_NE, false},
        {"direct, NE", 1, 7, IDR_MENU_DIRECT_NE, IDR_MODEL_CONTEXT_DIRECT, false},
        {"direct, no NE", 1, 0, IDR_MENU_DIRECT, IDR_MODEL_CONTEXT_DIRECT, false},
    };
    for (const Case& c : cases) {
        app_->SetDirectControl(c.direct);
        frame_.reset();
        TestFrame& f = Frame();
        f.SetSelectedNe(c.ne, nullptr);
        EXPECT_EQ(f.GetMainMenuId(), c.menu) << c.what;
        EXPECT_EQ(f.GetContextMenuId(), c.context) << c.what;
        EXPECT_EQ(app_->GetModelMenuId(), static_cast<unsigned>(c.context)) << c.what;
        const std::vector<int> buttons = f.GetToolbarCommands();
        // The button comes from ICON1 and is left in place for a server without a selected NE. The
        // port tip button, which no mode takes away, shows that the toolbar was built at all.
        const bool shown = std::find(buttons.begin(), buttons.end(), ID_LOCATION_ACTIVE_ALARM) != buttons.end();
        EXPECT_EQ(shown, c.locationAlarmButton) << c.what;
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), ID_VIEW_PORT_TIP), buttons.end()) << c.what;
        EXPECT_TRUE(f.IsMenuItemChecked(ID_VIEW_PORT_TIP)) << c.what;
    }

    // The file is written anew and takes effect with the next frame. NE 12 is still out of service
    // and had the offline menu above, so the change of menu comes from the key.
    WriteIni("", "NOOFFLINEMENU=1\n");
    app_->SetDirectControl(0);
    frame_.reset();
    Frame().SetSelectedNe(12, nullptr);
    EXPECT_EQ(Frame().GetMainMenuId(), IDR_MENU_NE) << "NOOFFLINEMENU shows the full NE menu for any NE";
}

// Each mode takes the commands it cannot serve off the toolbar; the lists
// are written out by command number.
TEST_F(MainFrameTest, ToolbarButtonsEachModeTakesAway)
{
    // The four long lists belong to server mode without an NE (s0), with a planned NE (s2) and
    // with an NE off line (s4), and to direct control without an NE (d0). They hold what is taken
    // away, not what stays.
    const std::vector<int> s0 = {33029, 33034, 33041, 33001, 33099, 33043, 33210, 33176, 33102, 33091, 33199,
        33084, 33021, 33167, 33087, 33123, 33187, 33114, 33116, 33126, 33209, 33117, 33118, 33146, 33119, 33194,
        33205, 33075, 33188, 33077, 33189, 33074, 33071, 33200, 33198, 33069, 33158, 33177, 33162, 33165, 33164,
        33192, 33195, 33173, 33191, 33079, 33080, 33031, 33166, 33168, 33193, 33171, 33170};
    const std::vector<int> s2 = {33029, 33041, 33001, 33099, 33043, 33210, 33176, 33102, 33091, 33199, 33084,
        33021, 33167, 33087, 33123, 33187, 33114, 33116, 33126, 33209, 33117, 33118, 33146, 33119, 33194, 33205,
        33075, 33188, 33077, 33189, 33076, 33074, 33071, 33200, 33198, 33069, 33158, 33177, 33162, 33165, 33164,
        33192, 33195, 33173, 33191, 33030, 33035, 33166, 33168, 33193, 33171, 33170};
    const std::vector<int> s4 = {33041, 33001, 33099, 33043, 33210, 33176, 33102, 33091, 33199, 33084, 33021,
        33167, 33087, 33123, 33187, 33114, 33116, 33126, 33209, 33117, 33118, 33146, 33119, 33194, 33205, 33075,
        33188, 33077, 33189, 33074, 33071, 33200, 33198, 33069, 33158, 33177, 33162, 33165, 33164, 33192, 33195,
        33173, 33191, 33079, 33080, 33031, 33030, 33035, 33166, 33168, 33193, 33171, 33170};
    const std::vector<int> d0 = {33030, 33035, 33029, 33034, 33041, 33046, 33110, 33001, 33002, 33099, 33043,
        33210, 33176, 33102, 33091, 33199, 33084, 33021, 33167, 33087, 33123, 33187, 33114, 33116, 33126, 33209,
        33117, 33118, 33146, 33119, 33194, 33205, 33075, 33188, 33077, 33189, 33074, 33071, 33200, 33198, 33069,
        33158, 33177, 33162, 33165, 33164, 33192, 33195, 33173, 33191, 33079, 33080, 33031, 33166, 33168, 33193,
        33171, 33170};
    const std::vector<int> directNe = {33030, 33035, 33046, 33110, 33001, 33002, 33099};
    const std::vector<int> neInService = {33030, 33035};
    // The sizes catch a number dropped or doubled while the lists are edited, which would
    // otherwise show up later as a toolbar that differs.
    ASSERT_EQ(s0.size(), 53u);
    ASSERT_EQ(s2.size(), 52u);
    ASSERT_EQ(s4.size(), 53u);
    ASSERT_EQ(d0.size(), 58u);

    // A button for every command some mode takes away, and one no mode does.
    std::vector<int> configured = d0;
    // Of the commands in the lists d0 lacks just this one, which s2 alone names. With
    // ID_NE_MANAGEMENT, which is in no list, that makes 60 buttons, within the 64 entries the
    // frame reads.
    configured.push_back(33076);
    configured.push_back(ID_NE_MANAGEMENT);
    WriteBmp(dir_.File("a.bmp"), 32, 24, 0x102030);
    std::string ini = "[TOOLICON]\nICONCNT=" + std::to_string(configured.size()) + "\n";
    for (std::size_t n = 0; n < configured.size(); ++n)
        ini += "ICON" + std::to_string(n + 1) + "=" + dir_.File("a.bmp") + ",FFFFFF," +
               std::to_string(configured[n]) + "\n";
    WriteIni(ini);
    CNeRecord* planned = AddNe(11, "PLANNED", 2);
    planned->state = 1;
    CNeRecord* offline = AddNe(12, "OFFLINE", 2);
    offline->root.SetInService(0);

    const struct {
        const char* what;
        int direct;
        std::uint32_t ne;
        const std::vector<int>* removed;
    } cases[] = {
        {"server, no NE", 0, 0, &s0},        {"server, NE as planned", 0, 7, &neInService},
        {"server, NE only planned", 0, 11, &s2}, {"server, NE off line", 0, 12, &s4},
        {"direct, NE", 1, 7, &directNe},     {"direct, no NE", 1, 0, &d0},
    };
    for (const auto& c : cases) {
        app_->SetDirectControl(c.direct);
        frame_.reset();
        TestFrame& f = Frame();
        f.SetSelectedNe(c.ne, nullptr);
        // What is wanted is the configured list without the removed commands, in the order of the
        // settings, so the comparison checks the places of the buttons too.
        std::vector<int> wanted;
        for (int command : configured)
            if (std::find(c.removed->begin(), c.removed->end(), command) == c.removed->end())
                wanted.push_back(command);
        EXPECT_EQ(f.GetToolbarCommands(), wanted) << c.what;
    }
    // Back to no NE: the buttons come back.
    app_->SetDirectControl(0);
    // One frame goes through both changes here, unlike in the loop. NE 7 takes away 33030 and
    // 33035, which s0 does not name, so they must return; 60 - 53 leaves 7 buttons.
    Frame().SetSelectedNe(7, nullptr);
    Frame().SetSelectedNe(0, nullptr);
    EXPECT_EQ(Frame().GetToolbarCommands().size(), configured.size() - s0.size());
}

// The commands offered on no menu are reached through the buttons the
// settings name, those server mode cannot serve greyed there as well, and
// 905's alarm-output item, which no handler serves, stays greyed where the
// other NE menus open the list: in server mode no role carries that list's
// right, so they grey it too, and direct control opens it.
TEST_F(MainFrameTest, ToolbarOnlyCommandsAndTheUnservedAlarmOutputItem)
{
    // servedByServer is true unless a row says otherwise. A row without a dialog name is checked
    // through ran, the others through opened.
    const struct {
        int command;
        const char* dialog; // null: a command acting by itself
        bool servedByServer = true;
    } toolbarOnly[] = {
        {ID_XDSL_IGMP_SNOOPING, "CIgmpSnoopingSettingDlg"},
        {ID_VERIFY_CONFIGURATION, "CConfigurationVerificationDlg"},
        {ID_DOWNLOAD_CONFIGURATION, nullptr},
        {ID_UPLOAD_CONFIGURATION, nullptr},
        {ID_TRUNK_PORT, "CTrunkPortDlg"},
        {ID_PROTOCOL_VLAN, "CProtocolVlanListDlg", false},
        {ID_FILE_SYSTEM_FORMAT, "CNeFileSystemFormatDlg", false},
    };
    WriteBmp(dir_.File("a.bmp"), 32, 24, 0x102030);
    std::string ini = "[TOOLICON]\nICONCNT=" + std::to_string(std::size(toolbarOnly)) + "\n";
    int n = 0;
    for (const auto& t : toolbarOnly)
        ini += "ICON" + std::to_string(++n) + "=" + dir_.File("a.bmp") + ",FFFFFF," + std::to_string(t.command) + "\n";
    WriteIni(ini);

    std::vector<std::string> opened;
    std::vector<int> ran;
    // The seam notes the name of a dialog that a command opens, so the test can go on without a
    // person to close it.
    SetCommandDialogSeam([&opened](CKDialog&, const CommandContext& c) { opened.push_back(c.dialog); });
    std::vector<std::string> registered = {"CNeAlarmOutputListDlg"};
    for (const auto& t : toolbarOnly) {
        if (t.dialog != nullptr)
            registered.emplace_back(t.dialog);
        else
            EXPECT_TRUE(CMainFrame::RegisterCommand(t.command, [&ran, c = t.command](CMainFrame&) { ran.push_back(c); }));
    }
    // The dialogs are told apart by the name they are registered under, so one and the same
    // template will do for them all.
    for (const std::string& name : registered)
        RegisterCommandDialog(name, [](const CommandContext&) { return std::make_unique<CKDialog>(IDD_ABOUT_VIEW); });

    TestFrame& f = Frame();
    f.SetSelectedNe(7, nullptr);
    ASSERT_EQ(f.GetMainMenuId(), IDR_MENU_NE);
    for (const auto& t : toolbarOnly) {
        SCOPED_TRACE(t.command);
        const std::size_t before = opened.size();
        EXPECT_EQ(f.IsToolbarButtonEnabled(t.command), t.servedByServer);
        if (t.command == ID_TRUNK_PORT) {
            // A trunk port's command does nothing unless a port is selected.
            EXPECT_TRUE(f.PressToolbarButton(t.command));
            EXPECT_EQ(opened.size(), before);
            const EntityAddress port = MakeEntityAddress(1, 1, 5, 1, 0);
            f.SetSelectedNe(7, &port);
        }
        EXPECT_EQ(f.PressToolbarButton(t.command), t.servedByServer);
        // The selection goes back to the whole NE, so the commands that follow do not run with a
        // port selected.
        if (t.command == ID_TRUNK_PORT)
            f.SetSelectedNe(7, nullptr);
        if (!t.servedByServer) {
            EXPECT_EQ(opened.size(), before);
        } else if (t.dialog != nullptr) {
            ASSERT_FALSE(opened.empty());
            EXPECT_EQ(opened.back(), t.dialog);
        } else {
            ASSERT_FALSE(ran.empty());
            EXPECT_EQ(ran.back(), t.command);
        }
    }
    // Five commands name a dialog and two of those are greyed in server mode, which leaves IGMP
    // snooping, the verification and the trunk port.
    EXPECT_EQ(opened.size(), 3u);
    EXPECT_FALSE(f.IsMenuItemEnabled(ID_SERVER_ALARM_OUTPUT));
    EXPECT_FALSE(f.ChooseMenuItem(ID_SERVER_ALARM_OUTPUT));
    {
        CNeRecord* ne = AddNe(11, "PLANNED", 2);
        ne->state = 1;
        // The planned NE brings another main menu, whose alarm-output item is looked up under the
        // other command number.
        f.SetSelectedNe(11, nullptr);
        EXPECT_EQ(f.GetMainMenuId(), IDR_MENU_NE_PLANNED);
        EXPECT_FALSE(f.IsMenuItemEnabled(ID_NE_ALARM_OUTPUT));
        EXPECT_FALSE(f.ChooseMenuItem(ID_NE_ALARM_OUTPUT));
        EXPECT_EQ(opened.size(), 3u);
    }
    {
        // The same command under direct control must be enabled and open the list, so the greying
        // above comes from the mode and not from a lack of the dialog.
        app_->SetDirectControl(1);
        frame_.reset();
        TestFrame& direct = Frame();
        direct.SetSelectedNe(7, nullptr);
        EXPECT_EQ(direct.GetMainMenuId(), IDR_MENU_DIRECT_NE);
        EXPECT_TRUE(direct.IsMenuItemEnabled(ID_NE_ALARM_OUTPUT));
        EXPECT_TRUE(direct.ChooseMenuItem(ID_NE_ALARM_OUTPUT));
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), "CNeAlarmOutputListDlg");
        app_->SetDirectControl(0);
        frame_.reset();
    }

    // The seam and the handlers hold references to opened and ran, which end with this test. They
    // are replaced by empty functions so that a later test cannot call into them.
    SetCommandDialogSeam({});
    for (const std::string& name : registered)
        RegisterCommandDialog(name, CommandDialogFactory{});
    for (const auto& t : toolbarOnly)
        if (t.dialog == nullptr)
            (void)CMainFrame::RegisterCommand(t.command, {});
}

TEST_F(MainFrameTest, ToolbarButtonsFromTheSettings)
{
    const std::string bmp = dir_.File("b.bmp");
    WriteBmp(bmp, 32, 24, 0x2060C0);
    std::string ini = "[TOOLICON]\nICONCNT=70\nICONWIDTH=200\nICONHEIGHT=24\n";
    for (int n = 1; n <= 70; ++n) {
        // An entry is the picture's path, the mask colour and the command number. Entries 2 to 5
        // each differ from the good one in a single point, so each refusal has one cause.
        std::string entry = bmp + ",FF00FF,32773";
        if (n == 2)
            entry = bmp + ",FF00FF,70000"; // command out of range
        if (n == 3)
            entry = dir_.File("missing.bmp") + ",FF00FF,32769";
        if (n == 4)
            entry = bmp; // no mask
        if (n == 5)
            entry = bmp + ",FF00FF,33070"; // a command without a handler yet
        ini += "ICON" + std::to_string(n) + "=" + entry + "\n";
    }
    WriteIni(ini);
    TestFrame& f = Frame();
    const std::vector<int> buttons = f.GetToolbarCommands();
    ASSERT_EQ(buttons.size(), 64u) << "at most 64 entries are read";
    EXPECT_EQ(buttons[0], ID_VIEW_PORT_TIP);
    // An entry that is refused keeps its place as a 0, so those after it do not move up. The list
    // icons differ: there an empty entry gives up its place.
    EXPECT_EQ(buttons[1], 0) << "a command above 65535 leaves its place empty";
    EXPECT_EQ(buttons[2], 0) << "a missing file leaves its place empty";
    EXPECT_EQ(buttons[3], 0) << "an entry without a mask leaves its place empty";
    EXPECT_EQ(buttons[4], ID_NE_MANAGEMENT);
    EXPECT_FALSE(f.IsToolbarButtonEnabled(ID_NE_MANAGEMENT)) << "its window is still to come";
    EXPECT_TRUE(f.IsToolbarButtonEnabled(ID_VIEW_PORT_TIP));
    // Pressing the button runs the real command: the port tip is on by default, and one press
    // turns it off.
    EXPECT_TRUE(f.PressToolbarButton(ID_VIEW_PORT_TIP));
    EXPECT_FALSE(f.IsPortTipOn());
    EXPECT_TRUE(ui::test::SaveWindowPng(f, PicturePath("main-frame-toolbar")));
}

TEST_F(MainFrameTest, ListIconsFromTheSettings)
{
    // The same key colour fills the 24-bit and the 32-bit picture, so a difference between places
    // 3 and 4 comes from the depth alone.
    const std::uint32_t key = 0x00FF00; // green as 0xRRGGBB
    WriteBmp(dir_.File("red.bmp"), 16, 24, 0xFF0000);
    WriteBmp(dir_.File("green24.bmp"), 16, 24, key);
    WriteBmp(dir_.File("green32.bmp"), 16, 32, key);
    // The third entry is empty: the later ones move down by one place. The
    // sixth names no file that exists: icon 0 again.
    WriteIni("[LISTICON]\nICONCNT=7\nICON1=" + dir_.File("red.bmp") + ",FFFFFF\nICON2=" + dir_.File("red.bmp") +
             "\nICON3=\nICON4=" + dir_.File("green32.bmp") + ",0F00FF00\nICON5=" + dir_.File("green24.bmp") +
             ",0F00FF00\nICON6=" + dir_.File("none.bmp") + ",FFFFFF\n");
    TestFrame& f = Frame();
    const ui::ImageList& list = f.GetListImages();
    const ui::Color icon0 = f.GetListIcon(0).Pixel(8, 8);
    const ui::Color red = ui::Rgb(255, 0, 0);
    const ui::Color green = ui::Rgb(0, 255, 0);
    ASSERT_EQ(list.Count(), 7) << "icon 0, six entries read, one of them empty";
    // Place 0 is the frame's own icon. ICON1 and ICON2 take places 1 and 2, ICON3 is empty, and so
    // ICON4, ICON5 and ICON6 land at 3, 4 and 5. The pixel at (8, 8) stands for the whole picture,
    // which has one colour.
    EXPECT_EQ(list.Get(1).Pixel(8, 8), red);
    EXPECT_EQ(list.Get(2).Pixel(8, 8), icon0) << "no mask: icon 0 in its place";
    EXPECT_EQ(list.Get(3).Pixel(8, 8), ui::GetSysColor(ui::COLOR_BTNFACE))
        << "a 32-bit picture takes the system colour where the key colour was";
    EXPECT_EQ(list.Get(4).Pixel(8, 8), green) << "any other depth goes in unchanged";
    EXPECT_EQ(list.Get(5).Pixel(8, 8), icon0) << "a file that cannot be read: icon 0";
    EXPECT_EQ(f.GetListIconCount(), 8);
    // An index equal to the count, 8, still passes; from 9 on the result is 0, so drawing falls
    // back to icon 0.
    EXPECT_EQ(f.CheckListIconIndex(8), 8);
    EXPECT_EQ(f.CheckListIconIndex(9), 0);
    EXPECT_EQ(f.GetListIcon(9).Pixel(8, 8), icon0);
}

TEST_F(MainFrameTest, SampleWorkingDirectoryHasEveryIconAndItsToolbar)
{
    // The sample file replaces the Ovram.ini that SetUp wrote, so it must be copied before the
    // frame is loaded.
    dir_.CopyFromSource("data/Ovram.ini");
    dir_.CopyFromSource("data/Icon");
    TestFrame& f = Frame();
    const ui::ImageList& list = f.GetListImages();
    ASSERT_EQ(list.Count(), 81);
    const ui::Image icon0 = list.Get(0);
    // The loops run over the size of a, so b must be at least as large. One pixel that differs is
    // enough to tell two pictures apart.
    const auto same = [](const ui::Image& a, const ui::Image& b) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    };
    // Every place the frame, the trees and the lists draw has a picture of its own.
    for (int index : {1, 2, 3, 4, 5, 11, 12, 16, 17, 21, 23, 24, 26, 27, 31, 32, 33, 34, 37, 38, 39, 40, 41, 46, 47,
                      51, 52, 53, 54, 55, 58, 59, 69, 70, 80})
        EXPECT_FALSE(same(list.Get(index), icon0)) << "list icon " << index;
    // Without a selected NE the NE's own commands of the frame's removal
    // list leave the toolbar; the buttons of the commands no menu offers
    // stay after them.
    const std::vector<int> buttons = f.GetToolbarCommands();
    EXPECT_EQ(buttons, (std::vector<int>{ID_NE_MANAGEMENT, ID_LOCATION_ACTIVE_ALARM, ID_PING_NE_FROM_CLIENT,
                                         ID_VIEW_LOCATION_INDICATOR, ID_CLIENT_OPTIONS, ID_LOGOUT, ID_APP_ABOUT,
                                         ID_DOWNLOAD_CONFIGURATION, ID_UPLOAD_CONFIGURATION, ID_TRUNK_PORT,
                                         ID_PROTOCOL_VLAN, ID_FILE_SYSTEM_FORMAT}));
    EXPECT_TRUE(f.IsToolbarButtonEnabled(ID_LOGOUT));
    EXPECT_TRUE(f.IsToolbarButtonEnabled(ID_VIEW_LOCATION_INDICATOR));
    // The button is on the toolbar and still greyed: removal by mode and greying for want of a
    // handler are separate steps.
    EXPECT_FALSE(f.IsToolbarButtonEnabled(ID_NE_MANAGEMENT));
    EXPECT_TRUE(ui::test::SaveWindowPng(f, PicturePath("main-frame-sample")));
}

TEST_F(MainFrameTest, RefreshTickPacesViewsNotificationsAndSkipsABusyStore)
{
    // Views are to refresh at every second tick, beginning with the first. The value is set before
    // the frame is made.
    app_->MutableSettings().frameRefreshTime = 2;
    TestFrame& f = Frame();
    Settle();
    // A notification another thread queued: applied at ticks 1, 11, 21 ...
    EntityAlarmRecord record{};
    record.entityIndex = 1;
    record.severity = 2;
    EmsMsg note{};
    (void)BuildEmsMsg(&note, kEmsNotify, kTableAlarmNotification, sizeof record, &record, 7);
    // The thread is joined before the first tick, so the notification is surely queued by then,
    // and note, taken by reference, is not read while the test goes on.
    std::thread([&] { app_->QueueNotification(&note, sizeof record); }).join();
    ASSERT_EQ(app_->QueuedNotificationCount(), 1u);

    std::vector<std::uint32_t> refreshes;
    for (int tick = 1; tick <= 6; ++tick) {
        Tick(CMainFrame::kTickTimer);
        refreshes.push_back(f.GetRefreshCount());
        if (tick == 1)
            EXPECT_EQ(app_->QueuedNotificationCount(), 0u) << "drained at tick 1";
        // The second notification arrives one tick after the queue was drained and so has to wait
        // for tick 11. It is still there when the loop ends at tick 6.
        if (tick == 2)
            std::thread([&] { app_->QueueNotification(&note, sizeof record); }).join();
    }
    EXPECT_EQ(refreshes, (std::vector<std::uint32_t>{1, 1, 2, 2, 3, 3})) << "views refresh at ticks 1, 3, 5";
    EXPECT_EQ(app_->QueuedNotificationCount(), 1u) << "not drained before tick 11";

    // A view asks for a refresh at once.
    f.PostMessage(ui::WM_TIMER, CMainFrame::kRefreshNowTimer);
    ui::ProcessEvents();
    EXPECT_EQ(f.GetRefreshCount(), 4u);

    // The store held by another thread: the tick is skipped without counting.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        ASSERT_EQ(app_->LockData(0), 1);
        held = true;
        while (!release)
            std::this_thread::yield();
        app_->UnlockData();
    });
    // Without this wait the ticks could run before the other thread has the lock, and would
    // refresh as usual.
    while (!held)
        std::this_thread::yield();
    // The flag is raised here to show that a skipped tick does not clear it: a change reported
    // while the store is busy must still be seen by the next refresh.
    app_->neDataChanged = 1;
    // If these three ticks counted, they would be 8, 9 and 10, and the ninth would raise the
    // refresh count to 5.
    for (int i = 0; i < 3; ++i)
        Tick(CMainFrame::kTickTimer);
    EXPECT_EQ(f.GetRefreshCount(), 4u);
    EXPECT_EQ(app_->neDataChanged.load(), 1);
    release = true;
    // After the join the lock is surely free, so the next tick cannot be skipped by chance.
    holder.join();
    Tick(CMainFrame::kTickTimer); // tick 8 (the immediate refresh was tick 7)
    EXPECT_EQ(f.GetRefreshCount(), 4u) << "the busy ticks did not count";
    Tick(CMainFrame::kTickTimer); // tick 9: a refresh tick
    EXPECT_EQ(f.GetRefreshCount(), 5u);
    EXPECT_EQ(app_->neDataChanged.load(), 0) << "no dialog open: the flags are cleared after the refresh";
}

TEST_F(MainFrameTest, BlinkFollowsRefreshesAndTheFlashCycle)
{
    struct Case {
        std::uint32_t flashCycle;
        std::uint32_t refreshTime;
        std::vector<bool> afterEachRefresh;
    };
    // The expected values follow the ticks gone by within a period, with the blink on in its
    // second half. With a period of 10 and 2 ticks a refresh, 2 and 4 are off, 6 and 8 on, 10 and
    // 12 off again. With 20 and 10 it changes at each refresh.
    const Case cases[] = {
        {2, 10, {true, false, true, false}},  // period 20 ticks, a refresh every 10
        {1, 2, {false, false, true, true, false, false}}, // period 10 ticks, a refresh every 2
    };
    for (const Case& c : cases) {
        app_->MutableSettings().flashCycle = c.flashCycle;
        app_->MutableSettings().frameRefreshTime = c.refreshTime;
        frame_.reset();
        TestFrame& f = Frame();
        Settle();
        EXPECT_FALSE(f.IsBlinkOn());
        std::vector<bool> seen;
        for (std::size_t i = 0; i < c.afterEachRefresh.size(); ++i) {
            // This timer id refreshes at once, so one call is one refresh and the test need not
            // give the ticks between them.
            Tick(CMainFrame::kRefreshNowTimer);
            seen.push_back(f.IsBlinkOn());
        }
        EXPECT_EQ(seen, c.afterEachRefresh) << "cycle " << c.flashCycle << ", refresh " << c.refreshTime;
    }
}

TEST_F(MainFrameTest, ForcedLogoutClosesTheFrameWhenTheCountdownEnds)
{
    TestFrame& f = Frame();
    f.ArmWatchdog(20);
    // The countdown runs on real timers, so events are pumped until the window is gone. Five
    // seconds are the upper limit, not the expected time. f stays usable because frame_ still owns
    // the object after its window has closed.
    EXPECT_TRUE(test::WaitFor(
        [&] {
            ui::ProcessEvents(5);
            return !f.Exists();
        },
        std::chrono::seconds(5)));
    // The application must let the frame close, so the forced logout has to give that permission
    // itself.
    EXPECT_EQ(app_->IsExitAllowed(), 1);
}

TEST_F(MainFrameTest, ViewTogglesFollowTheSettingAndWriteItBack)
{
    // Port tips are on by default, so 0 is the value that shows the setting was read.
    WriteIni("", "PORTTIP=0\n");
    TestFrame& f = Frame();
    const std::string ini = dir_.File("Ovram.ini");
    EXPECT_FALSE(f.IsPortTipOn()) << "the setting holds at start";
    EXPECT_FALSE(f.IsMenuItemChecked(ID_VIEW_PORT_TIP));
    EXPECT_TRUE(f.IsLocationIndicatorOn());
    struct Toggle {
        int command;
        const char* key;
    };
    for (const Toggle t : {Toggle{ID_VIEW_PORT_TIP, "PORTTIP"}, Toggle{ID_VIEW_FOCUS_FRAME, "FOCUSFRAME"},
                           Toggle{ID_VIEW_LOCATION_INDICATOR, "LOCINDICATOR"}}) {
        const bool before = f.IsMenuItemChecked(t.command);
        ASSERT_TRUE(f.ChooseMenuItem(t.command));
        EXPECT_NE(f.IsMenuItemChecked(t.command), before) << t.key;
        // The default of -1 is neither 0 nor 1, so a key that was not written fails the check. For
        // the port tip, off at start, the file must hold 1 after the first choice and 0 after the
        // second.
        EXPECT_EQ(ReadIniBool("SYSTEM", t.key, -1, ini.c_str()), before ? 0 : 1) << t.key;
        ASSERT_TRUE(f.ChooseMenuItem(t.command));
        EXPECT_EQ(f.IsMenuItemChecked(t.command), before) << "twice restores the check mark: " << t.key;
        EXPECT_EQ(ReadIniBool("SYSTEM", t.key, -1, ini.c_str()), before ? 1 : 0) << "and the setting: " << t.key;
    }
}

TEST_F(MainFrameTest, SplitterRowsAndColumns)
{
    TestFrame& f = Frame();
    Settle();
    int height = 0;
    int minimum = 0;
    f.GetRowInfo(kInnerSplitter, 0, height, minimum);
    const int treeHeight = height;
    EXPECT_GT(treeHeight, 0);
    EXPECT_GE(treeHeight, 400) << "the tree takes its first height";

    f.SetRowInfo(kInnerSplitter, 1, 100, 10);
    f.GetRowInfo(kInnerSplitter, 1, height, minimum);
    EXPECT_EQ(height, 100) << "the alarm summary's row takes the height it asks for";
    EXPECT_EQ(minimum, 10);
    int total = 0;
    // The height of the tree's row is read again, because giving the summary 100 pixels may have
    // changed it.
    f.GetRowInfo(kInnerSplitter, 0, total, minimum);
    f.SetRowInfo(kInnerSplitter, 1, 40, 10);
    f.GetRowInfo(kInnerSplitter, 0, height, minimum);
    // The summary shrinks from 100 to 40, and the 60 pixels set free go to the tree's row.
    EXPECT_EQ(height, total + 60) << "the rows above take back what the row below gives up";

    int width = 0;
    f.GetColumnInfo(kOuterSplitter, 0, width, minimum);
    EXPECT_EQ(width, 200);
    f.SetRowInfo(kOuterSplitter, 0, 50, 0); // one row only: nothing happens
    f.SetColumnInfo(kInnerSplitter, 0, 50, 0);
    // There is no splitter 7, just as the inner splitter has no second column to share its width
    // with. Such calls must be ignored and leave the outer column at 200.
    f.SetColumnInfo(7, 0, 50, 0);
    f.GetColumnInfo(kOuterSplitter, 0, width, minimum);
    EXPECT_EQ(width, 200);
}

TEST_F(MainFrameTest, NeIconsAndTextColoursByState)
{
    WriteIni("[TEXTCOLOR]\nNE_DEF=0x000010\nNE_CR=0x0000FF\nNE_DISCONN=0x808080\nNE_MISMATCH=0x00FFFF\n"
             "NE_PLAN=0x00FF00\nNE_PLAN_DISCONN=0x004000\nLOC_DEF=0x100000\nSELECTED_BK=0x123456\n");
    CEntityModel* model = app_->FindEntityModel(2);
    ASSERT_NE(model, nullptr);
    // Icon numbers of 60 plus the state let the expected number name the state: 61 is state 1, 66
    // state 6. The first NE uses model 2, which is the one changed here.
    for (int state = 0; state <= 10; ++state)
        model->SetIcon(state, 60 + state);
    TestFrame& f = Frame();

    CNeRecord* ne = app_->FindNe(7);
    struct Case {
        const char* what;
        int state;
        int inService;
        std::uint32_t detected;
        int severity;
        int icon;
        ui::Color colour;
    };
    // The planned type is 2 throughout. For an NE in state 0 being out of service gives 66 and
    // another detected type 67; for a planned one the service flag chooses between 68 and 69.
    const Case cases[] = {
        {"healthy", 0, 1, 2, 0, 60, 0x000010},
        {"critical", 0, 1, 2, 1, 61, 0x0000FF},
        {"out of service", 0, 0, 2, 0, 66, 0x808080},
        {"another model online", 0, 1, 4, 0, 67, 0x00FFFF},
        {"planned, in service", 1, 1, 2, 0, 68, 0x00FF00},
        {"planned, not in service", 1, 0, 2, 0, 69, 0x004000},
    };
    for (const Case& c : cases) {
        // The four values are set anew in each case, as the cases share one record and a severity
        // or type left over would change the next result.
        ne->state = c.state;
        ne->root.SetInService(c.inService);
        ne->root.SetType(c.detected, 2);
        ne->root.SetSeverity(c.severity);
        EXPECT_EQ(f.GetNeIcon(ne, 0), c.icon) << c.what;
        EXPECT_EQ(f.GetNeTextColor(ne), c.colour) << c.what;
    }
    // Without a record there is still an icon for an NE, 27, but none for a shelf: the same call
    // with shelf 1 gives 0 further down.
    EXPECT_EQ(f.GetNeIcon(nullptr, 0), 27);
    EXPECT_EQ(f.GetNeTextColor(nullptr), 0u);
    ne->state = 0;
    ne->root.SetInService(1);
    ne->root.SetType(2, 2);
    CEntityModel* shelfModel = app_->FindEntityModel(20);
    ASSERT_NE(shelfModel, nullptr);
    // The shelf's model gets numbers of its own, apart from the sixties of the NE's model, so the
    // result shows which model was asked.
    shelfModel->SetIcon(0, 80);
    shelfModel->SetIcon(1, 81);
    EXPECT_EQ(f.GetNeIcon(ne, 1), 80) << "shelf 1 by its own model and severity";
    // The second argument is the severity and the third the entity: severity 1 gives 81 from the
    // shelf's model for entity 1 and 61 from the NE's model for entity 0.
    EXPECT_EQ(f.GetEntityIcon(ne, 1, 1), 81);
    EXPECT_EQ(f.GetEntityIcon(ne, 1, 0), 61);
    EXPECT_EQ(f.GetNeIcon(nullptr, 1), 0);
    EXPECT_EQ(f.GetTreeTextColor(41), 0x100000u);
    EXPECT_EQ(f.GetTreeTextColor(42), 0x100000u) << "location colours default to LOC_DEF";
    // Number 1 is not one of the location entries and has no colour set, so the result is 0 and
    // not LOC_DEF.
    EXPECT_EQ(f.GetTreeTextColor(1), 0u);
    EXPECT_EQ(f.GetTreeBackColor(true), 0x123456u);
}

TEST_F(MainFrameTest, TrapsAreKeptOnlyForAUserWhoMaySeeThem)
{
    TestFrame f; // the ring needs no window
    f.ResetTrapRing();
    EntityAlarmRecord r{};
    r.entityIndex = 1;
    // 99 lies outside the known severities, so the change to 0 can be seen in r after the call.
    r.severity = 99;

    EXPECT_EQ(f.AddTraps(7, &r, 1), 1);
    EXPECT_EQ(r.severity, 0) << "normalised in the caller's record";
    EXPECT_EQ(f.AddTraps(99, &r, 1), 0) << "unknown NE";
    app_->FindNe(9)->inScope = 0;
    EXPECT_EQ(f.AddTraps(9, &r, 1), 0) << "NE outside the user's scope";
    // Class 1 has the string of dashes from SetUp. The NE is known and in scope, so the missing
    // right is the one cause of the refusal.
    app_->SetUserClass(1);
    EXPECT_EQ(f.AddTraps(7, &r, 1), 0) << "no right to read the trap log";
    app_->SetUserClass(0);

    // The filter asks for location 1. NE 7 lies in location 2, whose parent is 1, and is still
    // left out: the filter goes by the NE's own location and not by those above it.
    app_->SetTrapLogFilter(1, 0, 0, 0xFF);
    EXPECT_EQ(f.AddTraps(7, &r, 1), 1) << "examined";
    TrapRingEntry e{};
    // The ring holds the trap of the first call alone. The result of 1 just above counts what was
    // examined and not what was kept, so the ring has to be read to see the filter work.
    ASSERT_TRUE(f.GetOldestTrap(&e));
    EXPECT_FALSE(f.GetNextTrap(&e)) << "NE 7 lies in location 2: the location filter left it out";
    EXPECT_TRUE(f.ClearTrapRing());
    EXPECT_FALSE(f.GetOldestTrap(&e));
}

} // namespace
} // namespace ovram
