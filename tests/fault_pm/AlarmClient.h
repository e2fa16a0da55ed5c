#pragma once
// The client the alarm windows' tests run in: the application object over a
// working directory copied from the sample one (Ovram.ini and the
// definition files), a data store holding the server simulator's sample
// network (three NEs in two central offices, a line card and a controller
// in the first NE), a login user, and the main frame with its trap ring.
// Views are made inside the frame's window, as the program makes them;
// modal dialogs are driven through `router` (tests/app/AppFixture.h).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/ManagerApp.h"
#include "core/EntityAlarmRecord.h"
#include "core/IniFile.h"
#include "core/NeRecord.h"
#include "core/wire/EmsMsg.h"
#include "core/wire/TableCodes.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/fault_pm/WindowActions.h"
#include "tests/support/TestSupport.h"

namespace ovram::test {

// Sample equipment (data/EntConf/README.txt).
inline constexpr std::uint32_t kNeSmall = 1;   // CO-A-DSLAM-1, DSL-2000, Central office A
inline constexpr std::uint32_t kNeLarge = 2;   // CO-A-DSLAM-2, DSL-4000, Central office A
inline constexpr std::uint32_t kNeOther = 3;   // CO-B-DSLAM-1, DSL-2000, Central office B
inline constexpr std::uint32_t kCardSlot = 10100;   // ADSL-48 in slot 1 of NE 1
inline constexpr std::uint32_t kPort = 10103;       // its port 3
inline constexpr std::uint32_t kAdsl48 = 1148;
inline constexpr std::uint32_t kAdslPort = 64;
inline constexpr std::uint32_t kModelSmall = 2;
inline constexpr std::uint32_t kModelLarge = 4;
inline constexpr std::uint32_t kShelfSmall = 20;
// Alarm bits of the sample models.
inline constexpr std::uint32_t kPortLos = 1u << 1;      // ADSL-PORT LOS (major)
inline constexpr std::uint32_t kPortLof = 1u << 2;      // ADSL-PORT LOF (major)
inline constexpr std::uint32_t kPortSnrLow = 1u << 6;   // ADSL-PORT SNRLOW (warning)
inline constexpr std::uint32_t kCardFail = 1u << 2;     // line card CARDFAIL (critical)
inline constexpr std::uint32_t kCardOverTemp = 1u << 5; // line card OVERTEMP (major)
inline constexpr std::uint32_t kNeCfgChange = 1u << 2;  // NE CFGCHANGE (info)
inline constexpr std::uint32_t kNeSwDlFail = 1u << 3;   // NE SWDLFAIL (minor)

// One alarm record with the same planned and online type.
inline EntityAlarmRecord Alarm(std::uint32_t entity, std::uint32_t bits, int severity, std::uint32_t type,
                               std::uint32_t occurTime = 1765700000)
{
    EntityAlarmRecord r{};
    r.entityIndex = entity;
    r.alarmBits = bits;
    r.severity = severity;
    r.serviceEffect = 2;
    r.provisionedType = static_cast<std::int32_t>(type);
    r.detectedType = static_cast<std::int32_t>(type);
    r.occurTime = occurTime;
    r.receiveTime = occurTime + 1;
    r.category = 1;
    return r;
}

class AlarmClient {
public:
    AlarmClient()
    {
        dir.CopyFromSource("data/Ovram.ini", "Ovram.ini");
        dir.CopyFromSource("data/EntConf", "EntConf");
        dir.CopyFromSource("data/Map", "Map");
        dir.CopyFromSource("data/Icon", "Icon");
        app = std::make_unique<CManagerApp>();
        app->SetWorkingDirectory(dir.Path());
        EXPECT_EQ(app->LoadSettings(1), 1);
        frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(frame->Create("Ovram", 0, {1100, 700}));
        frame->LoadListIcons();
    }
    ~AlarmClient()
    {
        ui::SetPopupMenuAnswerer({});
        if (frame)
            frame->DestroyWindow();
        frame.reset();
        app.reset();
    }
    AlarmClient(const AlarmClient&) = delete;
    AlarmClient& operator=(const AlarmClient&) = delete;

    // The simulator's network, as a log-on would have fetched it.
    void AddSampleNetwork()
    {
        CManagerApp& a = *app;
        (void)a.Privileges().SetPrivilegeStrings(std::string(127, 'a').c_str(), std::string(127, 'm').c_str(),
                                                  std::string(127, 'q').c_str());
        for (auto [name, cls, scope] : {std::tuple{"admin", 0, 0}, {"manager", 1, 1}, {"viewer", 2, 2}}) {
            CUserRecord u(name, "", "", "", "", "", static_cast<uint32_t>(scope), cls, "");
            (void)a.AddUser(&u);
        }
        AddLocation(1, 0, "North region");
        AddLocation(2, 1, "Central office A");
        AddLocation(3, 1, "Central office B");
        AddNe(kNeSmall, 2, "CO-A-DSLAM-1", 11, kModelSmall);
        AddNe(kNeLarge, 2, "CO-A-DSLAM-2", 12, kModelLarge);
        AddNe(kNeOther, 3, "CO-B-DSLAM-1", 13, kModelSmall);
        CNeRecord* ne = a.FindNe(kNeSmall);
        SetEntityType(ne, kCardSlot, kAdsl48, kAdsl48);
        SetEntityInService(ne, kCardSlot, 1);
        LogIn("admin", 0);
    }

    void AddLocation(std::uint32_t id, std::uint32_t parent, const char* name)
    {
        CLocationRecord l(id, name, "", 0);
        ASSERT_EQ(app->AddLocation(&l), 0);
        ASSERT_EQ(app->FindLocation(id)->SetParentId(parent), 0);
    }

    CNeRecord* AddNe(std::uint32_t id, int location, const char* name, std::uint8_t lastByte, std::uint32_t model)
    {
        const std::uint8_t ip[4] = {127, 0, 0, lastByte};
        CNeRecord record(id, location, ip, 161, name, "public", model, model, nullptr);
        EXPECT_EQ(app->AddNe(&record), 0);
        CNeRecord* ne = app->FindNe(id);
        SetEntityType(ne, 1, model, model);
        SetEntityInService(ne, 1, 1);
        return ne;
    }

    void LogIn(const char* user, int userClass)
    {
        app->SetLoginUser(user);
        app->SetUserClass(userClass);
        app->SetScopeFromLoginUser();
    }

    // Applies alarm records of an NE to the data store as a reply of the
    // table (current alarms by default) would.
    void Apply(std::uint32_t neId, std::vector<EntityAlarmRecord> records, int table = kTableCurrentAlarms)
    {
        EmsMsg msg{};
        ASSERT_EQ(InitEmsMsg(&msg, kEmsReply, table, sizeof(EntityAlarmRecord), records.data(), neId), 0);
        msg.recordCount = msg.totalCount = static_cast<std::uint32_t>(records.size());
        ASSERT_EQ(app->ApplyServerNotification(&msg), 1);
    }

    // Appends records of an NE to the trap ring as the dispatcher's batch
    // would, through the stored filter.
    void Ring(std::uint32_t neId, std::vector<EntityAlarmRecord> records)
    {
        const CNeRecord* ne = app->FindNe(neId);
        TrapLogFilter filter;
        (void)app->GetTrapLogFilter(&filter.locationId, &filter.neId, &filter.entityIndex, &filter.severityMask);
        ASSERT_EQ(frame->TrapRing().Add(neId, ne != nullptr ? static_cast<std::uint32_t>(ne->locationId) : 0,
                                        records.data(), static_cast<std::uint32_t>(records.size()), filter),
                  1);
    }

    // Sizes the trap ring anew (TRAPLOGSIZE).
    void SetTrapLogSize(std::uint32_t size)
    {
        app->MutableSettings().trapLogSize = size;
        frame->ResetTrapRing();
    }

    void WriteIni(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(WriteIniString(section, key, value, app->ProfilePath().c_str()));
    }

    // Makes a view in the frame and waits for its first show.
    template <class View>
    std::unique_ptr<View> Show()
    {
        auto view = std::make_unique<View>();
        EXPECT_TRUE(view->CreateView(*frame));
        frame->Show(true);
        view->Show(true);
        EXPECT_TRUE(WaitFirstShow(*view));
        return view;
    }

    TempDir dir;
    std::unique_ptr<CManagerApp> app;
    std::unique_ptr<CMainFrame> frame;
    ModalRouter router;
};

} // namespace ovram::test
