// The PDU log window: hidden at start, shown and collecting on demand or as
// [PDULOG] PDULOGWIN says, its panes filled only by the refresh on the
// user-interface thread, its boxes and buttons, and closing it.
#include <gtest/gtest.h>

#include <thread>

#include "app/PduLogDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/PduLog.h"
#include "tests/app/PduLogFixture.h"

namespace ovram::test {
namespace {

// Drives a real window over the fixture's settings, feeding it PDUs directly in place of a driver.
class PduLogDlgTest : public PduLogFixture {
protected:
    void Log(CPduLogDlg& dlg, std::uint32_t cid = 21, std::uint32_t fid = 3)
    {
        // Two records of four bytes from element 7. The first literal is split because "\x01c"
        // would be read as the single byte 0x1c. Its byte 01 is printed as a dot in text, "ab.c",
        // and as 01 in hexadecimal.
        const auto pdu = ServerPdu(cid, fid, 7, {"ab\x01" "c", "wxyz"}, 4);
        (void)dlg.LogEmsPdu(pdu.data(), pdu.size(), 0, 0);
    }
    static std::string Pane(CPduLogDlg& dlg, int id) { return dlg.GetDlgItemText(id); }
};

TEST_F(PduLogDlgTest, PanesShowWhatTheDriversPrintedAtTheNextRefreshOnTheUserInterfaceThread)
{
    CPduLogDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden());
    EXPECT_FALSE(dlg.IsShownFlag()) << "made hidden";
    EXPECT_EQ(dlg.IsCollecting(), 0) << "PDULOGWIN is 0";
    Log(dlg);
    EXPECT_TRUE(dlg.Texts().Summary().empty()) << "nothing is collected while hidden";

    dlg.ShowAndCollect();
    EXPECT_TRUE(dlg.IsShownFlag());
    EXPECT_EQ(dlg.IsCollecting(), 1);
    // Showing the window also stores the setting, so the next start begins with collecting on.
    EXPECT_EQ(Ini("PDULOGWIN"), 1);
    ASSERT_TRUE(WaitFirstShow(dlg));
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PDU_TEXT), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PDU_BINARY), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PDU_REQRSP), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PDU_TRAP), 0);
    EXPECT_EQ(dlg.GetText(), "PDU Log");

    Log(dlg);
    Log(dlg, 47, 8); // a keep-alive: summary only
    EXPECT_TRUE(Pane(dlg, IDC_PDU_SUMMARY).empty()) << "texts reach the panes only through the refresh";
    // The join makes sure that the refresh has finished before the panes are examined.
    std::thread other([&] { dlg.Refresh(); });
    other.join();
    EXPECT_TRUE(Pane(dlg, IDC_PDU_SUMMARY).empty()) << "a refresh on another thread does nothing";

    dlg.Refresh();
    const std::string summary = Pane(dlg, IDC_PDU_SUMMARY);
    const std::string detail = Pane(dlg, IDC_PDU_DETAIL);
    // Each PDU begins with one "----- " heading, so counting headings counts PDUs: both in the
    // summary, but the keep-alive is missing from the detail.
    EXPECT_EQ(CountOf(summary, "----- "), 2);
    EXPECT_NE(summary.find("CID:47(PING) FID:8(CREATE)\n"), std::string::npos) << summary;
    EXPECT_EQ(CountOf(detail, "----- "), 1);
    EXPECT_NE(detail.find("NE:7(NE-7)\n"), std::string::npos) << detail;
    EXPECT_NE(detail.find("ab.c\nwxyz\n"), std::string::npos) << detail;
    EXPECT_EQ(summary.find('\r'), std::string::npos) << "the panes break lines at LF";

    Pump(50);
    EXPECT_TRUE(ui::test::SaveWindowPng(dlg, PicturePath("pdu-log.png")));
}

TEST_F(PduLogDlgTest, BoxesChooseTheDetailAndClearEmptiesBothPanes)
{
    CPduLogDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden());
    dlg.ShowAndCollect();
    ASSERT_TRUE(WaitFirstShow(dlg));

    // Each click flips one box. From the starting state of text 1, binary 0, requests 1 and traps
    // 0, three clicks lead to 0, 1, 1, 1.
    EXPECT_TRUE(ui::test::Click(dlg, IDC_PDU_BINARY));
    EXPECT_TRUE(ui::test::Click(dlg, IDC_PDU_TEXT));
    EXPECT_TRUE(ui::test::Click(dlg, IDC_PDU_TRAP));
    const PduLogOptions o = dlg.Texts().Options();
    EXPECT_EQ(o.text, 0);
    EXPECT_EQ(o.binary, 1);
    EXPECT_EQ(o.reqRsp, 1);
    EXPECT_EQ(o.trap, 1);
    Log(dlg, 47, 8);
    dlg.Refresh();
    // With Text off and Binary on, the keep-alive does reach the detail, unlike in the Text mode
    // of the test above.
    EXPECT_NE(Pane(dlg, IDC_PDU_DETAIL).find(" 61 62 01 63\n 77 78 79 7a\n"), std::string::npos)
        << "the keep-alive's records in hexadecimal alone";

    EXPECT_TRUE(ui::test::Click(dlg, IDC_PDU_CLEAR));
    EXPECT_TRUE(Pane(dlg, IDC_PDU_SUMMARY).empty());
    EXPECT_TRUE(Pane(dlg, IDC_PDU_DETAIL).empty());
    // The collected texts have to go as well, or the next refresh would bring the old content
    // back.
    EXPECT_TRUE(dlg.Texts().Summary().empty());
    EXPECT_TRUE(ui::test::Click(dlg, IDC_PDU_BOTTOM));
    EXPECT_TRUE(dlg.IsShownFlag()) << "sent behind, still shown";
}

TEST_F(PduLogDlgTest, ClosingStopsCollectingAndReopeningStartsEmpty)
{
    CPduLogDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden());
    dlg.ShowAndCollect();
    ASSERT_TRUE(WaitFirstShow(dlg));
    Log(dlg);
    dlg.Refresh();
    ASSERT_FALSE(Pane(dlg, IDC_PDU_SUMMARY).empty());

    ui::test::PressCloseBox(dlg);
    Pump();
    EXPECT_FALSE(dlg.IsShownFlag()) << "closing hides the window";
    EXPECT_TRUE(dlg.Exists()) << "the one window lives on";
    EXPECT_EQ(Ini("PDULOGWIN"), 0);
    EXPECT_EQ(dlg.IsCollecting(), 0);
    // Closing stops collecting but leaves the texts standing; they are emptied by the following
    // refresh, so the two effects are checked one after the other.
    const std::string before = dlg.Texts().Summary();
    Log(dlg);
    EXPECT_EQ(dlg.Texts().Summary(), before) << "collecting stopped at once";
    dlg.Refresh();
    EXPECT_TRUE(dlg.Texts().Summary().empty()) << "the next refresh empties the texts";
    EXPECT_TRUE(dlg.Texts().Detail().empty());

    dlg.ShowAndCollect();
    // The panes keep their content until a refresh copies the emptied texts into them, hence this
    // call before they are checked.
    dlg.Refresh();
    EXPECT_TRUE(Pane(dlg, IDC_PDU_SUMMARY).empty()) << "reopened with empty panes";
    EXPECT_TRUE(Pane(dlg, IDC_PDU_DETAIL).empty());
    Log(dlg);
    dlg.Refresh();
    EXPECT_EQ(CountOf(Pane(dlg, IDC_PDU_SUMMARY), "----- "), 1);
}

TEST_F(PduLogDlgTest, FollowsTheWindowSetting)
{
    SetIni("PDULOGWIN", 1);
    CPduLogDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden());
    EXPECT_FALSE(dlg.IsShownFlag());
    // Collecting and being visible are separate states: with the setting at 1 the window collects
    // while still hidden, until FollowSetting shows it.
    EXPECT_EQ(dlg.IsCollecting(), 1) << "collecting from start-up: the log-on's PDUs are kept";
    dlg.FollowSetting();
    EXPECT_TRUE(dlg.IsShownFlag());

    SetIni("PDULOGWIN", 0);
    dlg.FollowSetting();
    EXPECT_FALSE(dlg.IsShownFlag());
    EXPECT_EQ(dlg.IsCollecting(), 0);
    // A repeated call with the setting unchanged must leave the window hidden.
    dlg.FollowSetting();
    EXPECT_FALSE(dlg.IsShownFlag());
}

TEST_F(PduLogDlgTest, TraceResetEmptiesTheDetailOfTheCurrentMode)
{
    CPduLogDlg dlg;
    ASSERT_TRUE(dlg.CreateHidden());
    dlg.ShowAndCollect();
    Log(dlg);
    ASSERT_FALSE(dlg.Texts().Detail().empty());
    dlg.ResetDetail();
    EXPECT_TRUE(dlg.Texts().Detail().empty());
    // The reset touches the detail alone; the summary keeps its entry.
    EXPECT_FALSE(dlg.Texts().Summary().empty());

    // From here on the detail is filled by SNMP PDUs, and the same reset must empty it in this
    // mode too.
    host.directControl = 1;
    // One binding with a name and a default value is enough to produce detail text.
    const snmp::drv::BindingList list{snmp::drv::Binding{{1, 3, 6, 1, 2, 1, 1, 3, 0}, {}}};
    (void)dlg.LogSnmpPdu(0xA0, list, 0, 0, 0);
    ASSERT_FALSE(dlg.Texts().Detail().empty());
    dlg.ResetDetail();
    EXPECT_TRUE(dlg.Texts().Detail().empty());
    (void)dlg.LogSnmpPdu(0xA0, list, 0, 0, 0);
    dlg.ClearDetail();
    EXPECT_TRUE(dlg.Texts().Detail().empty());
}

// PduLogWindow gives null before creation and again after destruction, so callers have to expect
// null outside that span.
TEST_F(PduLogDlgTest, TheProgramHasOneWindowFromStartUpToShutdown)
{
    EXPECT_EQ(PduLogWindow(), nullptr);
    ASSERT_TRUE(CreatePduLogWindow());
    CPduLogDlg* window = PduLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Exists());
    EXPECT_FALSE(window->IsShownFlag());
    EXPECT_NE(CKDialog::GetActiveDialog(), window) << "messages never go to the log window";
    DestroyPduLogWindow();
    EXPECT_EQ(PduLogWindow(), nullptr);
}

} // namespace
} // namespace ovram::test
