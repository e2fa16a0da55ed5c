#pragma once
// What the rack and map view tests share: the application object over the
// sample models of data/EntConf (the data store of the bases' host) in a
// working directory of its own with the sample settings and icons, a main
// frame window the views live in (its list icons and colours loaded, its
// refresh ticks at the test's hand), sample NEs with cards plugged in, and
// waiting for a view's first show.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/EntityAddress.h"
#include "core/NeRecord.h"
#include "core/PathUtil.h"
#include "core/ThreadMutex.h"
#include "kit/BaseHost.h"
#include "kit/KFormView.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

// Sample types (data/EntConf/README.txt).
inline constexpr std::uint32_t kNeSmall = 2, kNeLarge = 4;
inline constexpr std::uint32_t kCardAdsl24 = 1124, kCardAdsl48 = 1148, kCardShdsl24 = 1624;
inline constexpr std::uint32_t kCardCtrl2 = 2102, kCardCtrl4 = 2104;

inline std::string SampleFile(const char* name) { return SourcePath(std::string("data/EntConf/") + name); }

// Answers the program's next message dialog, keeping its text.
inline void CatchNextMessage(ModalRouter& router, std::string& text)
{
    router.On(IDD_MESSAGE_BOX, [&text](ui::Dialog& d) {
        text = d.GetDlgItemText(IDC_INFO_TEXT);
        d.EndDialog(ui::IDOK);
    });
}

// Runs a view's Export with the file dialog answering path; the message the
// program showed (empty when none).
inline std::string ExportTo(ModalRouter& router, CKFormView& view, const std::string& path,
                            std::string* extensionAsked = nullptr)
{
    ui::SetFileDialogAnswerer([&](const ui::FileDialogRequest& r) -> std::optional<std::string> {
        EXPECT_FALSE(r.open) << "a save dialog";
        if (extensionAsked != nullptr)
            *extensionAsked = r.defaultExtension;
        return path;
    });
    std::string message;
    CatchNextMessage(router, message);
    EXPECT_TRUE(view.RouteCommand(ID_EXPORT, ui::CMD_MENU));
    ui::SetFileDialogAnswerer(nullptr);
    if (message.empty())
        router.Drop(IDD_MESSAGE_BOX);
    return message;
}

// The frame with its refresh tick at the test's hand.
class TestFrame : public CMainFrame {
public:
    using CMainFrame::OnTimer;
};

// Base: ::testing::Test, or a fixture that brings peers (the server simulator).
template <class Base>
class ViewFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        dir.CopyFromSource("data/Ovram.ini");
        dir.CopyFromSource("data/Icon", "Icon");
        app.SetWorkingDirectory(dir.Path());
        app.SetMainThreadId(GetCurrentThreadId());
        app.LoadEntityModels(SampleFile("EntInfo.dat"), SampleFile("EntAlm.dat"), SampleFile("EntSkin.dat"));
        std::string all(127, 'a');
        (void)app.Privileges().SetPrivilegeStrings(all.c_str(), all.c_str(), std::string(127, 'q').c_str());
        app.SetLoginUser("admin");
        app.SetUserClass(0);
        host.store = &app;
        SetBaseHost(&host);
        ASSERT_TRUE(frame.Create("Ovram", 0, {1100, 760}));
        frame.LoadListIcons();
        frame.LoadTextColors();
        frame.Show(true);
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        SetBaseHost(nullptr);
        ResetEntityLevelMax();
        SetWorkingDirectory("");
        Base::TearDown();
    }

    // An NE of a sample model in a location, at a map position.
    CNeRecord* AddNe(std::uint32_t id, std::uint32_t model, const char* name, int location = 0, float x = 0,
                     float y = 0)
    {
        const std::uint8_t ip[4] = {127, 0, 0, static_cast<std::uint8_t>(10 + id)};
        CNeRecord ne(id, location, ip, 161, name, "public", model, model, "secret");
        EXPECT_EQ(app.AddNe(&ne), 0);
        CNeRecord* added = app.FindNe(id);
        added->mapX = added->drawnX = x;
        added->mapY = added->drawnY = y;
        return added;
    }

    // A card as a board record puts it into a slot: typed, in service with its ports.
    static void Plug(CNeRecord* ne, std::uint8_t shelf, std::uint8_t slot, std::uint32_t type)
    {
        CEntityNode* node = FindEntityByAddress(ne, MakeEntityAddress(1, shelf, slot, 0, 0));
        ASSERT_NE(node, nullptr);
        node->SetType(type, type);
        node->SetDefinitionType(type);
        node->SetAlarmBits(0);
    }

    template <class View>
    void Show(View& view, ui::Size size)
    {
        ASSERT_TRUE(view.CreateView(frame));
        view.Move({0, 0, size.cx, size.cy});
        view.Show(true);
        ASSERT_TRUE(WaitFor([&] {
            ui::ProcessEvents(5);
            return view.IsFirstShowDone() != 0;
        }));
    }

    std::string Picture(const std::string& name) { return std::string(OVRAM_BINARY_DIR) + "/tests/" + name; }

    TempDir dir;
    CManagerApp app;
    // The bases' host: the application's data store, and the driver a test gives it.
    CPlainBaseHost host;
    TestFrame frame;
    ModalRouter router;
};

using ViewFixture = ViewFixtureOn<::testing::Test>;

} // namespace ovram::test
