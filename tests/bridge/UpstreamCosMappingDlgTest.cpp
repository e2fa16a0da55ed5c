// The upstream CoS mapping: the DSCP code texts, and the dialog against the
// simulated NE (net-snmp's snmpd with the project's handler), whose sample
// data maps priority i to queue i + 1 but for priorities 0 and 1 (queues 2
// and 1), re-marks priority 1 to AF22 and 7 to Expedited Forwarding, and has
// re-marking off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/UpstreamCosMappingDlg.h"
#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/Bridge.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

TEST(DscpCodes, TextsAndComboOrder)
{
    const struct {
        std::uint32_t code;
        const char* text;
    } cases[] = {{0, "Best Effort"}, {1, "AF11"}, {3, "AF13"}, {4, "AF21"}, {5, "AF22"},
                 {12, "AF43"},       {13, "Expedited Forwarding"}, {14, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(DscpText(c.code), c.text) << c.code;
    // Expedited Forwarding first, AF11..AF43 in code order, Best Effort last.
    std::vector<std::uint32_t> order;
    for (int at = 0; at < kDscpCodeCount; ++at)
        order.push_back(DscpCodeAt(at));
    EXPECT_EQ(order, (std::vector<std::uint32_t>{13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));
}

// The cases share one log-on; OK writes the NE, so each case finds it
// started afresh.
class CosMappingDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    CosMappingRecord OnNe()
    {
        std::vector<CosMappingRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableCosMapping, std::uint8_t{0}, rows, {.neId = kDirectNe}), 0);
        return rows.empty() ? CosMappingRecord{} : rows.front();
    }
    static std::string Hint(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d).GetHintText(); }
};

TEST_F(CosMappingDirect, ShowsTheNesMappingAndWritesDscpCodesWhileReMarkingIsOff)
{
    LogInDirect();
    std::vector<std::string> queues, dscps;
    bool disableChecked = false;
    CUpstreamCosMappingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    router.On(IDD_COS_MAPPING, [&](ui::Dialog& d) {
        for (int id : {IDC_COS_QUEUE0, IDC_COS_QUEUE1, IDC_COS_QUEUE2, IDC_COS_QUEUE7})
            queues.push_back(d.GetDlgItemText(id));
        for (int id : {IDC_COS_DSCP0, IDC_COS_DSCP1, IDC_COS_DSCP7})
            dscps.push_back(d.GetDlgItemText(id));
        disableChecked = d.IsDlgButtonChecked(IDC_COS_DSCP_DISABLE) != 0;
        EXPECT_TRUE(dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK)) << "the read succeeded";
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("cos-mapping.png"));
        // Priority 0 to queue 8 (the last item), priority 2 re-marked to
        // Expedited Forwarding (the first item); re-marking stays off.
        ASSERT_TRUE(ui::test::Choose(d, IDC_COS_QUEUE0, 7));
        ASSERT_TRUE(ui::test::Choose(d, IDC_COS_DSCP2, 0));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << Hint(d);
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(queues, (std::vector<std::string>{"2", "1", "3", "8"}));
    EXPECT_EQ(dscps, (std::vector<std::string>{"Best Effort", "AF22", "Expedited Forwarding"}));
    EXPECT_TRUE(disableChecked);
    const CosMappingRecord written = OnNe();
    EXPECT_EQ(written.queueOfPriority[0], 8);
    EXPECT_EQ(written.queueOfPriority[1], 1) << "what was not changed is written back as read";
    EXPECT_EQ(written.dscpOfPriority[2], kDscpExpedited) << "the codes are written with re-marking off";
    EXPECT_EQ(written.dscpOfPriority[1], 5u);
    EXPECT_NE(written.dscpEnabled, 1u);
}

TEST_F(CosMappingDirect, AUserWithoutTheModifyRightSeesTheMappingAndOkAnswersNoPrivilege)
{
    LogInDirect();
    // In direct control class 2 holds 'q' on every function.
    SetUserClassForCase(2);
    std::string queue0, hint;
    bool okEnabled = true, ended = true;
    CUpstreamCosMappingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    router.On(IDD_COS_MAPPING, [&](ui::Dialog& d) {
        queue0 = d.GetDlgItemText(IDC_COS_QUEUE0);
        okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
        ASSERT_TRUE(ui::test::Choose(d, IDC_COS_QUEUE0, 7));
        // However OK is reached while it stands disabled.
        d.SendCommand(ui::IDOK);
        hint = Hint(d);
        ended = d.IsEnded();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(queue0, "2");
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(hint, "No privilege");
    EXPECT_FALSE(ended);
    EXPECT_EQ(OnNe().queueOfPriority[0], 2) << "nothing was written";
}

// The server keeps the queues only: the dialog shows and sets them, the DSCP
// re-marking stays greyed. The cases share one log-on; one writes the
// queues and one arms a fault, so each finds the network loaded again.
class CosMappingServer : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {};

TEST_F(CosMappingServer, SetsTheQueuesWithTheReMarkingGreyed)
{
    LogInServer();
    ASSERT_NE(app->FirstNe(), nullptr);
    const std::uint32_t neId = app->FirstNe()->neId;
    bool dscpEnabled = true, switchEnabled = true, okEnabled = false;
    CUpstreamCosMappingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_COS_MAPPING, [&](ui::Dialog& d) {
        auto& k = dynamic_cast<CKDialog&>(d);
        dscpEnabled = k.IsControlEnabled(IDC_COS_DSCP3) != 0;
        switchEnabled = k.IsControlEnabled(IDC_COS_DSCP_ENABLE) != 0;
        okEnabled = k.IsControlEnabled(ui::IDOK) != 0;
        ASSERT_TRUE(ui::test::Choose(d, IDC_COS_QUEUE3, 7));
        ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << k.GetHintText();
    });
    EXPECT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_FALSE(dscpEnabled);
    EXPECT_FALSE(switchEnabled);
    EXPECT_TRUE(okEnabled);
    std::vector<CosMappingReplyRecord> rows;
    ASSERT_EQ(comm::Query(*app->GetCommDriver(), kTableCosMapping, std::uint8_t{0}, rows, {.neId = neId}), 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().queueOfPriority[3], 8);
}

TEST_F(CosMappingServer, AFailedReadLeavesOkDisabledAndSendsNothing)
{
    LogInServer();
    ASSERT_NE(app->FirstNe(), nullptr);
    const std::uint32_t neId = app->FirstNe()->neId;
    const auto queues = [&] {
        std::vector<CosMappingReplyRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableCosMapping, std::uint8_t{0}, rows, {.neId = neId}), 0);
        return rows.empty() ? std::vector<std::uint8_t>{}
                            : std::vector<std::uint8_t>(rows.front().queueOfPriority, rows.front().queueOfPriority + 8);
    };
    const std::vector<std::uint8_t> before = queues();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(server->Control("fault error the NE is busy"), "ok");
    router.AcceptMessages();
    bool okEnabled = true, ended = true;
    CUpstreamCosMappingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(neId));
    router.On(IDD_COS_MAPPING, [&](ui::Dialog& d) {
        okEnabled = dynamic_cast<CKDialog&>(d).IsControlEnabled(ui::IDOK) != 0;
        // The defaults differ from what the server holds for priority 0.
        ASSERT_TRUE(ui::test::Choose(d, IDC_COS_QUEUE0, before[0] == 8 ? 0 : 7));
        d.SendCommand(ui::IDOK);
        ended = d.IsEnded();
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_FALSE(okEnabled);
    EXPECT_FALSE(ended);
    EXPECT_EQ(queues(), before) << "the defaults were not written";
}

} // namespace
} // namespace ovram
