// The board setting list, its two setting dialogs and the inventory over a
// small board family of their own (an ADSL card of menu class 9, an SHDSL
// card of class 28, a card of another class, a controller and a fan the
// shelf fixes), with a driver that answers the board and check tables and
// keeps every request, so the records sent are compared with byte images.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/NeRecord.h"
#include "core/wire/EmsMsg.h"
#include "kit/BaseHost.h"
#include "platform/TestDriver.h"
#include "res/ids/Boards.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/comm/CaptureDriver.h"
#include "tests/ne/NeDlgFixture.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/BoardRules.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {
namespace {

using test::ByteImage;

// NE model 2, one shelf: slots 1 and 2 take line cards (classes 01, 06),
// slot 3 nothing any card of NE model 2 fits (a card of NE model 4 only),
// slot 4 the fan the shelf fixes, slot 5 the NE's first controller (02).
const char* kBoardModels = R"(
[SYSTEM]
MAXENTITYLEVEL1=1
MAXENTITYLEVEL2=1
MAXENTITYLEVEL3=22
MAXENTITYLEVEL4=48
MAXENTITYLEVEL5=2
MAXPORT01=4,4,4,4
MAXPORT06=4,4,4,4
MAXPORT02=2,2,2,2
[ENTITYMODELLIST]
MODELCNT=9
MODEL1=NE
MODEL2=SHELF
MODEL3=ADSL
MODEL4=SHDSL
MODEL5=PLAIN
MODEL6=CTRL
MODEL7=FAN
MODEL8=BIG
MODEL9=PORT
[NE]
VENDORTYPE=2
NEVENDORTYPE=2
LEVEL=1
CHILDCNT=1
SUBPROVCLASS1=30
CHILDFIXED1=20
[SHELF]
VENDORTYPE=20
LEVEL=2
PROVCLASS=30
CHILDCNT=5
SUBPROVCLASS1=0106
SUBPROVCLASS2=0106
SUBPROVCLASS3=09
SUBPROVCLASS4=10
SUBPROVCLASS5=02
CHILDFIXED4=300
CHILDNAMELIST=1,2,3,FAN,CTRL
[ADSL]
VENDORTYPE=100
LEVEL=3
PROVCLASS=01
MENUCLASS=09
CHILDCNT=4
SUBPROVCLASSDEF=40
CHILDFIXEDDEF=64
[SHDSL]
VENDORTYPE=106
LEVEL=3
PROVCLASS=06
MENUCLASS=1C
[PLAIN]
VENDORTYPE=107
NEVENDORTYPE=2
LEVEL=3
PROVCLASS=01
MENUCLASS=03
[CTRL]
VENDORTYPE=200
NEVENDORTYPE=2
LEVEL=3
PROVCLASS=02
MENUCLASS=04
[FAN]
VENDORTYPE=300
LEVEL=3
PROVCLASS=10
[BIG]
VENDORTYPE=400
NEVENDORTYPE=4
LEVEL=3
PROVCLASS=09
[PORT]
VENDORTYPE=64
LEVEL=4
PROVCLASS=40
)";

constexpr std::uint32_t kNe = 1;
// Slot n of the one shelf has the index 10000 + 100 * n, and a port adds its own number: kLine2 +
// 3 is 10203, port 3 of slot 2.
constexpr EntityIndex kLine1 = 10100, kLine2 = 10200, kNothing = 10300, kFan = 10400, kCtrl = 10500;
// These repeat the VENDORTYPE numbers in kBoardModels, and the fan's also its CHILDFIXED4, so a
// change on one side needs the same change on the other.
constexpr std::uint32_t kAdsl = 100, kShdsl = 106, kCtrlCard = 200, kFanUnit = 300;

// The store loads the family as it is built, so the models are there before SetUp adds the NE. The
// destructor resets the entity level maxima, so that the [SYSTEM] limits of this family do not
// outlast the test.
class BoardStore : public CDataStore {
public:
    BoardStore() { Models().LoadEntityModelsFromText(kBoardModels, "", ""); }
    ~BoardStore() override { ResetEntityLevelMax(); }
};

// The record of a slot as the NE reports it: every option word 1 (LLC,
// enabled, Tagged-Only), run-time pass-through enabled.
ByteImage BoardImage(EntityIndex slot, std::uint32_t planned, std::uint32_t online, std::uint32_t upTime = 0)
{
    // The image is written by offset and not through BoardRecord, so a field that moves in the
    // struct shows up as a byte difference. Tests overwrite single words of it later: 4 is the
    // planned type, 136 the service type control, 140 the tagged mode, 124 and 128 hold AAL5 and
    // pass-through.
    ByteImage b(148);
    b.U32(0, slot).U32(4, planned).U32(8, online).Text(12, "sw-1").Text(33, "hw-1").Text(54, "SN-" + std::to_string(slot));
    b.U32(116, upTime).U32(120, 1).U32(124, 1).U32(128, 1).U16(132, 1).U32(136, 1).U32(140, 1).U32(144, 1);
    return b;
}

BoardRecord RecordOf(const ByteImage& image)
{
    // The copy takes sizeof r bytes from the image, so the image must be at least as long as the
    // record.
    BoardRecord r{};
    std::memcpy(&r, image.Get().data(), sizeof r);
    return r;
}

// The fixture keeps two views of the same shelf: the client's entity tree under neRecord, and the
// rows the driver answers from boards. A test that changes a slot has to keep both in step where
// the dialog under test reads both.
class BoardDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string all(127, 'a');
        (void)data.Privileges().SetPrivilegeStrings(all.c_str(), all.c_str(), all.c_str());
        CUserRecord admin("admin", "pw", "", "", "", "", 0, 0, "");
        (void)data.AddUser(&admin);
        data.SetLoginUser("admin");
        data.SetUserClass(0);
        const std::uint8_t ip[4] = {10, 0, 0, 1};
        CNeRecord ne(kNe, 0, ip, 161, "NE-1", "public", 2, 2, nullptr);
        ASSERT_EQ(data.AddNe(&ne), 0);
        // The tests work on the record found in the store, because the local ne ends with SetUp.
        neRecord = data.FindNe(kNe);
        host.store = &data;
        host.driver = &drv;
        // The NE answers the board check itself: a table of direct control.
        host.directControl = 1;
        // The host is a member of the fixture and is handed over as a bare pointer once its store
        // and driver are set. TearDown takes it back before the members are destroyed.
        SetBaseHost(&host);
        // Tests reach into this list by position: boards[0] is slot 1 and boards[1] is slot 2. The
        // order is not the slot order, and the board list shows its rows in just this order. Slot
        // 3 has type 1, none, both planned and online.
        boards = {BoardImage(kLine1, kAdsl, kAdsl), BoardImage(kLine2, kShdsl, kShdsl),
                  BoardImage(kCtrl, kCtrlCard, kCtrlCard), BoardImage(kFan, kFanUnit, kFanUnit),
                  BoardImage(kNothing, 1, 1)};
        for (const ByteImage& b : boards) {
            const BoardRecord r = RecordOf(b);
            // SetEntityType takes the online type before the planned one, the reverse of
            // BoardImage, which takes the planned type first.
            SetEntityType(neRecord, r.entityIndex, r.onlineType, r.plannedType);
            // Every slot starts in service, which is what turns the question of a changed line
            // card into the one about a reset.
            SetEntityInService(neRecord, r.entityIndex, 1);
        }
        AnswerBoards();
        // The default verdict has no bit set, so OK passes the board check unless a test sets
        // another one.
        Verdict(0);
    }
    // The router takes its own actions away as it goes.
    void TearDown() override { SetBaseHost(nullptr); }

    void AnswerBoards()
    {
        // The rows are built from boards at the time of the call, so a test that edits boards must
        // call this again before it opens a dialog.
        std::vector<BoardRecord> rows;
        for (const ByteImage& b : boards)
            rows.push_back(RecordOf(b));
        drv.Answer(kTableBoards, kEmsQuery, rows);
    }
    void Verdict(std::uint32_t mask)
    {
        // One row answers the query of the check table. Bit n of the mask stands for rule n, so 1u
        // << kRuleIpCount reports that one rule as violated.
        ConsistencyCheckRecord r{};
        r.verdict = mask;
        drv.Answer(kTableBoardSettingCheck, kEmsQuery, std::vector<ConsistencyCheckRecord>{r});
    }
    CEntityNode* Node(EntityIndex index) { return FindEntityByIndex(neRecord, index); }

    std::vector<std::vector<std::uint8_t>> SentBoards()
    {
        // Each entry holds the record bytes of one modify request to the board table. An empty
        // result therefore means that no board setting was written, and the size counts the
        // requests.
        std::vector<std::vector<std::uint8_t>> out;
        for (const test::CapturedRequest& r : drv.Requests(kTableBoards, kEmsModify))
            out.push_back(r.records);
        return out;
    }

    // Opens the board setting dialog of a slot, runs `act` once it is shown.
    template <class Dialog>
    int RunSlotDialog(int templateId, EntityIndex slot, std::function<void(Dialog&)> act)
    {
        // The action has to be in place before DoModal, which does not return until the dialog
        // ends. So `act` must end it, by an accepted OK or by EndDialog. The cast is unchecked:
        // templateId must be the template of the class given as Dialog.
        router.On(templateId, [&](ui::Dialog& d) { act(static_cast<Dialog&>(d)); });
        Dialog dlg;
        const CEntityRef ref(slot);
        dlg.SetNeEntity(static_cast<int>(kNe), &ref);
        return dlg.DoModal();
    }

    // Members are destroyed in reverse order, so data outlives the host that points to it.
    // neRecord is looked up in data and is not owned here.
    BoardStore data;
    CPlainBaseHost host;
    test::CaptureDriver drv;
    CNeRecord* neRecord = nullptr;
    std::vector<ByteImage> boards;
    test::ModalRouter router;
};

TEST(BoardRules, TheQuestionOfAChangeFollowsTheCardAndTheSystemTaggedMode)
{
    // Indexes: AAL5, pass-through, service type, tagged mode (0 LLC, Enable,
    // Enable, Tagged-Only).
    const BoardOptionIndexes tagged{0, 0, 0, 0}, untagged{0, 0, 0, 1};
    // `read` is what the card had and `now` what is selected, both as radio indexes, where 1 is
    // the second choice of a pair: {0, 1, 0, 1} is LLC, pass-through disabled, service type
    // enabled, Untagged-Only. A question of 0 means that nobody is asked.
    struct Case {
        const char* what;
        BoardOptionIndexes read, now;
        bool inService;
        bool controllerUntagged;
        int question;
    } const cases[] = {
        {"nothing changed", tagged, tagged, true, false, 0},
        {"AAL5 of a card in service", tagged, {1, 0, 0, 0}, true, false, IDS_ASK_RESET_LINE_CARD},
        {"AAL5 of a card out of service", tagged, {1, 0, 0, 0}, false, false, IDS_ASK_MODIFY},
        {"service type, system untagged", tagged, {0, 0, 1, 0}, true, true, IDS_ASK_RESET_LINE_CARD},
        {"tagged mode, system tagged", tagged, untagged, true, false, IDS_ASK_RESET_LINE_CARD},
        {"tagged mode, system untagged", tagged, untagged, true, true, IDS_ASK_MODIFY},
        {"pass-through only, Tagged-Only selected", tagged, {0, 1, 0, 0}, true, true, IDS_ASK_RESET_LINE_CARD},
        {"pass-through only, Untagged-Only selected", untagged, {0, 1, 0, 1}, true, true, IDS_ASK_MODIFY},
        {"pass-through only, Untagged-Only, system tagged", untagged, {0, 1, 0, 1}, true, false, IDS_ASK_MODIFY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoardChangeQuestion(c.read, c.now, c.inService, c.controllerUntagged), c.question);
    }
}

TEST_F(BoardDialogs, ThePlannedTypesOfASlotAreWhatItsShelfTakesThereForTheNeModel)
{
    // Each choice becomes "name=type", so one comparison covers the names, the vendor types and
    // their order.
    const auto names = [&](EntityIndex slot) {
        std::vector<std::string> out;
        for (const PlannedTypeChoice& c : PlannedTypeChoices(data, *neRecord, EntityIndexToAddress(slot)))
            out.push_back(c.name + "=" + std::to_string(c.vendorType));
        return out;
    };
    // Slot 1 takes 0106, which reads as the classes 01 and 06. ADSL and PLAIN are of class 01 and
    // SHDSL of class 06, and they follow the none entry in the order of the model list. ADSL and
    // SHDSL name no NEVENDORTYPE and still fit.
    EXPECT_EQ(names(kLine1), (std::vector<std::string>{" <none>=1", "ADSL=100", "SHDSL=106", "PLAIN=107"}));
    EXPECT_EQ(names(kCtrl), (std::vector<std::string>{" <none>=1", "CTRL=200"}));
    EXPECT_EQ(names(kFan), (std::vector<std::string>{" <none>=1", "FAN=300"})) << "the shelf fixes the fan";
    // BIG has the class 09 that slot 3 takes, but its NEVENDORTYPE is 4 and the NE is model 2, so
    // the none entry is left alone.
    EXPECT_EQ(names(kNothing), (std::vector<std::string>{" <none>=1"})) << "a card of another NE model";
}

TEST_F(BoardDialogs, TheOptionRadiosFollowThePlannedModelsMenuClass)
{
    // The order matters: the flags of each case below are matched to these ids by position, two
    // for each option.
    constexpr int kRadios[] = {IDC_BOARD_AAL5_LLC,       IDC_BOARD_AAL5_VC_MUX,     IDC_BOARD_PASS_ENABLE,
                               IDC_BOARD_PASS_DISABLE,   IDC_BOARD_SERVICE_ENABLE,  IDC_BOARD_SERVICE_DISABLE,
                               IDC_BOARD_TAGGED_ONLY,    IDC_BOARD_UNTAGGED_ONLY};
    // comboItem counts the entries slot 1 offers: 0 none, 1 ADSL, 2 SHDSL, 3 PLAIN. The model text
    // gives menu classes in hexadecimal, so SHDSL's 1C is the class 28 named here.
    struct Case {
        const char* what;
        int comboItem;
        std::vector<bool> enabled;
    } const cases[] = {
        {"menu class 9: every option", 1, {true, true, true, true, true, true, true, true}},
        {"menu class 28: pass-through and tagged mode", 2, {false, false, true, true, false, false, true, true}},
        {"another class: none", 3, {false, false, false, false, false, false, false, false}},
        {"nothing planned: none", 0, {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> enabled;
        RunSlotDialog<CBoardSettingDlg>(IDD_BOARD_SETTING, kLine1, [&](CBoardSettingDlg& d) {
            EXPECT_TRUE(ui::test::Choose(d, IDC_BOARD_PLANNED_TYPE, c.comboItem));
            // The radios are read while the dialog is still open and after the choice, since it is
            // the chosen entry and not the card in the slot that decides which are enabled.
            for (int id : kRadios)
                enabled.push_back(d.GetDlgItem(id)->IsEnabled());
            if (c.comboItem == 1)
                ui::test::SaveWindowPng(d, test::PicturePath("xdsl-board-setting.png"));
            d.EndDialog(ui::IDCANCEL);
        });
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(BoardDialogs, ServiceTypeEnabledOnASlotWhoseCheckFindsTooManyAddressesIsRefusedWithoutABoardRecord)
{
    // Service type control read as disabled, turned on in the dialog.
    boards[0].U32(136, 0);
    // The driver must be given the edited row, or the dialog would read service type control as
    // enabled and the click would change nothing.
    AnswerBoards();
    Verdict(1u << kRuleIpCount);
    std::string hint;
    int focus = 0;
    RunSlotDialog<CBoardSettingDlg>(IDD_BOARD_SETTING, kLine1, [&](CBoardSettingDlg& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_BOARD_SERVICE_ENABLE));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        // A refused OK leaves the dialog open. Hint and focus are read before EndDialog, while the
        // controls still exist.
        EXPECT_FALSE(d.IsEnded());
        hint = d.GetHintText();
        focus = d.GetFocusControl() != nullptr ? d.GetFocusControl()->Id() : 0;
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(hint, "IP count amount of all enabled PVC should not be greater than 128");
    EXPECT_EQ(focus, IDC_BOARD_SERVICE_ENABLE);
    // The check went out with the slot number alone.
    const auto checks = drv.Requests(kTableBoardSettingCheck, kEmsModify);
    ASSERT_EQ(checks.size(), 1u);
    // The check record is 168 bytes, all zero but for the slot number 1 at offset 160, taken from
    // the entity index 10100.
    EXPECT_EQ(test::FirstDifference(checks[0].records, ByteImage(168).U16(160, 1).Get()), "");
    EXPECT_TRUE(SentBoards().empty());
}

TEST_F(BoardDialogs, AChangedLineCardAsksAndSendsItsWholeRecordWithTheWrittenValues)
{
    // The first controller runs Untagged-Only; the card's pass-through
    // changes while Tagged-Only is selected: the card resets.
    Node(kCtrl)->flags |= kSlotRunTimeUntagged;
    // The flag is set on the controller's node in the client's tree before the dialog opens,
    // because the mode of the system and not that of the card enters into the question.
    std::string question;
    // The message box opens from within the click on OK, so its action is registered before the
    // slot dialog runs. Button 1 agrees to the change.
    router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& d) {
        question = d.GetDlgItemText(IDC_INFO_TEXT);
        ui::test::Click(d, IDC_MESSAGE_BUTTON1);
    });
    const int result = RunSlotDialog<CBoardSettingDlg>(IDD_BOARD_SETTING, kLine1, [&](CBoardSettingDlg& d) {
        // ADSL is already the planned type, so this choice leaves that word of the record as it
        // was.
        EXPECT_TRUE(ui::test::Choose(d, IDC_BOARD_PLANNED_TYPE, 1)); // ADSL
        EXPECT_TRUE(ui::test::Click(d, IDC_BOARD_PASS_DISABLE));
        EXPECT_TRUE(ui::test::Click(d, IDC_BOARD_AAL5_VC_MUX));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(question, "This line card will be reset.\n\nAre you sure to apply the change?");
    const auto sent = SentBoards();
    ASSERT_EQ(sent.size(), 1u);
    // The record as read with AAL5 0 (VC Mux) and pass-through 0 written.
    ByteImage want = BoardImage(kLine1, kAdsl, kAdsl);
    // The second radio of these pairs is index 1 in the dialog but 0 in the record. Every other
    // byte, the texts and run-time words included, must go back as read.
    want.U32(124, 0).U32(128, 0);
    EXPECT_EQ(test::FirstDifference(sent[0], want.Get()), "");
}

TEST_F(BoardDialogs, OkWithNothingChangedSendsTheRecordWithoutAQuestion)
{
    const int result = RunSlotDialog<CBoardSettingDlg>(IDD_BOARD_SETTING, kLine2, [&](CBoardSettingDlg& d) {
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(result, ui::IDOK);
    const auto sent = SentBoards();
    // An unchanged OK still sends one request; only the question is left out.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(test::FirstDifference(sent[0], BoardImage(kLine2, kShdsl, kShdsl).Get()), "");
}

// A plan no entry of the list stands for (a type this client has no model
// of) shows as its number and goes back as read while the person leaves it.
TEST_F(BoardDialogs, APlanNoEntryStandsForShowsAsItsNumberAndGoesBackAsRead)
{
    constexpr std::uint32_t kUnknownPlan = 9999;
    boards[1] = BoardImage(kLine2, kUnknownPlan, kShdsl);
    // The unknown plan goes into the tree as well as into the NE's answer, so that both views
    // agree. 9999 is no VENDORTYPE of the family.
    SetEntityType(neRecord, kLine2, kShdsl, kUnknownPlan);
    AnswerBoards();
    std::string shown;
    const int result = RunSlotDialog<CBoardSettingDlg>(IDD_BOARD_SETTING, kLine2, [&](CBoardSettingDlg& d) {
        shown = d.GetDlgItemText(IDC_BOARD_PLANNED_TYPE);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(shown, std::to_string(kUnknownPlan));
    const auto sent = SentBoards();
    ASSERT_EQ(sent.size(), 1u);
    // The plan must still be 9999 here. Falling back to the none entry would write 1 and take the
    // plan off the slot.
    EXPECT_EQ(test::FirstDifference(sent[0], BoardImage(kLine2, kUnknownPlan, kShdsl).Get()), "");
}

TEST_F(BoardDialogs, SetBoardTypeAsksBeforeTheSystemReboots)
{
    std::string question;
    router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& d) {
        question = d.GetDlgItemText(IDC_INFO_TEXT);
        ui::test::Click(d, IDC_MESSAGE_BUTTON1);
    });
    const int result = RunSlotDialog<CSetBoardTypeDlg>(IDD_SET_BOARD_TYPE, kCtrl, [&](CSetBoardTypeDlg& d) {
        // The online type 200 is shown by the name of its model, CTRL.
        EXPECT_EQ(d.GetDlgItemText(IDC_BOARD_TYPE_ONLINE), "CTRL");
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-set-board-type.png"));
        EXPECT_TRUE(ui::test::Choose(d, IDC_BOARD_TYPE_PLANNED, 0)); // <none>
        EXPECT_TRUE(ui::test::Click(d, IDC_BOARD_TYPE_UNTAGGED));
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    EXPECT_EQ(result, ui::IDOK);
    EXPECT_EQ(question, "System needs to save configuration and then reboots.\nAll VLAN-tagging settings on line "
                        "cards won't take effect.\n\nAre you sure to apply the change?");
    const auto sent = SentBoards();
    ASSERT_EQ(sent.size(), 1u);
    // Planned type 1 (none), AAL5 and pass-through 0, tagged mode 2.
    ByteImage want = BoardImage(kCtrl, kCtrlCard, kCtrlCard);
    // The test touches neither AAL5 nor pass-through: the dialog itself writes both zeros.
    // Untagged-Only is 2 in the record, unlike the 0 that stands for the second choice of those
    // two.
    want.U32(4, 1).U32(124, 0).U32(128, 0).U32(140, 2);
    EXPECT_EQ(test::FirstDifference(sent[0], want.Get()), "");
}

TEST_F(BoardDialogs, ASlotNoCardFitsClosesAtOnceWithoutAMessage)
{
    // Message boxes are accepted and their texts kept in router.messages, so the empty list below
    // shows that none came up.
    router.AcceptMessages();
    bool shown = false;
    router.On(IDD_SET_BOARD_TYPE, [&](ui::Dialog&) { shown = true; });
    CSetBoardTypeDlg dlg;
    const CEntityRef ref(kNothing);
    dlg.SetNeEntity(static_cast<int>(kNe), &ref);
    // Slot 3 offers nothing beyond the none entry, so DoModal gives IDCANCEL without any click
    // from the test.
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(router.messages, std::vector<std::string>{});
    EXPECT_TRUE(SentBoards().empty());
}

TEST_F(BoardDialogs, TheListOpenedOnAPortListsItsSlotAndOnTheNeEverySlot)
{
    struct Case {
        const char* what;
        // Index 1 is the NE itself, and 10203 is a port, which the list must trace back to its
        // slot.
        EntityIndex entity;
        std::vector<std::string> slots;
    } const cases[] = {
        {"a port of slot 2", kLine2 + 3, {"2"}},
        {"the NE", 1, {"1", "2", "CTRL", "FAN", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<std::string>> cells;
        router.On(IDD_BOARD_SETTING_LIST, [&](ui::Dialog& d) {
            cells = ui::test::ListCells(d, IDC_LIST);
            if (c.entity == 1)
                ui::test::SaveWindowPng(d, test::PicturePath("xdsl-board-setting-list.png"));
            d.EndDialog(ui::IDCANCEL);
        });
        const CEntityRef ref(c.entity);
        OpenBoardSettingList(kNe, &ref);
        std::vector<std::string> slots;
        // Column 1 holds the slot name from the shelf's CHILDNAMELIST, which is why slots 4 and 5
        // appear as FAN and CTRL.
        for (const auto& row : cells)
            slots.push_back(row.at(1));
        EXPECT_EQ(slots, c.slots);
    }
}

TEST_F(BoardDialogs, TheInventorySortedByUpTimePutsNineDaysBeforeTen)
{
    constexpr std::uint32_t kDay = 86400;
    // The rows come as 10, 9 and 100 days, out of order on purpose, so that a sort that does
    // nothing fails too.
    boards = {BoardImage(kLine1, kAdsl, kAdsl, 10 * kDay), BoardImage(kLine2, kShdsl, kShdsl, 9 * kDay),
              BoardImage(kCtrl, kCtrlCard, kCtrlCard, 100 * kDay)};
    AnswerBoards();
    std::vector<std::string> upTimes;
    router.On(IDD_INVENTORY_MANAGEMENT, [&](ui::Dialog& d) {
        auto& dlg = static_cast<CInventoryManagementDlg&>(d);
        // Column 4 is the up time, and 1 sorts it upwards. Compared as text the order would be 10,
        // 100, 9 days, so the sort has to go by the value behind the text.
        dlg.SortList(4, 1);
        for (const auto& row : ui::test::ListCells(d, IDC_LIST))
            upTimes.push_back(row.at(4));
        ui::test::SaveWindowPng(d, test::PicturePath("xdsl-inventory.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    OpenInventoryManagement(kNe, nullptr);
    EXPECT_EQ(upTimes, (std::vector<std::string>{"9 days  00:00:00", "10 days  00:00:00", "100 days  00:00:00"}));
}

} // namespace
} // namespace ovram
