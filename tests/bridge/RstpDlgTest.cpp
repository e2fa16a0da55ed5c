// The rapid spanning tree setting: its timer rules, what it makes of the
// NE's values and which controls it lets the person use, as tables over the
// rules; then the dialog against the simulated NE, whose sample data has
// RSTP off (version RSTP, timers 20/2/15, ports 1 and 2 enabled with the
// default path cost).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/RstpDlgs.h"
#include "bridge/SpinSteps.h"
#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/DateTime.h"
#include "platform/TestDriver.h"
#include "res/ids/Trunk.h"
#include "res/ids/TrunkLinks.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

// The rules are called as plain functions, with no NE and no window. TimerRuleRefusal takes max
// age, hello, forward delay in that order and gives 0 for accepted values, otherwise the number of
// the refusal. For the forward delay rule, 2 * (15 - 1) = 28 is at least 20 and passes, while 2 *
// (10 - 1) = 18 is below 20 and gives 20062.
TEST(RstpRules, TimerRulesAndWhatTheDialogMakesOfTheNesValues)
{
    using namespace rstp;
    // A stored path cost of 0 means the default, and what is shown for it depends on the second
    // argument: 4 under STP-compatible (false), 20000 under RSTP (true). The results are kept here
    // because two of them feed two rows each, the cost and the default flag.
    const rstp::PathCostShown stpDefault = LoadedPathCost(0, false);
    const rstp::PathCostShown rstpDefault = LoadedPathCost(0, true);
    // Under STP-compatible the cost must fit 16 bits, so 300000 is cut to 65535. It stays the
    // port's own cost and does not turn into the default.
    const rstp::PathCostShown stpLarge = LoadedPathCost(300000, false);
    const struct {
        const char* what;
        // Flags, costs and refusal numbers are all widened to long long so that one table can hold
        // them; a flag is therefore expected as 0 or 1.
        long long actual;
        long long expected;
    } cases[] = {
        {"forward delay 15, max age 20, hello 2", TimerRuleRefusal(20, 2, 15), 0},
        {"forward delay 10, max age 20", TimerRuleRefusal(20, 2, 10), 20062},
        {"max age 6, hello 3", TimerRuleRefusal(6, 3, 15), 20063},
        {"both broken: the forward delay rule first", TimerRuleRefusal(40, 10, 4), 20062},
        {"port priority 250 loads as", LoadedPortPriority(250), 240},
        {"port priority 130 loads as", LoadedPortPriority(130), 128},
        {"bridge priority 33000 loads as", LoadedBridgePriority(33000), 32768},
        {"bridge priority 65535 loads as", LoadedBridgePriority(65535), 61440},
        {"path cost 0 under STP-compatible is the default", stpDefault.isDefault, 1},
        {"and shows", stpDefault.cost, 4},
        {"path cost 0 under RSTP shows", rstpDefault.cost, 20000},
        {"path cost 300000 under STP-compatible", stpLarge.cost, 65535},
        {"is no default", stpLarge.isDefault, 0},
        {"a cost of 0 typed under RSTP becomes", ClampedPathCost(0, true), 1},
        {"a bridge priority step from 33000 up", WrappedStep(33000, 1, 0, kBridgePriorityMax, kBridgePriorityStep), 36864},
        {"from 61440 up wraps to", WrappedStep(61440, 1, 0, kBridgePriorityMax, kBridgePriorityStep), 0},
        {"from 0 down wraps to", WrappedStep(0, -1, 0, kBridgePriorityMax, kBridgePriorityStep), 61440},
    };
    // Priorities load rounded down to their step: 250 is 15 * 16 + 10 and gives 240, and 33000 is
    // 8 * 4096 + 232 and gives 32768. Stepping up from 33000 lands on the next multiple, 9 * 4096
    // = 36864, and not on 33000 + 4096. A step past either end comes in again at the other.
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// The rows build on one another: the enable check follows the administrative state, active also
// needs the port enabled, migration needs active and RSTP, and a writable cost needs active and no
// default cost.
TEST(RstpRules, PortControlsFollowTheAdministrativeStateTheVersionAndTheChecks)
{
    const struct {
        const char* what;
        // The rows fill these by position, first the four inputs in the argument order of
        // PortEnablingFor, then the four expected results. As they are all bool, a changed order
        // would still compile and quietly test something else.
        bool adminOn, portEnabled, defaultCost, rstp;
        bool enableCheck, active, migration, costWritable;
    } cases[] = {
        {"RSTP off", false, true, false, true, false, false, false, false},
        {"RSTP off, STP-compatible", false, true, true, false, false, false, false, false},
        {"on, port not enabled", true, false, false, true, true, false, false, false},
        {"on, port enabled, own cost, RSTP", true, true, false, true, true, true, true, true},
        {"on, port enabled, default cost, RSTP", true, true, true, true, true, true, true, false},
        {"on, port enabled, own cost, STP-compatible", true, true, false, false, true, true, false, true},
    };
    for (const auto& c : cases) {
        const rstp::PortEnabling e = rstp::PortEnablingFor(c.adminOn, c.portEnabled, c.defaultCost, c.rstp);
        EXPECT_EQ(e.enableCheck, c.enableCheck) << c.what;
        EXPECT_EQ(e.active, c.active) << c.what;
        EXPECT_EQ(e.migration, c.migration) << c.what;
        EXPECT_EQ(e.costWritable, c.costWritable) << c.what;
    }
}

// Uplink ports 1 and 2 are 21 and 22 in the NE's trunk port table: column
// 1 the mode (1 subtend, 2 uplink), column 2 the port's VLANs.
const std::string kTrunkVlans = "ent.2.1.23.4.1.2.21 HEX rw 00\nent.2.1.23.4.1.2.22 HEX rw 00\n";
// Port 1 is uplink and port 2 subtend, the mix that switching RSTP on must refuse. The text ends
// in the line break of kTrunkVlans, so further rows can be appended directly; kTrunkVlans has to
// stay defined above, since these strings are built in order of definition.
const std::string kPort2Subtend =
    "ent.2.1.23.4.1.1.21 INTEGER rw 2\nent.2.1.23.4.1.1.22 INTEGER rw 1\n" + kTrunkVlans;
// Both ports are uplinks, so the port mode does not stand in the way of switching RSTP on.
const std::string kPort2Uplink =
    "ent.2.1.23.4.1.1.21 INTEGER rw 2\nent.2.1.23.4.1.1.22 INTEGER rw 2\n" + kTrunkVlans;
// Overrides the sample data's administrative state, which is off, for the cases that must begin
// with RSTP running.
const std::string kRstpOn = "ent.2.1.17.1.0 INTEGER rw 1\n";

// The cases share one log-on, each with its own rows; OK writes the NE, so
// each case finds it started afresh with them (the dialog reads the bridge,
// its ports and the port modes as it opens and as OK is pressed, nothing the
// log-on read).
class RstpDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // The NE started afresh from its data file and these rows, on the port
    // the client talks to.
    void RestartNe(const std::string& rows)
    {
        nesim::SimulatedNeOptions o = test::DirectNeOptions(rows);
        // Keeping the port lets one log-on outlive the restart, which the case that restarts the
        // NE inside its loop depends on.
        o.port = ne.Port();
        // A failed ASSERT leaves only this helper, so a caller has to wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(ne.Start(o)) << "snmpd did not come up again: " << test::ReadFile(ne.LogFile());
    }
    // Asks the NE itself through the client's driver, past the dialog, so a check sees what was
    // really stored there. An empty answer gives a zeroed record, because front() on an empty
    // vector is undefined.
    RstpBridgeRecord Bridge()
    {
        std::vector<RstpBridgeRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableRstpBridge, std::uint8_t{0}, rows, {.neId = kDirectNe}),
                  0);
        return rows.empty() ? RstpBridgeRecord{} : rows.front();
    }
    // The records come back in the order of the answer, and the list may be empty, so check its
    // size before indexing it.
    std::vector<RstpPortRecord> Ports()
    {
        std::vector<RstpPortRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableRstpPorts, std::uint8_t{0}, rows, {.neId = kDirectNe}),
                  0);
        return rows;
    }
};

TEST_F(RstpDirect, LoadsTheNesValuesAndEnablesByTheAdministrativeState)
{
    // Max age 50 s (beyond what the spin steps to: it shows as it is),
    // bridge priority 33000, STP-compatible, port 1's priority 250; RSTP off.
    LogInDirect("mib-2.17.2.12.0 INTEGER rw 5000\nmib-2.17.2.2.0 INTEGER rw 33000\n"
                "mib-2.17.2.16.0 INTEGER rw 0\nmib-2.17.2.15.1.2.1 INTEGER rw 250\n");
    CRstpTrunkPortDlg dlg;
    // The entity has to be set before DoModal, since the dialog reads the NE's values as it opens.
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::vector<std::string> shown;
    bool defaultChecked = false, portTabs = false;
    struct Enabling {
        bool version, maxAgeSpin, portEnable, portPriority, migration;
    } off{}, on{};
    // Takes one snapshot of the five controls, so the same set can be compared before and after
    // Enable is clicked. It looks the page up at each call and is meant to run while the dialog is
    // open; the values follow the field order of Enabling.
    auto enabling = [&] {
        CRstpPortSettingPage& port = dlg.PortPage(1);
        return Enabling{dlg.IsControlEnabled(IDC_RSTP_VERSION) != 0,
                        dlg.BridgePage().IsControlEnabled(IDC_RSTP_MAX_AGE_SPIN) != 0,
                        port.IsControlEnabled(IDC_RSTP_PORT_ENABLE) != 0,
                        port.IsControlEnabled(IDC_RSTP_PORT_PRIORITY_SPIN) != 0,
                        port.IsControlEnabled(IDC_RSTP_MIGRATION) != 0};
    };
    // This runs inside DoModal, while the controls exist. What it reads goes into the locals above
    // and is checked once the dialog has closed.
    router.On(IDD_RSTP_TRUNK_PORT, [&](ui::Dialog& d) {
        CRstpBridgeSettingPage& bridge = dlg.BridgePage();
        CRstpPortSettingPage& port = dlg.PortPage(1);
        shown = {d.GetDlgItemText(IDC_RSTP_VERSION), bridge.GetDlgItemText(IDC_RSTP_MAX_AGE),
                 bridge.GetDlgItemText(IDC_RSTP_BRIDGE_PRIORITY), port.GetDlgItemText(IDC_RSTP_PORT_PRIORITY),
                 port.GetDlgItemText(IDC_RSTP_PATH_COST), port.GetDlgItemText(IDC_RSTP_PORT_ID)};
        defaultChecked = port.IsDlgButtonChecked(IDC_RSTP_PATH_COST_DEFAULT) != 0;
        portTabs = dlg.HasPortTab(1) && dlg.HasPortTab(2);
        // The first snapshot must come before the click, as it shows the state loaded from the NE
        // with RSTP off.
        off = enabling();
        ASSERT_TRUE(ui::test::Click(d, IDC_RSTP_ENABLE));
        on = enabling();
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("rstp-setting.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Max age is held in hundredths of a second, so 5000 shows as 50. The port priority shows
    // rounded to 240, yet the port id keeps the raw value: 0xfa is 250 and 01 is the port. The
    // cost 4 is the default under STP-compatible.
    EXPECT_EQ(shown, (std::vector<std::string>{"STP-Compatible", "50", "32768", "240", "4", "0xfa01"}));
    EXPECT_TRUE(defaultChecked);
    EXPECT_TRUE(portTabs);
    EXPECT_FALSE(off.version || off.maxAgeSpin || off.portEnable || off.portPriority || off.migration);
    EXPECT_TRUE(on.version && on.maxAgeSpin && on.portEnable && on.portPriority);
    EXPECT_FALSE(on.migration) << "no protocol migration under STP-compatible";
}

TEST_F(RstpDirect, OkChecksTheTimerRulesAndPort2ModeOnlyWhileRstpIsOn)
{
    struct Case {
        const char* what;
        std::string rows;
        int adminButton;
        // Counts clicks of the spin control, negative for down: -5 takes the delay from 15 to 10,
        // which breaks the rule against max age 20 because 2 * (10 - 1) is 18.
        int forwardDelaySteps; // from 15
        const char* hint;      // null: the dialog ends
        std::uint32_t adminAfter;
    };
    // The third case starts with RSTP on, so an administrative state of 0 afterwards proves that
    // OK wrote it. With the sample's off state the check would pass without any write.
    const Case cases[] = {
        {"forward delay 10 against max age 20", kPort2Uplink, IDC_RSTP_ENABLE, -5,
         "Please follow the rule: 2 * ( \"Forward Delay\" - 1 ) >= \"Max Age\"", 0},
        {"port 2 is a subtend port", kPort2Subtend, IDC_RSTP_ENABLE, 0,
         "\"Subtending function\"  and \"RSTP\" are exclusive", 0},
        {"switched off: neither is asked", kPort2Subtend + kRstpOn, IDC_RSTP_DISABLE, 0, nullptr, 0},
        {"switched on", kPort2Uplink, IDC_RSTP_ENABLE, 0, nullptr, 1},
    };
    // One log-on serves all the cases; inside the loop just the NE is started again.
    LogInDirect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(RestartNe(c.rows));
        CRstpTrunkPortDlg dlg;
        dlg.SetNeEntity(static_cast<int>(kDirectNe));
        std::string hint;
        bool ended = false, bridgeInFront = false;
        // The handler is registered anew in every round because it holds references to that
        // round's dialog and locals.
        router.On(IDD_RSTP_TRUNK_PORT, [&](ui::Dialog& d) {
            ASSERT_TRUE(ui::test::Click(d, c.adminButton));
            auto* spin = dlg.BridgePage().Item<ui::SpinControl>(IDC_RSTP_FORWARD_DELAY_SPIN);
            // Counts down from 0, so -5 gives five steps and 0 gives none. A positive count would
            // do nothing here; a case that steps up needs a loop of its own.
            for (int s = 0; s > c.forwardDelaySteps; --s)
                ui::test::Step(*spin, -1);
            // The rule is shown on the bridge page, whichever page is in front.
            dlg.SelectPage(&dlg.PortPage(2));
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = dlg.GetHintText();
            // Must be read before the cancel below, which ends the dialog too and would make a
            // refused OK look like an accepted one.
            ended = d.IsEnded();
            bridgeInFront = dlg.GetCurrentPage() == &dlg.BridgePage();
            // A refused OK leaves the dialog open, and DoModal would not return without this.
            if (!ended)
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        if (c.hint != nullptr) {
            EXPECT_FALSE(ended);
            EXPECT_EQ(hint, c.hint);
            // The return to the bridge page is checked for the timer rule alone; the subtend case
            // leaves open which page is in front.
            if (c.forwardDelaySteps != 0) {
                EXPECT_TRUE(bridgeInFront);
            }
            // In the timer case the dialog stood at 10, so 15 shows that the NE kept its value.
            // The subtend case left the delay alone, and there the administrative state below
            // carries the proof.
            EXPECT_EQ(Bridge().forwardDelay, 15) << "nothing was written";
            EXPECT_EQ(Bridge().adminState, 0u);
        } else {
            EXPECT_TRUE(ended) << hint;
            EXPECT_EQ(Bridge().adminState, c.adminAfter);
        }
    }
}

TEST_F(RstpDirect, StpCompatibleDropsProtocolMigrationAndClampsThePathCost)
{
    // Port 1 with its own cost of 300000; RSTP on.
    LogInDirect(kPort2Uplink + kRstpOn + "mib-2.17.2.19.1.6.1 INTEGER rw 300000\n");
    CRstpTrunkPortDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::string costBefore, costAfter;
    // The two "after" flags start out as the opposite of what is expected, so the test fails if
    // the handler does not get as far as setting them.
    bool migrationOn = false, migrationAfter = true, migrationEnabled = true;
    router.On(IDD_RSTP_TRUNK_PORT, [&](ui::Dialog& d) {
        CRstpPortSettingPage& port = dlg.PortPage(1);
        costBefore = port.GetDlgItemText(IDC_RSTP_PATH_COST);
        // Migration is checked while RSTP is still the version, so that there is something for the
        // change of version to drop.
        ASSERT_TRUE(ui::test::Click(port, IDC_RSTP_MIGRATION));
        migrationOn = port.IsDlgButtonChecked(IDC_RSTP_MIGRATION) != 0;
        // Entry 1 is STP-compatible. Choosing it must act on the port page at once, so the cost
        // and the migration check are read again before OK is clicked.
        ASSERT_TRUE(ui::test::Choose(d, IDC_RSTP_VERSION, 1));
        costAfter = port.GetDlgItemText(IDC_RSTP_PATH_COST);
        migrationAfter = port.IsDlgButtonChecked(IDC_RSTP_MIGRATION) != 0;
        migrationEnabled = port.IsControlEnabled(IDC_RSTP_MIGRATION) != 0;
        // OK can go through because port 2 is an uplink and the sample timers 20/2/15 keep the
        // forward delay rule.
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << dlg.GetHintText();
        if (!d.IsEnded())
            d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(costBefore, "300000");
    EXPECT_TRUE(migrationOn);
    EXPECT_EQ(costAfter, "65535");
    EXPECT_FALSE(migrationAfter);
    EXPECT_FALSE(migrationEnabled);
    EXPECT_EQ(Bridge().version, rstp::kVersionStp);
    const std::vector<RstpPortRecord> ports = Ports();
    ASSERT_EQ(ports.size(), 2u);
    // The clamped cost is what gets stored, so the 300000 is gone from the NE after OK.
    EXPECT_EQ(ports[0].pathCost, 65535u);
    EXPECT_EQ(ports[0].protocolMigration, 0u);
    // The stored value stays 0, which means the default; the number displayed for it must not be
    // written back as the port's own cost.
    EXPECT_EQ(ports[1].pathCost, 0u) << "port 2 keeps its default cost";
}

} // namespace
} // namespace ovram

namespace ovram {
namespace {

// The one case here brings its rows at log-on and leaves by Cancel, so it needs none of the
// restarting that RstpDirect has.
class RstpStatus : public test::ClientFixture {};

TEST_F(RstpStatus, ShowsTheBridgeAndEachPortTheNeAnswersFor)
{
    LogInDirect(kRstpOn);
    CRstpStatusDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::string state, version;
    std::vector<std::string> bridge, port1;
    bool tabs = false;
    router.On(IDD_RSTP_STATUS, [&](ui::Dialog& d) {
        state = d.GetDlgItemText(IDC_RSTP_STATUS_STATE);
        version = d.GetDlgItemText(IDC_RSTP_STATUS_VERSION);
        for (int row = 0; row < dlg.BridgePage().GetItemCount(); ++row)
            bridge.push_back(dlg.BridgePage().GetValue(row));
        for (int row = 0; row < dlg.PortPage(1).GetItemCount(); ++row)
            port1.push_back(dlg.PortPage(1).GetValue(row));
        tabs = dlg.HasPortTab(1) && dlg.HasPortTab(2);
        // The values were already collected without the page in front; it is selected for the
        // picture.
        dlg.SelectPage(&dlg.PortPage(1));
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("rstp-status.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(state, "enable");
    EXPECT_EQ(version, "RSTP");
    // Stops the case if rows are missing, since the checks that follow index the vector directly.
    ASSERT_EQ(bridge.size(), 14u);
    EXPECT_EQ(bridge[0], "0x8000-00:11:22:33:44:55");
    EXPECT_EQ(bridge[2], "20 seconds");
    // 90000 hundredths are 900 seconds, or 15 minutes. The expected text comes from
    // FormatTimeSpan, so a change in the way spans are written does not break this check.
    EXPECT_EQ(bridge[6], FormatTimeSpan(90000)) << "hundredths of a second";
    EXPECT_EQ(bridge[8], "0x8000-00:11:22:33:44:55");
    EXPECT_EQ(bridge[10], "--") << "a root port naming no port";
    EXPECT_TRUE(tabs);
    ASSERT_EQ(port1.size(), 15u);
    // The high byte is the port priority and the low byte the port: 0x80 is 128 and 01 is port 1.
    EXPECT_EQ(port1[0], "0x8001");
    EXPECT_EQ(port1[1], "enable");
    EXPECT_EQ(port1[3], "default");
    EXPECT_EQ(port1[5], "auto");
    EXPECT_EQ(port1[6], "forwarding");
    EXPECT_EQ(port1[8], "20000");
    EXPECT_EQ(port1[14], "0x8001");
}

} // namespace
} // namespace ovram

namespace ovram {
namespace {

// The server keeps one RSTP port (port 1) of each NE, with RSTP on; it
// serves no port mode (717).
constexpr std::uint16_t kCidRstpBridge = 123;
constexpr std::uint16_t kCidRstpPorts = 124;

class RstpServer : public test::ClientFixture {
protected:
    // Dereferences without a check, so a case must first assert that the server gave at least one
    // NE.
    std::uint32_t FirstNe() { return app->FirstNe()->neId; }
    // Counts the requests of one command id that are anything but a query. The server's list is
    // not emptied between the cases, so the result is a running total for the whole test.
    std::size_t Writes(std::uint16_t cid)
    {
        std::size_t n = 0;
        for (const sim::SimRequest& r : server->Requests())
            n += r.cid == cid && r.fid != comm::kFidQuery ? 1 : 0;
        return n;
    }
};

TEST_F(RstpServer, WritesOnlyWhatWasReadAndOnlyThePortsTheServerAnswersFor)
{
    LogInServer();
    ASSERT_NE(app->FirstNe(), nullptr);
    router.AcceptMessages();
    struct Case {
        const char* what;
        bool failRead;
        int adminButton;
        bool okEnabled, ends;
        std::size_t bridgeWrites, portWrites; // in total so far
    };
    // The order of the rows matters because the write counts are totals: the last row's 1 and 1
    // hold just because the two before it sent nothing. One port write, not two, is right there,
    // as port 2 has no record.
    const Case cases[] = {
        {"read refused", true, IDC_RSTP_ENABLE, false, false, 0, 0},
        {"on: port 2's mode is not served", false, IDC_RSTP_ENABLE, false, false, 0, 0},
        {"off: written without asking", false, IDC_RSTP_DISABLE, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault is set before the dialog opens, so it meets the dialog's own read. Nothing
        // here lifts it again, and the next case counts on its read succeeding.
        if (c.failRead) {
            ASSERT_EQ(server->Control("fault-ne " + std::to_string(FirstNe()) + " the NE is busy"), "ok");
        }
        // Emptied for each case, so the comparison below sees the boxes of this dialog and no
        // earlier ones.
        router.messages.clear();
        CRstpTrunkPortDlg dlg;
        dlg.SetNeEntity(static_cast<int>(FirstNe()));
        bool okEnabled = false, ended = false, tabs[2] = {};
        std::string tip;
        router.On(IDD_RSTP_TRUNK_PORT, [&](ui::Dialog& d) {
            tabs[0] = dlg.HasPortTab(1);
            tabs[1] = dlg.HasPortTab(2);
            ASSERT_TRUE(ui::test::Click(d, c.adminButton));
            // Read after the button is clicked, because OK depends on the chosen state: with port
            // 2's mode unknown it is disabled for Enable and enabled for Disable.
            okEnabled = dlg.IsControlEnabled(ui::IDOK) != 0;
            tip = d.GetDlgItem(ui::IDOK)->GetToolTip();
            // However OK is reached while it stands disabled.
            d.SendCommand(ui::IDOK);
            ended = d.IsEnded();
            if (!ended)
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(okEnabled, c.okEnabled);
        EXPECT_EQ(ended, c.ends);
        // With the read refused no port records are there to judge the tabs by, so that case
        // checks OK and the write counts.
        if (!c.failRead) {
            EXPECT_TRUE(tabs[0]);
            EXPECT_FALSE(tabs[1]) << "no record, no tab";
        }
        if (!c.failRead && !c.ends) {
            // Nothing was sent: the box says why, and so does OK's tip.
            EXPECT_EQ(tip, "Not in server mode: enabling needs uplink port 2's mode, which the server does not serve");
            EXPECT_EQ(router.messages, std::vector<std::string>{
                                           "Fail to query:\n\nNot in server mode: the server does not serve this table"});
        }
        EXPECT_EQ(Writes(kCidRstpBridge), c.bridgeWrites);
        EXPECT_EQ(Writes(kCidRstpPorts), c.portWrites);
    }
}

} // namespace
} // namespace ovram
