// The ADSL port dialog against the simulated NE (direct control): line 301
// carries an enabled PPPoE PVC, line 302 only a disabled one; policing
// profile pol1 re-marks DSCP, "drop" does not. In server mode the policing
// profiles are not served.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslServices.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/TestWriteRoad.h"
#include "xdsl/AdslPortDlg.h"

namespace ovram {
namespace {

// Checks the ADSL port dialog by what the network element holds afterwards, not by what the dialog
// claims. For direct control a case restarts the simulated element with its own rows, puts the
// port into a starting state, runs the dialog with a handler that edits and presses OK, and then
// queries the port again. A second test only looks at what the lists offer in show mode. The last
// one logs on through the server, where the policing list is unavailable but the other values must
// still be written.
constexpr std::uint32_t kLine301 = 10301;
constexpr std::uint32_t kLine302 = 10302;
constexpr std::uint32_t kLine304 = 10304;
// ADSL-8M's channel set to 1: a profile no port may take, not offered.
const char* const kAdsl8mNotOffered = "mib-2.10.94.3.1.22.1.1.65.68.83.76.45.56.77 INTEGER rw 1\n";
const char* const kStcDisabled = "ent.2.1.11.1.15.10300 INTEGER rw 2\n";
// A policing profile that drops what exceeds its rate: no DSCP re-marking.
const std::string kDropProfile = "ent.2.16.3.1.1.2.100.114.111.112 INTEGER rw 16\n"
                                 "ent.2.16.3.1.1.4.100.114.111.112 INTEGER rw 1\n"
                                 "ent.2.16.3.1.1.5.100.114.111.112 INTEGER rw 1\n";

class AdslPortDlgTest : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // Logs on once with the dropping policing profile always present; further rows can be added
    // for a test that does not restart the element. Earlier messages are cleared so that a test
    // sees only its own.
    void LogOn(const std::string& more = {})
    {
        router.messages.clear();
        router.AcceptMessages();
        LogInDirect(kDropProfile + more);
    }
    // The NE started afresh from its data file and these rows, on the port
    // the client talks to: each case finds the NE as the file has it.
    void RestartNe(const std::string& rows)
    {
        // Restarting drops whatever the previous case wrote. The function returns void because a
        // fatal gtest assertion may only be used in such a function.
        router.messages.clear();
        nesim::SimulatedNeOptions o;
        o.dataFile = nesim::SourceFile("tools/ne_sim/ne_direct.dat");
        o.extraData = kDropProfile + rows;
        o.port = ne.Port();
        ASSERT_TRUE(ne.Start(o)) << "snmpd did not come up again";
    }
    // Reads a port's row from the element itself. The answer is searched for the port rather than
    // trusted to hold just that row; if it is missing, the failure is recorded and a zeroed record
    // is returned, so the caller still has something to compare.
    AdslPortRecord Port(std::uint32_t port)
    {
        std::vector<AdslPortRecord> rows;
        const PortQueryKey key{port, 0};
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableAdslPorts, key, rows, {.neId = kDirectNe}), 0);
        for (const AdslPortRecord& r : rows)
            if (r.portIndex == port)
                return r;
        ADD_FAILURE() << "no port " << port;
        return {};
    }
    // Returns the entries in the list's own order, so a position in the result is the index that
    // Choose and GetCurSel work with.
    static std::vector<std::string> Items(const ui::Dialog& d, int id)
    {
        std::vector<std::string> items;
        const auto* combo = d.Item<ui::ComboBox>(id);
        for (int i = 0; i < combo->GetCount(); ++i)
            items.push_back(combo->GetLBText(i));
        return items;
    }
};

// One scenario of OK: how the element and the port start, what the person does, which questions
// come up and how they are answered, and what the element must hold at the end.
struct Combo {
    const char* what;
    std::string neRows;
    std::uint32_t port;
    // Used twice: written to the element as the starting state, and handed to the dialog as the
    // values its opener read. The two have to agree.
    AdslPortValues opened;
    // Left empty when OK is pressed without any change.
    std::function<void(ui::Dialog&)> edit;
    // Buttons pressed in turn, one for each question expected.
    std::vector<int> answers;
    std::vector<int> questions; // string ids of the questions asked
    // A negative value means that the dialog stays open but no hint is compared, as after
    // answering No.
    int message;                // hint when the dialog stays open; 0: OK ended it
    AdslPortValues written;     // what the NE holds afterwards
};

TEST_F(AdslPortDlgTest, OkWritesWhatTheListsSayUnderTheDscpRule)
{
    // The indexes are captured by value, because the returned function is stored in the table and
    // called long after this one has returned.
    const auto choose = [](int combo, int index) {
        return [combo, index](ui::Dialog& d) { ASSERT_TRUE(ui::test::Choose(d, combo, index)); };
    };
    // Lists: line " <none>", ADSL-8M, ADSL-2M-fast; policing " <none>", drop, pol1, pol9.
    const Combo cases[] = {
        {"a profile not offered is kept when only the state changes", kAdsl8mNotOffered, kLine304,
         {"ADSL-8M", "pm1", "", 1},
         [](ui::Dialog& d) { ASSERT_TRUE(ui::test::Click(d, IDC_ADSLPORT_DISABLE)); }, {}, {}, 0,
         {"ADSL-8M", "pm1", "", 2}},
        // The list opens on " <none>" for a name it does not offer: the
        // person's own " <none>" still takes that name off, however reached.
        {"<none> chosen takes off a profile the list does not offer", kAdsl8mNotOffered, kLine304,
         {"ADSL-8M", "pm1", "", 1}, choose(IDC_ADSLPORT_LINE, 0), {}, {}, 0, {"", "pm1", "", 1}},
        {"<none> reached through another profile", kAdsl8mNotOffered, kLine304, {"ADSL-8M", "pm1", "", 1},
         [](ui::Dialog& d) {
             // ADSL-8M is not offered here, so the list opens at index 0 and index 1 is
             // ADSL-2M-fast. Going there and back ends on the same index as at the start, yet it
             // must count as a choice and clear the name.
             ASSERT_TRUE(ui::test::Choose(d, IDC_ADSLPORT_LINE, 1));
             ASSERT_TRUE(ui::test::Choose(d, IDC_ADSLPORT_LINE, 0));
         },
         {}, {}, 0, {"", "pm1", "", 1}},
        {"a name matched in another case is written as the port had it", {}, kLine304, {"adsl-8m", "PM1", "", 1},
         nullptr, {}, {}, 0, {"adsl-8m", "PM1", "", 1}},
        {"<none> chosen takes the profile off the port", {}, kLine304, {"ADSL-8M", "pm1", "", 1},
         choose(IDC_ADSLPORT_PM, 0), {}, {}, 0, {"ADSL-8M", "", "", 1}},
        {"a DSCP profile is refused on a port with an enabled PPPoE PVC", {}, kLine301, {"ADSL-8M", "pm1", "", 1},
         choose(IDC_ADSLPORT_POLICING, 2), {}, {}, IDS_ERR_DSCP_PPPOE, {"ADSL-8M", "pm1", "", 1}},
        {"a DSCP profile is taken where the PPPoE PVC is disabled", {}, kLine302, {"ADSL-8M", "pm1", "", 1},
         choose(IDC_ADSLPORT_POLICING, 2), {}, {}, 0, {"ADSL-8M", "pm1", "pol1", 1}},
        {"a dropping profile on a PPPoE port of a card with STC on asks nothing", {}, kLine301,
         {"ADSL-8M", "pm1", "", 1}, choose(IDC_ADSLPORT_POLICING, 1), {}, {}, 0, {"ADSL-8M", "pm1", "drop", 1}},
        {"STC off: asked, No leaves the port", kStcDisabled, kLine301, {"ADSL-8M", "pm1", "", 1},
         choose(IDC_ADSLPORT_POLICING, 1), {IDC_MESSAGE_BUTTON2}, {IDS_ASK_STC_DISABLED_POLICING},
         -1, {"ADSL-8M", "pm1", "", 1}},
        {"STC off: asked, Yes writes", kStcDisabled, kLine301, {"ADSL-8M", "pm1", "", 1},
         choose(IDC_ADSLPORT_POLICING, 1), {IDC_MESSAGE_BUTTON1}, {IDS_ASK_STC_DISABLED_POLICING}, 0,
         {"ADSL-8M", "pm1", "drop", 1}},
    };
    LogOn();
    for (const Combo& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the port is read and prepared, as it discards the element's current
        // state.
        RestartNe(c.neRows);
        // The port as the opener found it on the NE.
        {
            // Starts from the row as the element has it and replaces three fields, so everything
            // else in the row is sent back unchanged.
            AdslPortRecord r = Port(c.port);
            std::snprintf(r.lineProfile, sizeof r.lineProfile, "%s", c.opened.lineProfile.c_str());
            std::snprintf(r.pmThresholdProfile, sizeof r.pmThresholdProfile, "%s",
                          c.opened.pmThresholdProfile.c_str());
            r.adminState = c.opened.adminState;
            std::vector<AdslPortRecord> echo;
            // Stops the test if the starting state cannot be written, since the comparisons at the
            // end would mean nothing.
            ASSERT_EQ(comm::RequestRecords(test::Pass(), *Client().GetCommDriver(), comm::RecordAction::Modify,
                                           kTableAdslPorts, std::span<const AdslPortRecord>(&r, 1), echo,
                                           {.neId = kDirectNe}),
                      0);
        }
        // Queued before the run, because the questions appear while OK is being handled.
        for (const int button : c.answers)
            router.Answer(button);
        CAdslPortDlg dlg;
        const CEntityRef port(c.port);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
        dlg.SetAccessMode(kAccessModify);
        dlg.SetValues(c.opened);
        dlg.CarryOpenerRead(true); // as the port list does with the row it read
        std::string hint, outlined;
        int frame = 0;
        router.On(IDD_ADSL_PORT, [&](ui::Dialog& d) {
            // Edits have to wait until the dialog has finished its first showing, or there would
            // be no filled lists to choose from.
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            // Calling an empty std::function would throw.
            if (c.edit)
                c.edit(d);
            ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            // When OK has ended the dialog there is no hint to collect; otherwise the hint and the
            // outline are taken before the cancel closes it.
            if (d.IsEnded())
                return;
            hint = dlg.GetHintText();
            frame = dlg.GetFrameCtrlId(1);
            d.EndDialog(ui::IDCANCEL);
        });
        const int result = dlg.DoModal();
        std::vector<std::string> asked;
        for (const int id : c.questions)
            asked.push_back(ui::LoadString(id));
        // Compares the whole list, so a question too many, one missing or one in the wrong order
        // fails, as does any message where none is expected.
        EXPECT_EQ(router.messages, asked);
        if (c.message == 0) {
            EXPECT_EQ(result, ui::IDOK);
        } else {
            EXPECT_EQ(result, ui::IDCANCEL);
            if (c.message > 0) {
                EXPECT_EQ(hint, ui::LoadString(c.message));
                EXPECT_EQ(frame, IDC_ADSLPORT_POLICING);
            }
        }
        // Queried anew after the run. The comparison is case-sensitive, which is how "adsl-8m" is
        // shown to go back as the port had it and not as the list spells it.
        const AdslPortRecord stored = Port(c.port);
        EXPECT_STREQ(stored.lineProfile, c.written.lineProfile.c_str());
        EXPECT_STREQ(stored.pmThresholdProfile, c.written.pmThresholdProfile.c_str());
        EXPECT_STREQ(stored.policingProfile, c.written.policingProfile.c_str());
        EXPECT_EQ(stored.adminState, c.written.adminState);
    }
}

TEST_F(AdslPortDlgTest, TheListsOfferWhatThePortMayTakeAndTheCardsServiceTypeControl)
{
    LogOn(kAdsl8mNotOffered);
    CAdslPortDlg dlg;
    const CEntityRef port(kLine301);
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
    dlg.SetAccessMode(kAccessShow);
    dlg.SetValues({"ADSL-8M", "pm1", "pol1", 1});
    dlg.CarryOpenerRead(true); // as the port list does with the row it read
    std::vector<std::string> lines, policings;
    std::string stc, name, shownName;
    // The starting values lie outside what the handler is expected to store, so a handler that
    // never ran cannot pass for a real result.
    int lineSel = -2, policingSel = -2, lineShow = -1, policingShow = -1, ok = -1;
    router.On(IDD_ADSL_PORT, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        lines = Items(d, IDC_ADSLPORT_LINE);
        policings = Items(d, IDC_ADSLPORT_POLICING);
        lineSel = d.Item<ui::ComboBox>(IDC_ADSLPORT_LINE)->GetCurSel();
        policingSel = d.Item<ui::ComboBox>(IDC_ADSLPORT_POLICING)->GetCurSel();
        lineShow = dlg.IsControlEnabled(IDC_ADSLPORT_LINE_SHOW);
        policingShow = dlg.IsControlEnabled(IDC_ADSLPORT_POLICING_SHOW);
        ok = dlg.IsControlEnabled(ui::IDOK);
        stc = d.GetDlgItemText(IDC_ADSLPORT_STC);
        name = d.GetDlgItemText(IDC_ADSLPORT_NAME);
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-adsl-port.png"));
        // Show opens the selected profile, looked up by its name.
        router.On(IDD_XDSL_POLICING_PROFILE, [&](ui::Dialog& shown) {
            shownName = shown.GetDlgItemText(IDC_XDSL_NAME);
            shown.EndDialog(ui::IDCANCEL);
        });
        // The handler for the second dialog is registered just above, since this click opens it
        // from inside the first one.
        ASSERT_TRUE(ui::test::Click(d, IDC_ADSLPORT_POLICING_SHOW));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    EXPECT_EQ(lines, (std::vector<std::string>{" <none>", "ADSL-2M-fast"})) << "ADSL-8M's channel is neither";
    EXPECT_EQ(lineSel, 0);
    EXPECT_EQ(lineShow, 0);
    EXPECT_EQ(policings, (std::vector<std::string>{" <none>", "drop", "pol1", "pol9"}));
    EXPECT_EQ(policingSel, 2);
    EXPECT_NE(policingShow, 0);
    EXPECT_EQ(ok, 0) << "show mode writes nothing";
    EXPECT_EQ(stc, "enabled");
    EXPECT_EQ(name, "3-1");
    EXPECT_EQ(shownName, "pol1");
}

// Uses its own log-on through the server and none of the helpers above, which need the directly
// controlled element.
class AdslPortServer : public test::ClientFixture {};

// Flips the first port's state through the server and checks that the write arrives, although the
// policing list stays disabled with a tooltip giving the reason and no message appears.
TEST_F(AdslPortServer, TheServerKeepsNoPolicingProfilesTheRestIsWritten)
{
    router.AcceptMessages();
    LogInServer();
    std::vector<AdslPortRecord> ports;
    const PortQueryKey all{0, 0};
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAdslPorts, all, ports, {.neId = 1}), 0);
    ASSERT_FALSE(ports.empty());
    // Copied, because ports is cleared and filled again for the comparison at the end.
    const AdslPortRecord first = ports.front();
    CAdslPortDlg dlg;
    const CEntityRef port(first.portIndex);
    dlg.SetNeEntity(1, &port);
    dlg.SetAccessMode(kAccessModify);
    dlg.SetValues({first.lineProfile, first.pmThresholdProfile, "", first.adminState});
    dlg.CarryOpenerRead(true); // as the port list does with the row it read
    std::string stc, policingTip;
    // Both start true, so the expected false can only come from the handler.
    bool policingOffered = true, showOffered = true;
    router.On(IDD_ADSL_PORT, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        stc = d.GetDlgItemText(IDC_ADSLPORT_STC);
        policingOffered = d.GetDlgItem(IDC_ADSLPORT_POLICING)->IsEnabled();
        showOffered = d.GetDlgItem(IDC_ADSLPORT_POLICING_SHOW)->IsEnabled();
        policingTip = d.GetDlgItem(IDC_ADSLPORT_POLICING)->GetToolTip();
        // Presses whichever state the port is not in, so there is a real change to write whatever
        // the server's data holds.
        ASSERT_TRUE(ui::test::Click(d, first.adminState == 1 ? IDC_ADSLPORT_DISABLE : IDC_ADSLPORT_ENABLE));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    // The policing list is not asked for: it says why, and the rest works.
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    EXPECT_FALSE(policingOffered);
    EXPECT_FALSE(showOffered);
    EXPECT_EQ(policingTip, "Not in server mode: the server does not serve this table");
    EXPECT_NE(stc, "") << "the card's service type control is read after the lists";
    ports.clear();
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAdslPorts, all, ports, {.neId = 1}), 0);
    ASSERT_FALSE(ports.empty());
    // Only the state may differ; the line profile must survive the write.
    EXPECT_NE(ports.front().adminState, first.adminState);
    EXPECT_STREQ(ports.front().lineProfile, first.lineProfile);
}

} // namespace
} // namespace ovram
