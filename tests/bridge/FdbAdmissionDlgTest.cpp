// The NE's admission check of a new filtering-database entry as the static
// MAC and the access-control adds act on it, against the simulated NE whose
// verdict and colliding entry each case sets; the configured-entry list and
// the access-control lists around those adds; and what server mode allows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/AccessControlDlgs.h"
#include "bridge/ConfiguredFdbDlgs.h"
#include "bridge/FdbAdmission.h"
#include "platform/TestDriver.h"
#include "res/ids/BridgeAccess.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/PmPorts.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

// The simulated NE's line ports with entries, and their PVCs: 322 0/35
// bridged (VLAN 100), 322 0/36 routed, 323 8/40 bridged (VLAN 200).
constexpr EntityIndex kPortA = 10322;
// The NE's own tables and OIDs number these ports 322 and 323, which are the last three digits of
// the two entity indexes.
constexpr EntityIndex kPortB = 10323;
// Prefix of the check's objects. SetVerdict appends the object and its instance, so "7.0" gives
// the full OID of the verdict.
constexpr const char* kCheckOid = ".1.3.6.1.4.1.32473.1300.2.1.9.5.";

// Permit and Deny are added through the access-control dialog, Static through the static MAC
// dialog.
enum class Kind { Permit, Deny, Static };
// Where the colliding entry sits relative to the PVC being added to, 322 0/35: on that PVC, on
// another PVC of the port (322 0/36) or on another port (323 0/35).
enum class Existing { Same, OtherPvc, OtherPort };

// What one add left behind. The field outlined holds the control ID the dialog framed, or -1 when
// it framed its PVC control; asked holds the messages raised during this add alone.
struct Outcome {
    bool added = false;
    std::string hint;
    int outlined = 0;
    std::vector<std::string> asked;
};

class FdbAdmission : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    // The extra text is more rows for the simulated NE, in its data file's line format, so it has
    // to be complete before this call. Dialogs can be opened only afterwards, because neId is
    // taken from the first NE the client knows.
    void LogOn(const std::string& extra = {})
    {
        router.AcceptMessages();
        LogInDirect(extra);
        ASSERT_NE(Client().FirstNe(), nullptr);
        neId = static_cast<int>(Client().FirstNe()->neId);
    }
    // The verdict the NE gives the next candidate, with the entry it collides with.
    void SetVerdict(std::uint32_t verdict, std::uint32_t status, Existing existing)
    {
        // Exactly one of the two values departs from 322 0/35 when the entry lies elsewhere:
        // OtherPort gives 323 0/35, OtherPvc gives 322 0/36.
        const char* port = existing == Existing::OtherPort ? "323" : "322";
        const char* vci = existing == Existing::OtherPvc ? "36" : "35";
        // No retries and a 30 second timeout: a set that gets no answer fails once instead of
        // being repeated.
        std::vector<std::string> argv = {"/usr/bin/snmpset", "-v2c", "-c", "private", "-r", "0", "-t", "30",
                                         "127.0.0.1:" + std::to_string(ne.Port())};
        // All five objects travel in one set request, so the verdict, the status and the port, VPI
        // and VCI of the colliding entry change together and no check can see half of a case.
        for (const auto& [object, type, value] :
             std::vector<std::tuple<std::string, std::string, std::string>>{{"7.0", "i", std::to_string(verdict)},
                                                                            {"8.0", "i", std::to_string(status)},
                                                                            {"10.0", "i", port},
                                                                            {"11.0", "i", "0"},
                                                                            {"12.0", "i", vci}}) {
            // snmpset takes each object as three separate arguments: OID, type and value. Type "i"
            // is an integer, though the value is passed as text.
            argv.push_back(kCheckOid + object);
            argv.push_back(type);
            argv.push_back(value);
        }
        // A fatal assertion returns from this helper only, not from the test that called it. The
        // tool's log goes into the failure text because the temporary directory holds the only
        // copy of it.
        ASSERT_EQ(nesim::RunTool(argv, tools.Path(), tools.File("snmpset.log"),
                                 static_cast<int>(test::kFunctionWaitMs)),
                  0)
            << test::ReadFile(tools.File("snmpset.log"));
    }
    // One add of the MAC to PVC 322 0/35 with the new state or as a static
    // MAC, questions answered as given (Yes unless told).
    Outcome Add(Kind kind, const std::string& mac, bool answerYes = true, std::uint16_t vci = 35)
    {
        Outcome out;
        // The router keeps adding to one message list for the whole test. Remembering its length
        // here lets the end of the method cut out what this add raised.
        const std::size_t asked = router.messages.size();
        // The second button is No. It covers one question only: in the verdict table a row
        // answered No is followed by one that must get Yes without any reset.
        if (!answerYes)
            router.Answer(IDC_MESSAGE_BUTTON2);
        const CEntityRef port(kPortA);
        // The steps both dialogs share, run inside DoModal while the dialog is open. The window d
        // is what gets driven; the dialog object k is needed for the hint text and the framed
        // control.
        const auto act = [&](ui::Dialog& d, CKDialog& k, int macId, int pvcFirst) {
            EXPECT_TRUE(ui::test::Type(d, macId, mac));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            // Read before the cancel below, which ends the dialog too and would make a refused add
            // look like an accepted one.
            out.added = d.IsEnded();
            out.hint = k.GetHintText();
            // The static dialog frames its VPI field for a bad PVC and the access-control dialog
            // its PVC text. Folding both into -1 lets one table value stand for either.
            out.outlined = k.GetFrameCtrlId(1);
            if (out.outlined == pvcFirst)
                out.outlined = -1;  // the PVC, however the dialog shows it
            // A refused add leaves the dialog open, and DoModal would not return until something
            // closes it.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        };
        if (kind == Kind::Static) {
            CXdslStaticMacSettingDlg dlg;
            dlg.SetNeEntity(neId, &port);
            dlg.SetAccessMode(kAccessAdd);
            // The handler has to be registered before DoModal, since DoModal runs it and returns
            // only once the dialog has ended.
            router.On(IDD_STATIC_MAC_SETTING, [&](ui::Dialog& d) {
                // Only the VCI is typed; the VPI stays as the dialog opens with it.
                EXPECT_TRUE(ui::test::Type(d, IDC_FDB_VCI, std::to_string(vci)));
                act(d, dlg, IDC_FDB_MAC, IDC_FDB_VPI);
            });
            dlg.DoModal();
        } else {
            CXdslAccessControlDlg dlg;
            dlg.SetNeEntity(neId, &port);
            dlg.SetAccessMode(kAccessAdd);
            // The last argument is the PVC's present state. Zero leaves it open, and the handler
            // then clicks Permit or Deny itself.
            dlg.SetPvc(kPortA, 0, vci, 0);
            router.On(IDD_XDSL_ACL_ADD, [&](ui::Dialog& d) {
                EXPECT_TRUE(ui::test::Click(d, kind == Kind::Permit ? IDC_ACL_PERMIT : IDC_ACL_DENY));
                act(d, dlg, IDC_ACL_MAC, IDC_ACL_PVC);
            });
            dlg.DoModal();
        }
        // With three messages recorded before this add and one raised by it, the copy runs from
        // index 3 to 4 and holds just that one.
        out.asked.assign(router.messages.begin() + static_cast<std::ptrdiff_t>(asked), router.messages.end());
        return out;
    }

    // Holds the log of the snmpset runs.
    test::TempDir tools;
    int neId = 0;
};

TEST_F(FdbAdmission, EachVerdictRefusesAsksOrAdds)
{
    LogOn();
    constexpr int kMac = 0, kOk = ui::IDOK, kPvc = -1;
    // One add and what must come of it. The verdict and status are the numbers the NE reports, and
    // existing places the entry it collides with. Where no question is expected, yes has no
    // effect.
    struct Case {
        Kind kind;
        std::uint32_t verdict;
        std::uint32_t status;
        Existing existing;
        const char* refusal;  // "" when none
        int outlined;
        const char* question;  // "" when none
        bool yes;
        bool added;
    };
    // The outcome hangs on the kind, the status and the place as well as on the verdict. Verdict 2
    // refuses a static MAC but lets a deny entry in. Verdict 7 with status 1 refuses a static MAC
    // and adds a permit entry. Verdict 5 with status 5 refuses a permit entry on the same PVC or
    // another port, yet adds it when the entry is on another PVC of the port. Verdict 6 asks for
    // all three kinds, with its own wording for permit.
    const Case cases[] = {
        {Kind::Static, 0, 0, Existing::Same, "This check has never run", kOk, "", true, false},
        {Kind::Permit, 0, 0, Existing::Same, "This check has never run", kOk, "", true, false},
        {Kind::Static, 2, 0, Existing::Same, "This VC-VLAN doesn't exist", kPvc, "", true, false},
        {Kind::Deny, 2, 0, Existing::Same, "", 0, "", true, true},
        {Kind::Permit, 3, 0, Existing::Same, "MAC address is reserved", kMac, "", true, false},
        {Kind::Static, 4, 1, Existing::Same, "MAC address has existed in FDB table", kMac, "", true, false},
        {Kind::Deny, 4, 8, Existing::Same, "MAC address has existed in FDB table", kMac, "", true, false},
        {Kind::Deny, 4, 2, Existing::Same, "MAC address is spoofed", kMac, "", true, false},
        {Kind::Permit, 7, 4, Existing::Same, "ACL denied FDB entries have existed on this PVC", kMac, "", true, false},
        {Kind::Permit, 7, 7, Existing::Same, "Static FDB entries have existed on this PVC", kMac, "", true, false},
        {Kind::Permit, 7, 1, Existing::Same, "", 0, "", true, true},
        {Kind::Deny, 7, 5, Existing::Same, "ACL permitted FDB entries have existed on this PVC", kMac, "", true, false},
        {Kind::Deny, 7, 7, Existing::Same, "", 0, "", true, true},
        {Kind::Static, 7, 1, Existing::Same, "ACL permitted FDB entries have existed on this PVC", kMac, "", true,
         false},
        {Kind::Permit, 5, 5, Existing::OtherPort, "MAC address has existed in FDB table", kMac, "", true, false},
        {Kind::Permit, 5, 5, Existing::Same, "Same ACL entry has already existed on this PVC", kMac, "", true, false},
        {Kind::Permit, 5, 5, Existing::OtherPvc, "", 0, "", true, true},
        {Kind::Deny, 5, 7, Existing::Same, "Same static entry has already existed on this PVC", kMac, "", true, false},
        {Kind::Deny, 5, 4, Existing::Same, "Same ACL entry has already existed on this PVC", kMac, "", true, false},
        {Kind::Deny, 5, 7, Existing::OtherPort, "", 0, "", true, true},
        {Kind::Static, 5, 7, Existing::OtherPort, "MAC address has existed in FDB table", kMac, "", true, false},
        {Kind::Static, 5, 7, Existing::Same, "Same static entry has already existed on this PVC", kMac, "", true,
         false},
        {Kind::Static, 5, 4, Existing::Same, "ACL denied FDB entries have existed on this PVC", kMac, "", true, false},
        {Kind::Static, 5, 4, Existing::OtherPvc, "", 0, "", true, true},
        {Kind::Permit, 6, 0, Existing::Same, "", 0, "All of old FDB entries on this PVC will be cleared.", true, true},
        {Kind::Deny, 6, 0, Existing::Same, "", 0, "PVC has reached MAC limit.", false, false},
        {Kind::Static, 6, 0, Existing::Same, "", 0, "PVC has reached MAC limit.", true, true},
        {Kind::Permit, 8, 0, Existing::Same, "FDB entries on this PVC has reached its MAC limit", kPvc, "", true,
         false},
        {Kind::Static, 8, 0, Existing::Same, "FDB entries on this PVC has reached its MAC limit", kPvc, "", true,
         false},
        {Kind::Static, 1, 0, Existing::Same, "", 0, "", true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Counted from 1, so the number in a failure trace is the row's place in the table and
        // also the last octet of its MAC.
        ++n;
        SCOPED_TRACE("case " + std::to_string(n));
        SetVerdict(c.verdict, c.status, c.existing);
        // Each row gets a MAC of its own, so an entry added by an earlier row is not added again.
        // Row 7 gives 00:0b:00:00:00:07 and row 12 gives 00:0b:00:00:00:12. The padding keeps the
        // octet at two digits, which holds for up to 99 rows.
        const std::string mac = "00:0b:00:00:00:" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        const Outcome out = Add(c.kind, mac, c.yes);
        EXPECT_EQ(out.hint, c.refusal);
        // The outline is compared only for a refusal. The other rows carry 0 there, which is also
        // the value of kMac and would be looked up as the MAC field.
        if (*c.refusal != '\0') {
            const int macId = c.kind == Kind::Static ? IDC_FDB_MAC : IDC_ACL_MAC;
            EXPECT_EQ(out.outlined, c.outlined == kMac ? macId : c.outlined);
        }
        EXPECT_EQ(out.added, c.added);
        if (*c.question != '\0') {
            ASSERT_EQ(out.asked.size(), 1u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the table gives the opening of the question, not its whole text.
            EXPECT_EQ(out.asked[0].rfind(c.question, 0), 0u) << out.asked[0];
        } else {
            EXPECT_TRUE(out.asked.empty()) << out.asked.front();
        }
    }
}

TEST(FdbAdmissionReply, AReplyWithoutARecordSaysTheCheckNeverRan)
{
    // A reply that carries no verdict must not let an entry in: it reads as
    // the verdict under which every add is refused.
    EXPECT_EQ(FdbVerdictOf({}).verdict, 0u);
    // The kinds differ on purpose: an empty reply and a zeroed record must give the same refusal
    // whoever asks. Its wording is checked by the first two rows of the verdict table.
    EXPECT_EQ(JudgeFdbVerdict(FdbVerdictOf({}), FdbCandidateKind::Static).refusal,
              JudgeFdbVerdict(FdbCheckRecord{}, FdbCandidateKind::Permit).refusal);
    FdbCheckRecord first{};
    first.verdict = 6;
    FdbCheckRecord second{};
    second.verdict = 8;
    // The order matters. Verdict 6 asks and verdict 8 refuses, so reading the last record instead
    // of the first would turn a question into a refusal.
    const FdbCheckRecord replies[] = {first, second};
    EXPECT_EQ(FdbVerdictOf(replies).verdict, 6u) << "the first record is the verdict";
}

TEST_F(FdbAdmission, ARoutedPvcAsksBeforeEitherAdd)
{
    LogOn();
    // Both dialogs must ask for 322 0/36. No verdict is set here, so the one as the simulated NE
    // starts has to let the accepted adds through without a second question.
    for (Kind kind : {Kind::Static, Kind::Deny}) {
        SCOPED_TRACE(kind == Kind::Static ? "static" : "access control");
        // The No goes with its own MAC, so the add accepted next does not depend on whether this
        // one left anything behind.
        const Outcome refused = Add(kind, "00:0d:00:00:00:01", false, 36);
        ASSERT_EQ(refused.asked.size(), 1u);
        EXPECT_EQ(refused.asked[0], "PVC is not in RFC2684 bridged mode\n\nAre you sure?");
        EXPECT_FALSE(refused.added);
        const Outcome accepted = Add(kind, "00:0d:00:00:00:02", true, 36);
        EXPECT_EQ(accepted.asked.size(), 1u);
        EXPECT_TRUE(accepted.added);
    }
}

// No verdict is set, so every refusal here comes from the text typed into the fields.
TEST_F(FdbAdmission, TheStaticMacFieldsAreCheckedBeforeTheNeIsAsked)
{
    LogOn();
    struct Case {
        const char* vci;
        const char* mac;
        const char* refusal;
    };
    // The VCI is tried on both sides of each limit: 31 and 65536 are refused, 32 and 65535 are
    // added. The MAC is refused when it is all zeros, empty or only five octets long.
    const Case cases[] = {
        {"31", "00:0e:00:00:00:01", "Please enter an integer between 32 and 65535."},
        {"65536", "00:0e:00:00:00:01", "Please enter an integer between 32 and 65535."},
        {"32", "00:0e:00:00:00:02", ""},
        {"65535", "00:0e:00:00:00:03", ""},
        {"35", "00:00:00:00:00:00", "Format error"},
        {"35", "", "Format error"},
        {"35", "00:0e:00:00:00", "Format error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vci) + " " + c.mac);
        // Add can't be used for these rows: it takes the VCI as a 16-bit number, in which 65536
        // would wrap to 0. The text has to reach the field as it stands.
        CXdslStaticMacSettingDlg dlg;
        const CEntityRef port(kPortA);
        dlg.SetNeEntity(neId, &port);
        dlg.SetAccessMode(kAccessAdd);
        std::string hint;
        bool added = false;
        router.On(IDD_STATIC_MAC_SETTING, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Type(d, IDC_FDB_VCI, c.vci));
            EXPECT_TRUE(ui::test::Type(d, IDC_FDB_MAC, c.mac));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            hint = dlg.GetHintText();
            // Taken before the cancel, as in Add, so that only OK can count as an add.
            added = d.IsEnded();
            if (!added)
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(hint, c.refusal);
        // An empty refusal and an ended dialog must go together: a hint with the dialog closed, or
        // an open dialog without a hint, fails.
        EXPECT_EQ(added, *c.refusal == '\0');
    }
}

// ---- the configured entries ----------------------------------------------------

std::vector<std::string> Column(const ui::Dialog& d, int column)
{
    // The cells come in the order the list shows them, so comparing the result also checks the
    // sorting. The column must be one of that list's own kCol indexes, because it is used as a
    // plain subscript into each row.
    std::vector<std::string> cells;
    for (const auto& row : ui::test::ListCells(d, IDC_LIST))
        cells.push_back(row[static_cast<std::size_t>(column)]);
    return cells;
}

TEST_F(FdbAdmission, TheConfiguredListAddsStaticMacsAndDeletesEntries)
{
    LogOn();
    using L = CXdslConfiguredFdbListDlg;
    // The card is the parent of both line ports, so its lists take in the entries of 322 and 323
    // alike.
    const CEntityRef card(ParentEntityIndex(kPortA));
    // Filled inside the handlers while the dialogs are open and compared after both have closed.
    std::vector<std::string> macs, statuses, afterAdds, prefill, addedVlans, afterDelete;
    {
        CXdslConfiguredFdbListDlg dlg;
        dlg.SetNeEntity(neId, &card);
        // The add dialog opens inside the click on Add and is modal, so its handler must be
        // registered before that click.
        router.On(IDD_CONFIGURED_FDB_LIST, [&](ui::Dialog& d) {
            macs = Column(d, L::kColMac);
            statuses = Column(d, L::kColStatus);
            auto* list = d.Item<ui::ListView>(IDC_LIST);
            // Nothing chosen: a new entry of the card, typed in whole.
            router.On(IDD_STATIC_MAC_SETTING, [](ui::Dialog& s) {
                // The port is chosen by the data attached to the item, not by its position in the
                // box. The VLAN 100 later shown for this entry confirms that it is port 322.
                EXPECT_TRUE(ui::test::Choose(s, IDC_SEL_PORT, s.Item<ui::ComboBox>(IDC_SEL_PORT)->FindItemData(22)));
                EXPECT_TRUE(ui::test::Type(s, IDC_FDB_VCI, "35"));
                // Typed with dashes, but the list must show it with colons.
                EXPECT_TRUE(ui::test::Type(s, IDC_FDB_MAC, "00-0f-00-00-00-01"));
                EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            // A row chosen: the new entry starts from it.
            ui::test::ClickCell(*list, 0, 0);
            // Registering the same template again replaces the handler of the first add.
            router.On(IDD_STATIC_MAC_SETTING, [&](ui::Dialog& s) {
                // Read before the MAC is typed over, while the fields still hold what the chosen
                // row supplied.
                prefill = {s.GetDlgItemText(IDC_FDB_VPI), s.GetDlgItemText(IDC_FDB_VCI),
                           s.GetDlgItemText(IDC_FDB_MAC)};
                // Only the MAC changes. The PVC stays the row's 0/35, which is why this entry too
                // is listed with VLAN 100.
                EXPECT_TRUE(ui::test::Type(s, IDC_FDB_MAC, "00:0f:00:00:00:02"));
                ui::test::SaveWindowPng(s, test::PicturePath("fdb-static-mac.png"));
                EXPECT_TRUE(ui::test::Click(s, ui::IDOK));
            });
            EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
            // Read from the list that is still open: both adds must appear without reopening it,
            // after the rows already there.
            afterAdds = Column(d, L::kColMac);
            addedVlans = Column(d, L::kColVlan);
            ui::test::SaveWindowPng(d, test::PicturePath("fdb-configured-list.png"));
            // The deny entry goes.
            const auto rows = Column(d, L::kColMac);
            // The row is found by its MAC, so the click doesn't rely on the list's order. A MAC
            // that isn't there would give the number of rows, one past the last.
            const int deny = static_cast<int>(std::find(rows.begin(), rows.end(), "00:0a:00:00:00:03") - rows.begin());
            ui::test::ClickCell(*list, deny, 0);
            EXPECT_TRUE(d.GetDlgItem(IDC_DELETE)->IsEnabled());
            EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
            // Cancelling undoes nothing: the adds and the delete were sent as they were made,
            // which the second dialog below relies on.
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    {
        // A new dialog has to read its rows from the NE, so what it shows is what was really
        // stored and not the first dialog's own copy.
        CXdslConfiguredFdbListDlg dlg;
        dlg.SetNeEntity(neId, &card);
        router.On(IDD_CONFIGURED_FDB_LIST, [&](ui::Dialog& d) {
            afterDelete = Column(d, L::kColMac);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
    EXPECT_EQ(macs, (std::vector<std::string>{"00:0a:00:00:00:02", "00:0a:00:00:00:03"}));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Static", "ACL Deny"}));
    EXPECT_EQ(prefill, (std::vector<std::string>{"0", "35", "00:0a:00:00:00:02"}));
    EXPECT_EQ(afterAdds, (std::vector<std::string>{"00:0a:00:00:00:02", "00:0a:00:00:00:03", "00:0f:00:00:00:01",
                                                   "00:0f:00:00:00:02"}));
    EXPECT_EQ(addedVlans, (std::vector<std::string>{"100", "200", "100", "100"})) << "the VLAN of the PVC";
    // Sorted because only the set of entries matters here, not the order in which the NE returns
    // them.
    std::sort(afterDelete.begin(), afterDelete.end());
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"00:0a:00:00:00:02", "00:0f:00:00:00:01", "00:0f:00:00:00:02"}))
        << "the adds and the delete reached the NE";
    // The whole message list is compared, so it also shows that neither add asked anything.
    EXPECT_EQ(router.messages, (std::vector<std::string>{"Are you sure to delete the data?"}));
}

// ---- access control ------------------------------------------------------------

TEST_F(FdbAdmission, APvcsMacsAreAddedAndDeletedFromTheListUnderTheCard)
{
    LogOn();
    using L = CXdslAccessControlListDlg;
    const CEntityRef card(ParentEntityIndex(kPortA));
    // The vector states gathers three readings in order: the PVC list as opened, the add dialog as
    // opened, and the PVC list after the add.
    std::vector<std::string> before, pvcLabel, states, after;
    CXdslAccessControlListDlg dlg;
    dlg.SetNeEntity(neId, &card);
    // Three modal dialogs nest here: the card's list, the list of one PVC, and the add. Each
    // handler registers the next one before the click that opens it.
    router.On(IDD_XDSL_ACL_LIST, [&](ui::Dialog& d) {
        before = Column(d, L::kColMac);
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 0);
        router.On(IDD_XDSL_PVC_ACL_LIST, [&](ui::Dialog& p) {
            // Appended rather than assigned, so the size check at the end proves that the PVC's
            // list opened exactly once.
            pvcLabel.push_back(p.GetDlgItemText(IDC_ACL_PVC));
            states.push_back(p.GetDlgItemText(IDC_ACL_STATE));
            // Turning the PVC's list to permit asks first.
            router.On(IDD_XDSL_ACL_ADD, [&](ui::Dialog& a) {
                states.push_back(a.GetDlgItemText(IDC_ACL_STATE));
                EXPECT_EQ(a.IsDlgButtonChecked(IDC_ACL_DENY), 1) << "the state the PVC has";
                EXPECT_TRUE(ui::test::Click(a, IDC_ACL_PERMIT));
                // Spaces between the octets are accepted as well; the list shows the MAC with
                // colons.
                EXPECT_TRUE(ui::test::Type(a, IDC_ACL_MAC, "00 10 00 00 00 01"));
                ui::test::SaveWindowPng(a, test::PicturePath("acl-add.png"));
                EXPECT_TRUE(ui::test::Click(a, ui::IDOK));
            });
            EXPECT_TRUE(ui::test::Click(p, IDC_ADD));
            states.push_back(p.GetDlgItemText(IDC_ACL_STATE));
            ui::test::SaveWindowPng(p, test::PicturePath("acl-pvc-list.png"));
            // The old deny entry goes.
            ui::test::ClickCell(*p.Item<ui::ListView>(IDC_LIST), 0, 0);
            // The first row is chosen again above, because a delete works on the selected row. The
            // entry added under the new state must be the one that stays.
            EXPECT_TRUE(ui::test::Click(p, IDC_DELETE));
            p.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        // Read after the inner dialog has closed: the card's list has to take over the PVC's
        // changes without being reopened.
        after = Column(d, L::kColMac);
        std::vector<std::string> state = Column(d, L::kColState);
        // One element means one row: the deny entry has gone and the PVC's only MAC now reads
        // permit.
        EXPECT_EQ(state, std::vector<std::string>{"permit"});
        ui::test::SaveWindowPng(d, test::PicturePath("acl-list.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(before, std::vector<std::string>{"00:0a:00:00:00:03"});
    ASSERT_EQ(pvcLabel.size(), 1u);
    // Only the VPI and VCI are looked for, so the wording of the port in front is left free. The
    // leading space keeps 18/40 from matching.
    EXPECT_NE(pvcLabel[0].find(" 8/40"), std::string::npos) << pvcLabel[0];
    EXPECT_EQ(states, (std::vector<std::string>{"Deny All Listed Source MACs", "Deny All Listed Source MACs",
                                                "Permit All Listed Source MACs"}));
    EXPECT_EQ(after, std::vector<std::string>{"00:10:00:00:00:01"});
    // The order is checked too: the change of state asks at the add, before the delete asks.
    EXPECT_EQ(router.messages,
              (std::vector<std::string>{"Are you sure to add this item?\nIt will results in all currently controlled "
                                        "MACs in this PVC being cleared.",
                                        "Are you sure to delete the data?"}));
}

TEST_F(FdbAdmission, TheListSortsByPvcAndModifyRebuildsOnlyThatPvcsRows)
{
    // Besides the data file's deny entry on 323 8/40: two MACs of 322 0/35,
    // one of 323 0/35 and one of 323 0/33.
    std::string rows;
    // Each tuple gives the PVC as port.VPI.VCI, the last octet of the MAC, the VLAN and the
    // action. Action 5 is listed as permit and 4 as deny.
    for (const auto& [pvc, last, vlan, action] : std::vector<std::tuple<std::string, int, int, int>>{
             {"322.0.35", 1, 100, 5}, {"322.0.35", 2, 100, 5}, {"323.0.35", 4, 300, 4}, {"323.0.33", 5, 300, 4}}) {
        // The row index is the PVC followed by the six octets of the MAC in decimal. 32 is 0x20,
        // so 0.32.0.0.0.1 is 00:20:00:00:00:01.
        const std::string at = "." + pvc + ".0.32.0.0.0." + std::to_string(last);
        // An entry takes two lines, one for the VLAN and one for the action; the shared index
        // makes them one row.
        rows += "ent.2.1.9.4.1.2" + at + " INTEGER rw " + std::to_string(vlan) + "\n";
        rows += "ent.2.1.9.4.1.3" + at + " INTEGER rw " + std::to_string(action) + "\n";
    }
    LogOn(rows);
    using L = CXdslAccessControlListDlg;
    std::vector<std::string> byVpi, afterModify, rebuilt;
    CXdslAccessControlListDlg dlg;
    const CEntityRef card(ParentEntityIndex(kPortA));
    dlg.SetNeEntity(neId, &card);
    router.On(IDD_XDSL_ACL_LIST, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        ui::test::ClickHeader(*list, L::kColVpi);
        // Read after the header click, since this order decides which row the next click hits: row
        // 1 is 00:20:00:00:00:01, behind the entry on 323 0/33.
        byVpi = Column(d, L::kColMac);
        // The first MAC of 322 0/35 leaves its PVC's list.
        ui::test::ClickCell(*list, 1, 0);
        router.On(IDD_XDSL_PVC_ACL_LIST, [](ui::Dialog& p) {
            ui::test::ClickCell(*p.Item<ui::ListView>(IDC_LIST), 0, 0);
            EXPECT_TRUE(ui::test::Click(p, IDC_DELETE));
            p.EndDialog(ui::IDCANCEL);
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        // Joining MAC, state and VLAN makes each comparison cover a whole row, so a MAC that
        // picked up another PVC's state or VLAN in the rebuild would show.
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            afterModify.push_back(row[L::kColMac] + " " + row[L::kColState] + " " + row[L::kColVlan]);
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // VPI, then VCI before port: 323 0/33 ahead of 322 0/35.
    EXPECT_EQ(byVpi, (std::vector<std::string>{"00:20:00:00:00:05", "00:20:00:00:00:01", "00:20:00:00:00:02",
                                               "00:20:00:00:00:04", "00:0a:00:00:00:03"}));
    std::sort(afterModify.begin(), afterModify.end());
    // Four of the five rows remain. Only the deleted MAC is missing; its neighbour on 322 0/35 and
    // the three rows of port 323 keep their values.
    EXPECT_EQ(afterModify, (std::vector<std::string>{"00:0a:00:00:00:03 deny 200", "00:20:00:00:00:02 permit 100",
                                                     "00:20:00:00:00:04 deny 300", "00:20:00:00:00:05 deny 300"}));
}

TEST_F(FdbAdmission, APvcListsAtMostEightMacs)
{
    std::string rows;
    // The octets 0.16.0.0.1 and i give 00:10:00:00:01:01 to 00:10:00:00:01:08, none of which is
    // the data file's own MAC on this PVC.
    for (int i = 1; i <= 8; ++i) {
        const std::string at = ".323.8.40.0.16.0.0.1." + std::to_string(i);
        rows += "ent.2.1.9.4.1.2" + at + " INTEGER rw 200\nent.2.1.9.4.1.3" + at + " INTEGER rw 5\n";
    }
    LogOn(rows);
    std::vector<bool> addEnabled;
    CXdslVcVlanAccessControlListDlg dlg;
    // This list belongs to one PVC, so it is given the port itself and not the card, and the VPI
    // and VCI through SetPvc.
    const CEntityRef port(kPortB);
    dlg.SetNeEntity(neId, &port);
    dlg.SetAccessMode(kAccessModify);
    dlg.SetPvc(8, 40);
    router.On(IDD_XDSL_PVC_ACL_LIST, [&](ui::Dialog& d) {
        // The data file's deny entry and these eight: nine rows, no add.
        addEnabled.push_back(d.GetDlgItem(IDC_ADD)->IsEnabled());
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        addEnabled.push_back(d.GetDlgItem(IDC_ADD)->IsEnabled());
        // The first row is selected anew, since the one chosen before has been deleted.
        ui::test::ClickCell(*d.Item<ui::ListView>(IDC_LIST), 0, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        addEnabled.push_back(d.GetDlgItem(IDC_ADD)->IsEnabled());
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // Nine rows, then eight, then seven: a full list of eight still offers no add, and only the
    // second delete makes room for one.
    EXPECT_EQ(addEnabled, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(dlg.Changed());
    // Nine less the two deletes. The MACs and the changed flag must outlive the dialog, even
    // though it was closed with Cancel.
    EXPECT_EQ(dlg.Macs().size(), 7u);
}

// ---- server mode ---------------------------------------------------------------

TEST_F(FdbAdmission, InServerModeTheFdbDialogsAreRefusedAndTheCheckFails)
{
    router.AcceptMessages();
    // A server login takes the place of LogOn, which logs in directly, so the NE is looked up here
    // again.
    LogInServer();
    ASSERT_NE(Client().FirstNe(), nullptr);
    neId = static_cast<int>(Client().FirstNe()->neId);
    std::vector<std::vector<std::string>> seen;
    // Runs one dialog and stores the messages it raised as the next element of seen. Clearing the
    // router's list first keeps them apart, and the final checks rely on the order of the three
    // calls.
    const auto run = [&](CKDialog& dlg, int templateId, std::function<void(ui::Dialog&)> act) {
        router.messages.clear();
        router.On(templateId, [&](ui::Dialog& d) {
            act(d);
            // The step passed in may have ended the dialog already; one that is still open must be
            // closed or DoModal would not return.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
        seen.push_back(router.messages);
    };
    // For the two dialogs whose refusal must come without the user doing anything in them.
    const auto nothing = [](ui::Dialog&) {};
    const CEntityRef port(10101);
    {
        CXdslConfiguredFdbListDlg dlg;
        dlg.SetNeEntity(neId, &port);
        run(dlg, IDD_CONFIGURED_FDB_LIST, nothing);
    }
    {
        CXdslStaticMacSettingDlg dlg;
        dlg.SetNeEntity(neId, &port);
        dlg.SetAccessMode(kAccessAdd);
        run(dlg, IDD_STATIC_MAC_SETTING, nothing);
    }
    // Both flags start as true, the value the checks reject, so the test fails if the handler
    // never runs.
    bool added = true;
    bool okOffered = true;
    std::string okTip;
    {
        // The server serves the access-control tables but not the check:
        // OK says why, and reached all the same (Enter) sends nothing.
        CXdslAccessControlDlg dlg;
        dlg.SetNeEntity(neId, &port);
        dlg.SetAccessMode(kAccessAdd);
        dlg.SetPvc(10101, 8, 35, kAclDeny);
        run(dlg, IDD_XDSL_ACL_ADD, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Type(d, IDC_ACL_MAC, "00:11:00:00:00:01"));
            okOffered = d.GetDlgItem(ui::IDOK)->IsEnabled();
            okTip = d.GetDlgItem(ui::IDOK)->GetToolTip();
            // The command goes straight to the dialog instead of through a click, because the
            // button is disabled and Enter can still deliver it.
            d.SendCommand(ui::IDOK, ui::BN_CLICKED);
            added = d.IsEnded();
        });
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::vector<std::string>{"No privilege"});
    EXPECT_EQ(seen[1], std::vector<std::string>{"No privilege"});
    EXPECT_FALSE(okOffered);
    EXPECT_EQ(okTip, "Not in server mode: the server does not serve the check this change must pass");
    // Exactly one message: the add stops at the error and no question is asked along the way.
    EXPECT_EQ(seen[2], std::vector<std::string>{"Fail to update data:\n\nNot in server mode: the server does not serve this table"});
    EXPECT_FALSE(added);
}

} // namespace
} // namespace ovram
