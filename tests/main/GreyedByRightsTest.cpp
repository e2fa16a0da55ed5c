// The controls the program greys by rights, in the running client against
// the simulated NE: logged on as a user who may look at a function but not
// change it, each is greyed once the dialog has shown what it read; with the
// right to change it, the same control is offered, so the greying is the
// right's and not a failed read's.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "bridge/LinkAggregationDlgs.h"
#include "core/PrivilegeFunctions.h"
#include "fault_pm/HardwareMonitoringDlgs.h"
#include "kit/KDialog.h"
#include "ne/NeDnsServerSettingDlg.h"
#include "ne/NeTimeServerStatusDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/AlarmSetup.h"
#include "res/ids/BridgeVlanLimits.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/NeLog.h"
#include "res/ids/TrunkLinks.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "xdsl/VlanMacLimitDlgs.h"

namespace ovram {
namespace {

struct Row {
    const char* what;
    std::function<std::unique_ptr<CKDialog>()> make;
    int templateId;
    int control;
    PrivilegeFunction function;
    // A list whose control acts on a selected row: its first row is chosen.
    int listToSelect = 0;
};

template <class Dialog>
std::function<std::unique_ptr<CKDialog>()> Make()
{
    return [] { return std::make_unique<Dialog>(); };
}

class GreyedByRights : public test::SuiteClientFixture<test::PeerData::Kept> {};

TEST_F(GreyedByRights, EachControlGreyedByRightsIsGreyedWithoutTheRightToChange)
{
    const Row rows[] = {
        {"NE Time Server Status: Modify", Make<CNeTimeServerStatusDlg>(), IDD_NE_TIME_SERVER_STATUS, IDC_MODIFY,
         PrivilegeFunction::TimeServers},
        {"NE DNS Server Setting: OK", Make<CNeDnsServerSettingDlg>(), IDD_NE_DNS_SERVER_SETTING, ui::IDOK,
         PrivilegeFunction::DnsServers},
        {"Temperature thresholds: OK", Make<CHardwareMonitoringThresholdDlg>(), IDD_HARDWARE_THRESHOLD, ui::IDOK,
         PrivilegeFunction::HardwareMonitoring},
        {"Link Aggregation Setting: OK", Make<CLinkAggregationSettingDlg>(), IDD_LINK_AGGREGATION_SETTING, ui::IDOK,
         PrivilegeFunction::LinkAggregation},
        {"Static Link Aggregation: OK", Make<CTrunkLinkAggregationDlg>(), IDD_TRUNK_LINK_AGGREGATION, ui::IDOK,
         PrivilegeFunction::LinkAggregation},
        {"VLAN MAC Limit List: Modify", Make<CVlanMacLimitListDlg>(), IDD_VLAN_MAC_LIMIT_LIST, IDC_MODIFY,
         PrivilegeFunction::VlanMacLimits, IDC_LIST},
    };
    LogInDirect();
    for (const Row& r : rows) {
        for (const char letter : {access::kQuery, 'a'}) {
            SCOPED_TRACE(testing::Message() << r.what << ", right '" << letter << "'");
            std::string rights(127, 'a');
            rights[PrivilegeIndex(r.function)] = letter;
            SetRightsForCase(0, rights);
            std::unique_ptr<CKDialog> dlg = r.make();
            dlg->SetNeEntity(static_cast<int>(kDirectNe));
            bool enabled = letter != 'a';
            router.On(r.templateId, [&](ui::Dialog& d) {
                ASSERT_TRUE(test::WaitFirstShow(*dlg));
                test::Pump(100);
                if (r.listToSelect != 0) {
                    auto* list = d.Item<ui::ListView>(r.listToSelect);
                    ASSERT_GT(list->GetItemCount(), 0) << "the list read no rows";
                    ui::test::ClickCell(*list, 0, 0);
                    test::Pump(50);
                }
                enabled = dlg->IsControlEnabled(r.control) != 0;
                d.EndDialog(ui::IDCANCEL);
            });
            dlg->DoModal();
            EXPECT_EQ(enabled, letter == 'a') << (letter == 'a' ? "offered with the right to change"
                                                                  : "greyed without the right to change");
        }
    }
}

} // namespace
} // namespace ovram
