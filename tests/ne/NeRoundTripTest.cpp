// Adding, modifying and deleting an NE through the NE list and the NE
// dialog of the running client, against the server simulator and against
// the simulated NE: what reaches the peer, what the client's store and list
// show afterwards, what each question and warning lets through.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <span>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "comm/DataStoreBridge.h"
#include "comm/EmsNetDrv.h"
#include "comm/TypedRequest.h"
#include "core/NeRecord.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "core/StoreLock.h"
#include "ne/NeDlg.h"
#include "ne/NeListDlg.h"
#include "ne/NeManagementIpPage.h"
#include "ne/NeMib2SystemPage.h"
#include "ne/NeSecurityPage.h"
#include "res/ids/Dialogs.h"
#include "res/ids/LocationDialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/NeDialogs.h"
#include "tests/comm/SimHarness.h"
#include "tests/ne/NeClient.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

constexpr int kYes = IDC_MESSAGE_BUTTON1;
constexpr int kNo = IDC_MESSAGE_BUTTON2;
constexpr int kColName = 1;
constexpr int kColCommunity = 4;
constexpr int kColModel = 5;
constexpr std::uint32_t kOfficeA = 2;
constexpr std::uint32_t kNe = 1; // CO-A-DSLAM-1 in server mode

enum class Mode { kServer, kDirect };
enum class Step { kAdd, kModify, kDelete };

// One trip: what the person does in the NE dialog (add and modify) and to
// the question that follows, and what the client and the peer hold after.
struct Trip {
    const char* name;
    Mode mode;
    Step step;
    std::function<void(ui::Dialog&)> inNeDialog;
    // The buttons pressed on the program's messages, in order: the step's
    // question and what follows it.
    std::vector<int> answers;
    // Texts of the list's name and community columns afterwards.
    std::vector<std::string> names;
    std::vector<std::string> communities;
    // What the peer must hold afterwards, checked by the trip's own test.
    std::function<void(class NeRoundTrip&)> peer;
    // Pictures of the NE dialog as it opens and of the list afterwards.
    const char* dialogPicture = nullptr;
    const char* listPicture = nullptr;
};

// The trips of each mode share one log-on, the peer's data loaded again
// before each.
class NeRoundTrip : public test::SuiteClientFixture<test::PeerData::FreshEachCase, test::NeClient>,
                    public ::testing::WithParamInterface<Trip> {
public:
    // The NEs the server holds now (the answer reaches the client's store
    // too, as the log-on's does).
    std::vector<NeShortRecord> ServerNes()
    {
        std::vector<NeShortRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableNeShortList, std::uint8_t{0}, rows), 0);
        return rows;
    }
    bool StoreHolds(std::uint32_t neId)
    {
        bool held = false;
        WithStore([&](CDataStore& store) { held = store.FindNe(neId) != nullptr; });
        return held;
    }
    std::uint32_t DirectNeId()
    {
        std::uint32_t id = 0;
        WithStore([&](CDataStore& store) { id = store.FirstNe() != nullptr ? store.FirstNe()->neId : 0; });
        return id;
    }
    // The server's record of the NE.
    NeWireRecord ServerNe(std::uint32_t neId)
    {
        std::vector<NeWireRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableNes, std::uint8_t{0}, rows, {.neId = neId}), 0);
        return rows.empty() ? NeWireRecord{} : rows.front();
    }
    // What the NE answers for its MIB-2 system group and addresses.
    NeMib2SystemRecord NeMib2(std::uint32_t neId)
    {
        std::vector<NeMib2SystemRecord> rows;
        EXPECT_EQ(comm::Query(*app->GetCommDriver(), kTableMib2System, rows, {.neId = neId}), 0);
        return rows.empty() ? NeMib2SystemRecord{} : rows.front();
    }

    std::vector<std::string> messages;
    // The list's cells after the step.
    std::vector<std::vector<std::string>> rows;
};

TEST_P(NeRoundTrip, ThroughTheListAndTheNeDialog)
{
    const Trip& trip = GetParam();
    if (trip.mode == Mode::kServer) {
        LogInServer();
    } else {
        LogInDirect();
    }
    const bool direct = trip.mode == Mode::kDirect;
    const std::uint32_t target = direct ? DirectNeId() : kNe;
    std::string selected, refusal;
    OnNeList([&](CNeListDlg& d) {
        auto* list = d.Item<ui::ListView>(IDC_LIST);
        if (trip.step != Step::kAdd)
            ui::test::ClickCell(*list, list->FindItemData(static_cast<std::intptr_t>(target)), kColName);
        if (trip.inNeDialog)
            router.On(IDD_NE, [&trip, &refusal](ui::Dialog& ne) {
                if (trip.dialogPicture != nullptr)
                    ui::test::SaveWindowPng(ne, test::PicturePath(trip.dialogPicture));
                trip.inNeDialog(ne);
                // A refused OK leaves the dialog open: the person cancels it.
                // An accepted one has ended it, though it stays the active
                // modal until its loop returns; cancelling it then would
                // turn its OK into Cancel for the list.
                if (!ne.IsEnded()) {
                    refusal = dynamic_cast<CKDialog&>(ne).GetHintText();
                    ne.EndDialog(ui::IDCANCEL);
                }
            });
        for (int button : trip.answers)
            router.On(IDD_MESSAGE_BOX, AnswerBox(button, &messages));
        // A message the trip does not expect is closed and fails it below
        // rather than leaving the dialog waiting for a person.
        for (int spare = 0; spare < 3; ++spare)
            router.On(IDD_MESSAGE_BOX, AnswerBox(IDC_MESSAGE_BUTTON1, &messages));
        const int command = trip.step == Step::kAdd ? ID_ADD : trip.step == Step::kModify ? ID_MODIFY : ID_DELETE;
        EXPECT_TRUE(d.SendCommand(command, ui::CMD_MENU));
        rows = ui::test::ListCells(d, IDC_LIST);
        if (trip.listPicture != nullptr)
            ui::test::SaveWindowPng(d, test::PicturePath(trip.listPicture));
        const int at = list->GetFirstSelected();
        selected = at >= 0 ? list->GetItemText(at, kColName) : "";
        d.EndDialog(ui::IDCANCEL);
    });
    (void)OpenList(direct ? 0 : kOfficeA);
    std::vector<std::string> names, communities;
    for (const auto& row : rows) {
        names.push_back(row.at(kColName));
        communities.push_back(row.at(kColCommunity));
    }
    EXPECT_EQ(messages.size(), trip.answers.size()) << (messages.empty() ? refusal : messages.back());
    EXPECT_EQ(names, trip.names) << refusal;
    EXPECT_EQ(communities, trip.communities);
    // After a modify the NE's row is the selected one again.
    if (trip.step == Step::kModify) {
        EXPECT_EQ(selected, direct ? "127.0.0.1" : "CO-A-DSLAM-1");
    }
    if (trip.peer)
        trip.peer(*this);
    // On the server the NE dialog's read and what the trip sends reach the
    // client's store, which the log-on read: only a refused delete leaves
    // it as it was. The NE in direct control keeps its record whatever
    // the trip writes to it.
    if (!direct && !(trip.step == Step::kDelete && trip.answers == std::vector<int>{kNo}))
        LogOnAfreshNextCase();
}

void PrintTo(const Trip& trip, std::ostream* os) { *os << trip.name; }

// The NE dialog's own fields of a new NE.
void TypeNewNe(ui::Dialog& d, const char* name, std::uint32_t address)
{
    EXPECT_TRUE(ui::test::Type(d, IDC_NE_NAME, name));
    d.Item<ui::IpAddressControl>(IDC_NE_ADDRESS)->SetAddress(address);
}

// The sample NEs of the server carry no FTP login, which the security page
// refuses blank: a modify there fills one in, as the person would.
void TypeFtpLogin(CNeDlg& d)
{
    for (int id : {IDC_NE_FTP_USER, IDC_NE_FTP_PASSWORD, IDC_NE_FTP_VERIFICATION})
        EXPECT_TRUE(ui::test::Type(d.SecurityPage(), id, id == IDC_NE_FTP_USER ? "ops" : "ops-pass"));
}

void ModifyCommunity(ui::Dialog& d)
{
    auto& ne = static_cast<CNeDlg&>(d);
    TypeFtpLogin(ne);
    EXPECT_TRUE(ui::test::Type(ne.SecurityPage(), IDC_NE_COMMUNITY, "changed"));
    EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
}

constexpr const char* kReloginWarning = "NE management IP config has been changed.\n\nYou had better re-login.";

std::vector<int> Bytes(const std::uint8_t (&field)[4]) { return {field[0], field[1], field[2], field[3]}; }

// The list shows the community the store holds: the server's for an NE whose
// record the client fetched or sent, nothing for one only the log-on's short
// list brought (it names no community).
const Trip kTrips[] = {
    // First: the one server trip the next can share a log-on with.
    {"ServerDeleteRefused", Mode::kServer, Step::kDelete, nullptr, {kNo}, {"CO-A-DSLAM-1", "CO-A-DSLAM-2"},
     {"", ""},
     [](NeRoundTrip& t) {
         bool held = false;
         for (const NeShortRecord& r : t.ServerNes())
             held = held || r.neId == kNe;
         EXPECT_TRUE(held) << "No sends nothing";
     }},
    {"ServerAdd", Mode::kServer, Step::kAdd,
     [](ui::Dialog& d) {
         TypeNewNe(d, "CO-A-DSLAM-3", 0x7F000015); // 127.0.0.21
         EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
     },
     {}, {"CO-A-DSLAM-1", "CO-A-DSLAM-2", "CO-A-DSLAM-3"}, {"", "", "velkor"},
     [](NeRoundTrip& t) {
         bool held = false;
         for (const NeShortRecord& r : t.ServerNes())
             held = held || (std::strcmp(r.name, "CO-A-DSLAM-3") == 0 && r.locationId == kOfficeA);
         EXPECT_TRUE(held) << "the server holds the new NE in the office";
         // Its model is the one chosen, before the server's states name it.
         EXPECT_EQ(t.rows.back().at(kColModel), "DSL-2000 (Compact DSLAM, 4 line slots)");
     },
     "ne-dialog-server-add.png", "ne-list-server-added.png"},
    {"ServerModify", Mode::kServer, Step::kModify, ModifyCommunity, {kYes}, {"CO-A-DSLAM-1", "CO-A-DSLAM-2"},
     {"changed", ""},
     [](NeRoundTrip& t) {
         const NeWireRecord r = t.ServerNe(kNe);
         EXPECT_STREQ(r.community, "changed");
         EXPECT_STREQ(r.ftpUser, "ops");
         EXPECT_STREQ(r.name, "CO-A-DSLAM-1") << "the rest of the NE stays";
     }},
    {"ServerModifyRefused", Mode::kServer, Step::kModify, ModifyCommunity, {kNo}, {"CO-A-DSLAM-1", "CO-A-DSLAM-2"},
     {"", ""},
     [](NeRoundTrip& t) { EXPECT_STREQ(t.ServerNe(kNe).community, "public") << "No sends nothing"; }},
    {"ServerDelete", Mode::kServer, Step::kDelete, nullptr, {kYes}, {"CO-A-DSLAM-2"}, {""},
     [](NeRoundTrip& t) {
         for (const NeShortRecord& r : t.ServerNes())
             EXPECT_NE(r.neId, kNe) << "the server no longer holds the NE";
         EXPECT_FALSE(t.StoreHolds(kNe)) << "nor does the client's store";
     }},
    {"DirectModifyContact", Mode::kDirect, Step::kModify,
     [](ui::Dialog& d) {
         EXPECT_TRUE(ui::test::Type(static_cast<CNeDlg&>(d).Mib2SystemPage(), IDC_MIB2_CONTACT, "night shift"));
         EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
     },
     {kYes}, {"127.0.0.1"}, {"private"},
     [](NeRoundTrip& t) {
         const NeMib2SystemRecord r = t.NeMib2(t.DirectNeId());
         EXPECT_STREQ(r.contact, "night shift");
         EXPECT_STREQ(r.name, "ne-direct-1");
         EXPECT_EQ(Bytes(r.inBandAddress), (std::vector<int>{10, 0, 0, 5}));
         EXPECT_EQ(t.messages.size(), 1u) << "the question only: no warning for the contact";
     },
     "ne-dialog-direct-mib2.png", "ne-list-direct-modified.png"},
    {"DirectModifyInbandAddress", Mode::kDirect, Step::kModify,
     [](ui::Dialog& d) {
         auto& ne = static_cast<CNeDlg&>(d);
         ne.ShowPageById(IDD_NE_MANAGEMENT_IP_PAGE, 1);
         EXPECT_TRUE(ui::test::Type(ne.ManagementIpPage(), IDC_INBAND_ADDRESS, "10.0.0.6"));
         EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
     },
     {kYes, IDC_MESSAGE_BUTTON1}, {"127.0.0.1"}, {"private"},
     [](NeRoundTrip& t) {
         const NeMib2SystemRecord r = t.NeMib2(t.DirectNeId());
         EXPECT_EQ(Bytes(r.inBandAddress), (std::vector<int>{10, 0, 0, 6}));
         EXPECT_STREQ(r.contact, "lab");
         ASSERT_EQ(t.messages.size(), 2u);
         EXPECT_EQ(t.messages[1], kReloginWarning);
     }},
    // Every object the MIB-2 set writes, each changed: the NE keeps them all.
    {"DirectModifyEveryObject", Mode::kDirect, Step::kModify,
     [](ui::Dialog& d) {
         auto& ne = static_cast<CNeDlg&>(d);
         EXPECT_TRUE(ui::test::Type(ne.Mib2SystemPage(), IDC_MIB2_NAME, "ne-direct-2"));
         EXPECT_TRUE(ui::test::Type(ne.Mib2SystemPage(), IDC_MIB2_LOCATION, "rack 3"));
         ne.ShowPageById(IDD_NE_MANAGEMENT_IP_PAGE, 1);
         CNeManagementIpPage& ip = ne.ManagementIpPage();
         EXPECT_TRUE(ui::test::Type(ip, IDC_MANAGEMENT_VLAN, "200"));
         EXPECT_TRUE(ui::test::Type(ip, IDC_OUTBAND_ADDRESS, "192.168.1.6"));
         ui::test::Step(*ip.Item<ui::SpinControl>(IDC_OUTBAND_PREFIX_SPIN), 1);
         EXPECT_TRUE(ui::test::Type(ip, IDC_DEFAULT_GATEWAY, "10.0.0.254"));
         ui::test::SaveWindowPng(d, test::PicturePath("ne-dialog-direct-management-ip.png"));
         EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
     },
     {kYes, IDC_MESSAGE_BUTTON1}, {"127.0.0.1"}, {"private"},
     [](NeRoundTrip& t) {
         const NeMib2SystemRecord r = t.NeMib2(t.DirectNeId());
         EXPECT_STREQ(r.name, "ne-direct-2");
         EXPECT_STREQ(r.location, "rack 3");
         EXPECT_EQ(r.managementVlan, 200);
         EXPECT_EQ(Bytes(r.outBandAddress), (std::vector<int>{192, 168, 1, 6}));
         EXPECT_EQ(Bytes(r.outBandMask), (std::vector<int>{255, 255, 255, 128}));
         EXPECT_EQ(Bytes(r.gateway), (std::vector<int>{10, 0, 0, 254}));
         EXPECT_EQ(Bytes(r.inBandMask), (std::vector<int>{255, 255, 255, 0}));
         ASSERT_EQ(t.messages.size(), 2u);
         EXPECT_EQ(t.messages[1], kReloginWarning);
     }},
    {"DirectModifyRefused", Mode::kDirect, Step::kModify,
     [](ui::Dialog& d) {
         EXPECT_TRUE(ui::test::Type(static_cast<CNeDlg&>(d).Mib2SystemPage(), IDC_MIB2_CONTACT, "night shift"));
         EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
     },
     {kNo}, {"127.0.0.1"}, {"private"},
     [](NeRoundTrip& t) { EXPECT_STREQ(t.NeMib2(t.DirectNeId()).contact, "lab") << "No sends nothing"; }},
    // In direct control the NE's identity is not the client's to change: OK
    // of a new NE sends nothing, and the delete the NE cannot carry out
    // fails with the driver's box, the NE kept.
    {"DirectAdd", Mode::kDirect, Step::kAdd, [](ui::Dialog& d) { EXPECT_TRUE(ui::test::Click(d, ui::IDOK)); }, {},
     {"127.0.0.1"}, {"private"}, nullptr},
    {"DirectDelete", Mode::kDirect, Step::kDelete, nullptr, {kYes, IDC_MESSAGE_BUTTON1}, {"127.0.0.1"}, {"private"},
     [](NeRoundTrip& t) { EXPECT_TRUE(t.StoreHolds(t.DirectNeId())) << "the store keeps the NE"; }},
};

std::vector<Trip> TripsIn(Mode mode)
{
    std::vector<Trip> trips;
    for (const Trip& t : kTrips)
        if (t.mode == mode)
            trips.push_back(t);
    return trips;
}
std::string TripName(const ::testing::TestParamInfo<Trip>& info) { return info.param.name; }

// A suite for each mode, so that each logs on once however the cases run.
INSTANTIATE_TEST_SUITE_P(ServerTrips, NeRoundTrip, ::testing::ValuesIn(TripsIn(Mode::kServer)), TripName);
INSTANTIATE_TEST_SUITE_P(DirectTrips, NeRoundTrip, ::testing::ValuesIn(TripsIn(Mode::kDirect)), TripName);

// Another client logged on to the same server: a driver and a data store
// of their own, fed by the server's notifications as the program's are.
class OtherClient {
public:
    explicit OtherClient(std::uint16_t serverPort)
    {
        drv.SetDirectory(&bridge);
        drv.SetNotificationSink(&bridge);
        drv.SetUi(&ui);
        drv.SetNotificationBind("127.0.0.1", static_cast<std::uint16_t>(test::FreeUdpPort()));
        drv.SetPingInterval(600000);
        comm::EmsSession session;
        session.userName = "manager";
        session.digest = test::Digest10("manager1");
        session.version[0] = 1;
        drv.SetSession(session);
        const std::uint8_t loopback[4] = {127, 0, 0, 1};
        EXPECT_EQ(drv.EmsInit(static_cast<int32_t>(test::kFunctionWaitMs), 0), 0);
        EXPECT_EQ(drv.EmsConnect(loopback, serverPort, "manager", ""), 0);
        const std::uint8_t logon = 0;
        std::vector<std::uint8_t> reply;
        EXPECT_EQ(comm::RequestRecords(test::Pass(), drv, comm::RecordAction::Modify, kTableLogon,
                                       std::span<const std::uint8_t>(&logon, 1), reply),
                  0);
        drv.SetOnline(1);
    }
    ~OtherClient() { (void)drv.EmsShutdown(); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    // The name of the store's NE with that name's location, or "" when none.
    std::string LocationOf(const char* name)
    {
        CStoreLock lock(store);
        const CNeRecord* ne = store.FindNeByName(name);
        return ne != nullptr ? store.GetNeLocationName(ne) : "";
    }

    CDataStore store;
    comm::CDataStoreBridge bridge{store};
    test::RecordingUi ui;
    comm::CEmsNetDrv drv;
};

class NeSeenByOthers : public test::NeClient {};

TEST_F(NeSeenByOthers, ANewNeReachesAnotherClientThatAsksNothing)
{
    LogInServer();
    OtherClient other(static_cast<std::uint16_t>(server->Port()));
    // The other client knows the network as its log-on fetched it.
    std::vector<LocationWireRecord> locations;
    ASSERT_EQ(comm::Query(other.drv, kTableLocations, locations), 0);
    std::vector<NeShortRecord> nes;
    ASSERT_EQ(comm::Query(other.drv, kTableNeShortList, std::uint8_t{0}, nes), 0);
    ASSERT_EQ(other.LocationOf("CO-A-DSLAM-3"), "");

    router.On(IDD_NE, [](ui::Dialog& d) {
        TypeNewNe(d, "CO-A-DSLAM-3", 0x7F000015);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
    });
    OnNeList([](CNeListDlg& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_ADD));
        d.EndDialog(ui::IDCANCEL);
    });
    (void)OpenList(kOfficeA);
    // The other client asks nothing more: the NE can only reach it as the
    // server's notification. How soon follows the machine's load, so the
    // bound is the one for any function.
    EXPECT_TRUE(test::WaitFor([&] { return other.LocationOf("CO-A-DSLAM-3") == "Central office A"; },
                              test::kFunctionWait));
}

} // namespace
} // namespace ovram
