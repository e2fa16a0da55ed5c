#pragma once
// The main frame of the running client with every folder's dialogs and
// commands registered, as the program registers them at start-up, and the
// dialog a command constructs recorded instead of run: its class (the type
// constructed, not only the name it was asked for by) and what it holds
// when it would have run (NE, entity, location, parent, user, access mode)
// with the mode or family only its class takes.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/CommandTable.h"
#include "app/LocationDlg.h"
#include "app/main/Folders.h"
#include "core/EntityAddress.h"
#include "core/NeRecord.h"
#include "fault_pm/AlarmDefinitionDlgs.h"
#include "fault_pm/AlarmEventCriteriaDlg.h"
#include "fault_pm/XdslPortSelectionDlg.h"
#include "kit/KDialog.h"
#include "platform/TestDriver.h"
#include "tests/app/ClientFixture.h"

namespace ovram::test {

// What a command handed the dialog it constructed. -1 (and "?" for the
// class) where the case does not look.
struct Opened {
    std::string type;
    int ne = 0;
    int entity = -1;
    int location = 0;
    int parent = -1;
    std::string user;
    int access = -1;
    int mode = -1;
    int family = -1;

    // This, with what `expected` does not look at left out.
    Opened As(const Opened& expected) const
    {
        Opened o = *this;
        if (expected.entity < 0)
            o.entity = -1;
        if (expected.parent < 0)
            o.parent = -1;
        if (expected.mode < 0)
            o.mode = -1;
        if (expected.family < 0)
            o.family = -1;
        if (expected.access < 0)
            o.access = -1;
        return o;
    }
    bool operator==(const Opened&) const = default;
};
inline void PrintTo(const Opened& o, std::ostream* os)
{
    *os << o.type << " {NE " << o.ne << ", entity " << o.entity << ", location " << o.location << ", parent "
        << o.parent << ", user \"" << o.user << "\", access " << o.access << ", mode " << o.mode << ", family "
        << o.family << "}";
}

// The name of a dialog's own class, without the namespace.
inline std::string ClassOf(const CKDialog& dialog)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : typeid(dialog).name();
    std::free(name);
    const std::string prefix = "ovram::";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

class CommandFixture : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        // Once per run, as the program does before its frame exists; what the
        // frame refused on the way is kept for the case that looks at it.
        static const std::string refused = [] {
            ::testing::internal::CaptureStderr();
            RegisterFolders();
            return ::testing::internal::GetCapturedStderr();
        }();
        registrationLog = refused;
        SetCommandDialogSeam([this](CKDialog& dialog, const CommandContext& context) {
            Opened o;
            o.type = ClassOf(dialog);
            named.push_back(context.dialog);
            o.ne = dialog.GetNeId();
            o.entity = static_cast<int>(dialog.GetEntity().Index());
            o.location = dialog.GetLocationId();
            o.parent = context.parentLocationId;
            o.user = dialog.GetUserName();
            o.access = dialog.GetAccessMode();
            o.mode = context.mode;
            o.family = context.family;
            // What the classes that take a mode hold themselves.
            if (const auto* d = dynamic_cast<const CXdslPortSelectionDlg*>(&dialog))
                o.mode = d->GetMode();
            if (const auto* d = dynamic_cast<const CAlarmEventCriteriaDlg*>(&dialog))
                o.mode = d->GetMode();
            if (const auto* d = dynamic_cast<const CAlarmDefinitionListDlg*>(&dialog))
                o.mode = d->IsTemplateMode() ? 1 : 0;
            if (const auto* d = dynamic_cast<const CLocationDlg*>(&dialog))
                o.parent = static_cast<int>(d->GetSuperiorId());
            opened.push_back(o);
        });
    }
    void TearDown() override
    {
        SetCommandDialogSeam({});
        // Select sets the frame's user too, which a client shared with the
        // next case must not keep.
        if (frame != nullptr)
            frame->SetUserName(userAtLogOn.c_str());
        ClientFixture::TearDown();
    }

    // The numbers the frame refused a handler for while the folders
    // registered.
    std::vector<int> Refused() const
    {
        std::vector<int> numbers;
        static const std::regex refusal("command ([0-9]+) opens a dialog of the command table");
        for (std::sregex_iterator it(registrationLog.begin(), registrationLog.end(), refusal), end; it != end; ++it)
            numbers.push_back(std::stoi((*it)[1].str()));
        return numbers;
    }

    void LogOnServer(const char* user = "admin", const char* password = "admin")
    {
        router.AcceptMessages();
        LogInServerAs(user, password, SourcePath("tools/server_sim/network.dat"));
        KeepUserAtLogOn();
    }
    void LogOnDirect(const std::string& rows = {})
    {
        router.AcceptMessages();
        LogInDirect(rows);
        KeepUserAtLogOn();
    }

    void KeepUserAtLogOn()
    {
        if (frame != nullptr)
            userAtLogOn = frame->GetUserName();
    }

    // The selection the frame holds: a location (0: none), an NE, the
    // entity at `level` of shelf 1, slot `slot`, port `port` (level 0: no
    // entity) and a user.
    void Select(std::uint32_t location, std::uint32_t ne, int level, std::uint8_t slot = 3, std::uint8_t port = 1,
                const char* user = "")
    {
        frame->SetSelectedLocation(location);
        EntityAddress a = MakeEntityAddress(static_cast<std::uint8_t>(ne), 1, slot, port, 1);
        a.count = level;
        frame->SetSelectedNe(ne, level == 0 ? nullptr : &a);
        frame->SetUserName(user);
    }
    // The entity index of what Select chose (0 with no entity).
    static int IndexOf(std::uint32_t ne, int level, std::uint8_t slot = 3, std::uint8_t port = 1)
    {
        if (level == 0)
            return 0;
        EntityAddress a = MakeEntityAddress(static_cast<std::uint8_t>(ne), 1, slot, port, 1);
        a.count = level;
        return static_cast<int>(CEntityRef(&a).Index());
    }

    // Gives the command as a menu would; what it opened, in order.
    std::vector<Opened> Run(int command)
    {
        opened.clear();
        named.clear();
        router.messages.clear();
        handled = frame->SendCommand(command, ui::CMD_MENU);
        return opened;
    }

    // One dialog opened; else the case says how many (and goes on to the
    // next, so that one run names every command at fault).
    static bool OpenedOne(const std::vector<Opened>& got)
    {
        if (got.size() == 1)
            return true;
        ADD_FAILURE() << "the command opened " << got.size() << " dialogs";
        return false;
    }

    // Whether the NE can be asked for its alarms: known, managed, in
    // service and of the model it was planned as.
    bool Healthy(std::uint32_t neId)
    {
        bool healthy = false;
        WithStore([&](CDataStore& store) {
            const CNeRecord* ne = store.FindNe(neId);
            healthy = ne != nullptr && ne->state == 0 && ne->root.IsInService() != 0 &&
                      ne->root.GetProvisionState() == 0;
        });
        return healthy;
    }

    std::string registrationLog;
    // The frame's user as the case found it after its log-on.
    std::string userAtLogOn;
    std::vector<Opened> opened;
    // The class names the commands asked the factory for.
    std::vector<std::string> named;
    bool handled = false;
};

} // namespace ovram::test

