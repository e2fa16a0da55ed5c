// The PM threshold, traffic policing and IP traffic profiles, the NE's
// consistency checks and the IPoA next hops in direct control of the
// simulated NE (net-snmp's snmpd with the project's handler), whose check
// verdicts each test sets.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Profiles.h"
#include "res/ids/XdslServices.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "xdsl/ConsistencyCheck.h"
#include "xdsl/ProfileListDlg.h"
#include "xdsl/XdslIpTrafficProfileDlgs.h"
#include "xdsl/XdslIpoaNextHopDlgs.h"
#include "xdsl/XdslPmThresholdProfileDlgs.h"
#include "xdsl/XdslTrafficPolicingProfileDlgs.h"

namespace ovram {
namespace {

// Drives the xDSL profile and next-hop dialogs against a simulated NE and compares what they show
// and write with the NE's own rows. A test first calls LogOn, which puts the sample rows and any
// extra lines on the NE and stores neId for the dialogs and queries. It then registers a handler
// with the router before DoModal, because the handler is what works the open dialog and closes it.
// Handlers leave their findings in locals of the test, which are compared after the dialog has
// closed. Where a write matters, OnNe and Named read the table again, past the dialog.
constexpr std::uint32_t Bit(unsigned n) { return std::uint32_t{1} << n; }

// The blocks of the sample family rows these dialogs read, appended to the
// rows the direct log-on reads.
std::string FamilyRows()
{
    const std::string all = test::ReadFile(nesim::SourceFile("tools/ne_sim/ne_families.dat"));
    std::string rows;
    // A header missing from the data file is passed over silently, and its rows then turn up
    // missing in the test that needs them.
    for (const char* header : {"# ---- consistency checks", "# ---- IPoA next hops", "# ---- IP traffic profiles",
                               "# ---- traffic policing profiles", "# ---- xDSL PM-threshold profiles"}) {
        const auto from = all.find(header);
        // The search starts one past the header, since the header itself begins with the same
        // marker. For the last block of the file find gives npos, and substr then cuts at the end
        // of the text.
        const auto to = all.find("# ----", from + 1);
        if (from != std::string::npos)
            rows += all.substr(from, to - from);
    }
    return rows;
}

// Verdicts of each check table, each a rule no other table answers with.
constexpr std::uint32_t kPvcVerdict = Bit(19) | Bit(3);
// The verdicts must differ from one another: the test of the check tables tells by the value alone
// which rule answered.
constexpr std::uint32_t kProfileVerdict = Bit(14);
constexpr std::uint32_t kPolicingVerdict = Bit(25);
constexpr std::uint32_t kMacLimitVerdict = 7;
constexpr std::uint32_t kBoardVerdict = Bit(26);

// Builds one line for each trigger, the first being "@follow ent.2.11.3.1 ent.2.11.3.18 524296",
// where 524296 is bit 19 (524288) plus bit 3 (8). All five lines name the same target,
// ent.2.11.3.18, so the trigger alone decides which verdict is found there.
std::string Verdicts()
{
    const std::pair<int, std::uint32_t> follows[] = {
        {1, kPvcVerdict}, {14, kProfileVerdict}, {13, kPolicingVerdict}, {16, kMacLimitVerdict}, {15, kBoardVerdict}};
    std::string lines;
    for (auto [trigger, verdict] : follows)
        lines += "@follow ent.2.11.3." + std::to_string(trigger) + " ent.2.11.3.18 " + std::to_string(verdict) + "\n";
    return lines;
}

class XdslProfilesDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // The extra lines go after the family rows. A failed ASSERT here leaves LogOn but not the
    // calling test, which would go on with the neId it had.
    void LogOn(const std::string& more = {})
    {
        router.AcceptMessages();
        LogInDirect(FamilyRows() + more);
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    // Reads a whole table with a zeroed key. A failed query marks the test as failed but does not
    // stop it, so the caller gets whatever rows were collected.
    template <class Record>
    std::vector<Record> OnNe(TableCode table)
    {
        std::vector<Record> rows;
        const Record key{};
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), table, key, rows, {.neId = static_cast<std::uint32_t>(neId)}), 0);
        return rows;
    }
    // Looks the name up in a fresh read of the table. If it is absent the test fails and a zeroed
    // record comes back, so the comparison that follows still has a value to work on.
    template <class Record>
    Record Named(TableCode table, const char* name)
    {
        for (const Record& r : OnNe<Record>(table))
            if (std::strcmp(r.name, name) == 0)
                return r;
        ADD_FAILURE() << "no " << name;
        return {};
    }
    // Takes one column of the page's list, top row first. The index is not checked, so the column
    // must exist in the list.
    static std::vector<std::string> Column(const ui::Dialog& page, std::size_t column)
    {
        std::vector<std::string> cells;
        for (const auto& row : ui::test::ListCells(page, IDC_LIST))
            cells.push_back(row[column]);
        return cells;
    }

    // Zero until LogOn has found the client's first NE.
    int neId = 0;
};

TEST_F(XdslProfilesDirect, TheAdslFamilyShowsItsThreePagesAndTheVlanFamilyItsIpTrafficPage)
{
    LogOn();
    // The slot is both the page opened first and the page read; second holds the texts of the
    // list's second column.
    struct Case {
        std::uint8_t family;
        int slot;
        std::vector<std::string> names;
        std::vector<std::string> second;
    };
    // The threshold texts pad each number to three places, so 15, 4 and 6 become " 15 /   4 /
    // 6".
    const Case cases[] = {
        {kFamilyAdsl, 1, {"pm1", "pm9"}, {" 15 /   4 /   6", " 15 /   4 /   6"}},
        {kFamilyAdsl, 2, {"pol1", "pol9"}, {"64", "32"}},
        {kFamilyVlan, 0, {"ipt1", "ipt9"}, {"medium", "medium"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << int(c.family) << " page " << c.slot);
        // The messages gather across dialogs, so they are cleared for the check below to speak of
        // this case alone.
        router.messages.clear();
        CProfileListDlg dlg;
        dlg.SetFamily(c.family);
        dlg.SetInitialPage(static_cast<std::uint8_t>(c.slot));
        dlg.SetNeEntity(neId);
        std::vector<std::string> names, second;
        std::string title;
        router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
            // The title comes from the page the dialog is really on, while the cells come from the
            // slot asked for. It also goes into the picture's name, which keeps the cases'
            // pictures apart.
            title = dlg.GetPageTitle(dlg.GetCurrentPage());
            names = Column(*dlg.Page(c.slot), 0);
            second = Column(*dlg.Page(c.slot), 1);
            ui::test::SaveWindowPng(d, test::PicturePath("xdsl-profiles-" + title + ".png"));
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(router.messages, std::vector<std::string>{}) << "every page was read";
        EXPECT_EQ(dlg.GetPageCount(), 3) << "both families have three pages";
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(second, c.second);
    }
}

// A dialog of the client that asks the NE's checks, as a profile or PVC
// dialog does before its write.
class CheckProbe : public CKDialog {
public:
    // The next-hop template is borrowed to have a window the router can hand to a handler; none of
    // its controls are used. The same contract serves all five check tables, although it names a
    // single table to write.
    CheckProbe() : CKDialog(IDD_XDSL_NEXT_HOP_SETTING)
    {
        // As the dialogs that ask: each writes a table of its own, whose
        // change the check comes before.
        SetContract({.open = Always(PrivilegeFunction::IpTrafficProfiles, access::kModify),
                     .needs = Needs::Ne,
                     .writes = kTableIpTrafficProfiles,
                     .writesFrom = WritesFrom::Typed});
    }
};

// Puts one candidate to each check table while a probe dialog is open. With a verdict of its own
// for each trigger, a candidate sent to the wrong table or with the wrong field filled in would
// bring back another number.
TEST_F(XdslProfilesDirect, EachCheckTableGivesTheVerdictOfItsOwnCandidate)
{
    LogOn(Verdicts());
    PvcRecord pvc{};
    pvc.portIndex = 10101;
    pvc.vci = 40;
    pvc.rfc2684Mode = 2;
    pvc.vlanId = 10;
    pvc.macLimit = 1;
    pvc.serviceType = kServiceDhcp;
    pvc.ipCount = 1;
    // These four records are zeroed and then given a single field each, the one their check is
    // about. The PVC's candidate is instead made from a PVC record by PvcCheckCandidate.
    ConsistencyCheckRecord profile{}, policing{}, macLimit{}, board{};
    std::strcpy(profile.checkedIpTrafficProfile, "ipt1");
    std::strcpy(policing.policingProfile, "pol1");
    macLimit.macLimitVlanId = 10;
    board.boardSlot = 1;
    struct Case {
        const char* what;
        TableCode table;
        ConsistencyCheckRecord candidate;
        std::uint32_t verdict;
    };
    const Case cases[] = {
        {"PVC", kTablePvcCheck, PvcCheckCandidate(pvc), kPvcVerdict},
        {"IP traffic profile", kTableIpTrafficProfileCheck, profile, kProfileVerdict},
        {"policing profile", kTablePolicingProfileCheck, policing, kPolicingVerdict},
        {"VLAN MAC limit", kTablePortMacLimitCheck, macLimit, kMacLimitVerdict},
        {"board setting", kTableBoardSettingCheck, board, kBoardVerdict},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckProbe probe;
        probe.SetNeEntity(neId);
        // Stays empty if the handler never runs, which a plain number could not tell from a
        // verdict of 0.
        std::optional<std::uint32_t> verdict;
        router.On(IDD_XDSL_NEXT_HOP_SETTING, [&](ui::Dialog& d) {
            verdict = RunConsistencyCheck(probe, c.table, c.candidate);
            d.EndDialog(ui::IDCANCEL);
        });
        probe.DoModal();
        // Leaves the test before the next line could read an empty optional.
        ASSERT_TRUE(verdict.has_value());
        EXPECT_EQ(*verdict, c.verdict);
    }
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    // The PVC's verdict read in its order: a disabled add is refused by 19.
    EXPECT_EQ(PvcVerdictMessage(kPvcVerdict, true, false, kServiceDhcp), IDS_PVC_MCAU_ONLY_ACTIVE);
}

// Modify of a profile opened by name: the change chosen in the dialog, then OK.
struct ProfileChange {
    const char* what;
    int templateId;
    int comboId;
    // Passed to Choose as the combo's entry. In both changes it equals the value stored when the
    // NE allows it: 0 for drop, 5 for the policing action.
    int choice;
    // The hint expected in the refusing round; the allowing round expects an empty hint and does
    // not look at this field.
    std::string refusal;     // empty: written
};

// Runs the same two changes in two rounds, on an NE that refuses them and on one that allows them.
// The round without refusal shows that the unchanged rows of the other come from the verdict and
// not from a change that never reached OK.
TEST_F(XdslProfilesDirect, AChangeTheNesCheckRefusesWritesNothing)
{
    for (const bool refusing : {true, false}) {
        SCOPED_TRACE(refusing ? "the NE refuses" : "the NE allows");
        // The sample data's verdict (bits 0 and 2) refuses neither change.
        LogOn(refusing ? Verdicts() : std::string());
        const ProfileChange changes[] = {
            {"IP traffic to drop", IDD_XDSL_IP_TRAFFIC_PROFILE, IDC_DOWNSTREAM_BROADCAST, 0,
             "Some PVCs using this profile is DHCP/PPPoE. Can't \"drop\"."},
            {"policing to a DSCP change", IDD_XDSL_POLICING_PROFILE, IDC_POLICING_ACTION, 5,
             "\"change DSCP\" is useless for PPPoE VC-to-VLAN channels"},
        };
        for (const ProfileChange& c : changes) {
            SCOPED_TRACE(c.what);
            router.messages.clear();
            std::string hint;
            bool ended = false;
            // Shared by both dialogs. The hint and the ended state are taken before the handler
            // closes the dialog itself, as after that every dialog would count as ended. Without
            // that close a refused dialog would stay open and DoModal would not return.
            const auto change = [&](ui::Dialog& d) {
                EXPECT_TRUE(ui::test::Choose(d, c.comboId, c.choice));
                EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
                hint = dynamic_cast<CKDialog&>(d).GetHintText();
                ended = d.IsEnded();
                if (!ended)
                    d.EndDialog(ui::IDCANCEL);
            };
            router.On(c.templateId, change);
            // The two profiles have their own dialog and record types, so the steps are written
            // out for each; only the handler is common.
            if (c.templateId == IDD_XDSL_IP_TRAFFIC_PROFILE) {
                CXdslIpTrafficProfileDlg dlg;
                dlg.SetNeEntity(neId);
                dlg.SetAccessMode(kAccessModify);
                // Only the name is filled in. The other fields of the key are zero and are not
                // what the test expects to see kept or written.
                IpTrafficProfileRecord key{};
                std::strcpy(key.name, "ipt1");
                dlg.SetRecord(key, false);
                dlg.DoModal();
                // Read back from the NE: 7 is the broadcast value the sample row starts with, so
                // finding it means nothing was written.
                EXPECT_EQ(Named<IpTrafficProfileRecord>(kTableIpTrafficProfiles, "ipt1").downstreamBroadcast,
                          refusing ? 7u : kBroadcastDrop);
            } else {
                CXdslTrafficPolicingProfileDlg dlg;
                dlg.SetNeEntity(neId);
                dlg.SetAccessMode(kAccessModify);
                TrafficPolicingProfileRecord key{};
                std::strcpy(key.name, "pol1");
                dlg.SetRecord(key, false);
                dlg.DoModal();
                // Here the sample row starts with action 3, and the allowed change turns it into
                // 5.
                EXPECT_EQ(Named<TrafficPolicingProfileRecord>(kTablePolicingProfiles, "pol1").action,
                          refusing ? 3u : 5u);
            }
            if (refusing) {
                EXPECT_EQ(hint, c.refusal);
                EXPECT_FALSE(ended);
                EXPECT_EQ(router.messages, std::vector<std::string>{}) << "no question before a refusal";
            } else {
                EXPECT_EQ(hint, "");
                EXPECT_TRUE(ended);
                EXPECT_EQ(router.messages, std::vector<std::string>{"Are you sure to modify the data?"});
            }
        }
        // The client goes first so that it does not outlive the NE it talks to. The NE must stop
        // as well, since its extra rows are written to its data file at start and the next round
        // needs other verdicts.
        app.reset();
        ne.Stop();
    }
}

// Compares the record behind each list row with the same profile read straight from the NE. The
// list shows a few of the fields, so a page that rebuilt its records from the visible cells would
// lose the others.
TEST_F(XdslProfilesDirect, APageHandsOnWhatItsRowsDoNotShowAsRead)
{
    LogOn();
    CProfileListDlg dlg;
    dlg.SetFamily(kFamilyVlan);
    dlg.SetNeEntity(neId);
    std::vector<IpTrafficProfileRecord> handed;
    router.On(IDD_PROFILE_LIST, [&](ui::Dialog& d) {
        auto* page = dynamic_cast<CXdslIpTrafficProfileListPage*>(dlg.Page(0));
        ASSERT_NE(page, nullptr);
        for (int row = 0; row < page->List()->GetItemCount(); ++row)
            handed.push_back(page->RowRecord(row));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Without this count an empty list would pass, as the loop below would compare nothing.
    ASSERT_EQ(handed.size(), 2u);
    for (const IpTrafficProfileRecord& r : handed) {
        SCOPED_TRACE(r.name);
        const IpTrafficProfileRecord onNe = Named<IpTrafficProfileRecord>(kTableIpTrafficProfiles, r.name);
        // Compares the whole record byte by byte, including what lies behind the end of the name
        // in its buffer.
        EXPECT_EQ(std::memcmp(&r, &onNe, sizeof r), 0) << "state and broadcast as read";
    }
}

TEST_F(XdslProfilesDirect, TheNextHopListAddsUpToFourAndDeletes)
{
    // hop9's MAC address with letters in it, which the list shows in small letters.
    LogOn("ent.2.6.1.1.3.104.111.112.57 HEX rw 00 0A BC DE F0 1F\n");
    CXdslIpoaNextHopListDlg dlg;
    dlg.SetNeEntity(neId);
    std::vector<std::string> refusals;
    bool addAtFour = true, addAfterDelete = false;
    std::vector<std::string> names, macs;
    router.On(IDD_XDSL_NEXT_HOP_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        EXPECT_EQ(list->GetItemCount(), 2);
        // Taken before the additions, so it holds the MAC addresses of the two sample rows only.
        macs = Column(d, 4);
        // Refused before anything is written: a blank in the name, addresses a host may not have.
        const char* bad[][3] = {{"hop 3", "10.0.0.3", "200"}, {"hop3", "10.0.0.255", "200"},
                                {"hop3", "10.0.0.0", "200"},  {"hop3", "0.0.0.0", "200"},
                                {"hop3", "10.0.0.3", "4095"}};
        // Each entry has one fault and is otherwise valid, so the hint can be traced to it; 4095
        // is one above the highest VLAN accepted.
        for (auto& b : bad) {
            std::string hint;
            router.On(IDD_XDSL_NEXT_HOP_SETTING, [&](ui::Dialog& s) {
                EXPECT_TRUE(ui::test::Type(s, IDC_XDSL_NAME, b[0]));
                s.SetDlgItemText(IDC_NEXT_HOP_ADDRESS, b[1]);
                EXPECT_TRUE(ui::test::Type(s, IDC_NEXT_HOP_VLAN, b[2]));
                EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
                hint = dynamic_cast<CKDialog&>(s).GetHintText();
                // A refused OK leaves the setting dialog open, so the handler has to close it.
                s.EndDialog(ui::IDCANCEL);
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            // The handler writes into hint, a local of this round, so it must have been taken
            // before hint is stored and goes out of scope.
            EXPECT_TRUE(router.WaitTaken(IDD_XDSL_NEXT_HOP_SETTING));
            refusals.push_back(hint);
        }
        for (const char* name : {"hop3", "hop4"}) {
            const std::string address = std::string("10.0.0.") + (name[3] == '3' ? "3" : "4");
            router.On(IDD_XDSL_NEXT_HOP_SETTING, [&, name, address](ui::Dialog& s) {
                EXPECT_TRUE(ui::test::Type(s, IDC_XDSL_NAME, name));
                s.SetDlgItemText(IDC_NEXT_HOP_ADDRESS, address);
                EXPECT_TRUE(ui::test::Type(s, IDC_NEXT_HOP_VLAN, "200"));
                EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
                EXPECT_EQ(dynamic_cast<CKDialog&>(s).GetHintText(), "");
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            EXPECT_TRUE(router.WaitTaken(IDD_XDSL_NEXT_HOP_SETTING));
        }
        EXPECT_EQ(list->GetItemCount(), 4);
        addAtFour = d.GetDlgItem(IDC_ADD)->IsEnabled();
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-next-hop-list.png"));
        // Row 3 is the fourth row, hop4, because new entries are placed at the end of the list.
        ui::test::ClickCell(*list, 3, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        // The row may go some time after the click, so events are processed until the count has
        // dropped.
        EXPECT_TRUE(test::WaitFor([&] {
            ui::ProcessEvents(5);
            return list->GetItemCount() == 3;
        }));
        addAfterDelete = d.GetDlgItem(IDC_ADD)->IsEnabled();
        names = Column(d, 1);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(refusals, (std::vector<std::string>{"Valid characters are in '0'..'9', 'a'..'z', 'A'..'Z', or '-_.@'",
                                                  "incorrect IP address", "incorrect IP address",
                                                  "incorrect IP address", "Please enter an integer between 1 and 4094."}));
    EXPECT_EQ(macs, (std::vector<std::string>{"00:11:22:33:44:55", "00:0a:bc:de:f0:1f"}));
    EXPECT_FALSE(addAtFour) << "the NE keeps four next hops";
    EXPECT_TRUE(addAfterDelete);
    // The open list keeps the order of adding, with hop3 last. The second dialog below reads the
    // table afresh and gets hop3 before hop9.
    EXPECT_EQ(names, (std::vector<std::string>{"hop1", "hop9", "hop3"}));
    // Read again from the NE.
    CXdslIpoaNextHopListDlg again;
    again.SetNeEntity(neId);
    std::vector<std::string> onNe;
    router.On(IDD_XDSL_NEXT_HOP_LIST, [&](ui::Dialog& d) {
        onNe = Column(d, 1);
        d.EndDialog(ui::IDCANCEL);
    });
    again.DoModal();
    EXPECT_EQ(onNe, (std::vector<std::string>{"hop1", "hop3", "hop9"}));
    // One question in the whole test: neither the refused entries nor the two additions raised a
    // message.
    EXPECT_EQ(router.messages, std::vector<std::string>{"Are you sure to delete the data?"});
}

} // namespace
} // namespace ovram
