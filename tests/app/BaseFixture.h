#pragma once
// What the window-base tests share (the test main has installed the
// program's resources): a host over a small data store (users of
// every class, a location tree, two NEs), installed for the test's life;
// test templates parsed into the resources; waiting for a dialog's first
// show; and where pictures of windows are saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/DataStore.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "tests/core/StoreFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

// Function 40 (SNMP communities) is what the test dialogs check: the administrator may do
// anything, the manager query and modify, the user nothing.
inline constexpr PrivilegeFunction kTestFunction = PrivilegeFunction::SnmpCommunities;

class BaseHostFixture : public CPlainBaseHost {
public:
    BaseHostFixture()
    {
        std::string admin(127, 'a');
        std::string manager(127, '-');
        manager[PrivilegeIndex(kTestFunction)] = 'm';
        std::string user(127, '-');
        (void)data.Privileges().SetPrivilegeStrings(admin.c_str(), manager.c_str(), user.c_str());
        for (auto [name, cls] : {std::pair{"admin", 0}, {"manager", 1}, {"viewer", 2}}) {
            CUserRecord u(name, "pw", "", "", "", "", 0, cls, "");
            (void)data.AddUser(&u);
        }
        AddLocation(1, 0, "North");
        AddLocation(2, 1, "Harbour");
        data.AddSmallNe(7, "NE-7", 7, 2);
        data.AddSmallNe(9, "NE-9", 9, 77); // its location does not exist
        LogIn("admin", 0);
        store = &data;
        SetBaseHost(this);
    }
    ~BaseHostFixture() override
    {
        SetBaseHost(nullptr);
        ui::test::ClearModalActions();
    }
    BaseHostFixture(const BaseHostFixture&) = delete;
    BaseHostFixture& operator=(const BaseHostFixture&) = delete;

    void LogIn(const char* user, int userClass)
    {
        data.SetLoginUser(user);
        data.SetUserClass(userClass);
    }

    void AddLocation(std::uint32_t id, std::uint32_t parent, const char* name)
    {
        CLocationRecord l(id, name, "", 0);
        ASSERT_EQ(data.AddLocation(&l), 0);
        ASSERT_EQ(data.FindLocation(id)->SetParentId(parent), 0);
    }

    SmallStore data;
};

inline void ParseTemplates(const char* text)
{
    std::string error;
    ASSERT_TRUE(ui::Resources().Parse(text, &error)) << error;
}

// Runs the program until pred() holds, checking it after every event; past
// the limit (by default one no loaded machine reaches), false. It sleeps in
// between: until an event arrives, or a short step passes for what changes
// without one (a peer's own thread).
template <typename Pred>
bool PumpUntil(Pred pred, std::chrono::milliseconds limit = kFunctionWait)
{
    constexpr std::chrono::milliseconds kStep{10};
    const auto end = std::chrono::steady_clock::now() + limit;
    ui::ProcessEvents();
    while (!pred()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero())
            return false;
        ui::WaitForEvents(int(std::min(left, kStep).count()) + 1);
    }
    return true;
}

// Lets the timers run until the dialog's first show has happened.
template <class D>
bool WaitFirstShow(D& dialog)
{
    WaitNote note("a window's first show");
    return PumpUntil([&] { return dialog.IsFirstShowDone() != 0; });
}

inline void Pump(int milliseconds = 20) { ui::ProcessEvents(milliseconds); }

// Pictures taken on a real display get their own names beside the headless ones.
inline std::string PicturePath(const std::string& name)
{
    std::string file = name;
    if (ui::HasRealDisplay())
        file.insert(file.rfind('.'), "-x11");
    return std::string(OVRAM_BINARY_DIR) + "/tests/" + file;
}

} // namespace ovram::test
