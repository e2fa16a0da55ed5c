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

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/wire/layouts/BridgeRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/wire/layouts/XdslPortRecords.h"
#include "res/ids/AdslPortList.h"
#include "res/ids/Boards.h"
#include "res/ids/BridgeProtocolVlan.h"
#include "res/ids/BridgeVlanLimits.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FastProvision.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/LoopTest.h"
#include "res/ids/McastFastProvision.h"
#include "res/ids/Menus.h"
#include "res/ids/Multicast.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/MulticastService.h"
#include "res/ids/Profiles.h"
#include "res/ids/RateStatus.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/ShdslProfile.h"
#include "res/ids/Subscriber.h"
#include "res/ids/XdslPvc.h"
#include "res/ids/XdslServices.h"
#include "res/ids/XdslVcVlanList.h"
#include "kit/ServedInMode.h"
#include "tests/support/ReadThenWrite.h"
#include "tests/xdsl/FastProvisionCard.h"
#include "xdsl/AdslPortDlg.h"
#include "xdsl/AdslPortListDlg.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/FastProvisionListDlg.h"
#include "xdsl/LoopDiagnosisDlg.h"
#include "xdsl/LoopMonitoringDlg.h"
#include "xdsl/LoopTestProgressDlgs.h"
#include "xdsl/McastFastProvisionDlgs.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/ProtocolVlanDlgs.h"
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

using test::AfterFailedRead, test::Make, test::MakeOnEach, test::Peer, test::ReadThenWrite, test::WritingDialog;

// The indexes are built as 1, two digits for the slot and two for the port, with port 00 for the
// card itself: 10100 is slot 1, and 10301 is port 1 of slot 3. An index with a port number must
// not be handed to a dialog that expects a card, or the other way round.
constexpr EntityIndex kAdslSlot = 10100;
// Port 1 of the same ADSL slot. Besides its use in the failed-read rows, it is the port the
// server's run uses where a row gives one port for each peer.
constexpr EntityIndex kAdslPort = 10101;
// Needed only where an SHDSL port's setting is opened directly; the SHDSL list dialogs are made
// without an index.
constexpr EntityIndex kShdslPort = 10201;
// The line the NE's run works on. In the MakeOnEach rows it comes first, for the direct peer, and
// kAdslPort second, for the server; ChannelEdge has to be given the same pairing, or it would
// change a channel the dialog does not open.
constexpr EntityIndex kLine301 = 10301;
// The card that holds kLine301. List dialogs take the card and find their rows under it, while
// setting dialogs take the line. On the server's side kAdslSlot plays this part.
constexpr EntityIndex kCard3 = 10300;
// Given to the multicast list as an entity reference, next to the plain NE number that the fixture
// supplies.
constexpr EntityIndex kNeEntity = 1;
// A slot that is no line card, used by the board type row: there the writes that turn AAL5 and the
// configured pass-through off are expected.
constexpr EntityIndex kControllerSlot = 10500;

// The fast provision list of slot 3's ADSL card. Its run checks each PVC
// with the NE before it creates it.
std::unique_ptr<CKDialog> MakeFastProvisionList()
{
    // The list keeps a reference to its settings: they outlive it.
    static FastProvisionSettings settings;
    // Assigned anew on each call, so whatever an earlier run left in the static object does not
    // reach the next dialog. It has to be filled before the constructor below takes its reference.
    settings = test::FastProvisionCard(40);
    auto dlg = std::make_unique<CFastProvisionListDlg>(settings);
    // The NE is set before the list is handed back, since Go sends its checks and its writes
    // there.
    dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
    return dlg;
}

// The multicast channel fast provision list of the same card: one channel.
std::unique_ptr<CKDialog> MakeMcastFastProvisionList()
{
    // A plan of the smallest size: the range begins and ends at the same address and one channel
    // is asked for, so what Go sends can be told apart from other traffic. The values stand for
    // what a person would have typed in the dialog before this list, which is why the round trip
    // table names the writes they lead to as expected ones.
    McastFastProvisionJob job;
    job.from = MakeEntityAddress(1, 1, 3, 0, 0);
    job.to = job.from;
    // Taken from the same helper that describes slot 3's card for the PVC list, so that both lists
    // plan for one and the same card type.
    job.cardType = test::kFastProvisionCardType;
    job.channel.vci = 120;
    job.channel.vlanId = 10;
    auto dlg = std::make_unique<CXdslMulticastChannelFastProvisionListDlg>();
    const CEntityRef ne(kNeEntity);
    dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe), &ne);
    dlg->SetJob(job);
    return dlg;
}

// Each row gives the source file, a label, the dialog template, the control that would write, the
// access codes, a factory, and then, where they differ from the defaults, the peers to run against
// and what the dialog does after its failed read. A row that names no outcome is held to the
// strict one: nothing is sent. Only name another outcome where the dialog closes by itself or
// where the command does not depend on what was read.
std::vector<WritingDialog> XdslWritingDialogs()
{
    // The access code a row opens its dialog with. Each list holds a single code, so a row does
    // not gain a second right by accident.
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> show{kAccessShow};
    // The lambdas passed to Make do what the opening list does in the program, such as handing
    // over the state of its own read or the chosen row. CarryOpenerRead(false) is what makes the
    // two port rows meaningful: it tells the dialog that the values it was opened with were never
    // read.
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
                                         // The dialog works on a PVC chosen in a list, so the row
                                         // has to name one. The port and the VCI are filled in to
                                         // tell which, and the other fields stay zero, as for
                                         // values that did not come from the NE.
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
        // Stop is the person's command to the port's test, whatever was read.
        {"xdsl/LoopTestProgressDlgs.cpp", "loop diagnosis progress, Stop", IDD_LOOP_DIAGNOSIS_PROGRESS, IDC_STOP,
         modify, Make<CLoopDiagnosisProgressDlg>(kLine301), Peer::Direct,
         AfterFailedRead::SendsTypedCommandAndCloses},
    };
}

// ---- the untouched round trip

const std::vector<test::Edge> kAsTheSampleHoldsIt = {{"as the sample holds it"}};

// Returns an empty string when times is zero or negative. Below it fills the middle of a channel
// set: one byte 80, 98 bytes 00 and one byte 01 make 100 bytes, or 800 bits. Counted from the
// highest bit of the first byte, the first bit set is channel 1 and the last is channel 800.
// Changing the count moves the last channel by eight for each byte, and the row's label would no
// longer fit.
std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Channel profiles for the NE's multicast pages (the sample has none): one
// past the top of what the dialog offers (priority 7, a rate off the steps),
// and the set of the service profile svc1 carried whole, as a write carries
// it, with channel 1 and one (800) no profile stands for.
const std::vector<test::Edge> kWithChannelProfiles = {
    {"channel profile 1 at the edges, svc1's set naming it and channel 800",
     "@table ent.2.5.1.2.1 6\n"
     "ent.2.5.1.2.1.2.1 STRING rw edge\n"
     "ent.2.5.1.2.1.3.1 IPADDRESS rw 239.1.1.1\n"
     "ent.2.5.1.2.1.4.1 INTEGER rw 30001\n"
     "ent.2.5.1.2.1.5.1 INTEGER rw 7\n"
     "ent.2.5.1.2.1.6.1 INTEGER rw 1\n"
     "ent.2.5.3.2.1.2.115.118.99.49 HEX rw 80" + Repeated(" 00", 98) + " 01\n",
     nullptr, test::Peer::Direct},
    {"as the sample holds it", "", nullptr, test::Peer::Server}};

// A row of a profile page, its setting opened by Modify and left untouched.
std::function<void(ui::Dialog&, test::ModalRouter&)> ThroughProfilePage(int slot, int row, int button,
                                                                        int settingTemplate)
{
    // The values are captured by copy because the function is stored in a table row and runs long
    // after ThroughProfilePage has returned; capturing by reference would leave it reading dead
    // arguments.
    return [=](ui::Dialog& d, test::ModalRouter& router) {
        // The cast is to a reference, so a row that pairs this step with a dialog other than the
        // profile list fails with an exception instead of going on with a null pointer.
        auto& list = dynamic_cast<CProfileListDlg&>(d);
        CKProfileListDialog* page = list.Page(slot);
        // ASSERT_NE returns from this lambda only, not from the test that runs it. It is still
        // needed here, as the next statement uses the page.
        ASSERT_NE(page, nullptr);
        // A kind the server does not carry: its page reads and writes
        // nothing there, which the check of the server's state shows.
        if (UnservedWhy(page->Contract()) != 0)
            return;
        // The page has to be the current one before a row is clicked or a button is sent: the
        // outer dialog passes its buttons on to a page, and another page would open another kind
        // of setting.
        list.SelectPage(page);
        // The answer is registered before the button is sent, because the setting opens as a modal
        // dialog and has to find its handler waiting. The handler captures nothing, so it does not
        // depend on this function's locals.
        router.On(settingTemplate, [](ui::Dialog& s) {
            s.SendCommand(ui::IDOK);
            // OK may need messages to be handled before the dialog ends, so they are pumped for up
            // to 200 ms. A setting that refuses OK, as an added one with no name typed does, is
            // still open after that and is cancelled; otherwise its modal loop would go on and the
            // test would hang.
            test::PumpUntil([&] { return s.IsEnded(); }, std::chrono::milliseconds(200));
            if (!s.IsEnded())
                s.EndDialog(ui::IDCANCEL);
        });
        // A row of -1 means that nothing is clicked, which is how the Add rows of the table run.
        // With Modify the row is 0, the first profile on the page; a missing row is reported but
        // does not stop the step, so the button is still sent and the cleanup below is reached.
        if (row >= 0) {
            EXPECT_TRUE(ui::test::ClickRow(*page, IDC_LIST, row)) << "no row " << row << " on the page";
        }
        // The list hands its buttons to the page as posted commands.
        d.SendCommand(button);
        (void)router.WaitTaken(settingTemplate);
        // Removes the handler even when no setting opened, so that it cannot answer a dialog of
        // the same template in a later step.
        router.Drop(settingTemplate);
    };
}

// Returns a factory and not a dialog, so that each run of a row can build a fresh list instead of
// sharing one whose page and selection were changed before. The page number counts within the
// family: page 1 is the PM-threshold profiles for ADSL and SHDSL but the multicast channel
// profiles for VLAN. A row has to give ThroughProfilePage the same number.
std::function<std::unique_ptr<CKDialog>()> MakeProfileList(std::uint8_t family, std::uint8_t page)
{
    // Both numbers are copied into the factory, which outlives this call.
    return [family, page] {
        auto dlg = std::make_unique<CProfileListDlg>();
        dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
        // The family is chosen before the page, as a page number has a meaning only within its
        // family.
        dlg->SetFamily(family);
        dlg->SetInitialPage(page);
        return dlg;
    };
}

// A multicast channel of a line port, disabled (so that no rule between its
// values and the port's PVCs stops OK), with values at the edges.
test::Edge ChannelEdge(std::string what, EntityIndex port, std::uint16_t vlan, std::uint8_t limit, std::uint16_t vci,
                       Peer on)
{
    // The text of an edge is left empty and a function is given in its place: the change is made
    // to a record the peer already holds, so the fields not named here keep the sample's values.
    // The description is moved, so what must not be used after this line.
    return {std::move(what), "",
            [port, vlan, limit, vci](test::EdgePeer& peer) {
                // The arguments are the table, the key of the query that reads it, a test that
                // picks the record and the change to make. The key and the test both use the port,
                // so the channels of other ports are left alone; if the two disagreed, no record
                // would match.
                peer.Change<McastChannelRecord>(
                    kTableMcastChannels, PortQueryKey{port, 0},
                    [port](const McastChannelRecord& c) { return c.portIndex == port; },
                    [vlan, limit, vci](McastChannelRecord& c) {
                        // The values are meant to lie outside what a person would normally enter.
                        // VLAN tags leave 0 and 4095 out of normal use, VCIs below 32 are
                        // reserved, and 65535 is the most the 16-bit field holds. A dialog that
                        // pulled such a value into its own range on loading would write the
                        // changed value at OK, and the round trip would fail.
                        c.vlanId = vlan;
                        c.channelLimit = limit;
                        c.vci = vci;
                        // Has to stay the disabled state. With an enabled channel, OK could be
                        // stopped by the rules that tie it to the port's PVCs, and the row would
                        // then pass without having written anything.
                        c.adminState = 2;
                    });
            },
            on};
}

test::Edge ProtocolVlanEdge(std::string what, std::uint16_t vlan, std::uint32_t state)
{
    // Names no peer and so takes the default of Edge, in line with its row, which runs against the
    // NE directly.
    return {std::move(what), "", [vlan, state](test::EdgePeer& peer) {
                // The test accepts whichever record it is shown, so the change does not depend on
                // the names or VLANs in the sample. The row then opens the list's first entry,
                // which therefore has to be among those changed.
                peer.Change<ProtocolVlanRecord>(
                    kTableProtocolVlans, std::uint8_t{0}, [](const ProtocolVlanRecord&) { return true; },
                    [vlan, state](ProtocolVlanRecord& r) {
                        // VLAN 4095 is tried with state 0 and VLAN 0 with state 7, so that two
                        // calls cover both ends of the VLAN range and two odd states at once.
                        r.vlanId = vlan;
                        r.adminState = state;
                    });
            }};
}

// Builds the table anew for each call, so the run against the NE and the one against the server do
// not share any dialog or captured state. A row gives the source file, the classes it covers, a
// label, the template, the control, the access codes, the factory, the peers, the starting values,
// the writes that are expected in spite of nothing being touched, and the steps to take inside the
// dialog. When a dialog gains a write of its own making, it has to be named among the expected
// ones here.
std::vector<test::RoundTripRow> XdslRoundTripRows()
{
    // Unlike the failed-read table, this one also needs the add code: the same dialog, opened to
    // add, starts from default values instead of a record and so may write other things.
    const std::vector<std::uint8_t> modify{kAccessModify};
    const std::vector<std::uint8_t> show{kAccessShow};
    const std::vector<std::uint8_t> add{kAccessAdd};
    using test::Composed, test::Edge, test::ThroughRow;
    // In ThroughRow a row of -1 means that none is chosen, and a list of 0 that the dialog has no
    // list to click in, as with the loop tests. IDC_STOP as the last argument ends the progress
    // box by its Stop button. An expected write gives its reason, the start of the object
    // identifier seen at the NE and, where one is needed, the start of the text seen at the
    // server. Keep these as narrow as possible, since a short prefix would let unrelated changes
    // pass.
    return {
        {"xdsl/ProtocolVlanDlgs.cpp", "CProtocolVlanListDlg CProtocolVlanDlg", "protocol VLAN, from its list",
         IDD_PROTOCOL_VLAN_LIST, IDC_MODIFY, modify, Make<CProtocolVlanListDlg>(), Peer::Direct,
         {ProtocolVlanEdge("VLAN 4095, a state of 0", 4095, 0), ProtocolVlanEdge("VLAN 0, a state of 7", 0, 7)}, {},
         ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_PROTOCOL_VLAN)},
        // A new entry's name is typed: nothing typed, nothing goes.
        {"xdsl/ProtocolVlanDlgs.cpp", "CProtocolVlanListDlg CProtocolVlanDlg", "protocol VLAN, added, nothing typed",
         IDD_PROTOCOL_VLAN_LIST, IDC_ADD, add, Make<CProtocolVlanListDlg>(), Peer::Direct, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_PROTOCOL_VLAN)},
        {"xdsl/ProtocolVlanDlgs.cpp", "CProtocolVlanListDlg", "protocol VLANs, Delete with none chosen",
         IDD_PROTOCOL_VLAN_LIST, IDC_DELETE, modify, Make<CProtocolVlanListDlg>(), Peer::Direct,
         kAsTheSampleHoldsIt},
        {"xdsl/ProtocolVlanDlgs.cpp", "CProtocolVlanListDlg CProtocolVlanSettingDlg",
         "protocol VLAN switch, from its list", IDD_PROTOCOL_VLAN_LIST, IDC_PVLAN_CHANGE_STATE, modify,
         Make<CProtocolVlanListDlg>(), Peer::Direct,
         {{"a switch of 7", "",
           [](test::EdgePeer& peer) {
               // Puts 7 into the switch before the dialog reads it. If the dialog turned the
               // unknown value into on or off and wrote that back at OK, the NE would no longer
               // hold 7 and the row would fail.
               peer.Change<NeSettingRecord>(
                   kTableProtocolVlanSetting, NeSettingRecord{}, [](const NeSettingRecord&) { return true; },
                   [](NeSettingRecord& r) { r.value = 7; });
           }}},
         {}, ThroughRow(IDC_LIST, -1, IDC_PVLAN_CHANGE_STATE, IDD_PROTOCOL_VLAN_SETTING)},
        {"xdsl/MulticastChannelSettingDlg.cpp", "CXdslMulticastChannelSettingDlg", "multicast channel",
         IDD_XDSL_MCAST_CHANNEL_SETTING, ui::IDOK, modify,
         MakeOnEach<CXdslMulticastChannelSettingDlg>(kLine301, kAdslPort), Peer::Both,
         {ChannelEdge("VLAN 4095, a limit of 9, a VCI below 32", kLine301, 4095, 9, 20, Peer::Direct),
          ChannelEdge("VLAN 0, a limit of 0", kLine301, 0, 0, 65535, Peer::Direct),
          ChannelEdge("VLAN 4095, a limit of 9", kAdslPort, 4095, 9, 100, Peer::Server)},
         {{"the NE's check of the VLAN's limits, which the Part sends first", "ent.2.11.3"}}},
        // A new channel starts on the port and values the Part names (the
        // first port of the card, VPI 0, VCI 32, VLAN 1, limit 1, the first
        // service profile); there is one already, which the person is asked
        // to overwrite.
        {"xdsl/MulticastChannelSettingDlg.cpp", "CXdslMulticastChannelSettingDlg", "multicast channel, added",
         IDD_XDSL_MCAST_CHANNEL_SETTING, ui::IDOK, add,
         MakeOnEach<CXdslMulticastChannelSettingDlg>(kCard3, kAdslSlot), Peer::Both, kAsTheSampleHoldsIt,
         {{"the channel the Part starts a new one with", "ent.2.5.2.1", "table 29 "},
          {"the NE's check of the port's PVCs, which the Part sends first", "ent.2.11.3"}}},
        {"xdsl/MulticastChannelListDlg.cpp", "CXdslMulticastChannelListDlg",
         "multicast channels, Delete with none chosen", IDD_XDSL_MCAST_CHANNEL_LIST, IDC_MCL_DELETE, modify,
         Make<CXdslMulticastChannelListDlg>(kCard3), Peer::Both, kAsTheSampleHoldsIt},
        {"xdsl/VlanMacLimitDlgs.cpp", "CVlanMacLimitDlg", "VLAN MAC limit", IDD_VLAN_MAC_LIMIT, ui::IDOK, modify,
         Make<CVlanMacLimitDlg>(0, [](CVlanMacLimitDlg& d) { d.SetVlanId(1); }), Peer::Direct,
         // The NE refuses a state it does not know from a manager: it
         // starts with one.
         {{"a limit of 0, a state of 7",
           "ent.2.1.16.5.1.1.2.1 INTEGER rw 0\n"
           "ent.2.1.16.5.1.1.3.1 INTEGER rw 7\n"}},
         {{"the NE's check of the VLAN's limits, which the Part sends first", "ent.2.11.3"}}},
        {"xdsl/XdslIpoaNextHopDlgs.cpp", "CXdslIpoaNextHopListDlg", "IPoA next hops, Delete with none chosen",
         IDD_XDSL_NEXT_HOP_LIST, IDC_DELETE, modify, Make<CXdslIpoaNextHopListDlg>(), Peer::Both,
         kAsTheSampleHoldsIt},
        // A new next hop is typed whole: nothing typed, nothing goes.
        {"xdsl/XdslIpoaNextHopDlgs.cpp", "CXdslIpoaNextHopListDlg CXdslIpoaNextHopSettingDlg",
         "IPoA next hop, added, nothing typed", IDD_XDSL_NEXT_HOP_LIST, IDC_ADD, add,
         Make<CXdslIpoaNextHopListDlg>(), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_XDSL_NEXT_HOP_SETTING)},
        {"xdsl/XdslVcVlanListDlg.cpp", "CXdslVcVlanListDlg CXdslVcVlanSettingDlg", "VC-to-VLAN setting, from its list",
         IDD_XDSL_VC_VLAN_LIST, IDC_MODIFY, modify, MakeOnEach<CXdslVcVlanListDlg>(kCard3, kAdslSlot), Peer::Both,
         kAsTheSampleHoldsIt, {{"the NE's check of the PVC, which the Part sends first", "ent.2.11.3"}},
         ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_XDSL_VC_VLAN_SETTING)},
        // A new PVC starts on the values the Part names; its VCI is typed.
        {"xdsl/XdslVcVlanListDlg.cpp", "CXdslVcVlanListDlg CXdslVcVlanSettingDlg", "VC-to-VLAN setting, added",
         IDD_XDSL_VC_VLAN_LIST, IDC_ADD, add, MakeOnEach<CXdslVcVlanListDlg>(kCard3, kAdslSlot), Peer::Both,
         kAsTheSampleHoldsIt,
         {{"the PVC the Part starts a new one with", "ent.2.11.1", "table 31 "},
          {"the NE's check of the PVC, which the Part sends first", "ent.2.11.3"}},
         ThroughRow(IDC_LIST, -1, IDC_ADD, IDD_XDSL_VC_VLAN_SETTING)},
        {"xdsl/XdslVcVlanListDlg.cpp", "CXdslVcVlanListDlg", "VC-to-VLAN list, Delete with none chosen",
         IDD_XDSL_VC_VLAN_LIST, IDC_DELETE, modify, MakeOnEach<CXdslVcVlanListDlg>(kCard3, kAdslSlot), Peer::Both,
         kAsTheSampleHoldsIt},
        {"xdsl/AdslPortListDlg.cpp", "CAdslPortListDlg CAdslPortDlg", "ADSL port, from its list", IDD_ADSL_PORT_LIST,
         IDC_MODIFY, modify, MakeOnEach<CAdslPortListDlg>(kCard3, kAdslSlot), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughRow(IDC_LIST, 0, IDC_MODIFY, IDD_ADSL_PORT)},
        {"xdsl/AdslPortListDlg.cpp", "CAdslPortListDlg", "ADSL ports, Reset Port with none chosen",
         IDD_ADSL_PORT_LIST, IDC_APL_RESET_PORT, modify, MakeOnEach<CAdslPortListDlg>(kCard3, kAdslSlot), Peer::Both,
         kAsTheSampleHoldsIt},
        {"xdsl/ShdslPortListDlg.cpp", "CShdslPortListDlg CShdslPortDlg", "SHDSL port, from its list",
         IDD_SHDSL_PORT_LIST, IDC_SPL_MODIFY, modify, Make<CShdslPortListDlg>(), Peer::Direct, kAsTheSampleHoldsIt,
         {}, ThroughRow(IDC_LIST, 0, IDC_SPL_MODIFY, IDD_SHDSL_PORT)},
        {"xdsl/ShdslPortListDlg.cpp", "CShdslPortListDlg", "SHDSL ports, Reset with none chosen", IDD_SHDSL_PORT_LIST,
         IDC_SPL_RESET, modify, Make<CShdslPortListDlg>(), Peer::Direct, kAsTheSampleHoldsIt},
        {"xdsl/BoardDlgs.cpp", "CBoardSettingDlg", "board setting", IDD_BOARD_SETTING, ui::IDOK, modify,
         Make<CBoardSettingDlg>(kAdslSlot), Peer::Both, kAsTheSampleHoldsIt,
         {{"the NE's check of the slot's PVCs, which the Part sends first", "ent.2.11.3"}}},
        // Set Board Type writes AAL5 and the configured pass-through off, as
        // the Part composes them for a slot that is no line card.
        {"xdsl/BoardDlgs.cpp", "CSetBoardTypeDlg", "board type", IDD_SET_BOARD_TYPE, ui::IDOK, modify,
         Make<CSetBoardTypeDlg>(kControllerSlot), Peer::Both, kAsTheSampleHoldsIt,
         {{"AAL5, off", "ent.2.1.11.1.13", "table 49 ne 1 10500"},
          {"the configured pass-through, off", "ent.2.1.11.1.11"}}},
        {"xdsl/SubscriberDataDlg.cpp", "CSubscriberDataDlg", "subscriber data", IDD_SUBSCRIBER_DATA, ui::IDOK, modify,
         Make<CSubscriberDataDlg>(kAdslPort), Peer::Server, kAsTheSampleHoldsIt},
        {"xdsl/SubscriberDataDlg.cpp", "CSubscriberDataDlg", "subscriber data, added, nothing typed",
         IDD_SUBSCRIBER_DATA, ui::IDOK, add, Make<CSubscriberDataDlg>(kAdslPort), Peer::Server, kAsTheSampleHoldsIt},
        {"xdsl/SubscriberListDlgs.cpp", "CSubscriberListDlg", "subscribers, Delete with none chosen",
         IDD_SUBSCRIBER_LIST, IDC_DELETE, modify, Make<CSubscriberListDlg>(), Peer::Both, kAsTheSampleHoldsIt},
        // The power-state buttons are commands the person chooses whole.
        {"xdsl/RateStatusDlgs.cpp", "CAdslCurrentRateStatusDlg", "ADSL rate status, Transit to L0",
         IDD_ADSL_RATE_STATUS, IDC_RATE_TO_L0, show, Make<CAdslCurrentRateStatusDlg>(kLine301), Peer::Direct,
         kAsTheSampleHoldsIt, {{"the power state the button names", "ent.2.3.1.1.22"}}},
        // Start is the person's command; Stop in the progress box too.
        {"xdsl/LoopDiagnosisDlg.cpp", "CXdslLoopDiagnosisDlg CLoopDiagnosisProgressDlg", "loop diagnosis, Start",
         IDD_LOOP_DIAGNOSIS, IDC_LOOP_START, modify, MakeOnEach<CXdslLoopDiagnosisDlg>(kLine301, kAdslPort), Peer::Both,
         kAsTheSampleHoldsIt,
         {{"the test's start and stop, with the port and profile chosen", "ent.2.2.1.4", "table 91 ne 1 "}},
         ThroughRow(0, -1, IDC_LOOP_START, IDD_LOOP_DIAGNOSIS_PROGRESS, IDC_STOP)},
        {"xdsl/LoopMonitoringDlg.cpp", "CXdslLoopMonitoringDlg CLoopMonitoringProgressDlg", "loop monitoring, Start",
         IDD_LOOP_MONITORING, IDC_LOOP_START, modify, MakeOnEach<CXdslLoopMonitoringDlg>(kLine301, kAdslPort),
         Peer::Both,
         kAsTheSampleHoldsIt, {{"the test's start and stop, with the port chosen", "ent.2.2.1.14", "table 112 ne 1 "}},
         ThroughRow(0, -1, IDC_LOOP_START, IDD_LOOP_MONITORING_PROGRESS, IDC_STOP)},
        {"xdsl/SingleEndedLoopTestingDlg.cpp", "CXdslSingleEndedLoopTestingDlg CSeltProgressDlg",
         "single-ended loop test, Start", IDD_SELT, IDC_LOOP_START, modify,
         Make<CXdslSingleEndedLoopTestingDlg>(kLine301), Peer::Direct, kAsTheSampleHoldsIt,
         {{"the test's start, with the port and its values chosen", "ent.2.2.1.15"}},
         ThroughRow(0, -1, IDC_LOOP_START, IDD_SELT_PROGRESS, IDC_STOP)},
        // The plans the person typed in the fast provision dialogs.
        {"xdsl/FastProvisionListDlg.cpp", "CFastProvisionListDlg", "fast provision list, Go", IDD_FAST_PROVISION_LIST,
         IDC_ADD, modify, MakeFastProvisionList, Peer::Both, kAsTheSampleHoldsIt,
         {{"the PVCs and the checks of the plan the person typed", "ent.2.11", "table 31 ne 1 "},
          {"the line profile the plan gives the ports", "mib-2.10.94.1.1.1.1.4", "table 23 ne 1 "}}},
        {"xdsl/McastFastProvisionDlgs.cpp", "CXdslMulticastChannelFastProvisionListDlg",
         "multicast channel fast provision list, Go", IDD_XDSL_MCAST_FAST_PROVISION_LIST, IDC_MFL_GO, modify,
         MakeMcastFastProvisionList, Peer::Both, kAsTheSampleHoldsIt,
         {{"the channels and the checks of the plan the person typed", "ent.2.11"},
          {"the channels of the plan", "ent.2.5.2.1", "table 29 ne 1 "}}},
        // The profile lists: each kind's page and dialog, a profile opened
        // from its row and left untouched, and Delete with none chosen.
        {"xdsl/AdslLineProfileDlg.cpp", "CProfileListDlg CAdslLineProfileListPage CAdslLineProfileDlg",
         "ADSL line profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify, MakeProfileList(kFamilyAdsl, 0),
         Peer::Both, kAsTheSampleHoldsIt,
         {{"the ATU-R's rate mode, which the write copies from the ATU-C's", "mib-2.10.94.1.1.14.1.16"}},
         ThroughProfilePage(0, 0, IDC_MODIFY, IDD_ADSL_LINE_PROFILE)},
        {"xdsl/XdslPmThresholdProfileDlgs.cpp",
         "CProfileListDlg CXdslPmThresholdProfileListPage CXdslPmThresholdProfileDlg",
         "ADSL PM-threshold profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify,
         MakeProfileList(kFamilyAdsl, 1), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(1, 0, IDC_MODIFY, IDD_XDSL_PM_THRESHOLD_PROFILE)},
        {"xdsl/XdslTrafficPolicingProfileDlgs.cpp",
         "CProfileListDlg CXdslTrafficPolicingProfileListPage CXdslTrafficPolicingProfileDlg",
         "traffic policing profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify,
         MakeProfileList(kFamilyAdsl, 2), Peer::Both, kAsTheSampleHoldsIt,
         {{"the NE's check of a re-marking action, which the Part sends first", "ent.2.11.3"}},
         ThroughProfilePage(2, 0, IDC_MODIFY, IDD_XDSL_POLICING_PROFILE)},
        {"xdsl/ShdslLineProfileDlgs.cpp", "CProfileListDlg CShdslLineProfileListPage CShdslLineProfileDlg",
         "SHDSL line profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify, MakeProfileList(kFamilyShdsl, 0),
         Peer::Both, kAsTheSampleHoldsIt, {}, ThroughProfilePage(0, 0, IDC_MODIFY, IDD_SHDSL_LINE_PROFILE)},
        {"xdsl/ShdslPmThresholdProfileDlgs.cpp",
         "CProfileListDlg CShdslPmThresholdProfileListPage CShdslPmThresholdProfileDlg",
         "SHDSL PM-threshold profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify,
         MakeProfileList(kFamilyShdsl, 1), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(1, 0, IDC_MODIFY, IDD_SHDSL_PM_THRESHOLD_PROFILE)},
        {"xdsl/XdslIpTrafficProfileDlgs.cpp", "CProfileListDlg CXdslIpTrafficProfileListPage CXdslIpTrafficProfileDlg",
         "IP traffic profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify, MakeProfileList(kFamilyVlan, 0),
         Peer::Both, kAsTheSampleHoldsIt, {}, ThroughProfilePage(0, 0, IDC_MODIFY, IDD_XDSL_IP_TRAFFIC_PROFILE)},
        {"xdsl/XdslMulticastChannelProfileDlgs.cpp",
         "CProfileListDlg CXdslMulticastChannelProfileListPage CXdslMulticastChannelProfileDlg",
         "multicast channel profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify,
         MakeProfileList(kFamilyVlan, 1), Peer::Both, kWithChannelProfiles, {},
         ThroughProfilePage(1, 0, IDC_MODIFY, IDD_XDSL_MCAST_CHANNEL_PROFILE)},
        {"xdsl/XdslMulticastServiceProfileDlgs.cpp",
         "CProfileListDlg CXdslMulticastServiceProfileListPage CXdslMulticastServiceProfileDlg",
         "multicast service profile, from its page", IDD_PROFILE_LIST, IDC_MODIFY, modify,
         MakeProfileList(kFamilyVlan, 2), Peer::Both, kWithChannelProfiles, {},
         ThroughProfilePage(2, 0, IDC_MODIFY, IDD_XDSL_MCAST_SERVICE_PROFILE)},
        // A new profile's name is typed: nothing typed, nothing goes.
        {"xdsl/AdslLineProfileDlg.cpp", "CProfileListDlg CAdslLineProfileDlg", "ADSL line profile, added, nothing typed",
         IDD_PROFILE_LIST, IDC_ADD, add, MakeProfileList(kFamilyAdsl, 0), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(0, -1, IDC_ADD, IDD_ADSL_LINE_PROFILE)},
        {"xdsl/XdslPmThresholdProfileDlgs.cpp", "CProfileListDlg CXdslPmThresholdProfileDlg",
         "ADSL PM-threshold profile, added, nothing typed", IDD_PROFILE_LIST, IDC_ADD, add,
         MakeProfileList(kFamilyAdsl, 1), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(1, -1, IDC_ADD, IDD_XDSL_PM_THRESHOLD_PROFILE)},
        {"xdsl/XdslTrafficPolicingProfileDlgs.cpp", "CProfileListDlg CXdslTrafficPolicingProfileDlg",
         "traffic policing profile, added, nothing typed", IDD_PROFILE_LIST, IDC_ADD, add,
         MakeProfileList(kFamilyAdsl, 2), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(2, -1, IDC_ADD, IDD_XDSL_POLICING_PROFILE)},
        {"xdsl/ShdslLineProfileDlgs.cpp", "CProfileListDlg CShdslLineProfileDlg", "SHDSL line profile, added, nothing typed",
         IDD_PROFILE_LIST, IDC_ADD, add, MakeProfileList(kFamilyShdsl, 0), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(0, -1, IDC_ADD, IDD_SHDSL_LINE_PROFILE)},
        {"xdsl/ShdslPmThresholdProfileDlgs.cpp", "CProfileListDlg CShdslPmThresholdProfileDlg",
         "SHDSL PM-threshold profile, added, nothing typed", IDD_PROFILE_LIST, IDC_ADD, add,
         MakeProfileList(kFamilyShdsl, 1), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(1, -1, IDC_ADD, IDD_SHDSL_PM_THRESHOLD_PROFILE)},
        {"xdsl/XdslIpTrafficProfileDlgs.cpp", "CProfileListDlg CXdslIpTrafficProfileDlg",
         "IP traffic profile, added, nothing typed", IDD_PROFILE_LIST, IDC_ADD, add, MakeProfileList(kFamilyVlan, 0),
         Peer::Both, kAsTheSampleHoldsIt, {}, ThroughProfilePage(0, -1, IDC_ADD, IDD_XDSL_IP_TRAFFIC_PROFILE)},
        {"xdsl/XdslMulticastChannelProfileDlgs.cpp", "CProfileListDlg CXdslMulticastChannelProfileDlg",
         "multicast channel profile, added, nothing typed", IDD_PROFILE_LIST, IDC_ADD, add,
         MakeProfileList(kFamilyVlan, 1), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(1, -1, IDC_ADD, IDD_XDSL_MCAST_CHANNEL_PROFILE)},
        {"xdsl/XdslMulticastServiceProfileDlgs.cpp", "CProfileListDlg CXdslMulticastServiceProfileDlg",
         "multicast service profile, added, nothing typed", IDD_PROFILE_LIST, IDC_ADD, add,
         MakeProfileList(kFamilyVlan, 2), Peer::Both, kAsTheSampleHoldsIt, {},
         ThroughProfilePage(2, -1, IDC_ADD, IDD_XDSL_MCAST_SERVICE_PROFILE)},
    };
}

// Names no peer and so runs with the helper's default, the NE itself. The dialogs are opened,
// confirmed and closed without an edit; what differs afterwards must be covered by the expected
// writes of the row.
TEST_F(ReadThenWrite, AnUntouchedXdslWriteLeavesTheNeAsItWas)
{
    ExpectUntouchedRoundTrip(XdslRoundTripRows());
}

// Takes the same table against the server. The subscriber data rows are marked for the server
// alone, so this is the run that covers them, and it is here that the second index of each
// MakeOnEach is used.
TEST_F(ReadThenWrite, AnUntouchedXdslWriteLeavesTheServerAsItWas)
{
    ExpectUntouchedRoundTrip(XdslRoundTripRows(), Peer::Server);
}

// The rows' own outcomes decide what is accepted: a dialog marked as closing has to be gone, and
// only those marked as sending a typed command may let one out.
TEST_F(ReadThenWrite, AnXdslDialogWhoseReadFailedWritesNothing)
{
    ExpectNoWriteAfterAFailedRead(XdslWritingDialogs());
}

// Matters most for the rows marked Peer::Both, the lists whose Delete or Reset depends on a chosen
// row: with a failed read there is no row to choose, and the server must not receive a set either.
TEST_F(ReadThenWrite, AnXdslDialogWhoseReadFailedWritesNothingOnTheServer)
{
    ExpectNoWriteAfterAFailedRead(XdslWritingDialogs(), Peer::Server);
}

} // namespace
} // namespace ovram
