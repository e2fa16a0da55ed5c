// The multicast channel fast provision: the ports it plans for a card range
// (a widget-free function, over equipment of the test's making where the
// sample NE has only one shelf), and the dialogs against the simulated NE,
// whose data file gives the ADSL-24 card in slot 3 line 301 (four enabled
// PVCs, an enabled channel) and line 302 (a disabled PVC, a disabled
// channel), an SHDSL-24 card in slot 2 and an empty slot 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/EntityModel.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/McastFastProvision.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/Strings.h"
#include "tests/app/ClientFixture.h"
#include "tests/xdsl/DirectNeCases.h"
#include "xdsl/McastFastProvisionDlgs.h"
#include "xdsl/McastFastProvisionPlan.h"
#include "xdsl/RecordNames.h"
#include "xdsl/Register.h"
#include "res/ids/Menus.h"

namespace ovram {
namespace {

// ---- the plan ------------------------------------------------------------------

// A card model of `ports` positions, each accepting the given class.
CEntityModel CardModel(std::uint32_t type, std::uint8_t ports, const char* portClass)
{
    CEntityModel m;
    m.Init(type, "card", "", 3, 1, 3);
    m.SetChildCount(ports);
    for (std::uint8_t p = 0; p < ports; ++p)
        m.SetChildProvClasses(p, portClass);
    return m;
}

struct Equipment {
    std::vector<std::uint8_t> shelves;                                        // known shelves
    std::vector<std::uint8_t> lineSlots;                                      // line-card slots of each shelf
    std::map<std::pair<std::uint8_t, std::uint8_t>, const CEntityModel*> cards; // fitted cards
    McastPlanEquipment View() const
    {
        McastPlanEquipment e;
        e.shelfKnown = [this](std::uint8_t s) { return std::find(shelves.begin(), shelves.end(), s) != shelves.end(); };
        e.holdsLineCards = [this](std::uint8_t, std::uint8_t slot) {
            return std::find(lineSlots.begin(), lineSlots.end(), slot) != lineSlots.end();
        };
        e.cardModel = [this](std::uint8_t s, std::uint8_t slot) -> const CEntityModel* {
            const auto found = cards.find({s, slot});
            return found != cards.end() ? found->second : nullptr;
        };
        return e;
    }
};

// Equipment of two shelves: the sample models have one.
class TwoShelves {
public:
    TwoShelves()
    {
        SetEntityLevelMax(2, 2);
        SetEntityLevelMax(3, 22);
        SetEntityLevelMax(4, 48);
    }
    ~TwoShelves() { ResetEntityLevelMax(); }
    TwoShelves(const TwoShelves&) = delete;
    TwoShelves& operator=(const TwoShelves&) = delete;
};

EntityAddress Slot(std::uint8_t shelf, std::uint8_t slot) { return MakeEntityAddress(1, shelf, slot, 0, 0); }
EntityIndex Port(std::uint8_t shelf, std::uint8_t slot, std::uint8_t port)
{
    return MakeEntityIndex(1, shelf, slot, port, 0);
}

TEST(McastFastProvisionPlan, TakesTheSlotRangeOnEveryShelfAndOnlyCardsOfTheChosenType)
{
    const TwoShelves twoShelves;
    const CEntityModel adsl = CardModel(1124, 2, "40");
    const CEntityModel shdsl = CardModel(1624, 2, "43");
    const CEntityModel otherAdsl = CardModel(1148, 3, "40");
    // A card whose second position takes no line port.
    CEntityModel mixed = CardModel(1124, 2, "40");
    mixed.SetChildProvClasses(1, "41");

    struct Case {
        const char* what;
        Equipment equipment;
        EntityAddress from, to;
        std::vector<EntityIndex> ports;
    } const cases[] = {
        {"shelf 1 slot 3 to shelf 2 slot 4: slots 3 and 4 of both shelves",
         {{1, 2}, {1, 2, 3, 4}, {{{1, 3}, &adsl}, {{1, 4}, &adsl}, {{2, 3}, &adsl}, {{2, 4}, &adsl}}},
         Slot(1, 3), Slot(2, 4),
         {Port(1, 3, 1), Port(1, 3, 2), Port(1, 4, 1), Port(1, 4, 2), Port(2, 3, 1), Port(2, 3, 2), Port(2, 4, 1),
          Port(2, 4, 2)}},
        {"an empty slot is planned with the chosen type's ports, another type's card is skipped",
         {{1}, {1, 2, 3, 4}, {{{1, 2}, &shdsl}, {{1, 3}, &adsl}, {{1, 4}, &otherAdsl}}},
         Slot(1, 1), Slot(1, 4),
         {Port(1, 1, 1), Port(1, 1, 2), Port(1, 3, 1), Port(1, 3, 2)}},
        {"an unknown shelf and a slot that holds no line card plan nothing",
         {{2}, {4}, {}},
         Slot(1, 3), Slot(2, 4),
         {Port(2, 4, 1), Port(2, 4, 2)}},
        {"only the positions that take a line port",
         {{1}, {3}, {{{1, 3}, &mixed}}},
         Slot(1, 3), Slot(1, 3),
         {Port(1, 3, 1)}},
        {"shelf 1 slot 5 to shelf 2 slot 3 plans no slot at all",
         {{1, 2}, {1, 2, 3, 4, 5}, {}},
         Slot(1, 5), Slot(2, 3),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlanMcastFastProvisionPorts(c.from, c.to, adsl, c.equipment.View()), c.ports);
    }
}

// ---- against the simulated NE ------------------------------------------------------

constexpr std::uint32_t kLine301 = 10301;
constexpr std::uint32_t kLine302 = 10302;
constexpr std::uint32_t kLine303 = 10303;
constexpr std::uint32_t kLine304 = 10304;

// An enabled bridged PVC of a line, in VLAN 10.
std::string EnabledPvc(int line, int vci)
{
    const std::string at = "." + std::to_string(line) + ".0." + std::to_string(vci);
    std::string rows;
    const char* cells[] = {"3 INTEGER rw 10",  "4 INTEGER rw 0",          "5 INTEGER rw 1",  "6 INTEGER rw 2",
                           "7 STRING rw \"\"", "8 STRING rw ipt1",        "9 INTEGER rw 4",  "10 IPADDRESS rw 0.0.0.0",
                           "11 INTEGER rw 1",  "12 INTEGER rw 1",         "13 INTEGER rw 1", "14 INTEGER rw 2"};
    for (const char* cell : cells) {
        const std::string c(cell);
        const auto blank = c.find(' ');
        rows += "ent.2.11.1.1." + c.substr(0, blank) + at + c.substr(blank) + "\n";
    }
    return rows;
}

// The cases share one log-on and find the NE started afresh with their
// rows: Go writes the channels.
class McastFastProvisionDirect
    : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows, test::DirectNeCases> {
protected:
    // The fast provision dialog on the NE with the slot range chosen by
    // position in the combos, then List; the result list's action runs once
    // it shows.
    void ListRange(int fromSlot, int toSlot, std::function<void(CXdslMulticastChannelFastProvisionDlg&)> edit,
                   std::function<void(CXdslMulticastChannelFastProvisionListDlg&)> act)
    {
        CXdslMulticastChannelFastProvisionDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &ne);
        router.On(IDD_XDSL_MCAST_FAST_PROVISION, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            ASSERT_TRUE(ui::test::Choose(d, IDC_MFP_FROM_SLOT, fromSlot));
            ASSERT_TRUE(ui::test::Choose(d, IDC_MFP_TO_SLOT, toSlot));
            edit(dlg);
            router.On(IDD_XDSL_MCAST_FAST_PROVISION_LIST, [&](ui::Dialog& l) {
                auto& list = static_cast<CXdslMulticastChannelFastProvisionListDlg&>(l);
                ASSERT_TRUE(test::WaitFirstShow(list));
                act(list);
                if (!l.IsEnded())
                    l.EndDialog(ui::IDCANCEL);
            });
            ASSERT_TRUE(ui::test::Click(d, IDC_MFP_LIST));
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
};

int RowOf(CXdslMulticastChannelFastProvisionListDlg& dlg, std::uint32_t port)
{
    auto* list = dlg.Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (static_cast<std::uint32_t>(list->GetItemData(row)) == port)
            return row;
    return -1;
}

TEST_F(McastFastProvisionDirect, ListsTheChosenTypesPortsOfTheRangeAndKeepsAnInvertedRangeShut)
{
    LogOn();
    // Slots 1 (empty), 2 (SHDSL-24) and 3 (ADSL-24).
    int rows = 0;
    std::string first, last, lastNumber;
    bool allChecked = true;
    ListRange(0, 2, [&](CXdslMulticastChannelFastProvisionDlg& d) {
        // Slot 3 down to slot 1 keeps List and Type shut; back up, both open.
        ASSERT_TRUE(ui::test::Choose(d, IDC_MFP_FROM_SLOT, 2));
        ASSERT_TRUE(ui::test::Choose(d, IDC_MFP_TO_SLOT, 0));
        EXPECT_FALSE(d.Item<ui::Button>(IDC_MFP_LIST)->IsEnabled());
        EXPECT_FALSE(d.Item<ui::ComboBox>(IDC_MFP_TYPE)->IsEnabled());
        ASSERT_TRUE(ui::test::Choose(d, IDC_MFP_FROM_SLOT, 0));
        ASSERT_TRUE(ui::test::Choose(d, IDC_MFP_TO_SLOT, 2));
        EXPECT_TRUE(d.Item<ui::Button>(IDC_MFP_LIST)->IsEnabled());
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_MFP_TYPE)->GetLBText(d.Item<ui::ComboBox>(IDC_MFP_TYPE)->GetCurSel()),
                  "ADSL-24");
    }, [&](CXdslMulticastChannelFastProvisionListDlg& l) {
        auto* list = l.Item<ui::ListView>(IDC_LIST);
        rows = list->GetItemCount();
        first = list->GetItemText(0, 1);
        last = list->GetItemText(rows - 1, 1);
        lastNumber = list->GetItemText(rows - 1, 0);
        for (int row = 0; row < rows; ++row)
            allChecked = allChecked && list->GetCheck(row);
    });
    // Slot 1 (empty, planned as ADSL-24) and slot 3; the SHDSL card is skipped.
    EXPECT_EQ(rows, 48);
    EXPECT_EQ(lastNumber, "48");
    EXPECT_TRUE(allChecked);
    EXPECT_NE(first.find('1'), std::string::npos) << first;
    EXPECT_NE(last.find("24"), std::string::npos) << last;
}

TEST_F(McastFastProvisionDirect, GoRefusesAPortWithoutAnActivePvcAndSkipsAnUncheckedRow)
{
    LogOn(EnabledPvc(304, 35));
    std::string refusal;
    std::vector<int> iconsAfterFirstRun, iconsAfterSecondRun;
    std::vector<bool> checkedAfterFirstRun;
    bool restedRunning = false, endedIdle = false;
    // The overwrite of line 301's channel is asked and answered Yes.
    router.Answer(IDC_MESSAGE_BUTTON1);
    ListRange(2, 2, [](CXdslMulticastChannelFastProvisionDlg& d) {
        ASSERT_TRUE(ui::test::Type(d, IDC_MFP_VCI, "120"));
        ASSERT_TRUE(ui::test::Type(d, IDC_MFP_VLAN, "10"));
    }, [&](CXdslMulticastChannelFastProvisionListDlg& l) {
        auto* list = l.Item<ui::ListView>(IDC_LIST);
        const std::uint32_t lines[] = {kLine301, kLine302, kLine303, kLine304};
        ASSERT_TRUE(ui::test::Click(l, IDC_MFL_DESELECT_ALL));
        for (const std::uint32_t port : {kLine301, kLine302, kLine304})
            list->SetCheck(RowOf(l, port), true);
        ASSERT_TRUE(ui::test::Click(l, IDC_MFL_GO));
        ASSERT_TRUE(RunUntil([&] { return !l.GetHintText().empty() || !l.IsRunning(); }, test::kFunctionWait,
                             "the run to reach line 302"));
        refusal = l.GetHintText();
        restedRunning = l.IsRunning() && !l.Item<ui::Button>(IDC_MFL_GO)->IsEnabled();
        for (const std::uint32_t port : lines) {
            iconsAfterFirstRun.push_back(l.GetItemImage(RowOf(l, port), IDC_LIST));
            checkedAfterFirstRun.push_back(list->GetCheck(RowOf(l, port)));
        }
        // Stop, leave 302 out, and go again: only 304 is left.
        ASSERT_TRUE(ui::test::Click(l, IDC_MFL_STOP));
        list->SetCheck(RowOf(l, kLine302), false);
        ASSERT_TRUE(ui::test::Click(l, IDC_MFL_GO));
        ASSERT_TRUE(RunUntil([&] { return !l.IsRunning(); }, test::kFunctionWait, "the second run"));
        endedIdle = l.Item<ui::Button>(IDC_MFL_GO)->IsEnabled();
        for (const std::uint32_t port : lines)
            iconsAfterSecondRun.push_back(l.GetItemImage(RowOf(l, port), IDC_LIST));
    });
    EXPECT_EQ(refusal, ui::LoadString(IDS_ERR_NO_ACTIVE_PVC));
    EXPECT_TRUE(restedRunning);
    EXPECT_EQ(checkedAfterFirstRun, (std::vector<bool>{false, true, false, true}));
    const int none = iconsAfterFirstRun[2];
    EXPECT_EQ(iconsAfterFirstRun, (std::vector<int>{23, none, none, none}));
    EXPECT_EQ(iconsAfterSecondRun, (std::vector<int>{23, none, none, 23}));
    EXPECT_TRUE(endedIdle);
    EXPECT_EQ(router.messages, std::vector<std::string>{ui::LoadString(IDS_ASK_OVERWRITE_CHANNEL)});
    // What the NE holds: the new channel on 301 and 304; 302 keeps its own, 303 has none.
    for (const std::uint32_t port : {kLine301, kLine304}) {
        const auto c = StoredChannel(port);
        ASSERT_TRUE(c.has_value()) << port;
        EXPECT_EQ(c->vci, 120);
        EXPECT_EQ(c->vlanId, 10);
        EXPECT_EQ(c->adminState, kMcastEnabled);
    }
    const auto kept = StoredChannel(kLine302);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->adminState, kMcastDisabled);
    EXPECT_FALSE(StoredChannel(kLine303).has_value());
}

// The fast provision answers to a right of its own: the right to edit one
// port's channels does not open it, and it opens without that right.
TEST_F(McastFastProvisionDirect, OpensOnTheFastProvisionsOwnRightAndNotOnTheChannelRight)
{
    LogOn();
    const struct {
        const char* name;
        char channels;      // letter of the one-port channel function
        char fastProvision; // letter of the fast provision's function
        bool opens;
    } cases[] = {
        {"the channel right alone", 'a', '-', false},
        {"the fast provision's right alone", '-', access::kCreate, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rights(127, 'a');
        rights[PrivilegeIndex(PrivilegeFunction::Multicast)] = c.channels;
        rights[PrivilegeIndex(PrivilegeFunction::MulticastFastProvision)] = c.fastProvision;
        SetRightsForCase(0, rights);
        router.messages.clear();
        router.AcceptMessages();
        if (c.opens) {
            int rows = 0;
            ListRange(2, 2, [](CXdslMulticastChannelFastProvisionDlg&) {},
                      [&](CXdslMulticastChannelFastProvisionListDlg& l) {
                          rows = l.Item<ui::ListView>(IDC_LIST)->GetItemCount();
                      });
            EXPECT_EQ(rows, 24);
            EXPECT_TRUE(router.messages.empty()) << testing::PrintToString(router.messages);
            continue;
        }
        // Neither the dialog nor its result list opens; a list opened by
        // hand with a plan cannot run it.
        CXdslMulticastChannelFastProvisionDlg dlg;
        const CEntityRef ne(1);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &ne);
        EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
        McastFastProvisionJob job;
        job.from = Slot(1, 3);
        job.to = Slot(1, 3);
        job.cardType = 1124;
        job.channel.vci = 120;
        job.channel.vlanId = 10;
        CXdslMulticastChannelFastProvisionListDlg list;
        list.SetNeEntity(static_cast<int>(kDirectNe), &ne);
        list.SetJob(job);
        EXPECT_EQ(list.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(router.messages, std::vector<std::string>(2, ui::LoadString(IDS_ERR_NO_PRIVILEGE)));
        EXPECT_FALSE(StoredChannel(kLine303).has_value());
    }
}

TEST_F(McastFastProvisionDirect, TheFramesCommandOpensTheDialogOnTheSelectedCard)
{
    LogOn();
    RegisterXdslCommands();
    const EntityAddress card = EntityIndexToAddress(10300);
    frame->SetSelectedNe(kDirectNe, &card);
    std::string fromSlot, type;
    router.On(IDD_XDSL_MCAST_FAST_PROVISION, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CXdslMulticastChannelFastProvisionDlg&>(d);
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        const auto* slots = d.Item<ui::ComboBox>(IDC_MFP_FROM_SLOT);
        fromSlot = slots->GetLBText(slots->GetCurSel());
        const auto* types = d.Item<ui::ComboBox>(IDC_MFP_TYPE);
        type = types->GetLBText(types->GetCurSel());
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_TRUE(frame->SendCommand(ID_MULTICAST_FAST_PROVISION, ui::CMD_MENU));
    EXPECT_EQ(router.Pending(IDD_XDSL_MCAST_FAST_PROVISION), 0u);
    EXPECT_EQ(type, "ADSL-24");
    EXPECT_FALSE(fromSlot.empty());
}

} // namespace
} // namespace ovram
