// The fast provision list against the simulated NE (direct control): its
// ADSL-24 card in slot 3 holds PVCs 0/33..0/36 on line 301. Each case plans
// the card, keeps the rows of its first two ports of two PVCs checked and
// runs them as a person would: Go, then Stop and Go again where the run
// halted.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FastProvision.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Strings.h"
#include "res/ids/XdslPvc.h"
#include "tests/support/MenuAnswers.h"
#include "tests/xdsl/FastProvisionCard.h"
#include "tests/xdsl/PvcNeClient.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/FastProvisionListDlg.h"

namespace ovram {
namespace {

constexpr std::uint32_t kLine301 = 10301;
constexpr std::uint32_t kLine302 = 10302;
// Rows of the first two ports of two PVCs each.
constexpr int kRowsRun = 6;

// The cases share one log-on and find the NE started afresh with their rows:
// a run writes PVCs and ports.
class FastProvisionListDirect
    : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::PvcNeClient> {
protected:
    static FastProvisionSettings Card(std::uint16_t vciStart) { return test::FastProvisionCard(vciStart); }

    struct Row {
        bool checked;
        int image;
    };
    static std::vector<Row> Rows(ui::Dialog& d)
    {
        std::vector<Row> rows;
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int r = 0; r < kRowsRun; ++r)
            rows.push_back({list->GetCheck(r), list->GetItemImage(r, 0)});
        return rows;
    }
    static std::string Show(const std::vector<Row>& rows)
    {
        std::string out;
        for (const Row& r : rows)
            out += std::string(r.checked ? "[x]" : "[ ]") + std::to_string(r.image) + " ";
        return out;
    }
    // Goes until the run has ended or halted: Stop left enabled with no
    // timer armed shows a halt, Stop disabled an end.
    static void GoAndWait(ui::Dialog& d, CFastProvisionListDlg& dlg, int doneBefore)
    {
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        EXPECT_TRUE(test::WaitFor(
            [&] {
                ui::ProcessEvents(5);
                if (!d.GetDlgItem(IDC_STOP)->IsEnabled())
                    return true;
                // Halted: the run stays on a row without arming its timer.
                int marked = 0;
                for (int r = 0; r < kRowsRun; ++r)
                    marked += list->GetItemImage(r, 0) >= 0 ? 1 : 0;
                return marked > doneBefore && !dlg.GetHintText().empty();
            },
            test::kFunctionWait));
        test::Pump(50);
    }
    void KeepFirstRows(ui::Dialog& d)
    {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ASSERT_GT(list->GetItemCount(), kRowsRun);
        for (int r = kRowsRun; r < list->GetItemCount(); ++r)
            list->SetCheck(r, false);
    }
};

TEST_F(FastProvisionListDirect, AVerdictHaltsWithoutAMarkAndGoGoesOnFromTheRowsStillChecked)
{
    // The NE refuses the PVC of VLAN 102 (the first of line 302): bit 7,
    // the port's PVCs and channels at their maximum.
    // The check's port stays 302 for the next PVC, so its VLAN answers too.
    LogOn("@follow-when ent.2.11.3.4 102 ent.2.11.3.18 128\n@follow-when ent.2.11.3.4 103 ent.2.11.3.18 5\n");
    FastProvisionSettings settings = Card(40);
    CFastProvisionListDlg dlg(settings);
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::vector<Row> halted, resumed;
    std::string hint, caption;
    bool goDuringHalt = true, stopDuringHalt = false;
    test::OfferedMenu menuDuringHalt;
    router.On(IDD_FAST_PROVISION_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        caption = d.GetText();
        KeepFirstRows(d);
        GoAndWait(d, dlg, 3);
        halted = Rows(d);
        EXPECT_TRUE(ui::test::SaveWindowPng(d, test::PicturePath("fast-provision-list.png")));
        hint = dlg.GetHintText();
        goDuringHalt = d.GetDlgItem(IDC_ADD)->IsEnabled();
        stopDuringHalt = d.GetDlgItem(IDC_STOP)->IsEnabled();
        // Nor does the list's menu offer Go (which would start over) or Export.
        test::AnswerMenus(menuDuringHalt);
        dlg.PopListMenu();
        // The person leaves the refused PVC out and goes on.
        d.Item<ui::ListView>(IDC_LIST)->SetCheck(4, false);
        ASSERT_TRUE(ui::test::Click(d, IDC_STOP));
        GoAndWait(d, dlg, 5);
        resumed = Rows(d);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_NE(caption.find("ADSL-24 - "), std::string::npos) << caption;
    // Port 301 and its PVCs, port 302 done; its first PVC halted unmarked.
    EXPECT_EQ(Show(halted), "[ ]23 [ ]23 [ ]23 [ ]23 [x]-1 [x]-1 ") << hint;
    EXPECT_EQ(hint, ui::LoadString(IDS_ERR_PVC_MCAU_LIMIT));
    EXPECT_FALSE(goDuringHalt);
    EXPECT_TRUE(stopDuringHalt);
    std::sort(menuDuringHalt.grayed.begin(), menuDuringHalt.grayed.end());
    std::vector<int> greyedDuringHalt{ID_ADD, ID_EXPORT};
    std::sort(greyedDuringHalt.begin(), greyedDuringHalt.end());
    EXPECT_EQ(menuDuringHalt.grayed, greyedDuringHalt);
    EXPECT_EQ(Show(resumed), "[ ]23 [ ]23 [ ]23 [ ]23 [ ]-1 [ ]23 ");

    const auto first = StoredPvc(kLine301, 0, 40);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->vlanId, 100);
    EXPECT_EQ(first->serviceType, kServiceDhcp);
    EXPECT_EQ(first->macLimit, 2);
    EXPECT_STREQ(first->ipTrafficProfile, "ipt1");
    const auto second = StoredPvc(kLine301, 0, 41);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->vlanId, 101);
    EXPECT_FALSE(StoredPvc(kLine302, 0, 40).has_value());
    const auto last = StoredPvc(kLine302, 0, 41);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->vlanId, 103);

    std::vector<AdslPortRecord> ports;
    const PortQueryKey key{kLine302, 0};
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAdslPorts, key, ports, {.neId = kDirectNe}), 0);
    ASSERT_FALSE(ports.empty());
    EXPECT_STREQ(ports.front().lineProfile, "ADSL-2M-fast");
    EXPECT_EQ(ports.front().adminState, 1u);
}

TEST_F(FastProvisionListDirect, AFailedWriteMarksItsRowAndEndsTheRun)
{
    // The NE holds the VLAN of 301/0/41 as text: the add's VLAN is refused.
    // With "Port Setting" cleared only the PVC rows run.
    LogOn("ent.2.11.1.1.3.301.0.41 STRING rw x\n");
    FastProvisionSettings settings = Card(40);
    CFastProvisionListDlg dlg(settings);
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::vector<Row> ended;
    bool goAfter = false, stopAfter = true;
    router.On(IDD_FAST_PROVISION_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        KeepFirstRows(d);
        ASSERT_TRUE(ui::test::Click(d, IDC_FPL_PORT_SETTING));
        GoAndWait(d, dlg, 1);
        ended = Rows(d);
        goAfter = d.GetDlgItem(IDC_ADD)->IsEnabled();
        stopAfter = d.GetDlgItem(IDC_STOP)->IsEnabled();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(Show(ended), "[ ]-1 [ ]23 [x]24 [ ]-1 [x]-1 [x]-1 ");
    EXPECT_TRUE(goAfter);
    EXPECT_FALSE(stopAfter);
    ASSERT_FALSE(router.messages.empty());
    EXPECT_NE(router.messages.back().find(ui::LoadString(IDS_FAIL_UPDATE)), std::string::npos)
        << testing::PrintToString(router.messages);
    EXPECT_TRUE(StoredPvc(kLine301, 0, 40).has_value());
    // Nothing after the failed row was sent.
    EXPECT_FALSE(StoredPvc(kLine302, 0, 40).has_value());
}

TEST_F(FastProvisionListDirect, APolicingProfileThatRemarksDscpHaltsAtAPortWithPppoeChannels)
{
    // pol1 re-marks DSCP. Line 301 has an enabled PPPoE PVC, line 302 only a
    // disabled one, which counts as well. With "VC-to-VLAN" cleared only the
    // port rows run.
    LogOn();
    FastProvisionSettings settings = Card(40);
    settings.policingProfile = "pol1";
    CFastProvisionListDlg dlg(settings);
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::vector<Row> first, second;
    std::string hint;
    router.On(IDD_FAST_PROVISION_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        KeepFirstRows(d);
        ASSERT_TRUE(ui::test::Click(d, IDC_FPL_VC_VLAN));
        // Go, until the run halts (Go clears the last refusal) or ends.
        const auto go = [&] {
            ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
            EXPECT_TRUE(test::WaitFor(
                [&] {
                    ui::ProcessEvents(5);
                    return !dlg.GetHintText().empty() || !d.GetDlgItem(IDC_STOP)->IsEnabled();
                },
                test::kFunctionWait));
        };
        go();
        first = Rows(d);
        hint = dlg.GetHintText();
        d.Item<ui::ListView>(IDC_LIST)->SetCheck(0, false);
        ASSERT_TRUE(ui::test::Click(d, IDC_STOP));
        go();
        second = Rows(d);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(hint, ui::LoadString(IDS_ERR_DSCP_PPPOE));
    EXPECT_EQ(Show(first), "[x]-1 [ ]-1 [ ]-1 [x]-1 [ ]-1 [ ]-1 ");
    EXPECT_EQ(Show(second), "[ ]-1 [ ]-1 [ ]-1 [x]-1 [ ]-1 [ ]-1 ");
    std::vector<AdslPortRecord> ports;
    const PortQueryKey key{kLine301, 0};
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableAdslPorts, key, ports, {.neId = kDirectNe}), 0);
    ASSERT_FALSE(ports.empty());
    EXPECT_STRNE(ports.front().policingProfile, "pol1");
}

TEST_F(FastProvisionListDirect, GoAsksTheAddRightAgain)
{
    // The list opens to look ('q'); a user who may not add on the fast
    // provision's function sees the plan but cannot run it.
    LogOn();
    std::string rights(127, 'a');
    rights[PrivilegeIndex(PrivilegeFunction::FastProvision)] = access::kQuery;
    SetRightsForCase(0, rights);
    FastProvisionSettings settings = Card(40);
    CFastProvisionListDlg dlg(settings);
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    std::vector<Row> after;
    std::string hint;
    bool stopAfter = true;
    router.On(IDD_FAST_PROVISION_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        ASSERT_TRUE(ui::test::Click(d, IDC_ADD));
        test::Pump(200);
        after = Rows(d);
        hint = dlg.GetHintText();
        stopAfter = d.GetDlgItem(IDC_STOP)->IsEnabled();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(Show(after), "[x]-1 [x]-1 [x]-1 [x]-1 [x]-1 [x]-1 ");
    EXPECT_FALSE(stopAfter);
    EXPECT_TRUE(hint == ui::LoadString(IDS_ERR_NO_PRIVILEGE) ||
                (!router.messages.empty() && router.messages.back() == ui::LoadString(IDS_ERR_NO_PRIVILEGE)))
        << hint << testing::PrintToString(router.messages);
    EXPECT_FALSE(StoredPvc(kLine301, 0, 40).has_value());
}

TEST_F(FastProvisionListDirect, AVlanOverflowRefusesThePlanBeforeAnythingIsSent)
{
    LogOn();
    FastProvisionSettings settings = Card(40);
    settings.vlanStart = 4094;
    CFastProvisionListDlg dlg(settings);
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(settings.resultMessage, IDS_ERR_VLAN_OVERFLOW);
    EXPECT_FALSE(StoredPvc(kLine301, 0, 40).has_value());
}

} // namespace
} // namespace ovram
