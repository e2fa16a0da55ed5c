// What a driver's thread reports to the person: the message reaches the
// screen on the user-interface thread, whichever thread reported it (the
// trap listener reports from its own thread when it cannot bind its port).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "kit/CommWaitDlg.h"
#include "platform/Application.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

TEST(NetDrvUi, AMessageFromAWorkerThreadIsShownOnTheUserInterfaceThread)
{
    ui::InitGui();
    test::ModalRouter router;
    std::string shown;
    std::thread::id shownOn;
    router.OnOpen(IDD_MESSAGE_BOX, [&](ui::Dialog& d) {
        shown = d.GetDlgItemText(IDC_INFO_TEXT);
        shownOn = std::this_thread::get_id();
        d.EndDialog(ui::IDOK);
    });
    CNetDrvUi driverUi;
    std::thread worker([&] { driverUi.ShowMessageDialog("Fail to open SNMP trap port"); });
    worker.join();
    EXPECT_TRUE(shown.empty()) << "nothing is shown from the worker itself";
    ASSERT_TRUE(test::WaitFor([&] {
        ui::ProcessEvents(5);
        return !shown.empty();
    })) << "the message never reached the screen";
    EXPECT_EQ(shown, "Fail to open SNMP trap port");
    EXPECT_EQ(shownOn, std::this_thread::get_id());
}

} // namespace
} // namespace ovram
