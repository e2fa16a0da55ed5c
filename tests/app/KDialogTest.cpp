// The dialog base: checks that close a dialog with their reason, the caption
// builder, the hint line with outlined controls, the chain of active dialogs,
// scaling to the dialog font and the repair of short combo boxes.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/NeRecord.h"
#include "kit/KDialog.h"
#include "kit/MessageBoxDlg.h"
#include "kit/MessageOps.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"

namespace ovram {
namespace {

using ui::CBN_DROPDOWN;
using ui::Color;
using ui::Dialog;
using ui::IDCANCEL;
using ui::IDOK;
using ui::Image;
using ui::Rect;
using ui::Window;
using test::BaseHostFixture;
using test::kTestFunction;

// These numbers must agree with the template text below: 9700 is the "NE Settings" dialog and 9701
// to 9703 are its name edit, its combo and its rate edit. The compiler does not check the match,
// so renumber both together.
constexpr int kIdd = 9700;
constexpr int kName = 9701;
constexpr int kKind = 9702;
constexpr int kRate = 9703;

// The fixture parses this text before a test runs, and a dialog class picks its template by
// number. Some measures matter to the tests: combo 9702 is only 10 units high, which the combo box
// test needs as its starting point, and edit 9721 is READONLY while its neighbours are not.
constexpr const char* kTemplates = R"(
DIALOG 9700 200 90 "NE Settings"
  STATIC -1 "Name:" 7 9 30 8
  EDIT 9701 "" 40 7 100 12
  COMBO 9702 "" 40 24 100 10
  EDIT 9703 "" 40 40 60 12
  BUTTON 1 "OK" 90 74 50 14 DEFAULT
  BUTTON 2 "Cancel" 143 74 50 14
END
DIALOG 9705 120 40 "VPI"
  EDIT 9706 "" 7 7 40 12
  SPIN 9707 "" 47 7 10 12
  BUTTON 1 "OK" 63 22 50 14 DEFAULT
END
DIALOG 9710 160 60 "Port"
  RADIO 9711 "Auto" 7 7 40 10 GROUP
  RADIO 9712 "Half" 50 7 40 10
  RADIO 9713 "Full" 93 7 40 10
  COMBO 9714 "" 7 22 100 10
  CHECKBOX 9715 "Telnet" 7 40 40 10
  CHECKBOX 9716 "SNMP" 50 40 40 10
  BUTTON 1 "OK" 103 40 50 14 DEFAULT
END
DIALOG 9730 200 80 "Entry"
  EDIT 9731 "" 7 7 80 12
  COMBO 9732 "" 7 22 100 10
  CHECKBOX 9733 "Enabled" 7 37 60 10
  EDIT 9734 "" 7 50 40 12 NUMBER
  BUTTON 1 "OK" 143 60 50 14 DEFAULT
  BUTTON 2 "Cancel" 143 43 50 14
END
DIALOG 9720 160 70 "Management"
  EDIT 9721 "" 7 7 80 12 READONLY
  EDIT 9722 "" 7 22 80 12
  EDIT 9723 "" 7 37 30 12 NUMBER
  SPIN 9724 "" 37 37 10 12
  BUTTON 1 "OK" 103 52 50 14 DEFAULT
  BUTTON 2 "Cancel" 103 35 50 14
END
)";

// A dialog that declares what the dialogs of the program declare: the base
// checks it at open.
class CheckedDlg : public CKDialog {
public:
    // The default contract asks only for the right on the test function, with the letter chosen by
    // the access mode. Tests that need an NE, a port or a user class pass their own contract.
    explicit CheckedDlg(const DialogContract& contract = {.open = ByMode(kTestFunction)}) : CKDialog(kIdd)
    {
        // The contract has to be in place before DoModal, because the base tests it in its
        // OnInitDialog.
        SetContract(contract);
    }
    // These two flags tell how far the start-up came: reachedEnd is set once the base has let the
    // dialog in, firstShown once the first-show hook has run. Both stay false in a dialog refused
    // at open.
    bool reachedEnd = false;
    bool firstShown = false;

protected:
    bool OnInitDialog() override
    {
        // The base's answer decides. On false the derived start-up must stop at once, so
        // reachedEnd stays false for a refused dialog, and the tests read that as proof that
        // nothing after the checks ran.
        if (!CKDialog::OnInitDialog())
            return false;
        reachedEnd = true;
        return true;
    }
    void OnFirstShowHook() override { firstShown = true; }
};

// A dialog without checks of its own.
class PlainDlg : public CKDialog {
public:
    // It sets no contract, so it opens for whichever user is logged in and can serve as the opener
    // of a dialog under test. It shares template kIdd with CheckedDlg, so a router handler for
    // kIdd can meet either of them.
    PlainDlg() : CKDialog(kIdd) {}
};

// A dialog whose first act is typing a name.
class NameDlg : public CKDialog {
public:
    NameDlg() : CKDialog(kIdd) { SetFocusAtFirstShow(kName); }
};

// The test framework builds a new fixture object for each test, so the host's settings and login
// and the router's handlers do not carry over from one test to the next. Within one test they do
// carry over, which is why loops over cases set again what a case depends on.
class KDialogTest : public ::testing::Test {
protected:
    void SetUp() override { test::ParseTemplates(kTemplates); }
    BaseHostFixture host;
    test::ModalRouter router;
};

// Functions the manager of the fixture holds no letter of, and the same
// with the test function (which it may modify) among them.
constexpr PrivilegeFunction kOthers[] = {PrivilegeFunction::Nes, PrivilegeFunction::Locations};
// The test function stands in the middle, so a dialog opens on this list only if the search goes
// on past a first function the user has no right to. With kOthers in its place the manager is
// refused in the same mode.
constexpr PrivilegeFunction kOthersAndTest[] = {PrivilegeFunction::Nes, kTestFunction, PrivilegeFunction::Locations};

// The small family's card (put into slot 1 of NE 7 below) takes this class
// at its port positions; another class it does not take.
constexpr std::uint8_t kCardPortClass = 0x40;
constexpr std::uint8_t kOtherPortClass = 0x43;
// With the class the card takes, these three entities give three different outcomes for an admin
// on NE 7: the port of slot 1 opens, the card itself is an "Internal error" because it is no port,
// and the port of the empty slot 2 is an "Unknown entity type".
constexpr std::uint32_t kCardInSlot1 = 10100;
constexpr std::uint32_t kPortOfSlot1 = 10101;
constexpr std::uint32_t kPortOfEmptySlot2 = 10201;

TEST_F(KDialogTest, ARefusedDialogClosesAndLeavesItsReasonInTheOpenersHintLine)
{
    // ByMode lets the access mode choose the letter asked for. The manager shows the effect:
    // modify opens, add is refused because it asks for 'c', and the unlisted mode 8 falls back to
    // 'q' and opens.
    const OpenRight byMode = ByMode(kTestFunction);
    // Only the letters of the mode: the right is asked of the any-of functions.
    OpenRight lettersOnly = byMode;
    // With checked off, the open right is not tested on its own function; it only supplies the
    // letters for the openAnyOf list. With it on, both tests must pass: a manager with ByMode(Nes)
    // and kOthersAndTest is refused, although the list alone would let him in.
    lettersOnly.checked = false;
    // One row is a login, an access mode, a contract and the context the dialog is given, with the
    // expected refusal text. An entity of 0 means that no entity is passed, which under a port
    // class ends in "Internal error" just like an entity that is no port.
    struct Case {
        const char* user;
        int userClass;
        std::uint8_t mode;
        DialogContract contract;
        int ne;
        int location;
        const char* refusal; // null: the dialog opens
        std::uint32_t entity = 0;
    };
    // The card has to be in NE 7 before the rows run, since the port class is checked against the
    // card found in the port's slot. Slot 2 is left empty for the "Unknown entity type" row.
    SetEntityType(host.data.FindNe(7), kCardInSlot1, 100, 100);
    const DialogContract cardPort{.open = byMode, .needs = Needs::Ne, .portClass = kCardPortClass};
    // Rows with two faults pin the order of the checks. A viewer on NE 12345 gets "No privilege"
    // while an admin there gets "Unknown NE", so the right comes before the NE; an admin with a
    // card entity on NE 12345 also gets "Unknown NE", so the NE comes before the entity. For
    // userClassAtMost a smaller class is the stronger one: 1 lets in admin (0) and manager (1), 0
    // turns the manager away.
    const Case cases[] = {
        {"admin", 0, kAccessAdd, {.open = byMode}, 0, 0, nullptr},
        {"manager", 1, kAccessModify, {.open = byMode}, 0, 0, nullptr},
        {"manager", 1, kAccessAdd, {.open = byMode}, 0, 0, "No privilege"}, // create asks for 'c'
        {"manager", 1, 8, {.open = byMode}, 0, 0, nullptr},                 // any other mode asks for 'q'
        {"viewer", 2, kAccessShow, {.open = byMode}, 0, 0, "No privilege"},
        {"manager", 1, kAccessShow, {.open = Always(kTestFunction, access::kExecute)}, 0, 0, "No privilege"},
        {"manager", 1, kAccessModify, {.open = {kTestFunction, 'q', 'd', 'c'}}, 0, 0, "No privilege"},
        {"manager", 1, kAccessShow, {.open = byMode, .userClassAtMost = 1}, 0, 0, nullptr},
        {"admin", 0, kAccessShow, {.open = byMode, .userClassAtMost = 1}, 0, 0, nullptr},
        {"manager", 1, kAccessShow, {.open = byMode, .userClassAtMost = 0}, 0, 0, "No privilege"},
        {"viewer", 2, kAccessShow, kChecksNothingAtOpen, 0, 0, nullptr},
        // The mode's letter on any one of several functions.
        {"manager", 1, kAccessShow, {.open = lettersOnly, .openAnyOf = kOthersAndTest}, 0, 0, nullptr},
        {"manager", 1, kAccessModify, {.open = lettersOnly, .openAnyOf = kOthersAndTest}, 0, 0, nullptr},
        {"manager", 1, kAccessAdd, {.open = lettersOnly, .openAnyOf = kOthersAndTest}, 0, 0, "No privilege"},
        {"manager", 1, kAccessShow, {.open = lettersOnly, .openAnyOf = kOthers}, 0, 0, "No privilege"},
        {"admin", 0, kAccessShow, {.open = lettersOnly, .openAnyOf = kOthers}, 0, 0, nullptr},
        {"viewer", 2, kAccessShow, {.open = lettersOnly, .openAnyOf = kOthersAndTest}, 0, 0, "No privilege"},
        // Both asked: the open right and any one of the others.
        {"manager", 1, kAccessShow, {.open = byMode, .openAnyOf = kOthersAndTest}, 0, 0, nullptr},
        {"manager", 1, kAccessShow, {.open = byMode, .openAnyOf = kOthers}, 0, 0, "No privilege"},
        {"manager", 1, kAccessShow, {.open = ByMode(PrivilegeFunction::Nes), .openAnyOf = kOthersAndTest}, 0, 0,
         "No privilege"},
        {"manager", 1, kAccessShow, {.open = lettersOnly, .openAnyOf = kOthersAndTest, .needs = Needs::Ne}, 12345, 0,
         "Unknown NE"},
        // The context, checked after the right.
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::Ne}, 7, 0, nullptr},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::Ne}, 12345, 0, "Unknown NE"},
        {"viewer", 2, kAccessShow, {.open = byMode, .needs = Needs::Ne}, 12345, 0, "No privilege"},
        {"admin", 0, kAccessAdd, {.open = byMode, .needs = Needs::NeUnlessAdding}, 12345, 0, nullptr},
        {"admin", 0, kAccessModify, {.open = byMode, .needs = Needs::NeUnlessAdding}, 12345, 0, "Unknown NE"},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::Location}, 0, 2, nullptr},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::Location}, 0, 99, "Unknown location"},
        {"admin", 0, kAccessAdd, {.open = byMode, .needs = Needs::LocationUnlessAdding}, 0, 99, nullptr},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::ChosenLocation}, 0, 0, nullptr},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::ChosenLocation}, 0, 99, "Unknown location"},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::User}, 0, 0, "Unknown user"},
        // The entity a port of a card that takes the class there, checked
        // after the right and the NE.
        {"admin", 0, kAccessShow, cardPort, 7, 0, nullptr, kPortOfSlot1},
        {"viewer", 2, kAccessShow, cardPort, 7, 0, "No privilege", kCardInSlot1},
        {"admin", 0, kAccessShow, cardPort, 12345, 0, "Unknown NE", kCardInSlot1},
        {"admin", 0, kAccessShow, cardPort, 7, 0, "Internal error", kCardInSlot1},
        {"admin", 0, kAccessShow, cardPort, 7, 0, "Internal error", 0},
        {"admin", 0, kAccessShow, cardPort, 7, 0, "Unknown entity type", kPortOfEmptySlot2},
        {"admin", 0, kAccessShow, {.open = byMode, .needs = Needs::Ne, .portClass = kOtherPortClass}, 7, 0,
         "Entity type is wrong", kPortOfSlot1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " mode " + std::to_string(c.mode) + " NE " + std::to_string(c.ne) +
                     " location " + std::to_string(c.location) + " entity " + std::to_string(c.entity));
        // The login stays in the host between rows, so it is renewed before either dialog opens.
        host.LogIn(c.user, c.userClass);
        PlainDlg opener;
        int inner = 0;
        std::string hint;
        bool innerReached = false;
        // Two dialogs of the same template are nested here. This handler runs for the opener and
        // opens the dialog under test from inside it, so that a shown dialog exists whose hint
        // line can take the refusal.
        router.On(kIdd, [&](Dialog&) {
            CheckedDlg dlg(c.contract);
            dlg.SetAccessMode(c.mode);
            const CEntityRef entity(c.entity);
            dlg.SetNeEntity(c.ne, c.entity != 0 ? &entity : nullptr);
            dlg.SetLocationId(c.location);
            // Only a dialog expected to open needs a handler to close it. A refused one ends
            // itself with IDCANCEL during its start-up.
            if (c.refusal == nullptr)
                router.OnOpen(kIdd, [](Dialog& d) { d.EndDialog(IDOK); });
            // Mode, NE, entity and location are set before this call because the checks at open
            // read them. The call returns only when the inner dialog has closed, so the lines
            // after it see the opener as it is left behind.
            inner = dlg.DoModal();
            innerReached = dlg.reachedEnd;
            hint = opener.GetHintText();
            // Whether the inner dialog was refused or closed with OK, it must have taken itself
            // off the chain of active dialogs. Otherwise later messages would go to a dialog that
            // no longer exists.
            EXPECT_EQ(CKDialog::GetActiveDialog(), &opener);
            opener.EndDialog(IDOK);
        });
        // The values compared below are filled in by the opener's handler. If the opener did not
        // open, they would still hold their starting values, so the test stops here instead of
        // going on.
        ASSERT_EQ(opener.DoModal(), IDOK);
        EXPECT_EQ(inner, c.refusal == nullptr ? IDOK : IDCANCEL);
        EXPECT_EQ(innerReached, c.refusal == nullptr) << "a refused dialog's own start-up does not run";
        EXPECT_EQ(hint, c.refusal == nullptr ? "" : c.refusal);
    }
}

// The counterpart of the case with an opener: no dialog is on screen whose hint line could take
// the text, so the same refusal comes up in the message dialog. The handler must read the text
// before it ends the box.
TEST_F(KDialogTest, WithoutAShownDialogTheRefusalOpensTheMessageDialog)
{
    host.LogIn("viewer", 2);
    std::string shown;
    router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
        shown = box.GetDlgItemText(IDC_INFO_TEXT);
        box.EndDialog(IDOK);
    });
    CheckedDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "No privilege");
    EXPECT_EQ(CKDialog::GetActiveDialog(), nullptr);
}

// The order at risk is this: the start-up refuses, the message box opens from within it and pumps
// events, and a pending first show fires although the dialog is about to close. Pumping for 200 ms
// inside the box gives such a first show time to arrive.
TEST_F(KDialogTest, ARefusedDialogDoesNotStartWhileItsRefusalIsOnScreen)
{
    // The refusal's box runs its own event loop, long enough for the first
    // show to fall due: a dialog about to close must not read in it.
    host.LogIn("viewer", 2);
    CheckedDlg dlg;
    router.OnOpen(IDD_MESSAGE_BOX, [](Dialog& box) {
        test::Pump(200);
        box.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.firstShown);
    // A dialog let in still starts.
    host.LogIn("admin", 0);
    // This half is the control. It shows that the first-show hook does fire for a dialog that is
    // let in, so the false above comes from the refusal and not from a hook that never runs.
    CheckedDlg let;
    router.On(kIdd, [&](Dialog& d) {
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(let.DoModal(), IDOK);
    EXPECT_TRUE(let.firstShown);
}

TEST_F(KDialogTest, ADialogWhoseNeIsGoneClosesWithUnknownNe)
{
    std::string shown;
    router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
        shown = box.GetDlgItemText(IDC_INFO_TEXT);
        box.EndDialog(IDOK);
    });
    // No login is made here. The right is checked before the NE, so reaching "Unknown NE" relies
    // on the fixture's initial user holding the right on the test function.
    CheckedDlg dlg({.open = ByMode(kTestFunction), .needs = Needs::Ne});
    dlg.SetNeEntity(12345);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "Unknown NE");
}

TEST_F(KDialogTest, ADialogOfOnePortOpenedOnAnotherEntitySaysInternalErrorInABox)
{
    // Another entity is the opener's mistake, not a refusal of the user:
    // it is said in a box, and an add (which makes the port's record) needs
    // no port.
    const EntityAddress port = MakeEntityAddress(1, 1, 3, 2, 0);
    // The same address as the port with the port position set to 0, which makes it an address of a
    // shallower level. The rule looks at that level, held in count, to tell a port from something
    // else.
    const EntityAddress card = MakeEntityAddress(1, 1, 3, 0, 0);
    // Guards the test data: if the address were not of port level, the rows expected to open would
    // fail for a reason that has nothing to do with the dialog.
    ASSERT_EQ(port.count, kLevelPort);
    struct Case {
        std::uint8_t mode;
        EntityAddress entity;
        bool opens;
    };
    // The card is refused for modify and show but accepted for add, while the port opens in both
    // modes tried with it. Adding is thus the one mode here in which the entity's level does not
    // matter.
    const Case cases[] = {
        {kAccessModify, port, true},
        {kAccessShow, port, true},
        {kAccessModify, card, false},
        {kAccessShow, card, false},
        {kAccessAdd, card, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.entity.count));
        CheckedDlg dlg({.open = ByMode(kTestFunction), .needs = Needs::NePortUnlessAdding});
        std::string shown;
        // The handler follows the expected outcome: the dialog itself is closed with OK if it
        // should open, otherwise the message box is read and closed. In the second case the dialog
        // ends on its own with IDCANCEL.
        if (c.opens)
            router.On(kIdd, [](Dialog& d) { d.EndDialog(IDOK); });
        else
            router.OnOpen(IDD_MESSAGE_BOX, [&](Dialog& box) {
                shown = box.GetDlgItemText(IDC_INFO_TEXT);
                box.EndDialog(IDOK);
            });
        const CEntityRef entity(&c.entity);
        dlg.SetAccessMode(c.mode);
        dlg.SetNeEntity(7, &entity);
        EXPECT_EQ(dlg.DoModal(), c.opens ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.reachedEnd, c.opens);
        EXPECT_EQ(shown, c.opens ? "" : "Internal error");
    }
}

TEST_F(KDialogTest, AWrappingSpinStepsPastOneEndOfItsFieldOntoTheOther)
{
    struct Vpi {
        std::int32_t vpi = 0;
    };
    class VpiDlg : public CKDialog {
    public:
        VpiDlg() : CKDialog(9705)
        {
            // The field table ties control 9706 to the member, with spin 9707 as its partner and
            // wrap switched on. It is static, so it outlives the constructor and is shared by the
            // objects of this class; the record it is bound to belongs to the single dialog.
            // Members are already constructed when the constructor's body runs, so binding value
            // here is valid.
            static const Field<Vpi> kFields[] = {
                {9706, &Vpi::vpi, field::Range{.min = 0, .max = 255, .spin = 9707, .wrap = true}}};
            BindFields(value, kFields);
        }
        Vpi value;
    };
    struct Step {
        int from;
        int delta;
        int to;
    };
    // The range is 0 to 255. One step up from 255 lands on 0 and one step down from 0 lands on
    // 255, while the two steps from 7 give 8 and 6, showing that wrapping happens only at the
    // ends.
    const Step steps[] = {{255, 1, 0}, {0, -1, 255}, {7, 1, 8}, {7, -1, 6}};
    std::vector<int> reached;
    VpiDlg dlg;
    router.On(dlg.GetTemplateId(), [&](Dialog& d) {
        auto* spin = dlg.Item<ui::SpinControl>(9707);
        ASSERT_NE(spin, nullptr);
        for (const Step& s : steps) {
            // The position is set anew before each step, so a step does not depend on where the
            // one before it ended.
            spin->SetPos(s.from);
            ui::test::Step(*spin, s.delta);
            reached.push_back(spin->GetPos());
        }
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    std::vector<int> expected;
    for (const Step& s : steps)
        expected.push_back(s.to);
    EXPECT_EQ(reached, expected);
}

// A radio group and a combo of values show the member's value and write back
// what the person chose; a value read that neither offers is shown as none
// checked, or as its number, and goes back as read unless the person picks.
TEST_F(KDialogTest, ARadioGroupAndAComboOfValuesWriteBackOnlyWhatThePersonChose)
{
    struct PortRecord {
        std::uint8_t duplex = 0;
        std::int32_t speed = 0;
    };
    // The order of this array follows the order of the buttons: 9711 stands for 4, 9712 for 2 and
    // 9713 for 1. A duplex read as 2 therefore checks the middle button, and clicking the last one
    // writes 1. Reordering either side alone would change the values written.
    static constexpr std::int64_t kDuplex[] = {4, 2, 1};
    static constexpr field::Option kSpeeds[] = {{10, "10 Mbit/s"}, {100, "100 Mbit/s"}, {1000, "1 Gbit/s"}};
    class PortDlg : public CKDialog {
    public:
        PortDlg() : CKDialog(9710)
        {
            static const Field<PortRecord> kFields[] = {
                {9711, &PortRecord::duplex, field::Radio{kDuplex}},
                {9714, &PortRecord::speed, field::Values{kSpeeds}},
            };
            BindFields(record, kFields);
        }
        PortRecord record;
    };
    struct Case {
        PortRecord read;
        int clickRadio; // a button's id, 0: none
        int chooseSpeed; // an entry's index, -1: none
        int checkedShown; // the button shown checked, 0: none
        const char* speedShown;
        PortRecord written;
    };
    // The rows with 7 and 55 read values that no button and no entry offers. Left alone, both go
    // back unchanged. In the last row entry 0 still means 10 Mbit/s, so the extra entry "55" does
    // not push the offered ones out of their places.
    const Case cases[] = {
        {{2, 100}, 0, -1, 9712, "100 Mbit/s", {2, 100}},
        {{2, 100}, 9713, 2, 9712, "100 Mbit/s", {1, 1000}},
        {{7, 55}, 0, -1, 0, "55", {7, 55}},
        {{7, 55}, 9711, 0, 0, "55", {4, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "read " << int{c.read.duplex} << "/" << c.read.speed);
        PortDlg dlg;
        dlg.record = c.read;
        // Starts at -1 and not at 0, because 0 is a valid result meaning that no button is
        // checked. A handler that never ran thus cannot pass for an empty group.
        int checked = -1;
        std::string speed;
        int entries = 0;
        router.On(dlg.GetTemplateId(), [&](Dialog& d) {
            checked = 0;
            for (int id : {9711, 9712, 9713})
                if (d.IsDlgButtonChecked(id))
                    checked = id;
            auto* combo = d.Item<ui::ComboBox>(9714);
            speed = combo->GetLBText(combo->GetCurSel());
            entries = combo->GetCount();
            if (c.clickRadio != 0)
                ui::test::Click(d, c.clickRadio);
            if (c.chooseSpeed >= 0)
                ui::test::Choose(d, 9714, c.chooseSpeed);
            // What is shown was recorded before the clicks; OK then makes the dialog write its
            // fields back into the record. The record is therefore compared only after DoModal has
            // returned.
            ui::test::Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(checked, c.checkedShown);
        EXPECT_EQ(speed, c.speedShown);
        // The number of a value outside the list is one entry more.
        EXPECT_EQ(entries, std::string(c.speedShown) == "55" ? 4 : 3);
        EXPECT_EQ(int{dlg.record.duplex}, int{c.written.duplex});
        EXPECT_EQ(dlg.record.speed, c.written.speed);
    }
}

// A shown member, an address typed as text and a netmask edited as its prefix
// length: the shown text never goes back; an address or a length the person
// typed does; a text that is no address refuses OK with nothing written; a
// mask no length gives goes back as read unless the person changes its length.
TEST_F(KDialogTest, ShownAddressAndPrefixFieldsWriteBackOnlyWhatThePersonTyped)
{
    struct IpRecord {
        std::uint32_t upTime = 0;
        std::uint8_t address[4] = {};
        std::uint8_t mask[4] = {};
    };
    class IpDlg : public CKDialog {
    public:
        IpDlg() : CKDialog(9720)
        {
            // Three kinds of field side by side. Shown only formats the member, here as "93784 s",
            // and has no way back; AddressText turns four bytes into dotted text and parses them
            // again; Prefix shows a mask as a length and is given spin 9724.
            static const Field<IpRecord> kFields[] = {
                {9721, &IpRecord::upTime,
                 field::Shown<std::uint32_t>{[](const std::uint32_t& s) { return std::to_string(s) + " s"; }}},
                {9722, &IpRecord::address, field::AddressText{}},
                {9723, &IpRecord::mask, field::Prefix{9724}},
            };
            BindFields(record, kFields);
        }
        IpRecord record;
    };
    using Quad = std::array<std::uint8_t, 4>;
    struct Case {
        const char* what;
        Quad readMask;
        std::vector<std::pair<int, const char*>> typed;
        const char* prefixShown;
        const char* refusal; // empty: OK passes
        Quad address;        // as written, or as kept when refused
        Quad mask;
    };
    const Case cases[] = {
        {"nothing typed", {255, 255, 255, 0}, {}, "24", "", {10, 0, 0, 5}, {255, 255, 255, 0}},
        {"every field typed", {255, 255, 255, 0}, {{9721, "1 s"}, {9722, "192.168.7.9"}, {9723, "25"}}, "24", "",
         {192, 168, 7, 9}, {255, 255, 255, 128}},
        {"a mask no length gives, left", {255, 0, 255, 0}, {}, "8", "", {10, 0, 0, 5}, {255, 0, 255, 0}},
        {"a mask no length gives, retyped", {255, 0, 255, 0}, {{9723, "16"}}, "8", "", {10, 0, 0, 5},
         {255, 255, 0, 0}},
        {"an address cut short", {255, 255, 255, 0}, {{9722, "10.0.0"}, {9723, "16"}}, "24", "Format error",
         {10, 0, 0, 5}, {255, 255, 255, 0}},
        {"an address past 255", {255, 255, 255, 0}, {{9722, "10.0.0.256"}}, "24", "Format error", {10, 0, 0, 5},
         {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IpDlg dlg;
        dlg.record.upTime = 93784;
        const Quad read{10, 0, 0, 5};
        std::memcpy(dlg.record.address, read.data(), 4);
        std::memcpy(dlg.record.mask, c.readMask.data(), 4);
        std::string upTime, address, prefix, hint;
        bool addressFocused = false;
        router.On(dlg.GetTemplateId(), [&](Dialog& d) {
            upTime = d.GetDlgItemText(9721);
            address = d.GetDlgItemText(9722);
            prefix = d.GetDlgItemText(9723);
            // The texts are set from code, so even the read-only field 9721 can be given "1 s".
            // The record must still keep 93784, since a shown field is not read back.
            for (const auto& [id, text] : c.typed)
                d.SetDlgItemText(id, text);
            ui::test::Click(d, IDOK);
            // A dialog that accepted OK has ended and has nothing more to show. After a refusal it
            // is still open, so the hint and the focus can be read before it is cancelled to let
            // DoModal return.
            if (d.IsEnded())
                return;
            hint = dlg.GetHintText();
            addressFocused = d.GetDlgItem(9722)->HasFocus();
            d.EndDialog(IDCANCEL);
        });
        const int ended = dlg.DoModal();
        EXPECT_EQ(upTime, "93784 s");
        EXPECT_EQ(address, "10.0.0.5");
        EXPECT_EQ(prefix, c.prefixShown);
        EXPECT_EQ(ended, *c.refusal == '\0' ? IDOK : IDCANCEL);
        EXPECT_EQ(hint, c.refusal);
        EXPECT_EQ(addressFocused, *c.refusal != '\0');
        EXPECT_EQ(dlg.record.upTime, 93784u);
        // Plain arrays cannot be compared by value with ==, so the bytes are copied into a
        // std::array first.
        EXPECT_EQ(Quad(std::to_array(dlg.record.address)), c.address);
        EXPECT_EQ(Quad(std::to_array(dlg.record.mask)), c.mask);
    }
}

// A check box of bits shows whether all of its bits are set and writes back
// its own bits alone: the member's other bits go back as they were read.
TEST_F(KDialogTest, ACheckBoxOfBitsSetsAndClearsItsOwnBitsAlone)
{
    struct HostRecord {
        std::uint16_t services = 0;
    };
    class HostDlg : public CKDialog {
    public:
        HostDlg() : CKDialog(9710)
        {
            // Both boxes are bound to the same member with masks that do not overlap, 0x1 and 0x6.
            // A box must change only the bits of its own mask, or the second one written would
            // undo the first.
            static const Field<HostRecord> kFields[] = {
                {9715, &HostRecord::services, field::Bits{0x1}},
                {9716, &HostRecord::services, field::Bits{0x6}},
            };
            BindFields(record, kFields);
        }
        HostRecord record;
    };
    // The two shown flags describe the boxes before the clicks. With 0x0004 read, box 9716 is
    // clear because only one of its bits 0x6 is set; one click writes 0x0006, while two clicks
    // bring back 0x0004 and not 0. With 0x8007 both boxes are ticked, and clearing both leaves
    // 0x8000, the bit that neither of them owns.
    struct Case {
        std::uint16_t read;
        std::vector<int> clicks;
        bool telnetShown, snmpShown;
        std::uint16_t written;
    } cases[] = {
        {0x0000, {}, false, false, 0x0000},
        {0x8001, {}, true, false, 0x8001},
                // One bit of a box's two shows it clear, and while it stays clear
        // the bits go back as read.
        {0x0004, {}, false, false, 0x0004},
        {0x0004, {9716}, false, false, 0x0006},
        // Ticked and cleared again: left as it stood, as read.
        {0x0004, {9716, 9716}, false, false, 0x0004},
        {0x0006, {}, false, true, 0x0006},
        {0x8007, {9715, 9716}, true, true, 0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "read " << c.read << " clicks " << c.clicks.size());
        HostDlg dlg;
        dlg.record.services = c.read;
        bool telnet = false, snmp = false;
        router.On(dlg.GetTemplateId(), [&](Dialog& d) {
            telnet = d.IsDlgButtonChecked(9715) != 0;
            snmp = d.IsDlgButtonChecked(9716) != 0;
            for (int id : c.clicks)
                ui::test::Click(d, id);
            ui::test::Click(d, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(telnet, c.telnetShown);
        EXPECT_EQ(snmp, c.snmpShown);
        EXPECT_EQ(dlg.record.services, c.written);
    }
}

// What the person leaves as shown goes back exactly as read, whatever its
// control could show of it: a text longer than its edit takes, a code no
// entry stands for (shown as its number), a check box read as 7, a number
// past the limits; what the person changes goes as the control says, and a
// number typed past the limits is refused.
TEST_F(KDialogTest, FieldsLeftAsShownGoBackAsReadWhateverTheirControlsCouldShow)
{
    struct EntryRecord {
        char name[9] = {};
        std::int32_t kind = 0;
        std::int32_t enabled = 0;
        std::int32_t limit = 0;
    };
    class EntryDlg : public CKDialog {
    public:
        EntryDlg() : CKDialog(9730)
        {
            // The edit takes 4 characters of a name that can hold 8, and keepsShown lets a number
            // outside 1 to 1440 stand as long as it is not changed. Writing back what the controls
            // show would cut "abcdefgh" to "abcd", so a field has to know whether its control was
            // changed.
            static const Field<EntryRecord> kFields[] = {
                {9731, &EntryRecord::name, field::Text{4}},
                {9732, &EntryRecord::kind, field::Choice{}},
                {9733, &EntryRecord::enabled, field::Check{}},
                {9734, &EntryRecord::limit, field::Range{.min = 1, .max = 1440, .keepsShown = true}},
            };
            BindFields(record, kFields);
        }
        bool OnInitDialog() override
        {
            if (!CKDialog::OnInitDialog())
                return false;
            // The entries are added only after the base's start-up, so the fields are put on the
            // screen again afterwards. With "none", "one" and "two" in place, a kind of 9 matches
            // no entry and is shown as a fourth one, "9".
            for (const char* kind : {"none", "one", "two"})
                Item<ui::ComboBox>(9732)->AddString(kind);
            (void)UpdateData(false);
            return true;
        }
        EntryRecord record;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;
        std::vector<int> clicks;
        int chooseKind; // an entry's index, -1: none
        bool refused;
        const char* name;
        std::int32_t kind, enabled, limit;
    };
    // Choosing entry 1 writes kind 1, the entry's index, but choosing entry 3, the added "9",
    // writes 9 and not 3. Unticking the box writes 0, while unticking and ticking it again
    // restores the 7 that was read. A limit of 1441 is one past the maximum and keeps the dialog
    // open.
    const Case cases[] = {
        {"nothing touched", {}, {}, -1, false, "abcdefgh", 9, 7, 5000},
        {"every field changed", {{9731, "xy"}, {9734, "20"}}, {9733}, 1, false, "xy", 1, 0, 20},
        {"the box unticked and ticked again", {}, {9733, 9733}, -1, false, "abcdefgh", 9, 7, 5000},
        {"the code's own entry chosen again", {}, {}, 3, false, "abcdefgh", 9, 7, 5000},
        {"a number typed past the limits", {{9734, "1441"}}, {}, -1, true, "abcdefgh", 9, 7, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryDlg dlg;
        // The eight letters and their terminating zero fill the nine bytes of name exactly; a
        // longer sample would run past the array.
        std::strcpy(dlg.record.name, "abcdefgh");
        dlg.record.kind = 9;
        dlg.record.enabled = 7;
        dlg.record.limit = 5000;
        std::string name, kind, limit;
        int entries = 0;
        bool checked = false;
        router.On(dlg.GetTemplateId(), [&](Dialog& d) {
            name = d.GetDlgItemText(9731);
            auto* combo = d.Item<ui::ComboBox>(9732);
            kind = combo->GetLBText(combo->GetCurSel());
            entries = combo->GetCount();
            checked = d.IsDlgButtonChecked(9733) != 0;
            limit = d.GetDlgItemText(9734);
            for (const auto& [id, text] : c.typed)
                d.SetDlgItemText(id, text);
            for (int id : c.clicks)
                ui::test::Click(d, id);
            if (c.chooseKind >= 0)
                ui::test::Choose(d, 9732, c.chooseKind);
            ui::test::Click(d, IDOK);
            // A refused OK leaves the dialog open, so it is cancelled here to let DoModal return.
            // The resulting IDCANCEL is how the check below recognises the refusal.
            if (!d.IsEnded())
                d.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.refused ? IDCANCEL : IDOK);
        EXPECT_EQ(name, "abcd");
        EXPECT_EQ(kind, "9");
        EXPECT_EQ(entries, 4);
        EXPECT_TRUE(checked);
        EXPECT_EQ(limit, "5000");
        if (c.refused)
            continue;
        EXPECT_STREQ(dlg.record.name, c.name);
        EXPECT_EQ(dlg.record.kind, c.kind);
        EXPECT_EQ(dlg.record.enabled, c.enabled);
        EXPECT_EQ(dlg.record.limit, c.limit);
    }
}

TEST_F(KDialogTest, TheCaptionCarriesTheContextBeforeOrAfterTheDialogsOwn)
{
    // The company name stands in where an NE's location cannot be found: NE-9 gives "[Acme:NE-9]",
    // while NE-7 has a known location and gives "[Harbour:NE-7]".
    host.settings.company = "Acme";
    CEntityRef slot;
    slot.SetLevels(1, 1, 2, 0, 0);
    struct Case {
        const char* what;
        std::uint8_t flags;
        int ne;
        const CEntityRef* entity;
        int location;
        const char* user;
        int direct;
        const char* text;
        const char* caption;
    };
    // The rows show what the flag bits add: 0x01 the NE, 0x02 the entity, 0x04 the location, 0x08
    // the user, 0x20 the word for new and 0x10 a free text, which 0x40 moves to the front. So 0x50
    // gives "ADSL NE Settings" and 0x10 gives "NE Settings : ADSL". Parts that cannot be found are
    // left out without a trace, brackets included. For the user an empty name means all users.
    const Case cases[] = {
        {"location and NE", 0x07, 7, nullptr, 0, nullptr, 0, nullptr, "[Harbour:NE-7] NE Settings"},
        {"NE whose location is gone", 0x07, 9, nullptr, 0, nullptr, 0, nullptr, "[Acme:NE-9] NE Settings"},
        {"NE and entity", 0x03, 7, &slot, 0, nullptr, 0, nullptr, "[NE-7] <Slot-B> NE Settings"},
        {"direct control drops the location", 0x05, 7, nullptr, 0, nullptr, 1, nullptr, "[NE-7] NE Settings"},
        {"all locations", 0x04, 0, nullptr, 0, nullptr, 0, nullptr, "[ALL] NE Settings"},
        {"one location", 0x04, 0, nullptr, 1, nullptr, 0, nullptr, "[North] NE Settings"},
        {"a location that is gone", 0x04, 0, nullptr, 55, nullptr, 0, nullptr, "NE Settings"},
        {"user", 0x08, 0, nullptr, 0, "manager", 0, nullptr, "NE Settings : <manager>"},
        {"all users", 0x08, 0, nullptr, 0, "", 0, nullptr, "NE Settings :  <ALL>"},
        {"new", 0x20, 0, nullptr, 0, nullptr, 0, nullptr, "NE Settings : <new>"},
        {"text", 0x10, 0, nullptr, 0, nullptr, 0, "ADSL", "NE Settings : ADSL"},
        {"text placed before", 0x50, 0, nullptr, 0, nullptr, 0, "ADSL", "ADSL NE Settings"},
        {"no text", 0x10, 0, nullptr, 0, nullptr, 0, nullptr, "NE Settings"},
        {"an NE that is gone", 0x01, 4711, nullptr, 0, nullptr, 0, nullptr, "NE Settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, also to 0, because the value stays in the host. Direct control would
        // otherwise drop the location from the rows that follow.
        host.directControl = c.direct;
        CheckedDlg dlg;
        dlg.SetNeEntity(c.ne, c.entity);
        dlg.SetLocationId(c.location);
        dlg.SetUserName(c.user);
        std::string caption;
        // The caption is built on the text the window already has from its template, so SetTitle
        // is called once the dialog is open.
        router.OnOpen(kIdd, [&](Dialog& d) {
            dlg.SetTitle(c.flags, c.text);
            caption = d.GetText();
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
        EXPECT_EQ(caption, c.caption);
    }
}

TEST_F(KDialogTest, KeptTitlesBuildOnEachOtherAndPlainInitStartsFromNothing)
{
    CheckedDlg dlg;
    dlg.SetNeEntity(7);
    std::string first, second;
    router.OnOpen(kIdd, [&](Dialog& d) {
        // The last argument, 1, keeps the built caption as the base for the next call. The first
        // call gives "[NE-7] NE Settings", and the second adds " : <new>" to that instead of
        // starting again from the template's caption.
        dlg.SetTitle(title::kNe, nullptr, nullptr, 1);
        dlg.SetTitle(title::kNew);
        first = d.GetText();
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(first, "[NE-7] NE Settings : <new>");

    CheckedDlg plain;
    // Plain init has to be set before the dialog opens. The caption then starts out empty, so only
    // the added part " : <new>" remains, with its leading separator.
    plain.SetPlainInit(1);
    router.OnOpen(kIdd, [&](Dialog& d) {
        plain.SetTitle(title::kNew);
        second = d.GetText();
        d.EndDialog(IDOK);
    });
    plain.DoModal();
    EXPECT_EQ(second, " : <new>");
}

TEST_F(KDialogTest, AnErrorGoesToTheHintLineWithTheControlOutlinedAndFocused)
{
    CheckedDlg dlg;
    std::string hint, afterTyping;
    Color textColor = 0, lineColor = 0, outline = 0, beside = 0;
    int outlined = 0, outlinedAfter = -1;
    bool focused = false;
    router.On(kIdd, [&](Dialog& d) {
        dlg.ShowErrorById(IDS_ERR_NO_PRIVILEGE, kRate);
        hint = dlg.GetHintText();
        textColor = dlg.GetHintTextColor();
        // The argument is the position among the outlined controls, counted from 1. A result of 0
        // means that there is no such outline, which the check after typing relies on.
        outlined = dlg.GetFrameCtrlId(1);
        focused = d.GetDlgItem(kRate)->HasFocus();
        // The outline and the hint line reach the screen only when paint events are handled, so
        // events are pumped before the picture is taken.
        test::Pump();
        const Image shot = d.Grab();
        ui::test::SaveWindowPng(d, test::PicturePath("kdialog-error.png"));
        // The outline lies on the control's rectangle moved up and left by 2.
        const Rect r = d.GetDlgItem(kRate)->GetRectInParent();
        outline = shot.Pixel(r.left - 2, r.top + 4);
        beside = shot.Pixel(r.left - 6, r.top + 4);
        const Rect client = d.GetClientRect();
        // This point lies 14 pixels above the bottom edge, inside the hint line, and should show
        // the error background colour from the settings.
        lineColor = shot.Pixel(client.left + 40, client.bottom - 14);
        // The typing goes into the name field and not into the outlined rate field, so the test
        // shows that input elsewhere in the dialog also clears the error.
        ASSERT_TRUE(ui::test::Type(d, kName, "x"));
        afterTyping = dlg.GetHintText();
        outlinedAfter = dlg.GetFrameCtrlId(1);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(hint, "No privilege");
    EXPECT_EQ(textColor, host.settings.errorTextColor);
    EXPECT_EQ(outlined, kRate);
    EXPECT_TRUE(focused);
    EXPECT_EQ(lineColor, host.settings.errorBackColor);
    EXPECT_EQ(outline, Color{0x303080}) << "dark red outside";
    EXPECT_NE(beside, Color{0x303080});
    EXPECT_EQ(afterTyping, "") << "typing clears the line";
    EXPECT_EQ(outlinedAfter, 0) << "and the outlines";
}

TEST_F(KDialogTest, AModalDialogClearsItsOpenersHintAndGivesTheLineBackWhenItCloses)
{
    PlainDlg opener;
    std::string openerHintWhileChild = "?";
    bool childWasActive = false;
    CKDialog* previousOfChild = nullptr;
    std::string messageInChild;
    router.On(kIdd, [&](Dialog&) {
        opener.ShowHintText("Pick a profile");
        PlainDlg child;
        // The child has the same template number as its opener, so its handler is registered only
        // here, once the opener's own handler is already running.
        router.On(kIdd, [&](Dialog& d) {
            openerHintWhileChild = opener.GetHintText();
            childWasActive = CKDialog::GetActiveDialog() == &child;
            previousOfChild = child.GetPreviousActive();
            // This free function is not told which dialog to use; the text has to find the active
            // one. It turns up in the child's hint line, not in the opener's and not in a message
            // box.
            ShowErrorMessage(IDS_ERR_DATA_BLANK);
            messageInChild = child.GetHintText();
            d.EndDialog(IDOK);
        });
        child.DoModal();
        EXPECT_EQ(CKDialog::GetActiveDialog(), &opener);
        opener.EndDialog(IDOK);
    });
    opener.DoModal();
    EXPECT_EQ(openerHintWhileChild, "");
    EXPECT_TRUE(childWasActive);
    EXPECT_EQ(previousOfChild, &opener);
    EXPECT_EQ(messageInChild, "Data is blank");
    EXPECT_EQ(CKDialog::GetActiveDialog(), nullptr);
}

TEST_F(KDialogTest, ControlsMoveByTheFontScaleAndTheWindowGrowsOnBothSides)
{
    std::vector<Rect> plain, scaled;
    Rect plainWindow, scaledWindow, plainClient;
    for (double scale : {1.0, 1.25}) {
        // The scale is read while a dialog is being made, so it is set before the dialog is
        // constructed. The first pass at 1.0 supplies the measures that the second is compared
        // with.
        host.settings.fontScaleX = scale;
        CheckedDlg dlg;
        router.OnOpen(kIdd, [&](Dialog& d) {
            auto& rects = scale == 1.0 ? plain : scaled;
            for (Window* w : d.GetControls())
                rects.push_back(w->GetRectInParent());
            (scale == 1.0 ? plainWindow : scaledWindow) = d.GetWindowRect();
            if (scale == 1.0)
                plainClient = d.GetClientRect();
            d.EndDialog(IDOK);
        });
        dlg.DoModal();
    }
    ASSERT_EQ(plain.size(), scaled.size());
    // Left and right edges are scaled separately, and the added quarter is cut to whole pixels: an
    // edge at 45 moves by 11 to 56. Computing the expected value from the width instead could be
    // off by one pixel.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(scaled[i].left, plain[i].left + static_cast<int>(plain[i].left * 0.25));
        EXPECT_EQ(scaled[i].right, plain[i].right + static_cast<int>(plain[i].right * 0.25));
        EXPECT_EQ(scaled[i].top, plain[i].top) << "the vertical scale is 1";
    }
    // The window gains an eighth of the client width on each side, and the cut to whole pixels
    // happens per side. For a client width of 301 that is 37 twice, so 74 and not 75.
    EXPECT_EQ(scaledWindow.Width() - plainWindow.Width(), 2 * static_cast<int>(plainClient.Width() * 0.125));
}

TEST_F(KDialogTest, AComboBoxWithAOneLineListIsMadeElevenTimesAsTall)
{
    CheckedDlg dlg;
    int before = 0, after = 0, again = 0, lineHeight = 0;
    router.OnOpen(kIdd, [&](Dialog& d) {
        Window* combo = d.GetDlgItem(kKind);
        lineHeight = combo->TextExtent("Wly").cy;
        before = combo->GetRectInParent().Height();
        // Sends the notice that a combo box gives when its list is about to drop, without opening
        // a list. The repair hangs on this notice, so the height before it is still the
        // template's.
        d.SendCommand(kKind, CBN_DROPDOWN);
        after = combo->GetRectInParent().Height();
        // The second notice must find the list tall enough and leave it. Without that test the box
        // would grow elevenfold with each drop, to 121 times its first height here.
        d.SendCommand(kKind, CBN_DROPDOWN);
        again = combo->GetRectInParent().Height();
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    // A precondition of the test: a template combo of two lines or more would not show the repair,
    // and the factor of 11 below would mean nothing.
    ASSERT_LT(before, 2 * lineHeight) << "the template's list is one line";
    EXPECT_EQ(after, 11 * before);
    EXPECT_EQ(again, after) << "a list tall enough is left alone";
}

// A dialog that names the field typed into first gives it the focus once
// its first show is over, and comes to the front for the keyboard: on a
// display without a window manager nothing else would send it the keys,
// and a name typed at once was lost.
TEST_F(KDialogTest, TheFieldTypedFirstHasTheFocusOnceTheDialogIsShown)
{
    NameDlg dlg;
    bool focused = false;
    router.On(kIdd, [&](Dialog& d) {
        // The focus comes only after the first show, so it is waited for while events are pumped,
        // up to a limit, and not read at once. The check asks for the real keyboard focus, because
        // a control can be the dialog's focus control while its window gets no keys.
        focused = test::PumpUntil([&] { return ui::test::HasKeyboardFocus(*d.GetDlgItem(kName)); }, test::kFunctionWait);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(focused);
}

TEST_F(KDialogTest, TheFirstShowTakesTheFocusFromTheControlsTheMessageBoxGivesItBack)
{
    PlainDlg dlg;
    // anyFocusedAfter starts as true, the failing value. If the wait for the first show breaks off
    // the handler, the check at the end still fails.
    bool editFocusedBefore = false, anyFocusedAfter = true, buttonFocused = false;
    router.OnOpen(kIdd, [&](Dialog& d) {
        // The focus is put on the edit by hand before the first show, so that there is something
        // to take away. editFocusedBefore confirms that it arrived; otherwise the later absence of
        // focus would prove nothing.
        d.GetDlgItem(kName)->SetFocus();
        editFocusedBefore = d.GetDlgItem(kName)->HasFocus();
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        anyFocusedAfter = d.GetFocusControl() != nullptr;
        router.On(IDD_MESSAGE_BOX, [&](Dialog& box) {
            buttonFocused = box.GetDlgItem(IDC_MESSAGE_BUTTON2)->HasFocus();
            box.EndDialog(ui::IDNO);
        });
        // The call does not return until the box is closed, so its handler has to be registered
        // beforehand. With MB_YESNO and MB_DEFBUTTON2 the second button is No, and it must have
        // the focus even though the dialog below has none.
        EXPECT_EQ(AskMessage(IDS_ASK_DELETE, ui::MB_YESNO | ui::MB_DEFBUTTON2), ui::IDNO);
        d.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(editFocusedBefore);
    EXPECT_FALSE(anyFocusedAfter);
    EXPECT_TRUE(buttonFocused) << "No, the default, has the focus";
}

} // namespace
} // namespace ovram
