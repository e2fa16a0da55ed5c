// The read-then-write table's rows of the xDSL dialogs (the fixture and
// what each row must show: tests/support/ReadThenWrite.h): against an NE
// that refuses their read or leaves it unanswered, the write control is
// greyed or refuses with a message, and no set reaches the NE. A port
// setting opened from a list whose read failed carries that state; a list
// whose read failed holds no row, so its row commands write nothing either.
// A board's setting closes at its failed read; a loop test's Start reads the
// port's state afresh and goes no further when that fails; a power-state
// command is chosen whole by the person, so it may go out all the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "res/ids/AdslPortList.h"
#include "res/ids/Boards.h"
#include "res/ids/BridgeVlanLimits.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FastProvision.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/LoopTest.h"
#include "res/ids/McastFastProvision.h"
#include "res/ids/Menus.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/RateStatus.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/Subscriber.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslServices.h"
#include "res/ids/XdslVcVlanList.h"
#include "tests/support/ReadThenWrite.h"
#include "tests/xdsl/FastProvisionCard.h"
#include "xdsl/AdslPortDlg.h"
#include "xdsl/AdslPortListDlg.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/FastProvisionListDlg.h"
#include "xdsl/LoopDiagnosisDlg.h"
#include "xdsl/LoopMonitoringDlg.h"
#include "xdsl/McastFastProvisionDlgs.h"
#include "xdsl/MulticastChannelListDlg.h"
#include "xdsl/MulticastChannelSettingDlg.h"
#include "xdsl/RateStatusDlgs.h"
#include "xdsl/SingleEndedLoopTestingDlg.h"
#include "xdsl/ShdslPortDlg.h"
#include "xdsl/ShdslPortListDlg.h"
#include "xdsl/SubscriberDlgs.h"
#include "xdsl/VlanMacLimitDlgs.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslVcVlanListDlg.h"
#include "xdsl/XdslVcVlanSettingDlg.h"

namespace ovram {
namespace {

using test::AfterFailedRead, test::Make, test::Peer, test::ReadThenWrite, test::WritingDialog;

constexpr EntityIndex kAdslSlot = 10100;
constexpr EntityIndex kAdslPort = 10101;
constexpr EntityIndex kShdslPort = 10201;
constexpr EntityIndex kLine301 = 10301;
constexpr EntityIndex kCard3 = 10300;
constexpr EntityIndex kNeEntity = 1;

// The fast provision list of slot 3's ADSL card. Its run checks each PVC
// with the NE before it creates it.
std::unique_ptr<CKDialog> MakeFastProvisionList()
{
    // The list keeps a reference to its settings: they outlive it.
    static FastProvisionSettings settings;
    settings = test::FastProvisionCard(40);
    auto dlg = std::make_unique<CFastProvisionListDlg>(settings);
    dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
    return dlg;
}

// The multicast channel fast provision list of the same card: one channel.
std::unique_ptr<CKDialog> MakeMcastFastProvisionList()
{
    McastFastProvisionJob job;
    job.from = MakeEntityAddress(1, 1, 3, 0, 0);
    job.to = job.from;
    job.cardType = test::kFastProvisionCardType;
    job.channel.vci = 120;
    job.channel.vlanId = 10;
    auto dlg = std::make_unique<CXdslMulticastChannelFastProvisionListDlg>();
    const CEntityRef ne(kNeEntity);
    dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe), &ne);
    dlg->SetJob(job);
    return dlg;
}

std::vector<WritingDialog> XdslWritingDialogs()
{
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> show{kAccessShow};
    return {
        {"xdsl/AdslPortDlg.cpp", "ADSL port from a list that could not read it", IDD_ADSL_PORT, ui::IDOK, modify,
         Make<CAdslPortDlg>(kAdslPort, [](CAdslPortDlg& d) { d.CarryOpenerRead(false); })},
        {"xdsl/ShdslPortDlg.cpp", "SHDSL port from a list that could not read it", IDD_SHDSL_PORT, ui::IDOK, modify,
         Make<CShdslPortDlg>(kShdslPort, [](CShdslPortDlg& d) { d.CarryOpenerRead(false); })},
        {"xdsl/AdslPortListDlg.cpp", "ADSL ports, Reset Port", IDD_ADSL_PORT_LIST, IDC_APL_RESET_PORT, show,
         Make<CAdslPortListDlg>(kAdslSlot)},
        {"xdsl/MulticastChannelSettingDlg.cpp", "multicast channel", IDD_XDSL_MCAST_CHANNEL_SETTING, ui::IDOK, modify,
         Make<CXdslMulticastChannelSettingDlg>(kLine301)},
        {"xdsl/XdslVcVlanSettingDlg.cpp", "VC-to-VLAN setting", IDD_XDSL_VC_VLAN_SETTING, ui::IDOK, modify,
         Make<CXdslVcVlanSettingDlg>(kLine301,
                                     [](CXdslVcVlanSettingDlg& d) {
                                         PvcRecord pvc{};
                                         pvc.portIndex = kLine301;
                                         pvc.vci = 34;
                                         d.SetRecord(pvc);
                                     })},
        {"xdsl/XdslVcVlanListDlg.cpp", "VC-to-VLAN list, Delete", IDD_XDSL_VC_VLAN_LIST, IDC_DELETE, show,
         Make<CXdslVcVlanListDlg>(kCard3)},
        {"xdsl/VlanMacLimitDlgs.cpp", "VLAN MAC limit", IDD_VLAN_MAC_LIMIT, ui::IDOK, modify,
         Make<CVlanMacLimitDlg>(0, [](CVlanMacLimitDlg& d) { d.SetVlanId(10); })},
        {"xdsl/SubscriberDataDlg.cpp", "subscriber data", IDD_SUBSCRIBER_DATA, ui::IDOK, modify,
         Make<CSubscriberDataDlg>(kAdslPort)},
        {"xdsl/SubscriberListDlgs.cpp", "subscribers, Delete", IDD_SUBSCRIBER_LIST, IDC_DELETE, modify,
         Make<CSubscriberListDlg>(), Peer::Both},
        {"xdsl/MulticastChannelListDlg.cpp", "multicast channels, Delete", IDD_XDSL_MCAST_CHANNEL_LIST,
         IDC_MCL_DELETE, show, Make<CXdslMulticastChannelListDlg>(kCard3)},
        {"xdsl/XdslIpoaNextHopDlgs.cpp", "IPoA next hops, Delete", IDD_XDSL_NEXT_HOP_LIST, IDC_DELETE, show,
         Make<CXdslIpoaNextHopListDlg>(), Peer::Both},
        {"xdsl/ShdslPortListDlg.cpp", "SHDSL ports, Reset", IDD_SHDSL_PORT_LIST, IDC_SPL_RESET, show,
         Make<CShdslPortListDlg>(), Peer::Both},
        {"xdsl/BoardDlgs.cpp", "board setting", IDD_BOARD_SETTING, ui::IDOK, modify, Make<CBoardSettingDlg>(kAdslSlot),
         Peer::Direct, AfterFailedRead::Closes},
        {"xdsl/LoopDiagnosisDlg.cpp", "loop diagnosis, Start", IDD_LOOP_DIAGNOSIS, IDC_LOOP_START, modify,
         Make<CXdslLoopDiagnosisDlg>(kLine301), Peer::Direct, AfterFailedRead::Closes},
        {"xdsl/LoopMonitoringDlg.cpp", "loop monitoring, Start", IDD_LOOP_MONITORING, IDC_LOOP_START, modify,
         Make<CXdslLoopMonitoringDlg>(kLine301)},
        {"xdsl/SingleEndedLoopTestingDlg.cpp", "single-ended loop test, Start", IDD_SELT, IDC_LOOP_START, modify,
         Make<CXdslSingleEndedLoopTestingDlg>(kLine301)},
        {"xdsl/RateStatusDlgs.cpp", "ADSL rate status, Transit to L0", IDD_ADSL_RATE_STATUS, IDC_RATE_TO_L0, show,
         Make<CAdslCurrentRateStatusDlg>(kLine301), Peer::Direct, AfterFailedRead::SendsTypedCommand},
        {"xdsl/FastProvisionListDlg.cpp", "fast provision list, Go", IDD_FAST_PROVISION_LIST, IDC_ADD, modify,
         MakeFastProvisionList},
        {"xdsl/McastFastProvisionDlgs.cpp", "multicast channel fast provision list, Go",
         IDD_XDSL_MCAST_FAST_PROVISION_LIST, IDC_MFL_GO, modify, MakeMcastFastProvisionList},
    };
}

TEST_F(ReadThenWrite, AnXdslDialogWhoseReadFailedWritesNothing)
{
    ExpectNoWriteAfterAFailedRead(XdslWritingDialogs());
}

TEST_F(ReadThenWrite, AnXdslDialogWhoseReadFailedWritesNothingOnTheServer)
{
    ExpectNoWriteAfterAFailedRead(XdslWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
