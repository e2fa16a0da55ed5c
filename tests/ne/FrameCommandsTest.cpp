// The frame's own commands in the running client: what each sends (or not)
// for each class of user and each answer to its question, what the person
// is told, in server mode (the requests read from the server driver's PDU
// log) and in direct control; and the ATM OAM loopback test's record.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/EmsNetDrv.h"
#include "comm/EmsPdu.h"
#include "comm/TypedRequest.h"
#include "core/wire/layouts/LocationRecords.h"
#include "fault_pm/Register.h"
#include "kit/CaptionFit.h"
#include "kit/KDialog.h"
#include "ne/AtmLoopbackOamCellTestingDlg.h"
#include "ne/FrameCommands.h"
#include "platform/TestDriver.h"
#include "res/ids/Diagnostics.h"
#include "res/ids/Menus.h"
#include "tests/app/ClientFixture.h"
#include "tests/comm/SimHarness.h"
#include "tests/ne/NeDlgFixture.h"

namespace ovram {
namespace {

// The server's classes of what these commands send.
constexpr std::uint32_t kNeClass = 21;
constexpr std::uint32_t kAlarmClass = 25;
constexpr std::uint32_t kAccountClass = 26;
constexpr std::uint32_t kCommandClass = 41;
constexpr std::uint32_t kConfigClass = 50;

struct Sent {
    std::uint32_t cid = 0;
    std::uint32_t fid = 0;
    std::string text;  // a command's text
    bool operator==(const Sent&) const = default;
};
void PrintTo(const Sent& s, std::ostream* os) { *os << "{class " << s.cid << ", function " << s.fid << ", \"" << s.text << "\"}"; }

struct Row {
    const char* what;
    int command;
    std::uint32_t ne;
    int level;
    int answer;            // 0: no question is asked; else the button pressed
    std::vector<Sent> sent;
    std::vector<std::string> told;  // the boxes, question first
};

constexpr int kYes = IDC_MESSAGE_BUTTON1;
constexpr int kNo = IDC_MESSAGE_BUTTON2;

// The cases that log on alike share the log-on, the peer's data loaded
// again before each.
class FrameCommands : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    void SetUp() override
    {
        SuiteClientFixture::SetUp();
        for (const FrameCommand& c : DiagnosticCommands())
            CMainFrame::RegisterCommand(c.id, c.run);
        for (int command : FaultPmCommands())
            CMainFrame::RegisterCommand(command, [command](CMainFrame&) { (void)RunFaultPmCommand(command); });
    }
    void Select(std::uint32_t ne, int level)
    {
        const EntityAddress address = MakeEntityAddress(static_cast<std::uint8_t>(ne), 1, 1, 1, 1);
        EntityAddress a = address;
        a.count = level;
        frame->SetSelectedNe(ne, level == 0 ? nullptr : &a);
    }
    // What the client sent meanwhile, but its keep-alive answers, queries and
    // the operation log's entries.
    std::vector<Sent> Changes()
    {
        std::vector<Sent> out;
        for (const auto& [direction, pdu] : pdus.Pdus()) {
            comm::CEmsPdu p;
            if (direction != 1 || p.Attach(pdu.data(), static_cast<std::uint32_t>(pdu.size())) != 0 ||
                p.Fid() == comm::kFidQuery || p.Cid() == comm::kCidPing || p.Cid() == comm::kCidUserLog)
                continue;
            Sent s{p.Cid(), p.Fid(), {}};
            if (p.Cid() == kCommandClass && p.RecordCount() > 0) {
                const char* r = reinterpret_cast<const char*>(p.GetRecord(0));
                s.text.assign(r, strnlen(r, p.RecordSize()));
                s.text = s.text.substr(0, s.text.find('|'));
            }
            out.push_back(s);
        }
        return out;
    }
    void Record()
    {
        auto* driver = dynamic_cast<comm::CEmsNetDrv*>(Client().GetCommDriver());
        ASSERT_NE(driver, nullptr);
        driver->SetPduLog(&pdus);
    }
    void TearDown() override
    {
        if (app)
            if (auto* driver = dynamic_cast<comm::CEmsNetDrv*>(app->GetCommDriver()))
                driver->SetPduLog(nullptr);
        SuiteClientFixture::TearDown();
    }

    void RunRows(const std::vector<Row>& rows)
    {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            pdus.pdus.clear();
            router.messages.clear();
            Select(r.ne, r.level);
            if (r.answer != 0)
                router.Answer(r.answer);
            EXPECT_TRUE(frame->SendCommand(r.command, ui::CMD_MENU));
            EXPECT_EQ(Changes(), r.sent);
            ASSERT_EQ(router.messages.size(), r.told.size()) << (router.messages.empty() ? "" : router.messages.back());
            for (std::size_t i = 0; i < r.told.size(); ++i)
                EXPECT_EQ(router.messages[i].substr(0, std::string(r.told[i]).size()), r.told[i]);
        }
    }
    test::RecordingPduLog pdus;
};

TEST_F(FrameCommands, ViewToggleTwiceRestoresTheSetting)
{
    LogInServer();
    for (const auto& [command, key] : {std::pair{ID_VIEW_PORT_TIP, "PORTTIP"}, std::pair{ID_VIEW_FOCUS_FRAME, "FOCUSFRAME"},
                                       std::pair{ID_VIEW_LOCATION_INDICATOR, "LOCINDICATOR"}}) {
        const std::string before = IniValue("SYSTEM", key);
        EXPECT_TRUE(frame->SendCommand(command, ui::CMD_MENU));
        EXPECT_NE(IniValue("SYSTEM", key), before);
        EXPECT_TRUE(frame->SendCommand(command, ui::CMD_MENU));
        EXPECT_EQ(IniValue("SYSTEM", key), before) << key;
    }
}

// Help opens its page with the desktop's viewer. A missing page is no
// error; a page no program could open is: the person is told where it lies.
TEST_F(FrameCommands, HelpOpensThePageWithTheDesktopsViewerOrSaysWhereItLies)
{
    LogInServer();
    router.AcceptMessages();
    test::TempDir bin;
    const std::string viewer = bin.File("xdg-open");
    const std::string record = bin.File("opened");
    // Only the viewer a case puts there is found: the machine's own stays out.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", bin.Path().c_str(), 1);
    struct RestorePath {
        std::string path;
        ~RestorePath() { setenv("PATH", path.c_str(), 1); }
    } restore{oldPath};
    const std::string sample = dir.File("Help/OvramClient.html");
    std::filesystem::create_directories(dir.File("Help"));
    test::WriteFile(dir.File("Help/Ovram.chm"), "help");
    const std::string chm = dir.File("Help/Ovram.chm");
    const std::string unopened = "No program could open the help page. It lies at:\n\n";

    struct Case {
        const char* what;
        int exit;                          // the viewer's exit status; -1: no viewer
        std::vector<const char*> files;    // [SYSTEM] HELPFILE of each press; empty: the sample's
        std::string opened;                // what the viewer was handed, a line each
        std::vector<std::string> told;
    } cases[] = {
        {"the sample's page", 0, {""}, sample + "\n", {}},
        {"a page of the setting", 0, {"Help\\Ovram.chm"}, chm + "\n", {}},
        // Pressed before the sample's page, the missing one hands the viewer nothing.
        {"a missing page", 0, {"Help\\Missing.chm", ""}, sample + "\n", {}},
        {"a viewer that finds no program", 3, {""}, sample + "\n", {unopened + sample}},
        {"no viewer", -1, {""}, "", {unopened + sample}},
        {"no viewer, a missing page", -1, {"Help\\Missing.chm"}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(viewer);
        test::WriteFile(record, "");
        if (c.exit >= 0) {
            test::WriteFile(viewer, "#!/bin/sh\necho \"$1\" >> '" + record + "'\nexit " + std::to_string(c.exit) + "\n");
            ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
        }
        router.messages.clear();
        for (const char* file : c.files) {
            SetIniForCase("SYSTEM", "HELPFILE", *file != 0 ? file : "Help\\OvramClient.html");
            EXPECT_TRUE(frame->SendCommand(ID_HELP_CONTENTS, ui::CMD_MENU));
        }
        if (!c.opened.empty()) {
            EXPECT_TRUE(RunUntil([&] { return test::ReadFile(record) == c.opened; }, test::kFunctionWait,
                                 "the viewer handed the page"))
                << test::ReadFile(record);
        }
        if (!c.told.empty()) {
            EXPECT_TRUE(RunUntil([&] { return router.messages.size() >= c.told.size(); }, test::kFunctionWait,
                                 "the box saying where the page lies"));
        }
        EXPECT_EQ(router.messages, c.told);
    }
}

TEST_F(FrameCommands, EachClassGetsWhatItMayAndEachAnswerIsHeard)
{
    const std::string askReset = "Are you sure to reset";
    const std::string askDelete = "Are you sure to delete the data?";
    // Logged on as admin, and later as a manager: the case's own log-ons.
    LogInServer();
    router.AcceptMessages();
    Record();
    RunRows(
            {
                {"reset a port", ID_RESET, 1, kLevelPort, kYes, {{kCommandClass, comm::kFidCreate, "RESET-PORT"}},
                 {"Are you sure to reset this line port?", "Complete resetting the line port"}},
                {"reset a card, No", ID_RESET, 1, kLevelSlot, kNo, {}, {"Are you sure to reset this card?"}},
                {"reset a card", ID_RESET, 1, kLevelSlot, kYes, {{kCommandClass, comm::kFidCreate, "RESET-CARD"}},
                 {"Are you sure to reset this card?", "Complete resetting the card"}},
                {"a shelf resets the NE", ID_RESET, 1, kLevelShelf, kYes,
                 {{kCommandClass, comm::kFidCreate, "REBOOT"}},
                 {"Are you sure to reset the NE?", "Complete resetting the NE"}},
                {"a sub-port is not reset", ID_RESET, 1, kLevelSubPort, 0, {}, {}},
                {"nothing selected", ID_RESET, 1, kLevelNone, 0, {}, {}},
                // An NE gone is refused before the question, and nothing is sent.
                {"an NE not in the store", ID_RESET, 99, kLevelNe, 0, {}, {"Unknown NE"}},
                {"write flash of an NE not in the store", ID_SAVE_CONFIGURATION, 99, kLevelNe, 0, {}, {"Unknown NE"}},
                {"upload of an NE not in the store", ID_UPLOAD_CONFIGURATION, 99, kLevelNe, 0, {}, {"Unknown NE"}},
                {"delete an NE not in the store", ID_DELETE_NE, 99, kLevelNe, 0, {}, {"Unknown NE"}},
                {"alarm synchronisation of an NE not in the store", ID_ALARM_SYNC, 99, kLevelNe, 0, {},
                 {"Unknown NE"}},
                {"write flash", ID_SAVE_CONFIGURATION, 1, kLevelNe, kYes, {{kCommandClass, comm::kFidCreate, "CM"}},
                 {"Are you sure to let NE write configuration back to flash?", "Complete writing flash"}},
                // The server serves no erase: the command is greyed, and a
                // key reaching it asks nothing and sends nothing.
                {"erase is not served in server mode", ID_ERASE_CONFIGURATION, 1, kLevelNe, 0, {}, {}},
                {"download", ID_DOWNLOAD_CONFIGURATION, 1, kLevelNe, kYes, {{kConfigClass, comm::kFidDownload, ""}},
                 {"Are you sure to download configuration from server to NE?",
                  "Complete synchronizing configuration.\n\nYou had better reset NE"}},
                {"upload", ID_UPLOAD_CONFIGURATION, 1, kLevelNe, kYes, {{kConfigClass, comm::kFidUpload, ""}},
                 {"Are you sure to upload configuration from NE to server?", "Complete synchronizing configuration"}},
            });
    {
        // The upload asks the server for the NE list and the NE's alarms
        // after it, and the NE's tree comes back from their replies.
        std::vector<std::uint32_t> queried;
        for (const auto& [direction, pdu] : pdus.Pdus()) {
            comm::CEmsPdu p;
            if (direction == 1 && p.Attach(pdu.data(), static_cast<std::uint32_t>(pdu.size())) == 0 &&
                p.Fid() == comm::kFidQuery)
                queried.push_back(p.Cid());
        }
        EXPECT_NE(std::find(queried.begin(), queried.end(), kNeClass), queried.end());
        EXPECT_NE(std::find(queried.begin(), queried.end(), kAlarmClass), queried.end());
        WithStore([](CDataStore& store) {
            CNeRecord* ne = store.FindNe(1);
            ASSERT_NE(ne, nullptr);
            EXPECT_NE(ne->root.GetProvisionedTypeRaw(), 1u) << "the NE's tree is filled again";
        });
    }
    RunRows({
                {"upload, No", ID_UPLOAD_CONFIGURATION, 1, kLevelNe, kNo, {},
                 {"Are you sure to upload configuration from NE to server?"}},
                {"alarm synchronisation", ID_ALARM_SYNC, 1, kLevelNe, 0, {{kAlarmClass, comm::kFidSync, ""}},
                 {"Complete synchronizing NE current alarms"}},
                {"delete an NE", ID_DELETE_NE, 3, kLevelNe, kYes, {{kNeClass, comm::kFidDelete, ""}},
                 {askDelete, "Complete deleting file"}},
                {"delete an NE, No", ID_DELETE_NE, 2, kLevelNe, kNo, {}, {askDelete}},
            });

    // The logged-in user is asked about first, then refused.
    frame->SetUserName("admin");
    pdus.pdus.clear();
    router.messages.clear();
    router.Answer(kYes);
    EXPECT_TRUE(frame->SendCommand(ID_DELETE_MEMBER, ui::CMD_MENU));
    EXPECT_EQ(router.messages, (std::vector<std::string>{askDelete, "Data in use"}));
    EXPECT_TRUE(Changes().empty());
    frame->SetUserName("viewer");
    router.messages.clear();
    router.Answer(kYes);
    EXPECT_TRUE(frame->SendCommand(ID_DELETE_MEMBER, ui::CMD_MENU));
    EXPECT_EQ(Changes(), (std::vector<Sent>{{kAccountClass, comm::kFidDelete, ""}}));
    EXPECT_EQ(router.messages, (std::vector<std::string>{askDelete, "Complete deleting file"}));

    LogIn("manager", "manager1");
    router.AcceptMessages();
    Record();
    RunRows(
            {
                {"reset without the execute right", ID_RESET, 1, kLevelPort, 0, {}, {"No privilege"}},
                {"flash without it", ID_SAVE_CONFIGURATION, 1, kLevelNe, 0, {}, {"No privilege"}},
                {"delete an NE without the right", ID_DELETE_NE, 1, kLevelNe, 0, {}, {"No privilege"}},
                {"download without the right", ID_DOWNLOAD_CONFIGURATION, 1, kLevelNe, 0, {}, {"No privilege"}},
                {"alarm synchronisation for a manager", ID_ALARM_SYNC, 1, kLevelNe, 0,
                 {{kAlarmClass, comm::kFidSync, ""}}, {"Complete synchronizing NE current alarms"}},
            });
}

// The frame goes on refreshing while a question is open, and a rebuilt tree
// may move the selection: a Yes acts on what was selected when the command
// was given.
TEST_F(FrameCommands, AYesActsOnWhatWasSelectedWhenAsked)
{
    LogInServer();
    // The NE deleted leaves the client's store, and the frame's user changes.
    LogOnAfreshNextCase();
    router.AcceptMessages();
    Record();
    struct Case {
        const char* what;
        int command;
        std::uint32_t ne;      // selected when the command is given
        const char* user;
        std::uint32_t movedNe; // selected once the question is open
        const char* movedUser;
        Sent sent;
        std::uint32_t sentNe;  // the NE the request's header names (0: a server table's)
        const char* told;
    } const cases[] = {
        {"write flash", ID_SAVE_CONFIGURATION, 1, nullptr, 2, nullptr, {kCommandClass, comm::kFidCreate, "CM"}, 1,
         "Complete writing flash"},
        {"delete an NE", ID_DELETE_NE, 3, nullptr, 2, nullptr, {kNeClass, comm::kFidDelete, ""}, 0,
         "Complete deleting file"},
        // Moved onto the logged-in user, who would be refused as "Data in use".
        {"delete a member", ID_DELETE_MEMBER, 0, "viewer", 0, "admin", {kAccountClass, comm::kFidDelete, ""}, 0,
         "Complete deleting file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pdus.pdus.clear();
        router.messages.clear();
        Select(c.ne, c.ne == 0 ? kLevelNone : kLevelNe);
        frame->SetUserName(c.user);
        router.On(IDD_MESSAGE_BOX, [this, &c](ui::Dialog& d) {
            Select(c.movedNe, c.movedNe == 0 ? kLevelNone : kLevelNe);
            frame->SetUserName(c.movedUser);
            EXPECT_TRUE(ui::test::Click(d, kYes));
        });
        EXPECT_TRUE(frame->SendCommand(c.command, ui::CMD_MENU));
        EXPECT_EQ(Changes(), std::vector<Sent>{c.sent});
        for (const auto& [direction, pdu] : pdus.Pdus()) {
            comm::CEmsPdu p;
            if (direction == 1 && p.Attach(pdu.data(), static_cast<std::uint32_t>(pdu.size())) == 0 &&
                p.Cid() == c.sent.cid && p.Fid() == c.sent.fid) {
                EXPECT_EQ(p.NeId(), c.sentNe);
            }
        }
        EXPECT_EQ(router.messages, std::vector<std::string>{c.told});
    }
    // The server deleted the NE asked about and kept the one selected later.
    std::vector<NeShortRecord> nes;
    ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableNeShortList, std::uint8_t{0}, nes), 0);
    std::vector<std::uint32_t> ids;
    for (const NeShortRecord& n : nes)
        ids.push_back(n.neId);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 3u), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 2u), 1);
}

TEST_F(FrameCommands, DirectControlCommandsReachTheNe)
{
    LogInDirect();
    router.AcceptMessages();
    struct Case {
        const char* what;
        int command;
        int level;
        const char* done;
    } const cases[] = {
        {"erase", ID_ERASE_CONFIGURATION, kLevelNe, "Complete erasing configuration data"},
        {"write flash", ID_SAVE_CONFIGURATION, kLevelNe, "Complete writing flash"},
        {"reset a card", ID_RESET, kLevelSlot, "Complete resetting the card"},
        {"reset the NE", ID_RESET, kLevelNe, "Complete resetting the NE"},
        {"alarm synchronisation", ID_ALARM_SYNC, kLevelNe, "Complete synchronizing NE current alarms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        router.messages.clear();
        Select(kDirectNe, c.level);
        router.Answer(kYes);
        EXPECT_TRUE(frame->SendCommand(c.command, ui::CMD_MENU));
        ASSERT_FALSE(router.messages.empty());
        EXPECT_EQ(router.messages.back(), c.done);
    }
}

TEST(AtmOamLoopbackRecord, KindsSetTheirFlagWords)
{
    struct Case {
        int kind;
        std::uint32_t segment, endToEnd;
    } const cases[] = {
        {CAtmLoopbackOamCellTestingDlg::kSegment, 1, 0},
        {CAtmLoopbackOamCellTestingDlg::kEndToEnd, 0, 1},
        {CAtmLoopbackOamCellTestingDlg::kBoth, 1, 1},
    };
    for (const Case& c : cases) {
        const AtmOamLoopbackRecord r = CAtmLoopbackOamCellTestingDlg::MakeRecord(10203, 8, 35, c.kind);
        const std::vector<std::uint8_t> image =
            test::ByteImage(16).U32(0, 10203).Bytes(4, {8}).U16(6, 35).U32(8, c.segment).U32(12, c.endToEnd).Get();
        EXPECT_EQ(std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&r),
                                            reinterpret_cast<const std::uint8_t*>(&r) + sizeof r),
                  image)
            << "kind " << c.kind;
    }
}

// The direct cases share one log-on, the NE started again with each case's
// rows.
class OamDialog : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {};

TEST_F(OamDialog, TestSendsTheChannelAndTellsTheNesAnswer)
{
    LogInDirect();
    router.AcceptMessages();
    const CEntityRef port(EntityAddressToIndexByValue(MakeEntityAddress(1, 1, 1, 1, 0)));
    router.On(IDD_ATM_LOOPBACK_OAM_CELL_TESTING, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_OAM_VPI), "8");
        EXPECT_EQ(d.GetDlgItemText(IDC_OAM_VCI), "35");
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_OAM_SEGMENT, IDC_OAM_BOTH), IDC_OAM_SEGMENT);
        // The caption names the NE and the port before the dialog's own
        // name, and the window is wide enough for the title bar to show it.
        const std::string caption = d.GetText();
        EXPECT_NE(caption.find("ATM Loopback OAM Cell Testing"), std::string::npos) << caption;
        EXPECT_GE(d.GetWindowRect().Width(), d.TextExtent(caption).cx + kCaptionRoom) << caption;
        d.CheckRadioButton(IDC_OAM_SEGMENT, IDC_OAM_BOTH, IDC_OAM_BOTH);
        EXPECT_TRUE(ui::test::Click(d, IDC_OAM_TEST));
        EXPECT_EQ(dynamic_cast<CKDialog&>(d).GetHintText(), "Send loopback cells successfully");
        ui::test::SaveWindowPng(d, test::PicturePath("ne-atm-oam-loopback.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    CAtmLoopbackOamCellTestingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
    dlg.SetChannel(8, 35);
    dlg.DoModal();
    EXPECT_EQ(router.Pending(IDD_ATM_LOOPBACK_OAM_CELL_TESTING), 0u);
}

TEST_F(OamDialog, AFailedLoopbackIsTheNesError)
{
    // The NE refuses to start the test.
    LogInDirect("ent.2.1.15.1.4.0 INTEGER ro 3\n");
    router.AcceptMessages();
    const CEntityRef port(EntityAddressToIndexByValue(MakeEntityAddress(1, 1, 1, 1, 0)));
    router.On(IDD_ATM_LOOPBACK_OAM_CELL_TESTING, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Click(d, IDC_OAM_TEST));
        EXPECT_NE(dynamic_cast<CKDialog&>(d).GetHintText(), "Send loopback cells successfully");
        EXPECT_FALSE(d.IsEnded()) << "the dialog stays for another test";
        d.EndDialog(ui::IDCANCEL);
    });
    CAtmLoopbackOamCellTestingDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe), &port);
    dlg.DoModal();
    ASSERT_FALSE(router.messages.empty());
    EXPECT_NE(router.messages.back().find("ATM F5 OAM-Loopback Test failed"), std::string::npos)
        << router.messages.back();
    EXPECT_EQ(router.messages.back().rfind("Fail to send loopback cells", 0), 0u) << router.messages.back();
}

TEST_F(OamDialog, PortOfASlotGoesByItsDelegatePosition)
{
    // The small shelf's first two card positions are drawn swapped: slot 1
    // is the NE's position 2. The models file is read by a log-on, this
    // case's, and the cases after it start from the sample's again.
    LogOnAfreshNow();
    LogOnAfreshNextCase();
    const std::string models = dir.File("EntConf/EntInfo.dat");
    std::string text = test::ReadFile(models);
    const std::string identity = "CHILDDELEGATELIST=010203040506";
    ASSERT_NE(text.find(identity), std::string::npos);
    text.replace(text.find(identity), identity.size(), "CHILDDELEGATELIST=020103040506");
    test::WriteFile(models, text);
    LogInServer();
    CAtmLoopbackOamCellTestingDlg dlg;
    const CEntityRef port(EntityAddressToIndexByValue(MakeEntityAddress(1, 1, 1, 3, 0)));
    dlg.SetNeEntity(1, &port);
    EXPECT_EQ(dlg.GetEntity().Index(), 10203u) << "shelf 1, position 2, port 3";
}

} // namespace
} // namespace ovram
