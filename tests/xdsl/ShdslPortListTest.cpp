// The SHDSL port list and the port dialog against the simulated NE (direct
// control). Its data file gives the SHDSL-24 card in slot 2 the lines
// 201 (shd1, spm1, up), 202 (disabled, down), 203 (no profiles) and 204
// (a line profile the NE does not list); the NE lists the line profiles
// shd1, shd9 and the PM-threshold profiles spm1, spm9.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "kit/DialogOpeners.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Menus.h"
#include "res/ids/Profiles.h"
#include "res/ids/ShdslPort.h"
#include "res/ids/ShdslProfile.h"
#include "res/ids/Strings.h"
#include "tests/app/ClientFixture.h"
#include "tests/xdsl/DirectNeCases.h"
#include "xdsl/RecordNames.h"
#include "xdsl/Register.h"
#include "xdsl/ShdslPortDlg.h"
#include "xdsl/ShdslPortListDlg.h"

namespace ovram {
namespace {

// An entity index of 1 stands for the NE itself. The card in slot 2 is 10200, and a line port adds
// its number to the index of its card, so the first port is 10201 and the last of 24 is 10224.
// CardPorts counts on this arithmetic.
constexpr std::uint32_t kNe = 1;
constexpr std::uint32_t kCard2 = 10200;
constexpr std::uint32_t kLine201 = 10201;
constexpr std::uint32_t kLine202 = 10202;
constexpr std::uint32_t kLine203 = 10203;
constexpr std::uint32_t kLine204 = 10204;
// A port of the (empty) slot 1 the NE reports as well.
constexpr std::uint32_t kLine101 = 10101;
// Extra NE data in the form "object type access value", given to LogOn by the one case that wants
// a port outside slot 2. The instance 101 comes back as port 10101. A case that logs on without
// this text sees just the 24 ports of the card, so the row counts of the cases depend on which
// log-on they use.
const std::string kSpanOf101 = "mib-2.10.48.1.1.1.2.101 STRING rw shd1\nmib-2.10.48.1.1.1.3.101 STRING rw spm1\n"
                               "mib-2.2.2.1.7.101 INTEGER rw 1\nmib-2.2.2.1.8.101 INTEGER ro 1\n";

// The list's columns by position, counted from 0. The order must match the dialog's, and kLine to
// kLink must stay adjacent because one case reads them as a range.
enum Col { kNumber, kPort, kLine, kPm, kAdmin, kLink, kSubscriber, kClass, kService };

// The cases drive the real dialogs through handlers left with the router, and check the outcome
// twice where something is written: in the list row, and on the NE through Stored, which asks the
// driver directly and so does not depend on what a dialog shows.
class ShdslPortListDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::DirectNeCases> {
protected:
    // Reads one port back from the NE. The reply is searched for the index instead of taking its
    // first row, so additional rows do no harm. A failed query is recorded as a test failure but
    // does not stop the case; callers must check for an empty result before they use it.
    std::optional<ShdslPortRecord> Stored(std::uint32_t port)
    {
        std::vector<ShdslPortRecord> rows;
        ShdslPortRecord key{};
        key.portIndex = port;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableShdslPorts, key, rows, {.neId = kDirectNe}), 0);
        for (const ShdslPortRecord& r : rows)
            if (r.portIndex == port)
                return r;
        return std::nullopt;
    }
    // The NE started afresh, once its handler answers: on a loaded machine
    // its first answer may come after the driver's time-out.
    void RestartAnswering()
    {
        // The restart brings back the data of the file, so an edit made by an earlier step of the
        // same test cannot influence the next one.
        RestartNe();
        ShdslPortRecord key{};
        key.portIndex = kCard2;
        std::vector<ShdslPortRecord> rows;
        ASSERT_TRUE(test::WaitFor(
            [&] {
                // A return code of 0 is not enough: the reply must also hold rows, otherwise a
                // handler that is up but has nothing to say yet would end the wait too early.
                return comm::Query(*Client().GetCommDriver(), kTableShdslPorts, key, rows, {.neId = kDirectNe}) == 0 &&
                       !rows.empty();
            },
            test::kFunctionWait))
            << "the NE did not answer again";
    }
    // Opens the list on an entity and runs the action once it shows.
    void Open(std::uint32_t entity, std::function<void(CShdslPortListDlg&)> act)
    {
        // The dialog and the entity reference are locals of this helper, so both live until
        // DoModal returns, and `act` must not keep the dialog beyond its own run.
        CShdslPortListDlg dlg;
        const CEntityRef ref(entity);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &ref);
        // DoModal blocks until the dialog ends, so the work has to be registered before it and
        // runs inside the modal loop. Waiting for the first show lets the list fill before `act`
        // looks at its rows.
        router.On(IDD_SHDSL_PORT_LIST, [&](ui::Dialog& d) {
            ASSERT_TRUE(test::WaitFirstShow(dlg));
            act(dlg);
            // `act` may have closed the dialog itself. A failed ASSERT inside `act` returns from
            // `act` alone, so this line still closes the dialog and DoModal can return.
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }
};

// Finds the list row of a port. A row's item data is its index into Rows(), and the two orders
// need not agree, so the lookup goes through the item data. The result is -1 for a port that is
// not listed; the callers that read cells assert on that first.
int RowOf(CShdslPortListDlg& dlg, std::uint32_t port)
{
    auto* list = dlg.Item<ui::ListView>(IDC_LIST);
    for (int row = 0; row < list->GetItemCount(); ++row)
        if (dlg.Rows()[static_cast<std::size_t>(list->GetItemData(row))].port.portIndex == port)
            return row;
    return -1;
}

bool Grey(CShdslPortListDlg& dlg, int row)
{
    // The text colour starts as black, so 0x808080 afterwards can have come from the dialog's draw
    // handler alone. Nothing is painted: the handler is asked for the colours of the row's port
    // cell.
    ui::Color text = 0, left = 0xFFFFFF, right = 0xFFFFFF;
    dlg.OnCustomDrawCell(row, kPort, text, left, right, IDC_LIST);
    return text == 0x808080;
}

// The 24 ports of the sample NE's SHDSL-24 card in slot 2, after `before`.
std::vector<std::uint32_t> CardPorts(std::vector<std::uint32_t> before = {})
{
    // Appends 10201 to 10224 in rising order behind the ports handed in. CardPorts({kLine101})
    // therefore gives 25 entries with 10101 at the front, which is the order the NE's list is
    // expected to show.
    for (std::uint32_t port = kLine201; port < kLine201 + 24; ++port)
        before.push_back(port);
    return before;
}

TEST_F(ShdslPortListDirect, ListsThePortsUnderItsEntityAsTheNeReportsThem)
{
    LogOn(kSpanOf101);
    struct Case {
        const char* what;
        std::uint32_t entity;
        std::vector<std::uint32_t> ports;
    } const cases[] = {
        {"a line card: its own ports only", kCard2, CardPorts()},
        {"the NE: every SHDSL port of the reply", kNe, CardPorts({kLine101})},
        {"one port: that port alone", kLine203, {kLine203}},
    };
    // The rows are gathered while the dialog is open and compared after it has closed. The
    // comparison covers order as well as content, so a list with the right ports in another order
    // fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> listed;
        std::vector<std::string> numbers;
        Open(c.entity, [&](CShdslPortListDlg& dlg) {
            auto* list = dlg.Item<ui::ListView>(IDC_LIST);
            for (int row = 0; row < list->GetItemCount(); ++row) {
                listed.push_back(dlg.Rows()[static_cast<std::size_t>(list->GetItemData(row))].port.portIndex);
                numbers.push_back(list->GetItemText(row, kNumber));
            }
        });
        EXPECT_EQ(listed, c.ports);
        // Taking front() or back() of an empty vector is undefined, so an empty list has to end
        // the test here.
        ASSERT_FALSE(numbers.empty());
        // The number column counts rows, not ports: it runs from 1 to the row count, hence "25" at
        // the end for the NE, "24" for the card and "1" for port 10203 alone.
        EXPECT_EQ(numbers.front(), "1");
        EXPECT_EQ(numbers.back(), std::to_string(c.ports.size()));
    }
}

TEST_F(ShdslPortListDirect, ShowsEachPortsStateAndHidesWhatDirectControlLacks)
{
    LogOn();
    struct Shown {
        std::uint32_t port;
        std::vector<std::string> cells; // columns 2 to 5
        // Icon 33 goes with "enable" and 34 with "disable"; 5 goes with "up" and 8 with "down".
        // Grey follows the administrative state and not the link: 10203 is down but enabled and
        // stays black, while 10202 is disabled and turns grey. The line profile "gone" is shown by
        // name although the NE does not list it.
        int adminIcon;
        int linkIcon;
        bool grey;
    } const expected[] = {
        {kLine201, {"shd1", "spm1", "enable", "up"}, 33, 5, false},
        {kLine202, {"shd9", "spm1", "disable", "down"}, 34, 8, true},
        {kLine203, {"", "", "enable", "down"}, 33, 8, false},
        {kLine204, {"gone", "spm9", "enable", "up"}, 33, 5, false},
    };
    Open(kCard2, [&](CShdslPortListDlg& dlg) {
        auto* list = dlg.Item<ui::ListView>(IDC_LIST);
        // Rows are looked up by port, so these expectations do not depend on the sort order. A
        // port that is not found ends the handler, and Open then closes the dialog.
        for (const Shown& s : expected) {
            SCOPED_TRACE(s.port);
            const int row = RowOf(dlg, s.port);
            ASSERT_GE(row, 0);
            std::vector<std::string> cells;
            for (int column = kLine; column <= kLink; ++column)
                cells.push_back(list->GetItemText(row, column));
            EXPECT_EQ(cells, s.cells);
            EXPECT_EQ(dlg.GetSubItemImage(row, kAdmin, IDC_LIST), s.adminIcon);
            EXPECT_EQ(dlg.GetSubItemImage(row, kLink, IDC_LIST), s.linkIcon);
            EXPECT_EQ(Grey(dlg, row), s.grey);
        }
        // The NE keeps no subscribers here.
        for (const int column : {kSubscriber, kClass, kService})
            EXPECT_EQ(dlg.IsColumnHidden(column), 1) << column;
        // Direct control hides the Subscriber and long-term PM buttons along with the three
        // columns. The current PM button is checked as the counterpart, so a dialog that hid
        // everything would fail.
        EXPECT_FALSE(dlg.Item<ui::Button>(IDC_SPL_SUBSCRIBER)->IsVisible());
        EXPECT_FALSE(dlg.Item<ui::Button>(IDC_SPL_LONG_TERM_PM)->IsVisible());
        EXPECT_TRUE(dlg.Item<ui::Button>(IDC_SPL_CURRENT_PM)->IsVisible());
    });
}

TEST_F(ShdslPortListDirect, ModifyWritesThePortAndUpdatesItsRow)
{
    const auto enable = [](ui::Dialog& d) { ASSERT_TRUE(ui::test::Click(d, IDC_SHDSLPORT_ENABLE)); };
    const auto disable = [](ui::Dialog& d) { ASSERT_TRUE(ui::test::Click(d, IDC_SHDSLPORT_DISABLE)); };
    const auto choose = [](int combo, int index) {
        return [combo, index](ui::Dialog& d) { ASSERT_TRUE(ui::test::Choose(d, combo, index)); };
    };
    // A profile by its name: the NE's lists hold the other SHDSL tests' profiles too.
    const auto chooseName = [](int combo, std::string name) {
        // The returned step runs long after this call is over, so it keeps its own copies of the
        // combo id and the name. Capturing them by reference would leave it pointing at dead
        // parameters.
        return [combo, name](ui::Dialog& d) {
            auto* box = d.Item<ui::ComboBox>(combo);
            int at = -1;
            for (int i = 0; i < box->GetCount(); ++i)
                if (box->GetLBText(i) == name)
                    at = i;
            // The name must be in the box. Without this check a profile the NE stopped listing
            // would turn into a choice of entry -1.
            ASSERT_GE(at, 0) << name;
            ASSERT_TRUE(ui::test::Choose(d, combo, at));
        };
    };
    struct Case {
        const char* what;
        std::uint32_t port;
        // The change made in the port dialog before OK. The fields below describe the whole port
        // afterwards, including what the edit left alone: disabling 10204 must give "gone", "spm9"
        // and state 2, so a dialog that dropped the unlisted profile would fail.
        std::function<void(ui::Dialog&)> edit;
        const char* line; // stored and shown afterwards
        const char* pm;
        std::uint32_t admin;
        bool grey;
    } const cases[] = {
        {"a disabled port enabled turns normal at once", kLine202, enable, "shd9", "spm1", 1, false},
        {"\" <none>\" writes an empty line profile", kLine201, choose(IDC_SHDSLPORT_LINE, 0), "", "spm1", 1, false},
        {"another profile is written by its name", kLine203, chooseName(IDC_SHDSLPORT_PM, "spm9"), "", "spm9", 1, false},
        {"a change of state keeps a profile the NE does not list", kLine204, disable, "gone", "spm9", 2, true},
    };
    LogOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartAnswering();
        std::vector<std::string> shown;
        bool grey = false;
        int icon = 0;
        Open(kCard2, [&](CShdslPortListDlg& dlg) {
            const int row = RowOf(dlg, c.port);
            ASSERT_GE(row, 0);
            // Modify works on the selected row, so the row is clicked before the button.
            ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, row));
            // The port dialog opens from within the list's own handler. Its handler must be in
            // place before Modify is clicked, since that click returns after the nested dialog has
            // ended.
            router.On(IDD_SHDSL_PORT, [&](ui::Dialog& d) {
                c.edit(d);
                ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
                // A refused OK would leave the dialog open, so its end shows that the input was
                // accepted.
                EXPECT_TRUE(d.IsEnded());
            });
            ASSERT_TRUE(ui::test::Click(dlg, IDC_SPL_MODIFY));
            auto* list = dlg.Item<ui::ListView>(IDC_LIST);
            // Read from the list that is still open, without loading it again: this checks that
            // Modify refreshed the row in place.
            shown = {list->GetItemText(row, kLine), list->GetItemText(row, kPm), list->GetItemText(row, kAdmin)};
            grey = Grey(dlg, row);
            icon = dlg.GetSubItemImage(row, kAdmin, IDC_LIST);
        });
        // The list shows the administrative state as a word and the NE stores it as a number: 1 is
        // "enable" with icon 33, 2 is "disable" with icon 34.
        const std::vector<std::string> expected{c.line, c.pm, c.admin == 1 ? "enable" : "disable"};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(grey, c.grey);
        EXPECT_EQ(icon, c.admin == 1 ? 33 : 34);
        // The list could show a change that never reached the NE, so the port is read back from
        // there as well.
        const auto stored = Stored(c.port);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(FieldText(stored->lineProfile), c.line);
        EXPECT_EQ(FieldText(stored->pmThresholdProfile), c.pm);
        EXPECT_EQ(stored->adminState, c.admin);
    }
}

TEST_F(ShdslPortListDirect, ThePortDialogsShowButtonsShowTheChosenProfileOfTheNe)
{
    LogOn();
    struct Shown {
        int templateId = 0;
        std::string name;
        std::uint8_t mode = 0;
        int ne = 0;
    };
    // Line 201 holds shd1 and spm1, as its list row hands them over;
    // " <none>" leaves nothing to show.
    std::vector<Shown> shown;
    // Starts as true, the value the test rejects, so that a handler that did not run to the end
    // cannot pass for a greyed button.
    bool lineShowAtNone = true;
    // Stands in for either profile dialog. The name, access mode and NE are copied while the
    // dialog is open, because it is closed at once and gone when the checks run.
    const auto record = [&](ui::Dialog& d) {
        auto& dlg = dynamic_cast<CKDialog&>(d);
        shown.push_back({d.GetTemplateId(), d.GetDlgItemText(IDC_PROFILE_NAME), dlg.GetAccessMode(), dlg.GetNeId()});
        d.EndDialog(ui::IDCANCEL);
    };
    CShdslPortDlg port;
    const CEntityRef line(kLine201);
    port.SetNeEntity(static_cast<int>(kDirectNe), &line);
    port.SetValues({.lineProfile = "shd1", .pmThresholdProfile = "spm1"});
    port.CarryOpenerRead(true); // as the port list does with the row it read
    router.On(IDD_SHDSL_PORT, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(port));
        // Both profile dialogs open from the port dialog. The click returns when the recorder has
        // closed the profile dialog, so the order in `shown` is the order of the clicks: line
        // profile first, PM threshold second.
        router.On(IDD_SHDSL_LINE_PROFILE, record);
        EXPECT_TRUE(ui::test::Click(d, IDC_SHDSLPORT_LINE_SHOW));
        router.On(IDD_SHDSL_PM_THRESHOLD_PROFILE, record);
        EXPECT_TRUE(ui::test::Click(d, IDC_SHDSLPORT_PM_SHOW));
        EXPECT_TRUE(ui::test::Choose(d, IDC_SHDSLPORT_LINE, 0));
        lineShowAtNone = d.GetDlgItem(IDC_SHDSLPORT_LINE_SHOW)->IsEnabled();
        d.EndDialog(ui::IDCANCEL);
    });
    port.DoModal();
    // The next lines index both entries, so a Show button that opened nothing must end the test
    // here.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].templateId, IDD_SHDSL_LINE_PROFILE);
    EXPECT_EQ(shown[0].name, "shd1");
    EXPECT_EQ(shown[1].templateId, IDD_SHDSL_PM_THRESHOLD_PROFILE);
    EXPECT_EQ(shown[1].name, "spm1");
    for (const Shown& s : shown) {
        EXPECT_EQ(s.mode, kAccessShow);
        EXPECT_EQ(s.ne, static_cast<int>(kDirectNe));
    }
    EXPECT_FALSE(lineShowAtNone);
}

TEST_F(ShdslPortListDirect, TheProfileButtonAndItsMenuItemOpenTheNesProfiles)
{
    LogOn();
    // Each way in opens the NE's profile list once.
    std::vector<int> opened;
    const auto record = [&](ui::Dialog& d) {
        opened.push_back(dynamic_cast<CKDialog&>(d).GetNeId());
        d.EndDialog(ui::IDCANCEL);
    };
    // One registration is made for each expected opening: the first serves the button and the
    // second the menu item.
    router.On(IDD_PROFILE_LIST, record);
    router.On(IDD_PROFILE_LIST, record);
    Open(kCard2, [](CShdslPortListDlg& dlg) {
        EXPECT_TRUE(ui::test::Click(dlg, IDC_SPL_PROFILE));
        EXPECT_TRUE(dlg.SendCommand(ID_SHDSL_PORT_PROFILE, ui::CMD_MENU));
    });
    // Two entries show that both ways led to the list, and the ids show that it was opened for the
    // connected NE.
    EXPECT_EQ(opened, (std::vector<int>{static_cast<int>(kDirectNe), static_cast<int>(kDirectNe)}));
}

TEST_F(ShdslPortListDirect, ButtonsFollowTheNesStateAndTheSelection)
{
    // The order here is a contract with the `enabled` vectors of the cases, which are compared by
    // position. The rate status button has to stay last, since the click below asks for
    // enabled.back().
    const std::vector<int> buttons{IDC_SPL_MODIFY,     IDC_SPL_VC_VLAN,   IDC_SPL_PROFILE,   IDC_SPL_RESET,
                                   IDC_SPL_CURRENT_PM, IDC_SPL_HISTORY_PM, IDC_SPL_RATE_STATUS};
    struct Case {
        const char* what;
        int neState;
        bool inService;
        bool rowSelected;
        std::vector<bool> enabled; // in the order of `buttons`
    } const cases[] = {
        {"configured offline: settings only", 1, true, true, {true, true, true, false, false, false, false}},
        {"out of service: no port command", 0, false, true, {false, false, false, false, false, false, false}},
        {"no row: neither Modify nor Reset", 0, true, false, {false, true, true, false, true, true, true}},
        {"a row: every port command", 0, true, true, {true, true, true, true, true, true, true}},
    };
    LogOn();
    // The cases below overwrite the NE's state in the client's store, which a shared log-on would
    // carry into the next test. Asking for a new log-on before the first change keeps the request
    // in force even if an assertion ends the test early.
    LogOnAfreshNextCase();
    // The rate status of a port opens through its opener; without one the
    // button stays greyed for a row.
    std::uint32_t rateStatusOf = 0;
    RegisterOpener<opens::ShdslRateStatus>(
        [&rateStatusOf](std::uint32_t, const CEntityRef& port) { rateStatusOf = port.Index(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WithStore([&](CDataStore& store) {
            CNeRecord* ne = store.FindNe(kDirectNe);
            ASSERT_NE(ne, nullptr);
            // The state is set in the client's store, not on the NE, and before the list opens, so
            // the dialog finds it when it works out its buttons.
            ne->state = c.neState;
            ne->root.SetInService(c.inService ? 1 : 0);
        });
        std::vector<bool> enabled;
        // Holds the visibility of the Subscriber button, and starts as true so that a list that
        // never opened fails the check.
        bool subscriberEnabled = true;
        Open(kCard2, [&](CShdslPortListDlg& dlg) {
            if (c.rowSelected)
                ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, RowOf(dlg, kLine201)));
            for (const int id : buttons)
                enabled.push_back(dlg.Item<ui::Button>(id)->IsEnabled());
            subscriberEnabled = dlg.Item<ui::Button>(IDC_SPL_SUBSCRIBER)->IsVisible();
            // Just the last case passes both conditions: the offline and out-of-service cases
            // expect the button greyed, and the third has no row to open. The click leaves 10201
            // in rateStatusOf, which is checked after the loop.
            if (c.rowSelected && c.enabled.back())
                EXPECT_TRUE(ui::test::Click(dlg, IDC_SPL_RATE_STATUS));
        });
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_FALSE(subscriberEnabled);
    }
    EXPECT_EQ(rateStatusOf, kLine201);
    // An empty opener takes away the recorder. That sets up the check below and also drops the
    // reference to the local rateStatusOf before it goes out of scope.
    RegisterOpener<opens::ShdslRateStatus>({});
    // The NE is put in service again so that the greyed button below can be due to the opener and
    // not to whatever state the loop ended with.
    WithStore([](CDataStore& store) { store.FindNe(kDirectNe)->root.SetInService(1); });
    Open(kCard2, [](CShdslPortListDlg& dlg) {
        ASSERT_TRUE(ui::test::ClickRow(dlg, IDC_LIST, RowOf(dlg, kLine201)));
        EXPECT_FALSE(dlg.Item<ui::Button>(IDC_SPL_RATE_STATUS)->IsEnabled());
    });
}

TEST_F(ShdslPortListDirect, TheFramesCommandAndTheNeListOpenTheList)
{
    LogOn();
    RegisterXdslCommands();
    struct Opened {
        std::size_t rows = 0;
        std::uint32_t entity = 0;
    };
    // Leaves a handler that notes what the next port list shows and closes it. It writes through
    // the reference later, so the Opened passed in must live until the list has been opened. The
    // Open helper does not fit here, because the command and the opener create the dialog
    // themselves.
    const auto watch = [this](Opened& opened) {
        router.On(IDD_SHDSL_PORT_LIST, [&opened](ui::Dialog& d) {
            auto& list = static_cast<CShdslPortListDlg&>(d);
            ASSERT_TRUE(test::WaitFirstShow(list));
            opened = {list.Rows().size(), list.GetEntity().Index()};
            d.EndDialog(ui::IDCANCEL);
        });
    };
    // The command: the selected card's ports.
    const EntityAddress card = EntityIndexToAddress(kCard2);
    // The command takes its entity from the frame's selection, so the card has to be selected
    // before the command is sent.
    frame->SetSelectedNe(kDirectNe, &card);
    Opened fromFrame;
    watch(fromFrame);
    EXPECT_TRUE(frame->SendCommand(ID_SHDSL_PORT_SETTING, ui::CMD_MENU));
    EXPECT_EQ(fromFrame.entity, kCard2);
    EXPECT_EQ(fromFrame.rows, 24u);
    // The NE list's button: the NE itself.
    const auto& open = Opener<opens::ShdslPorts>();
    ASSERT_TRUE(static_cast<bool>(open));
    Opened fromNeList;
    watch(fromNeList);
    open(kDirectNe);
    // Both openings list 24 rows, as this log-on does not add port 10101. The entity is therefore
    // what tells them apart: 10200 for the card, 1 for the NE.
    EXPECT_EQ(fromNeList.entity, kNe);
    EXPECT_EQ(fromNeList.rows, 24u);
}

// The server keeps the subscribers of every line port: in server mode the
// list's Subscriber reaches the subscriber selection of the list's entity,
// though the server serves none of the SHDSL tables the list reads.
class ShdslPortListServer : public test::ClientFixture {};

TEST_F(ShdslPortListServer, SubscriberOpensTheSelectionOfTheListsEntity)
{
    router.AcceptMessages();
    LogInServer();
    const std::uint32_t neId = Client().FirstNe()->neId;
    std::vector<std::string> opened;
    // A recorder takes the place of the subscriber selection and notes "NE/entity" for each call,
    // so an NE with the id 7 would give "7/1". One comparison at the end then covers the NE, the
    // entity and the number of calls.
    RegisterOpener<opens::SubscriberSelection>([&](std::uint32_t ne, const CEntityRef& entity) {
        opened.push_back(std::to_string(ne) + "/" + std::to_string(entity.Index()));
        return std::uint16_t{0};
    });
    bool enabled = false;
    CShdslPortListDlg dlg;
    const CEntityRef whole(1);
    dlg.SetNeEntity(static_cast<int>(neId), &whole);
    router.On(IDD_SHDSL_PORT_LIST, [&](ui::Dialog& d) {
        ASSERT_TRUE(test::WaitFirstShow(dlg));
        // The button's state is read before the click, since a greyed button and an opener that
        // was not called are different failures.
        enabled = d.GetDlgItem(IDC_SPL_SUBSCRIBER)->IsEnabled();
        EXPECT_TRUE(ui::test::Click(d, IDC_SPL_SUBSCRIBER));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // The recorder refers to the local `opened`, so it is removed before the test returns.
    RegisterOpener<opens::SubscriberSelection>({});
    EXPECT_TRUE(enabled);
    EXPECT_EQ(opened, std::vector<std::string>{std::to_string(neId) + "/1"});
}

} // namespace
} // namespace ovram
