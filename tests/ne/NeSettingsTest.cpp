// The NE's own settings and files: what each setting dialog sends and when
// it sends nothing, the file list's protected files, and the secured-host
// ranges with their checks. Records sent are compared with images worked out
// field by field from the wire tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/NetAddress.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "ne/NeFileSystemListDlg.h"
#include "ne/NeSecuredHostDlgs.h"
#include "ne/NeSwitchSettingDlgs.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeSettings.h"
#include "tests/core/StoreFixture.h"
#include "tests/ne/NeDlgFixture.h"
#include "tests/support/MenuAnswers.h"

namespace ovram {
namespace {

using test::ByteImage;
using test::FirstDifference;

// Cases compare the router's whole message list with this text, so it also proves that the
// question came once and alone.
const char* const kAskModify = "Are you sure to modify the data?";

class NeSettings : public test::NeDialogFixture {
protected:
    // The base sets up first. Questions are then accepted by default, and a test that needs a
    // refusal gives its own answer on the router.
    void SetUp() override
    {
        test::NeDialogFixture::SetUp();
        router.AcceptMessages();
    }
    // The popup menu answerer is set through a free function and does not belong to the fixture.
    // It is cleared here so that one test's menu choice cannot reach the next.
    void TearDown() override { ui::SetPopupMenuAnswerer({}); }

    // The records of the modify requests of a table, one image each.
    std::vector<std::vector<std::uint8_t>> Sent(std::uint16_t table)
    {
        // Every request must be for NE 7, the one the tests here open their dialogs on. The images
        // keep the order in which the driver lists the requests, and an empty result means that
        // nothing was sent.
        std::vector<std::vector<std::uint8_t>> images;
        for (const test::CapturedRequest& r : drv.Requests(table, kEmsModify)) {
            EXPECT_EQ(r.neId, 7u);
            images.push_back(r.records);
        }
        return images;
    }
    // The cast is unchecked, so this may only be given dialogs that derive from CKDialog.
    static std::string Hint(ui::Dialog& d) { return static_cast<CKDialog&>(d).GetHintText(); }

    // One router serves all cases of a table-driven test, so its messages add up until they are
    // cleared.
    test::ModalRouter router;
};

// ---- MAC aging and redundancy ---------------------------------------------

TEST_F(NeSettings, MacAgingSendsOnlyAChangedTimeOfAnEnabledSwitch)
{
    const struct Case {
        const char* name;
        std::uint32_t state, seconds;
        const char* typed; // null: the time is left as shown
        bool timeEditable;
        std::vector<std::vector<std::uint8_t>> sent;
    } cases[] = {
        {"enabled, time changed", 1, 300, "600", true, {ByteImage(8).U32(0, 1).U32(4, 600).Get()}},
        {"enabled, unchanged", 1, 300, nullptr, true, {}},
        // The template hides the state: a disabled switch leaves nothing to change.
        {"disabled", 2, 300, nullptr, false, {}},
        {"enabled, time below the range", 1, 300, "5", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left in the driver, so that Sent sees this case's requests
        // alone. The answer is given after it, before the dialog opens and queries the table.
        drv.Clear();
        drv.Answer(kTableMacAging, kEmsQuery, std::vector<MacAgingRecord>{{c.state, c.seconds}});
        // Each flag starts at the opposite of what is expected. If the handler never ran, the
        // checks below would fail instead of passing on the starting values.
        bool editable = !c.timeEditable, spinEnabled = !c.timeEditable, stateShown = true;
        std::string shown, hint;
        router.On(IDD_MAC_AGING, [&](ui::Dialog& d) {
            shown = d.GetDlgItemText(IDC_SETTING_SECONDS);
            editable = !d.Item<ui::Edit>(IDC_SETTING_SECONDS)->IsReadOnly();
            spinEnabled = d.GetDlgItem(IDC_SETTING_SECONDS_SPIN)->IsEnabled();
            stateShown = d.GetDlgItem(IDC_SETTING_ENABLE)->IsVisible();
            if (c.typed != nullptr) {
                EXPECT_TRUE(ui::test::Type(d, IDC_SETTING_SECONDS, c.typed));
            }
            ui::test::Click(d, ui::IDOK);
            hint = Hint(d);
            // The time 5 is refused and keeps the dialog open, so it has to be cancelled here for
            // the modal call to return.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        router.messages.clear();
        Open<CMacAgingDlg>(7);
        EXPECT_EQ(shown, std::to_string(c.seconds));
        EXPECT_EQ(editable, c.timeEditable);
        EXPECT_EQ(spinEnabled, c.timeEditable);
        EXPECT_FALSE(stateShown);
        // The question is expected once in every case, also where nothing is sent. Confirming
        // therefore does not mean that a record goes out: an unchanged or refused time still ends
        // with no request.
        EXPECT_EQ(router.messages, (std::vector<std::string>{kAskModify}));
        EXPECT_EQ(Sent(kTableMacAging), c.sent);
        // Only the case that types 5 gets here, since the other unsent ones type nothing. It must
        // leave a hint, so that a refusal can be told from a dialog that had nothing to send.
        if (c.typed != nullptr && c.sent.empty()) {
            EXPECT_FALSE(hint.empty()) << "the refused time is told";
        }
    }
}

TEST_F(NeSettings, RedundancySendsTheFirstPeriodWhenSwitchedOffAndANewOneWhenOn)
{
    const struct Case {
        const char* name;
        RedundancyRecord read;
        // The button to click, or 0 to leave the switch as it was read.
        int click;
        const char* typed;
        std::vector<std::uint8_t> sent;
    } cases[] = {
        // Going off: the period first read goes back, whatever was typed.
        {"switched off", {1, 120}, IDC_SETTING_DISABLE, nullptr, ByteImage(8).U32(0, 2).U32(4, 120).Get()},
        {"switched on with a new period", {2, 3600}, IDC_SETTING_ENABLE, "45",
         ByteImage(8).U32(0, 1).U32(4, 45).Get()},
        // A period the NE holds outside the range is offered clamped.
        {"on, period clamped at open", {1, 10}, 0, nullptr, ByteImage(8).U32(0, 1).U32(4, 30).Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drv.Clear();
        drv.Answer(kTableRedundancy, kEmsQuery, std::vector<RedundancyRecord>{c.read});
        bool syncNow = true, editableAfter = false;
        router.On(IDD_REDUNDANCY_CONTROL, [&](ui::Dialog& d) {
            syncNow = d.GetDlgItem(IDC_SYNC_NOW)->IsEnabled();
            // The switch is clicked before anything is typed, because it decides whether the
            // period can be edited: after Disable the field is read-only. Typing 45 in the second
            // case relies on Enable having been clicked first.
            if (c.click != 0) {
                EXPECT_TRUE(ui::test::Click(d, c.click));
            }
            editableAfter = !d.Item<ui::Edit>(IDC_SETTING_SECONDS)->IsReadOnly();
            if (c.typed != nullptr) {
                EXPECT_TRUE(ui::test::Type(d, IDC_SETTING_SECONDS, c.typed));
            }
            if (c.click == 0) {
                EXPECT_TRUE(ui::test::Type(d, IDC_SETTING_SECONDS, "30"));
            }
            ui::test::Click(d, ui::IDOK);
            EXPECT_TRUE(d.IsEnded()) << Hint(d);
        });
        Open<CRedundancyControlDlg>(7);
        EXPECT_FALSE(syncNow) << "NE-7 is of model kind 2: one controller";
        EXPECT_EQ(editableAfter, c.click != IDC_SETTING_DISABLE);
        // Each case must send exactly one record of 8 bytes, the state at offset 0 and the period
        // at 4. Switching off {1, 120} gives state 2 with period 120. ASSERT guards the index
        // below.
        const auto sent = Sent(kTableRedundancy);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.sent) << FirstDifference(sent[0], c.sent);
    }
}

// A store whose NE of model kind 4 has a shelf with both controller slots
// (21 and 22) holding a controller, planned as found.
const char* kTwoControllerModels = R"(
[SYSTEM]
MAXENTITYLEVEL1=1
MAXENTITYLEVEL2=1
MAXENTITYLEVEL3=24
MAXENTITYLEVEL4=48
MAXENTITYLEVEL5=2
[ENTITYMODELLIST]
MODELCNT=3
MODEL1=NE4
MODEL2=SHELF
MODEL3=CTRL
[NE4]
VENDORTYPE=4
LEVEL=1
CHILDCNT=1
SUBPROVCLASS1=30
CHILDFIXED1=20
[SHELF]
VENDORTYPE=20
LEVEL=2
CHILDCNT=22
SUBPROVCLASSDEF=01
SUBPROVCLASS21=10
SUBPROVCLASS22=10
[CTRL]
VENDORTYPE=500
LEVEL=3
PROVCLASS=10
)";

TEST(RedundancySync, NeedsBothControllersOnLineAsPlanned)
{
    // The first controller is the same in every case, so the result rests on the second. Planned
    // and online types that agree are not enough: {1, 1} and the unknown pair both match and are
    // still not ready. A planned 500 with 1 online fails for want of the controller itself.
    const struct Case {
        const char* name;
        std::uint32_t model;
        std::uint32_t second[2]; // planned and online type of controller 2
        bool ready;
    } cases[] = {
        {"both in place", 4, {500, 500}, true},
        {"second planned, nothing found", 4, {500, 1}, false},
        {"second empty", 4, {1, 1}, false},
        {"second unknown", 4, {0x7FFFFFFF, 0x7FFFFFFF}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataStore store;
        // The models are loaded before the NE is added, because the slot entities looked up below
        // come from this text: the shelf's children 21 and 22 are its controller slots.
        store.Models().LoadEntityModelsFromText(kTwoControllerModels, "", "");
        const std::uint8_t ip[4] = {10, 0, 0, 11};
        CNeRecord record(11, 0, ip, 161, "NE-11", "public", c.model, c.model, nullptr);
        ASSERT_EQ(store.AddNe(&record), 0);
        // The NE is fetched back from the store, and both slots are looked up from that pointer,
        // not from the local record.
        CNeRecord* ne = store.FindNe(11);
        CEntityNode* first = FindEntityByAddress(ne, ControllerSlotAddress(1, c.model));
        CEntityNode* second = FindEntityByAddress(ne, ControllerSlotAddress(2, c.model));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        first->SetType(500, 500);
        // The case lists the planned type first, while the call takes the online type first, so
        // the pair is passed in reverse: {500, 1} becomes SetType(1, 500). Swapping them would
        // turn the second case into a controller found but not planned.
        second->SetType(c.second[1], c.second[0]);
        EXPECT_EQ(ControllersReadyForSync(ne), c.ready);
        // The model text sets limits on the entity levels that are not tied to this store. They
        // are put back so that later cases and tests do not inherit them.
        ResetEntityLevelMax();
    }
    // Model kind 2 has one controller slot only.
    test::SmallStore small;
    // Both calls must answer false without any controller being set up. The null case fixes that
    // the function accepts a missing NE and does not read through it.
    EXPECT_FALSE(ControllersReadyForSync(small.AddSmallNe(7, "NE-7", 7)));
    EXPECT_FALSE(ControllersReadyForSync(nullptr));
}

TEST_F(NeSettings, SyncNowSendsItsOneByteRecordWithoutAQuestion)
{
    // Sync Now is offered only where both controllers stand; the button's
    // handler is what a person reaches once it is.
    drv.Answer(kTableRedundancy, kEmsQuery, std::vector<RedundancyRecord>{{1, 60}});
    std::string hint;
    router.On(IDD_REDUNDANCY_CONTROL, [&](ui::Dialog& d) {
        // The command is sent straight to the dialog because the button is disabled on NE-7, as
        // the redundancy test shows, and a click would not get through.
        d.SendCommand(IDC_SYNC_NOW, ui::BN_CLICKED);
        hint = Hint(d);
        d.EndDialog(ui::IDCANCEL);
    });
    Open<CRedundancyControlDlg>(7);
    EXPECT_TRUE(router.messages.empty());
    // One request whose record is a single zero byte. It goes to its own table, not the one the
    // dialog read its settings from.
    EXPECT_EQ(Sent(kTableRedundancySwitchOver), (std::vector<std::vector<std::uint8_t>>{{0}}));
    EXPECT_EQ(hint, "Complete synchronizing configuration");
}

// ---- packet filter, format, secured-host state -----------------------------

// A code neither button stands for checks none and goes back as read unless
// the person picks one.
TEST_F(NeSettings, PacketFilterShowsTheNesChoiceAndSendsThePersonsOrTheOneRead)
{
    // Forward stands for 1 and Drop for 0. The third case reads 2, checks neither button, and must
    // send 2 back, so an unknown code is not turned into Drop by confirming the dialog.
    const struct Case {
        std::uint32_t read;
        int shown; // the button shown checked, 0: none
        int click;
        std::uint32_t sent;
    } cases[] = {{1, IDC_FILTER_FORWARD, IDC_FILTER_DROP, 0},
                 {2, 0, IDC_FILTER_FORWARD, 1},
                 {2, 0, 0, 2},
                 {0, IDC_FILTER_DROP, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.read << " click " << c.click);
        drv.Clear();
        drv.Answer(kTablePacketFilter, kEmsQuery, std::vector<NeSettingRecord>{{c.read}});
        // -1 means that the handler never ran, and 0 that it ran and found no button checked. Both
        // outcomes would look alike if this started at 0.
        int shown = -1;
        router.On(IDD_PACKET_FILTER, [&](ui::Dialog& d) {
            shown = 0;
            for (int id : {IDC_FILTER_FORWARD, IDC_FILTER_DROP}) {
                if (d.IsDlgButtonChecked(id) != 0)
                    shown = id;
            }
            if (c.click != 0) {
                EXPECT_TRUE(ui::test::Click(d, c.click));
            }
            ui::test::Click(d, ui::IDOK);
            EXPECT_TRUE(d.IsEnded()) << Hint(d);
        });
        Open<CPacketFilterDlg>(7);
        EXPECT_EQ(shown, c.shown);
        // One record goes out in every case, even in the last, where the NE's own choice is
        // confirmed unchanged. The MAC aging dialog differs: it sends nothing without a change.
        EXPECT_EQ(Sent(kTablePacketFilter), (std::vector<std::vector<std::uint8_t>>{ByteImage(4).U32(0, c.sent).Get()}));
    }
}

TEST_F(NeSettings, FormatSendsTheChosenDeviceOnlyAfterYes)
{
    // The first round declines the question and the second accepts it. Both share one driver and
    // one router, so the checks after the loop expect two questions but a single request.
    for (int answer : {IDC_MESSAGE_BUTTON2, IDC_MESSAGE_BUTTON1}) {
        router.Answer(answer);
        router.On(IDD_NE_FILE_SYSTEM_FORMAT, [&](ui::Dialog& d) {
            EXPECT_TRUE(ui::test::Click(d, IDC_DEVICE_CFG));
            ui::test::Click(d, ui::IDOK);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        Open<CNeFileSystemFormatDlg>(7);
    }
    EXPECT_EQ(router.messages,
              (std::vector<std::string>{"Are you sure to format the data?", "Are you sure to format the data?"}));
    // The record is 4 bytes long and holds the device code alone. The cfg button gives 3, the same
    // code that the file list shows as "cfg".
    EXPECT_EQ(Sent(kTableFileSystemFormat), (std::vector<std::vector<std::uint8_t>>{ByteImage(4).U32(0, 3).Get()}));
}

// ---- file system ---------------------------------------------------------

NeFileRecord File(std::uint16_t device, const char* name, std::uint32_t size)
{
    // The record starts zeroed and the name copy leaves out the last byte, so the name is ended
    // even when it is cut to fit. The size check matters, since strncpy alone adds no terminator
    // to a name that fills the field.
    NeFileRecord f{};
    f.device = device;
    std::strncpy(f.name, name, sizeof f.name - 1);
    f.size = size;
    std::strcpy(f.dateTime, "2026-12-01 08:00:00");
    return f;
}

// Gives the test a way to ask the list for a cell's colour directly, instead of reading pixels
// from the window.
class ProbedFileList : public CNeFileSystemListDlg {
public:
    ui::Color TextColour(int row)
    {
        // The text colour starts at 0, so a row that the drawing code leaves alone reads back as
        // 0. That is the value expected for the ordinary files.
        ui::Color text = 0, left = 0xFFFFFF, right = 0xFFFFFF;
        OnCustomDrawCell(row, kColName, text, left, right, IDC_LIST);
        return text;
    }
};

TEST_F(NeSettings, ProtectedFilesAreGreyAndNeverDeletedTheSameNameElsewhereIs)
{
    // default.cfg is there twice, on device 3 and on device 1. Protection has to look at device
    // and name together: only the first two rows are protected, while the last has a protected
    // name on another device.
    drv.Answer(kTableNeFiles, kEmsQuery,
               std::vector<NeFileRecord>{File(3, "default.cfg", 1024), File(3, "mac.cfg", 12), File(3, "user.cfg", 2048),
                                         File(1, "default.cfg", 900000)});
    struct Seen {
        bool deleteEnabled;
        bool greyedInMenu;
        ui::Color colour;
    };
    std::vector<Seen> seen;
    std::vector<std::vector<std::string>> before, after;
    ProbedFileList dlg;
    router.On(IDD_NE_FILE_SYSTEM_LIST, [&](ui::Dialog& d) {
        before = ui::test::ListCells(d, IDC_LIST);
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            test::OfferedMenu offered;
            // Delete chosen from the menu even where it is greyed: nothing happens.
            test::AnswerMenus(offered, ID_DELETE);
            const bool isProtected = row < 2;
            // For an ordinary file the answer is replaced by 0, no choice. Otherwise the walk
            // itself would delete a row, and the later indexes would point at other files.
            if (!isProtected)
                test::AnswerMenus(offered, 0);
            ui::test::ClickCell(*list, row, 0, true);
            test::Pump(20);
            seen.push_back({d.GetDlgItem(IDC_DELETE)->IsEnabled(),
                            std::find(offered.grayed.begin(), offered.grayed.end(), ID_DELETE) != offered.grayed.end(),
                            dlg.TextColour(row)});
            // The command is sent directly, as a click on the disabled button would prove nothing
            // about the handler. The handler must refuse a protected file by itself.
            if (isProtected)
                d.SendCommand(IDC_DELETE, ui::BN_CLICKED);
        }
        // Checked before the one real deletion below, which does ask. By now Delete has been tried
        // twice on each protected row, from the menu and as a command.
        EXPECT_TRUE(router.messages.empty()) << "nothing asked for a protected file";
        ui::test::SaveWindowPng(d, test::PicturePath("ne-file-system-list.png"));
        ui::test::ClickRow(d, IDC_LIST, 3);
        EXPECT_TRUE(ui::test::Click(d, IDC_DELETE));
        after = ui::test::ListCells(d, IDC_LIST);
        d.EndDialog(ui::IDCANCEL);
    });
    // The dialog is run by hand and not through Open, because the handler needs this very object
    // to call TextColour. The NE is set before DoModal, as the list is filled when the dialog
    // opens.
    dlg.SetNeEntity(7);
    dlg.DoModal();
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(before[0], (std::vector<std::string>{"1", "cfg", "default.cfg", "1024", "2026-12-01 08:00:00"}));
    EXPECT_EQ(before[3], (std::vector<std::string>{"4", "opCodeA", "default.cfg", "900000", "2026-12-01 08:00:00"}));
    ASSERT_EQ(seen.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const bool isProtected = row < 2;
        EXPECT_EQ(seen[row].deleteEnabled, !isProtected);
        EXPECT_EQ(seen[row].greyedInMenu, isProtected);
        EXPECT_EQ(seen[row].colour, isProtected ? 0x808080u : 0u);
    }
    EXPECT_EQ(router.messages, (std::vector<std::string>{"Are you sure to delete the data?"}));
    const auto sent = Sent(kTableNeFiles);
    ASSERT_EQ(sent.size(), 1u);
    // The request names the file by its device, 1 at offset 0, and its name at offset 2. The size
    // of 900000 and the date shown in the list are not part of the expected image.
    const auto want = ByteImage(52).U16(0, 1).Text(2, "default.cfg").U16(48, 1).Get();
    EXPECT_EQ(sent[0], want) << FirstDifference(sent[0], want);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0][2], "default.cfg");
    EXPECT_EQ(after[2][2], "user.cfg");
}

// ---- secured hosts ---------------------------------------------------------

SecuredHostRecord Range(std::uint8_t index, IpAddr from, IpAddr to, std::uint32_t services)
{
    // The order of the two addresses is not checked, so that a test can build an inverted range.
    // Bytes not set here stay zero.
    SecuredHostRecord r{};
    r.index = index;
    std::memcpy(r.from, from.data(), 4);
    std::memcpy(r.to, to.data(), 4);
    r.services = services;
    return r;
}

void TypeAddress(ui::Dialog& d, int id, IpAddr address)
{
    // Sets the address as one number and not by keystrokes. IpToUInt32 turns the four bytes into
    // the value that the control takes.
    d.Item<ui::IpAddressControl>(id)->SetAddress(IpToUInt32(address.data()));
}

class SecuredHosts : public NeSettings {
protected:
    void SetUp() override
    {
        NeSettings::SetUp();
        drv.Answer(kTableSecuredHostSwitch, kEmsQuery, std::vector<NeSettingRecord>{{1}});
        drv.Answer(kTableSecuredHosts, kEmsQuery,
                   std::vector<SecuredHostRecord>{Range(1, {10, 0, 0, 1}, {10, 0, 0, 9}, kServiceSnmp | kServiceFtp),
                                                  Range(2, {10, 0, 0, 9}, {10, 0, 0, 1}, kServiceTelnet),
                                                  Range(3, {10, 0, 0, 1}, {10, 0, 0, 5}, 0x03)});
    }
    // The list with the images of its rows.
    void Open(const std::function<void(CNeSecuredHostListDlg&, ui::Dialog&)>& action)
    {
        // The action gets the dialog object beside the window because GetItemImage belongs to the
        // list class. An action may leave the window open, as the handler then closes it, and
        // DoModal returns before dlg goes out of scope.
        CNeSecuredHostListDlg dlg;
        router.On(IDD_NE_SECURED_HOST_LIST, [&](ui::Dialog& d) {
            action(dlg, d);
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.SetNeEntity(7);
        dlg.DoModal();
    }
};

TEST_F(SecuredHosts, RangesShowTheirServicesAndAnInvertedOneItsMark)
{
    std::vector<std::vector<std::string>> cells, byTo;
    std::vector<int> images;
    std::string state;
    Open([&](CNeSecuredHostListDlg& dlg, ui::Dialog& d) {
        // Cells and images are taken before the header is clicked, because sorting moves the rows
        // and the images are matched by row.
        cells = ui::test::ListCells(d, IDC_LIST);
        for (int row = 0; row < static_cast<int>(cells.size()); ++row)
            images.push_back(dlg.GetItemImage(row, IDC_LIST));
        state = d.GetDlgItemText(IDC_SECURED_HOST_STATE);
        ui::test::SaveWindowPng(d, test::PicturePath("ne-secured-host-list.png"));
        // Either address column orders by the start, then by the end.
        ui::test::ClickHeader(*d.Item<ui::ListView>(IDC_LIST), CNeSecuredHostListDlg::kColTo);
        byTo = ui::test::ListCells(d, IDC_LIST);
    });
    EXPECT_EQ(state, "enable");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], (std::vector<std::string>{"1", "10.0.0.1", "10.0.0.9", "SNMP,FTP"}));
    EXPECT_EQ(cells[1], (std::vector<std::string>{"2", "10.0.0.9", "10.0.0.1", "TELNET"}));
    EXPECT_EQ(cells[2], (std::vector<std::string>{"3", "10.0.0.1", "10.0.0.5", ""}));
    // 34 is the image of the inverted range, and 33 that of the other two.
    EXPECT_EQ(images, (std::vector<int>{33, 34, 33}));
    ASSERT_EQ(byTo.size(), 3u);
    // Sorting goes by start, then by end: 3 (.1 to .5), 1 (.1 to .9), 2 (.9 to .1). By the end
    // address alone, range 2 would come first, since it ends at .1.
    EXPECT_EQ(byTo[0][0], "3");
    EXPECT_EQ(byTo[1][0], "1");
    EXPECT_EQ(byTo[2][0], "2");
}

TEST_F(SecuredHosts, AnInvertedRangeIsRefusedAndAGoodOneSentWithTheTickedServices)
{
    std::string refusal;
    std::vector<int> outlined;
    std::vector<std::string> row;
    int image = 0;
    // Each flag starts at the opposite of what the first range should show, so a dialog that never
    // opened fails all four checks.
    bool snmp = false, telnet = true, ftp = false, tftp = true;
    Open([&](CNeSecuredHostListDlg& dlg, ui::Dialog& d) {
        router.On(IDD_NE_SECURED_HOST, [&](ui::Dialog& s) {
            EXPECT_EQ(s.GetDlgItemText(IDC_SECURED_HOST_INDEX), "1");
            snmp = s.IsDlgButtonChecked(IDC_SERVICE_SNMP) != 0;
            telnet = s.IsDlgButtonChecked(IDC_SERVICE_TELNET) != 0;
            ftp = s.IsDlgButtonChecked(IDC_SERVICE_FTP) != 0;
            tftp = s.IsDlgButtonChecked(IDC_SERVICE_TFTP) != 0;
            TypeAddress(s, IDC_SECURED_HOST_FROM, {10, 0, 0, 9});
            TypeAddress(s, IDC_SECURED_HOST_TO, {10, 0, 0, 1});
            ui::test::Click(s, ui::IDOK);
            refusal = Hint(s);
            outlined = Outlined(static_cast<CKDialog&>(s));
            EXPECT_FALSE(s.IsEnded());
            TypeAddress(s, IDC_SECURED_HOST_TO, {10, 0, 0, 20});
            EXPECT_TRUE(ui::test::Click(s, IDC_SERVICE_TFTP));
            ui::test::SaveWindowPng(s, test::PicturePath("ne-secured-host.png"));
            ui::test::Click(s, ui::IDOK);
            EXPECT_TRUE(s.IsEnded()) << Hint(s);
        });
        ui::test::ClickRow(d, IDC_LIST, 0);
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
        row = ui::test::ListCells(d, IDC_LIST)[0];
        image = dlg.GetItemImage(0, IDC_LIST);
    });
    EXPECT_TRUE(snmp);
    EXPECT_FALSE(telnet);
    EXPECT_TRUE(ftp);
    EXPECT_FALSE(tftp);
    EXPECT_EQ(refusal, "Start value shouldn't be greater than Stop value");
    // Both addresses are outlined, because the fault lies in the pair and either one could be the
    // wrong one.
    EXPECT_EQ(outlined, (std::vector<int>{IDC_SECURED_HOST_FROM, IDC_SECURED_HOST_TO}));
    const auto sent = Sent(kTableSecuredHosts);
    ASSERT_EQ(sent.size(), 1u);
    // Byte 0 is the index, 1 to 4 the start and 5 to 8 the end. Bytes 9 to 11 stay unset, since
    // the services begin at offset 12. SNMP and FTP were ticked on opening and TFTP was added,
    // giving 0x80 + 0x20 + 0x10 = 0xB0.
    const auto want = ByteImage(16).Bytes(0, {1, 10, 0, 0, 9, 10, 0, 0, 20}).U32(12, 0x80 | 0x20 | 0x10).Get();
    EXPECT_EQ(sent[0], want) << FirstDifference(sent[0], want);
    EXPECT_EQ(row, (std::vector<std::string>{"1", "10.0.0.9", "10.0.0.20", "SNMP,FTP,TFTP"}));
    EXPECT_EQ(image, 33);
}

TEST_F(SecuredHosts, BlankAddressesAreRefusedAtTheirControl)
{
    std::vector<std::pair<std::string, int>> refusals;
    Open([&](CNeSecuredHostListDlg&, ui::Dialog& d) {
        router.On(IDD_NE_SECURED_HOST, [&](ui::Dialog& s) {
            for (int blank : {IDC_SECURED_HOST_FROM, IDC_SECURED_HOST_TO}) {
                // Both addresses are filled again in each round, so just one is blank when OK is
                // clicked. Without this the start cleared in the first round would still be blank
                // in the second and be refused again.
                TypeAddress(s, IDC_SECURED_HOST_FROM, {10, 0, 0, 1});
                TypeAddress(s, IDC_SECURED_HOST_TO, {10, 0, 0, 9});
                s.Item<ui::IpAddressControl>(blank)->ClearAddress();
                ui::test::Click(s, ui::IDOK);
                // The text is the same for both refusals, so the id of the framed control is what
                // tells them apart.
                refusals.emplace_back(Hint(s), static_cast<CKDialog&>(s).GetFrameCtrlId(1));
            }
            s.EndDialog(ui::IDCANCEL);
        });
        ui::test::ClickRow(d, IDC_LIST, 2);
        EXPECT_TRUE(ui::test::Click(d, IDC_MODIFY));
    });
    EXPECT_EQ(refusals, (std::vector<std::pair<std::string, int>>{{"incorrect IP address", IDC_SECURED_HOST_FROM},
                                                                  {"incorrect IP address", IDC_SECURED_HOST_TO}}));
    EXPECT_TRUE(Sent(kTableSecuredHosts).empty());
}

TEST_F(SecuredHosts, ChangeStateSendsTheNewStateAndShowsIt)
{
    bool enableShown = false;
    std::string after;
    Open([&](CNeSecuredHostListDlg&, ui::Dialog& d) {
        router.On(IDD_SECURED_HOST_SETTING, [&](ui::Dialog& s) {
            enableShown = s.IsDlgButtonChecked(IDC_SETTING_ENABLE) != 0;
            EXPECT_TRUE(ui::test::Click(s, IDC_SETTING_DISABLE));
            ui::test::Click(s, ui::IDOK);
            EXPECT_TRUE(s.IsEnded()) << Hint(s);
        });
        EXPECT_TRUE(ui::test::Click(d, IDC_SECURED_HOST_CHANGE_STATE));
        // Read right after the setting dialog closes, with the list still open. The driver has
        // been given no new answer in between, yet the text must already say "disable".
        after = d.GetDlgItemText(IDC_SECURED_HOST_STATE);
    });
    EXPECT_TRUE(enableShown);
    EXPECT_EQ(after, "disable");
    // One record of 4 bytes with no field set, which is the disabled state. The NE's answer at
    // opening was 1, enabled.
    EXPECT_EQ(Sent(kTableSecuredHostSwitch), (std::vector<std::vector<std::uint8_t>>{ByteImage(4).Get()}));
}

} // namespace
} // namespace ovram
