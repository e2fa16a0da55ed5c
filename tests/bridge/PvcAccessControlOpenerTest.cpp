// The access control of one PVC as the PVC lists of the xDSL folder open
// it: through the opener this folder registers with its commands, against
// the simulated NE, whose PVC 8/40 of line 323 denies 00:0a:00:00:00:03.

#include <gtest/gtest.h>

#include <string>

#include "bridge/Register.h"
#include "kit/DialogOpeners.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeAccess.h"
#include "res/ids/Dialogs.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

class PvcAccessControlOpener : public test::ClientFixture {
protected:
    void TearDown() override
    {
        RegisterOpener<opens::PvcAccessControl>({});
        test::ClientFixture::TearDown();
    }
};

TEST_F(PvcAccessControlOpener, OpensTheListOfTheGivenPvc)
{
    router.AcceptMessages();
    LogInDirect();
    EXPECT_FALSE(Opener<opens::PvcAccessControl>()) << "empty until the folder registers it";
    RegisterBridgeCommands();
    const auto& open = Opener<opens::PvcAccessControl>();
    ASSERT_TRUE(open);
    std::string pvc;
    std::vector<std::vector<std::string>> cells;
    router.On(IDD_XDSL_PVC_ACL_LIST, [&](ui::Dialog& d) {
        pvc = d.GetDlgItemText(IDC_ACL_PVC);
        cells = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    open(kDirectNe, CEntityRef(10323), 8, 40);
    EXPECT_EQ(router.Pending(IDD_XDSL_PVC_ACL_LIST), 0u);
    EXPECT_NE(pvc.find("8/40"), std::string::npos) << pvc;
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NE(testing::PrintToString(cells[0]).find("00:0a:00:00:00:03"), std::string::npos)
        << testing::PrintToString(cells[0]);
}

} // namespace
} // namespace ovram
