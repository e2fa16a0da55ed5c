// The commands' rules that look further than the selection: the port
// dispatch by the selected entity's level, the location's active alarms
// that pass the NE only when its alarms can be asked for, the multicast
// status views that ask the NE's IGMP mode first (of the server simulator
// and of the simulated NE), the user's scope standing in for no location,
// and the two commands that do nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/NetDrv.h"
#include "tests/main/CommandFixture.h"

namespace ovram {
namespace {

constexpr const char* kPortSelection = "CXdslPortSelectionDlg";
constexpr const char* kIgmpOff = "Both IGMP snooping and IGMP proxy functions are disabled.";

// The cases share one log-on for each way they log on (the order below
// keeps the changes to two): the commands construct their dialogs without
// running them, and a case that changes the NE's record puts it back.
class CommandRules : public test::SuiteClientFixture<test::PeerData::Kept, test::CommandFixture> {};

// ---- port dispatch ----------------------------------------------------------

TEST_F(CommandRules, PortCommandsOpenTheirDialogForAPortAndThePortSelectionForAnythingElse)
{
    LogOnDirect();
    struct PortCommand {
        int command;
        const char* dialog;
        int mode;
    };
    const PortCommand commands[] = {
        {33075, "CAdslCurrentPmDlg", 1},          {33077, "CAdslHistoryPmDlg", 2},
        {33123, "CAdslCurrentRateStatusDlg", 3},  {33114, "CXdslBitsAllocationDlg", 4},
        {33146, "CXdslLoopMonitoringDlg", 5},     {33119, "CXdslLoopDiagnosisDlg", 6},
        {33194, "CXdslSingleEndedLoopTestingDlg", 7}, {33187, "CShdslCurrentRateStatusDlg", 3},
        {33188, "CShdslCurrentPmDlg", 1},         {33189, "CShdslHistoryPmDlg", 2},
    };
    // The ADSL-24 card in slot 3 of the simulated NE, port 1.
    for (int level : {kLevelNe, kLevelShelf, kLevelSlot, kLevelPort, kLevelSubPort}) {
        SCOPED_TRACE("level " + std::to_string(level));
        for (const PortCommand& c : commands) {
            SCOPED_TRACE(c.command);
            Select(0, kDirectNe, level);
            const std::vector<test::Opened> got = Run(c.command);
            if (!OpenedOne(got))
                continue;
            test::Opened expected;
            expected.ne = static_cast<int>(kDirectNe);
            expected.entity = IndexOf(kDirectNe, level) != 0 ? IndexOf(kDirectNe, level) : 1;
            if (level == kLevelPort) {
                expected.type = c.dialog;
            } else {
                expected.type = kPortSelection;
                expected.mode = c.mode;
            }
            EXPECT_EQ(got[0].As(expected), expected);
        }
    }

    // Port 1 of the SHDSL-24 card in slot 2: the command, not the card,
    // chooses the dialog.
    const struct {
        int command;
        const char* dialog;
    } shdslPort[] = {{33075, "CAdslCurrentPmDlg"}, {33188, "CShdslCurrentPmDlg"}};
    for (const auto& c : shdslPort) {
        SCOPED_TRACE(c.command);
        Select(0, kDirectNe, kLevelPort, 2, 1);
        const std::vector<test::Opened> got = Run(c.command);
        if (!OpenedOne(got))
            continue;
        EXPECT_EQ(got[0].type, c.dialog);
        EXPECT_EQ(got[0].ne, static_cast<int>(kDirectNe));
        EXPECT_EQ(got[0].entity, IndexOf(kDirectNe, kLevelPort, 2, 1));
    }
}

// ---- location active alarms -----------------------------------------------------

TEST_F(CommandRules, LocationActiveAlarmsPassTheNeOnlyWhenItsAlarmsCanBeAskedFor)
{
    LogOnServer();
    constexpr std::uint32_t kNe = 1;
    constexpr std::uint32_t kLocation = 2;
    ASSERT_TRUE(Healthy(kNe));
    struct Case {
        const char* what;
        std::uint32_t ne;
        std::function<void(CNeRecord&)> change;
        bool passed;
    };
    const Case cases[] = {
        {"managed, in service, as planned", kNe, [](CNeRecord&) {}, true},
        {"planned (state 1)", kNe, [](CNeRecord& ne) { ne.state = 1; }, false},
        {"off line", kNe, [](CNeRecord& ne) { ne.root.SetInService(0); }, false},
        {"another model than planned", kNe,
         [](CNeRecord& ne) {
             ne.root.SetProvisionedType(ne.root.GetDetectedType() == kNeModelSmall ? kNeModelLarge : kNeModelSmall);
         },
         false},
        {"not in the data store", 99, [](CNeRecord&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int state = 0;
        int inService = 0;
        std::uint32_t provisioned = 0;
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(kNe);
            ASSERT_NE(ne, nullptr);
            state = ne->state;
            inService = ne->root.IsInService();
            provisioned = ne->root.GetProvisionedTypeRaw();
            c.change(*ne);
        });
        Select(kLocation, c.ne, kLevelSlot);
        const std::vector<test::Opened> got = Run(33030);
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(kNe);
            ne->state = state;
            ne->root.SetInService(inService);
            ne->root.SetProvisionedType(provisioned);
        });
        if (!OpenedOne(got))
            continue;
        test::Opened expected;
        expected.type = "CAlarmEventCriteriaDlg";
        expected.location = static_cast<int>(kLocation);
        expected.mode = 1;
        if (c.passed) {
            expected.ne = static_cast<int>(kNe);
            expected.entity = 1;
        }
        EXPECT_EQ(got[0].As(expected), expected);
    }
}

// ---- the IGMP check of the multicast status views ---------------------------------

// Per case: its two cases log on differently and the second stops the NE,
// so a log-on shared between them would save none.
class IgmpCheck : public test::CommandFixture {
protected:
    // Both views with the NE's mode set as given: what opened and what the
    // person was told.
    void ExpectViews(const char* what, bool open, const std::vector<std::string>& told, std::uint32_t ne)
    {
        SCOPED_TRACE(what);
        const struct {
            int command;
            const char* dialog;
        } views[] = {{33117, "CMulticastChannelStatusListDlg"}, {33118, "CMulticastGroupMembershipListDlg"}};
        for (const auto& v : views) {
            SCOPED_TRACE(v.command);
            Select(0, ne, kLevelSlot);
            const std::vector<test::Opened> got = Run(v.command);
            EXPECT_TRUE(handled);
            if (open) {
                if (!OpenedOne(got))
                continue;
                test::Opened expected;
                expected.type = v.dialog;
                expected.ne = static_cast<int>(ne);
                expected.entity = IndexOf(ne, kLevelSlot);
                EXPECT_EQ(got[0].As(expected), expected);
            } else {
                EXPECT_TRUE(got.empty()) << got.size() << " dialogs opened";
            }
            EXPECT_EQ(router.messages, told);
        }
    }
};

TEST_F(IgmpCheck, TheServerSimulatorsModeDecidesWhetherTheViewsOpen)
{
    LogOnServer();
    constexpr std::uint32_t kNe = 1;
    const struct {
        const char* mode;
        bool open;
    } modes[] = {{"0", false}, {"1", true}, {"2", true}};
    for (const auto& m : modes) {
        // The mode is the record's first field.
        ASSERT_EQ(server->Control(std::string("store-set 116 1 0:2=") + m.mode), "ok 1");
        ExpectViews((std::string("mode ") + m.mode).c_str(), m.open,
                    m.open ? std::vector<std::string>{} : std::vector<std::string>{kIgmpOff}, kNe);
    }

    // The mode unread: the driver's box alone, and nothing opens.
    for (int command : {33117, 33118}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(server->Control("fault-ne 1 the NE is busy"), "ok");
        Select(0, kNe, kLevelSlot);
        EXPECT_TRUE(Run(command).empty());
        ASSERT_EQ(router.messages.size(), 1u);
        EXPECT_NE(router.messages[0], kIgmpOff);
    }
}

TEST_F(IgmpCheck, TheSimulatedNesModeDecidesWhetherTheViewsOpen)
{
    LogOnDirect();
    test::TempDir tools;
    // The NE's IGMP mode object (1 snooping, 2 proxy, anything else off).
    const std::string modeOid = "1.3.6.1.4.1.32473.1300.2.1.16.3.1.0";
    const struct {
        const char* mode;
        bool open;
    } modes[] = {{"0", false}, {"1", true}, {"2", true}};
    for (const auto& m : modes) {
        ASSERT_EQ(nesim::RunTool({"/usr/bin/snmpset", "-v2c", "-c", "private", "-r", "0", "-t", "30",
                                  "127.0.0.1:" + std::to_string(ne.Port()), modeOid, "i", m.mode},
                                 tools.Path(), tools.File("snmpset.log"), static_cast<int>(test::kFunctionWaitMs)),
                  0)
            << test::ReadFile(tools.File("snmpset.log"));
        ExpectViews((std::string("mode ") + m.mode).c_str(), m.open,
                    m.open ? std::vector<std::string>{} : std::vector<std::string>{kIgmpOff}, kDirectNe);
    }

    // The NE gone: the read fails after the driver's wait, shortened here
    // since nothing will answer; the driver's box alone, and nothing opens.
    Client().GetCommDriver()->SetTimeout(2000);
    ne.Stop();
    Select(0, kDirectNe, kLevelSlot);
    EXPECT_TRUE(Run(33117).empty());
    ASSERT_EQ(router.messages.size(), 1u);
    EXPECT_NE(router.messages[0], kIgmpOff);
}

// ---- no location, and the empty commands ---------------------------------------------

TEST_F(CommandRules, ShowEntityTypeAndBoardTypeDoNothing)
{
    LogOnServer();
    for (int command : {33057, 33058}) {
        SCOPED_TRACE(command);
        Select(2, 1, kLevelSlot);
        const std::size_t modals = router.Seen().size();
        EXPECT_TRUE(Run(command).empty());
        EXPECT_TRUE(handled) << "the command has its (empty) handler";
        EXPECT_EQ(router.Seen().size(), modals);
        EXPECT_TRUE(router.messages.empty());
    }
}

TEST_F(CommandRules, WithNoLocationSelectedTheUsersScopeStandsIn)
{
    // The help desk sees Central office A (2) and below. (The SHDSL
    // profile templates, 33183, are not served in server mode at all.)
    LogOnServer("viewer", "viewer1");
    const struct {
        int command;
        const char* dialog;
    } commands[] = {{33070, "CNeListDlg"},      {33046, "CLocationListDlg"}, {33110, "CUserListDlg"},
                    {33141, "CProfileListDlg"}, {33142, "CAlarmDefinitionListDlg"},
                    {33181, "CProfileListDlg"}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        Select(0, 1, kLevelNone);
        const std::vector<test::Opened> got = Run(c.command);
        if (!OpenedOne(got))
            continue;
        EXPECT_EQ(got[0].type, c.dialog);
        EXPECT_EQ(got[0].location, 2);
    }
}

} // namespace
} // namespace ovram
