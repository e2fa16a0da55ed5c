// The NE list over the client's data store: which NEs a location, the
// sub-location setting and the in-service filter let through, the order of
// every column (numbers as numbers, addresses as addresses, an NE that went
// away first), what the buttons and the menu allow for the selected NE, what
// direct control hides, and who opens the list with which filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "app/MainFrame.h"
#include "fault_pm/TrapSumView.h"
#include "kit/DialogOpeners.h"
#include "ne/NeListDlg.h"
#include "ne/Register.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/NeList.h"
#include "tests/app/ListOrderCheck.h"
#include "tests/fault_pm/AlarmClient.h"
#include "tests/fault_pm/WindowActions.h"

namespace ovram {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

constexpr int kColNumber = 0;
constexpr int kColName = 1;

Names Column(const ui::Dialog& d, int column)
{
    Names out;
    for (const auto& row : ui::test::ListCells(d, IDC_LIST))
        out.push_back(row.at(static_cast<std::size_t>(column)));
    return out;
}

class NeList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame takes the commands registered before it is made.
        RegisterNeCommands();
        client = std::make_unique<test::AlarmClient>();
        client->AddSampleNetwork();
        // A dialog other than the one a case waits for fails it, closed.
        client->router.OnUnexpected([](ui::Dialog& d) {
            ADD_FAILURE() << "a dialog of template " << d.GetTemplateId() << " opened";
            d.EndDialog(ui::IDCANCEL);
        });
    }
    void TearDown() override
    {
        ui::SetPopupMenuAnswerer({});
        for (OpenerOf<opens::NeBackupRestore>* open :
             {&Opener<opens::AdslPorts>(), &Opener<opens::ShdslPorts>(), &Opener<opens::NeBackupRestore>(),
              &Opener<opens::ServerBackupFiles>()})
            *open = {};
        RegisterOpener<opens::AlarmSummaryDetail>({});
        client.reset();
    }

    // Opens the list modally, acts on it once its first show is over and
    // closes it.
    void WithList(std::uint32_t location, std::uint8_t filter, const std::function<void(CNeListDlg&)>& act)
    {
        client->router.On(IDD_NE_LIST, [&](ui::Dialog& d) {
            act(static_cast<CNeListDlg&>(d));
            d.EndDialog(ui::IDCANCEL);
        });
        CNeListDlg dlg;
        dlg.SetLocationId(static_cast<int>(location));
        dlg.SetInServiceFilter(filter);
        dlg.DoModal();
    }

    CNeRecord* Ne(std::uint32_t id) { return client->app->FindNe(id); }

    std::unique_ptr<test::AlarmClient> client;
};

TEST_F(NeList, LocationSubLocationsAndServiceStateChooseTheRows)
{
    // CO-B-DSLAM-1 is off line; one more NE lies outside every location.
    SetEntityInService(Ne(test::kNeOther), 1, 0);
    client->AddNe(7, 0, "Lab-DSLAM", 17, test::kModelSmall);
    struct Case {
        const char* what;
        std::uint32_t location;
        const char* includeSub;
        std::uint8_t filter;
        Names names;
    };
    const Case cases[] = {
        {"every NE", 0, "1", CNeListDlg::kAnyService, {"CO-A-DSLAM-1", "CO-A-DSLAM-2", "CO-B-DSLAM-1", "Lab-DSLAM"}},
        {"in service", 0, "1", CNeListDlg::kInServiceOnly, {"CO-A-DSLAM-1", "CO-A-DSLAM-2", "Lab-DSLAM"}},
        {"not in service", 0, "1", CNeListDlg::kOutOfServiceOnly, {"CO-B-DSLAM-1"}},
        {"a region with its offices", 1, "1", CNeListDlg::kAnyService, {"CO-A-DSLAM-1", "CO-A-DSLAM-2", "CO-B-DSLAM-1"}},
        {"a region without its offices", 1, "0", CNeListDlg::kAnyService, {}},
        {"an office itself", 2, "0", CNeListDlg::kAnyService, {"CO-A-DSLAM-1", "CO-A-DSLAM-2"}},
        {"an office, in service only", 3, "1", CNeListDlg::kInServiceOnly, {}},
        {"a location that is gone", 99, "1", CNeListDlg::kAnyService, {}},
    };
    for (const Case& c : cases) {
        client->WriteIni("DIALOG", "NELISTINCLSUBNE", c.includeSub);
        Names names;
        WithList(c.location, c.filter, [&](CNeListDlg& d) { names = Column(d, kColName); });
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST_F(NeList, ARowShowsTheNeAsTheStoreHoldsIt)
{
    client->AddNe(7, 0, "Lab-DSLAM", 17, 9999); // no model has that number
    Rows rows;
    std::vector<int> images;
    std::string caption;
    WithList(0, CNeListDlg::kAnyService, [&](CNeListDlg& d) {
        rows = ui::test::ListCells(d, IDC_LIST);
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            images.push_back(d.Item<ui::ListView>(IDC_LIST)->GetItemImage(row, 0));
        caption = d.GetText();
        ui::test::SaveWindowPng(d, test::PicturePath("ne-list.png"));
    });
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "CO-A-DSLAM-1", "Central office A", "127.0.0.11", "public",
                                                 client->app->FindEntityModel(test::kModelSmall)->GetDisplayName()}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"4", "Lab-DSLAM", "<Root>", "127.0.0.17", "public", ""}))
        << "no location: the root's caption; no model: nothing";
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(images[row], client->frame->GetNeIcon(Ne(static_cast<std::uint32_t>(row + 1)), 0)) << row;
    EXPECT_NE(caption.find("NE List"), std::string::npos) << caption;
}

TEST_F(NeList, ColumnsSortByTheirValuesAndAnNeThatWentAwayComesFirst)
{
    // Twelve NEs whose numbers and addresses text order would misplace (10
    // before 2, .100 before .20), with names in mixed case.
    client->app->DeleteAllNes();
    for (std::uint32_t id = 1; id <= 12; ++id) {
        const std::string name = (id % 2 == 0 ? "ne-" : "NE-") + std::string(1, static_cast<char>('a' + 12 - id));
        client->AddNe(id, 2, name.c_str(), static_cast<std::uint8_t>(id * 10), test::kModelSmall);
    }
    // A click on the sorted column turns its order; another column keeps
    // the order. The list starts sorted by No. upwards.
    struct Click {
        int column;
        int shown;
    };
    const Click clicks[] = {{kColNumber, kColNumber}, {kColNumber, kColNumber}, {3, 3}, {kColName, kColName}};
    std::vector<Names> orders;
    Names afterRemoval;
    WithList(2, CNeListDlg::kAnyService, [&](CNeListDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        for (const Click& c : clicks) {
            ui::test::ClickHeader(*list, c.column);
            orders.push_back(Column(d, c.shown));
        }
        // The NE named NE-f goes away while the list is open.
        ASSERT_EQ(client->app->DeleteNe(7), 0);
        ui::test::ClickHeader(*list, kColName);
        ui::test::ClickHeader(*list, kColName);
        afterRemoval = Column(d, kColName);
    });
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(orders[0], (Names{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(orders[1], (Names{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    Names addresses;
    for (int id = 1; id <= 12; ++id)
        addresses.push_back("127.0.0." + std::to_string(id * 10));
    EXPECT_EQ(orders[2], addresses) << "addresses by their numbers";
    EXPECT_EQ(orders[3], (Names{"ne-a", "NE-b", "ne-c", "NE-d", "ne-e", "NE-f", "ne-g", "NE-h", "ne-i", "NE-j",
                                "ne-k", "NE-l"}))
        << "names without regard to case";
    ASSERT_FALSE(afterRemoval.empty());
    EXPECT_EQ(afterRemoval.front(), "NE-f") << "the NE that went away sorts before every other";
}

// Rows a column finds equal keep the places they had: names that differ
// only in case, one community, one location, one model; an address is
// followed by its port.
TEST_F(NeList, RowsAColumnFindsEqualKeepTheirPlace)
{
    client->app->DeleteAllNes();
    client->AddNe(1, 2, "b-ne", 20, test::kModelSmall);
    client->AddNe(2, 3, "A-ne", 10, test::kModelLarge);
    CNeRecord* twin = client->AddNe(3, 2, "a-NE", 40, test::kModelSmall);
    client->AddNe(4, 3, "c-ne", 30, test::kModelSmall);
    // A-ne's address on another port (the store takes one NE per address).
    ASSERT_NE(twin, nullptr);
    const std::uint8_t shared[4] = {127, 0, 0, 10};
    twin->SetIp(shared, 162);
    WithList(0, CNeListDlg::kAnyService, [&](CNeListDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        const auto ne = [&](std::intptr_t data) { return Ne(static_cast<std::uint32_t>(data)); };
        const auto cell = [&](std::intptr_t data, int column) {
            return list->GetItemText(list->FindItemData(data), column);
        };
        const auto caseless = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()); };
        const auto byCell = [&](int column) {
            return [&, column](std::intptr_t a, std::intptr_t b) { return caseless(cell(a, column), cell(b, column)); };
        };
        test::ExpectHeaderOrders(
            d, *list,
            {{"name", kColName, byCell(kColName), true},
             {"community", 4, byCell(4), true},
             {"location", 2, byCell(2), true},
             {"address and port", 3,
              [&](std::intptr_t a, std::intptr_t b) {
                  const int r = std::memcmp(ne(a)->ip, ne(b)->ip, 4);
                  return r != 0 ? r : ne(a)->port - ne(b)->port;
              },
              true},
             {"model", 5,
              [&](std::intptr_t a, std::intptr_t b) {
                  return static_cast<int>(ne(a)->root.GetProvisionedTypeRaw()) -
                         static_cast<int>(ne(b)->root.GetProvisionedTypeRaw());
              },
              true},
             {"No.", kColNumber, [&](std::intptr_t a, std::intptr_t b) { return std::stoi(cell(a, 0)) - std::stoi(cell(b, 0)); },
              true}});
    });
}

// The alarm summary's NE rows and the frame's commands open the list for
// the right location with the right filter.
TEST_F(NeList, TheSummaryRowsAndTheFrameCommandsOpenTheListTheyName)
{
    struct Opened {
        int location;
        std::uint8_t filter;
        bool operator==(const Opened&) const = default;
    };
    std::vector<Opened> opened;
    const auto note = [&] {
        client->router.On(IDD_NE_LIST, [&](ui::Dialog& d) {
            auto& list = static_cast<CNeListDlg&>(d);
            opened.push_back({list.GetLocationId(), list.GetInServiceFilter()});
            d.EndDialog(ui::IDCANCEL);
        });
    };
    auto summary = client->Show<CTrapSumView>();
    for (int row : {CTrapSumView::kNeOffline, CTrapSumView::kNeOnline}) {
        ASSERT_TRUE(ui::test::ClickRow(*summary, IDC_LIST, row));
        note();
        summary->OnDetail();
    }
    summary->DestroyWindow();
    // Without a location selected the user's scope stands in: a manager's
    // scope is the region.
    client->LogIn("manager", 1);
    for (int command : {ID_NE_MANAGEMENT, ID_LOCATION_NE_MANAGEMENT}) {
        note();
        ASSERT_TRUE(client->frame->SendCommand(command, ui::CMD_MENU));
    }
    client->frame->SetSelectedLocation(3);
    for (int command : {ID_NE_MANAGEMENT, ID_LOCATION_NE_MANAGEMENT}) {
        note();
        ASSERT_TRUE(client->frame->SendCommand(command, ui::CMD_MENU));
    }
    EXPECT_EQ(opened, (std::vector<Opened>{{0, CNeListDlg::kOutOfServiceOnly},
                                          {0, CNeListDlg::kInServiceOnly},
                                          {1, CNeListDlg::kAnyService},
                                          {1, CNeListDlg::kAnyService},
                                          {3, CNeListDlg::kAnyService},
                                          {3, CNeListDlg::kAnyService}}));
}

// The frame's NE commands: which dialog each opens, for which NE or
// location, in which access mode.
TEST_F(NeList, FrameCommandsOpenTheirDialogPreparedFromTheSelection)
{
    struct Opened {
        int templateId;
        int ne;
        int location;
        int mode;
        bool operator==(const Opened&) const = default;
    };
    struct Case {
        int command;
        Opened opened;
    };
    const Case cases[] = {
        // The NE dialog takes the NE's own location once shown.
        {ID_EDIT_NE, {IDD_NE, test::kNeLarge, 2, kAccessModify}},
        {ID_SHOW_NE, {IDD_NE, test::kNeLarge, 2, kAccessShow}},
        {ID_ADD_NE, {IDD_NE, 0, 3, kAccessAdd}},
        {ID_NE_SNMP_COMMUNITY, {IDD_NE_SNMP_COMMUNITY_LIST, test::kNeLarge, 0, kAccessModify}},
        {ID_NE_SNMP_MANAGERS, {IDD_NE_SNMP_MANAGER_LIST, test::kNeLarge, 0, kAccessShow}},
    };
    client->frame->SetSelectedLocation(3);
    client->frame->SetSelectedNe(test::kNeLarge, nullptr);
    for (const Case& c : cases) {
        Opened opened{};
        client->router.On(c.opened.templateId, [&](ui::Dialog& d) {
            auto& k = dynamic_cast<CKDialog&>(d);
            opened = {d.GetTemplateId(), k.GetNeId(), k.GetLocationId(), k.GetAccessMode()};
            d.EndDialog(ui::IDCANCEL);
        });
        ASSERT_TRUE(client->frame->SendCommand(c.command, ui::CMD_MENU)) << c.command;
        EXPECT_EQ(opened, c.opened) << "command " << c.command;
    }
    // Adding without a selected location adds to the user's scope: an
    // administrator's limited to the region.
    client->frame->SetSelectedLocation(0);
    client->app->FindUser("admin")->locationScope = 1;
    client->LogIn("admin", 0);
    int location = -1;
    client->router.On(IDD_NE, [&](ui::Dialog& d) {
        auto& k = dynamic_cast<CKDialog&>(d);
        location = k.GetLocationId();
        d.EndDialog(ui::IDCANCEL);
    });
    ASSERT_TRUE(client->frame->SendCommand(ID_ADD_NE, ui::CMD_MENU));
    EXPECT_EQ(location, 1);
}

} // namespace
} // namespace ovram
