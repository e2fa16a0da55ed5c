// The PDU log window fed by the real drivers: the server driver against the
// server simulator, the direct-control driver against the simulated NE
// (snmpd), with every box on and "PDU.log" written. What the peers carry as
// credentials (password digests, NE passwords, communities, the messages'
// own communities) never shows in the panes or the file, while the PDUs
// that carry them do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/PduLogDlg.h"
#include "core/wire/layouts/CommandRecords.h"
#include "core/wire/layouts/LogonRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "platform/TestDriver.h"
#include "res/ids/PduLog.h"
#include "snmp/SnmpDataStoreHost.h"
#include "snmp/SnmpNetDrv.h"
#include "tests/app/PduLogFixture.h"
#include "tests/comm/SimHarness.h"
#include "tests/snmp/SnmpSimNeStore.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram::test {
namespace {

// The window made as the program makes it, collecting with every box on and
// the file switched on, in a working directory of its own.
struct LogWindow {
    // The members are already built when this body runs, and its steps depend on each other. The
    // working directory comes first because "PDU.log" lands there, and Ovram.ini has to exist
    // before FollowSetting reads the switches.
    LogWindow()
    {
        SetWorkingDirectory(dir.Path());
        WriteFile(dir.File("Ovram.ini"), "[PDULOG]\r\nPDULOGWIN=1\r\nPDULOGTOFILE=1\r\n");
        EXPECT_TRUE(window.CreateHidden());
        window.FollowSetting();
        // The four values are text, binary, requests with responses, and traps. With one of them
        // off, a credential could be missing from the panes because its PDU was filtered out and
        // not because it was masked.
        window.Texts().SetOptions(PduLogOptions{1, 1, 1, 1});
    }
    // A destructor's body runs before its members are destroyed, so the working directory is given
    // up while dir still exists.
    ~LogWindow() { SetWorkingDirectory(""); }

    // What the panes show after a refresh, and the file.
    std::string Shown()
    {
        window.Refresh();
        // Summary, detail and file are joined into one string, so a single search covers all
        // three. A hit therefore does not tell which of them holds the text.
        return window.GetDlgItemText(IDC_PDU_SUMMARY) + window.GetDlgItemText(IDC_PDU_DETAIL) +
               ReadFile(dir.File("PDU.log"));
    }
    // Looks for the secret in three spellings. For "ab" these are the text itself, " 61 62" as the
    // binary dump writes it, and ".97.98" as it would appear when a table index is built from it.
    void ExpectHidden(const std::string& secret, const char* what)
    {
        const std::string shown = Shown();
        EXPECT_EQ(shown.find(secret), std::string::npos) << what << " " << secret << " is shown";
        EXPECT_EQ(shown.find(HexOf(secret)), std::string::npos) << what << " " << secret << " is shown in hex";
        EXPECT_EQ(shown.find(OidDigitsOf(secret)), std::string::npos) << what << " " << secret << " is an index";
    }

    // Declared first and so destroyed last: the window and the host are gone before the directory
    // that holds their ini and log file.
    TempDir dir;
    BaseHostFixture host;
    CPduLogDlg window;
};

class PduLogServerSim : public SimHarness {
protected:
    void SetUp() override
    {
        SimHarness::SetUp();
        log = std::make_unique<LogWindow>();
        // The driver gets a plain pointer to the window, so the window has to outlive the driver's
        // last PDU.
        drv.SetPduLog(&log->window);
    }
    void TearDown() override
    {
        // The harness is taken down first. Resetting the log before it would leave the driver with
        // a pointer to a destroyed window.
        SimHarness::TearDown();
        log.reset();
    }
    std::unique_ptr<LogWindow> log;
};

TEST_F(PduLogServerSim, LogOnAndAccountPdusShowWithEveryDigestAndPasswordMasked)
{
    ASSERT_EQ(0, LogOn("admin", "admin"));
    std::string shown = log->Shown();
    // The pattern ends in a bare "\n", while the lines of "PDU.log" end in "\r\n". Only the text
    // of the panes can match it.
    EXPECT_NE(shown.find("Client->Server\n"), std::string::npos);
    EXPECT_NE(shown.find("CID:26(ACCOUNT) FID:15(LOGON)\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("admin"), std::string::npos) << "the log-on record is shown";
    // User name and password are the same word here and the name is meant to be visible, so only
    // the digest can be searched for.
    log->ExpectHidden(Digest10("admin"), "the log-on digest");

    // Credentials the client sends: a new user's digest, an NE account's
    // password, a community of an NE; and those the server answers with.
    UserDataRecord user{};
    std::strcpy(user.name, "fay");
    // The record carries the digest and not the password, which is why the check below searches
    // for Digest10("Zq9Secret").
    std::strcpy(user.digest, Digest10("Zq9Secret").c_str());
    std::strcpy(user.role, "C");
    EmsMsg* reply = nullptr;
    ASSERT_EQ(0, Request<UserDataRecord>(kEmsModify, kTableAddUser, {user}, &reply));
    NeUserAccountRecord account{};
    std::strcpy(account.userName, "zed");
    // Unlike the user's digest, this password goes into the record as plain text, so the check
    // below searches for the string itself.
    std::strcpy(account.password, "Zq8Passw0rd");
    account.level = 1;
    ASSERT_EQ(0, Request<NeUserAccountRecord>(kEmsModify, kTableNeAccountAdd, {account}, &reply, -2, 0, 1));
    NeSnmpCommunityRecord community{};
    std::strcpy(community.community, "Zq7Commty");
    community.permission = 1;
    ASSERT_EQ(0, Request<NeSnmpCommunityRecord>(kEmsModify, kTableCommunityAdd, {community}, &reply, -2, 0, 1));
    ASSERT_EQ(0, QueryUsers(&reply));
    ASSERT_EQ(0, Request<std::uint8_t>(kEmsQuery, kTableOnlineUsers, {0}, &reply));
    ASSERT_EQ(0, Request<NeUserAccountRecord>(kEmsQuery, kTableNeAccounts, {NeUserAccountRecord{}}, &reply, -2, 0, 1));

    shown = log->Shown();
    // Proves that the PDUs with the credentials were logged. Without this loop the checks for
    // hidden secrets would also pass on an empty log.
    for (const char* cls : {"CID:26(ACCOUNT) FID:8(CREATE)", "CID:126(NE_USER_ACCOUNT)", "CID:111(SNMP_COMMUNITY)",
                            "CID:31(USER_STATUS)", "CID:27(USERLOG) FID:8(CREATE)"})
        EXPECT_NE(shown.find(cls), std::string::npos) << cls << " was logged";
    // The test sends no digest for manager1 or viewer1, so those two can only come in with what
    // the server sends.
    for (const std::string& secret : {Digest10("admin"), Digest10("manager1"), Digest10("viewer1"),
                                      Digest10("Zq9Secret"), std::string("Zq8Passw0rd"), std::string("Zq7Commty")})
        log->ExpectHidden(secret, "server mode:");
    EXPECT_EQ(FileMode(log->dir.File("PDU.log")), 0600u);
}

class PduLogSimulatedNe : public ::testing::Test {
protected:
    static constexpr const char* kRead = "Zq1ReadCm";
    static constexpr const char* kWrite = "Zq2WriteCm";
    // Credentials the NE holds besides its sample data.
    static constexpr const char* kRows = "ent.2.1.6.1.1.2.127.0.0.2 STRING rw Zq3TrapMgr\n"
                                         "ent.2.1.6.1.1.3.127.0.0.2 INTEGER rw 2\n"
                                         "ent.2.1.6.1.1.4.127.0.0.2 INTEGER rw 1\n"
                                         "ent.2.1.26.4.1.2.1 IPADDRESS rw 10.0.0.9\n"
                                         "ent.2.1.26.4.1.3.1 STRING rw far\n"
                                         "ent.2.1.26.4.1.4.1 STRING rw Zq4Remote\n"
                                         "ent.2.1.26.4.1.5.1 STRING rw remoteuser\n"
                                         "ent.2.1.26.4.1.6.1 STRING rw Zq5RemotePw\n"
                                         "ent.2.1.26.4.1.7.1 INTEGER ro 1\n"
                                         "ent.2.1.26.4.1.8.1 INTEGER rw 1\n";

    void SetUp() override
    {
        // SNMP PDUs are logged in direct-control mode only, so the mode is set before the driver
        // connects.
        log.host.directControl = 1;
        // The same string as o.writeCommunity below, so the rig and the simulated NE agree on one
        // community.
        rig.community = kWrite;
        nesim::SimulatedNeOptions o;
        o.readCommunity = kRead;
        o.writeCommunity = kWrite;
        o.extraData = kRows;
        ASSERT_TRUE(rig.Start("tools/ne_sim/ne_direct.dat", o));
        // Handed over before Connect, so that whatever is exchanged while connecting is offered to
        // the log as well.
        snmpHost.SetPduLogWindow(&log.window);
        ASSERT_TRUE(rig.Connect(driver));
    }
    // Shuts the driver down while the window, the rig and the host it works with are all still
    // alive.
    void TearDown() override { (void)driver.EmsShutdown(); }

    // Asks for one table with a single zeroed record of that table's size and returns the driver's
    // result, 0 on success. The reply is dropped because the tests look at the log, not at the
    // data.
    int Query(std::uint16_t table, std::uint32_t recordSize)
    {
        std::vector<std::uint8_t> record(recordSize);
        EmsMsg msg{};
        (void)BuildEmsMsg(&msg, kEmsQuery, table, recordSize, record.data(), 1);
        EmsMsg* reply = nullptr;
        return driver.RequestEmsMsg(test::Pass(), &msg, &reply, 0, -2, 0);
    }

    // The order of these members matters: the host refers to the rig's store, the driver to the
    // host and the settings, and the host to the log's window. Destruction runs backwards, so each
    // user goes before what it uses.
    LogWindow log;
    snmp::simne::SimNeStore rig;
    snmp::drv::CDataStoreSnmpHost snmpHost{rig.store, rig.dir.File("Ovram.ini")};
    snmp::SnmpDriverSettings settings = snmp::simne::SimNeStore::DriverSettings();
    snmp::CSnmpNetDrv driver{snmpHost, settings};
};

TEST_F(PduLogSimulatedNe, RequestsAndTrapsShowWithEveryCommunityAndPasswordMasked)
{
    ASSERT_EQ(0, Query(kTableTrapManagers, sizeof(NeSnmpManagerRecord)));
    ASSERT_EQ(0, Query(kTableCommunities, sizeof(NeSnmpCommunityRecord)));
    ASSERT_EQ(0, Query(kTableNeAccounts, sizeof(NeUserAccountRecord)));
    ASSERT_EQ(0, Query(kTableRemoteNes, sizeof(RemoteNeRecord)));

    // Traps, v1 and v2c, the second as a proxy passes it on with the
    // community of the trap it received.
    ASSERT_TRUE(WaitFor([&] { return driver.TrapThreadRunning(); }));
    const std::string to = "127.0.0.1:" + std::to_string(settings.trapPort);
    // After the enterprise OID and the agent address come generic type 6 (enterprise specific),
    // specific type 1 and an uptime of 0, then one ordinary binding.
    EXPECT_EQ(0, nesim::RunTool({"/usr/bin/snmptrap", "-v", "1", "-c", "Zq6TrapV1", to, "1.3.6.1.4.1.32473.1300",
                                 "127.0.0.1", "6", "1", "0", "1.3.6.1.2.1.1.5.0", "s", "ne-direct-1"},
                                rig.sim.Folder()));
    EXPECT_EQ(0, nesim::RunTool({"/usr/bin/snmptrap", "-v", "2c", "-c", "Zq7TrapV2", to, "0",
                                 "1.3.6.1.4.1.32473.1300.3.1", "1.3.6.1.6.3.18.1.4.0", "s", "Zq8Proxied"},
                                rig.sim.Folder()));
    // The traps arrive on another thread. Searching before both are logged would find no secret
    // simply because the trap had not come in yet.
    ASSERT_TRUE(WaitFor([&] { return CountOf(log.window.Texts().Summary(), "message type: TRAP") >= 2; }))
        << log.window.Texts().Summary();

    const std::string shown = log.Shown();
    // The last pattern is the proxied community's binding after masking: its name and the colon
    // stay, and the value is empty.
    for (const char* what : {"message type: GETNEXT", "message type: RESPONSE", ".1.3.6.1.6.3.18.1.4.0: \n"})
        EXPECT_NE(shown.find(what), std::string::npos) << what;
    // "adm1n", "private" and "public" are not set by this test; they belong to the NE's sample
    // data.
    for (const char* secret : {kRead, kWrite, "Zq3TrapMgr", "Zq4Remote", "Zq5RemotePw", "Zq6TrapV1", "Zq7TrapV2",
                               "Zq8Proxied", "adm1n", "private", "public"})
        log.ExpectHidden(secret, "direct mode:");
    // Guards against masking too much: the user name sits in the same row as a password.
    EXPECT_NE(shown.find("remoteuser"), std::string::npos) << "what is no credential stays";
    Pump(50);
    EXPECT_TRUE(ui::test::SaveWindowPng(log.window, PicturePath("pdu-log-snmp.png")));
}

TEST_F(PduLogSimulatedNe, LogFileMovesToItsBackupPastItsSize)
{
    const std::string file = log.dir.File("PDU.log");
    const std::string bak = log.dir.File("PDU.bak");
    // Stops as soon as the backup has content. The limit of 400 lets a log that is not moved fail
    // at the size check below instead of looping forever.
    for (int i = 0; i < 400 && ReadFile(bak).empty(); ++i)
        ASSERT_EQ(0, Query(kTableNeAccounts, sizeof(NeUserAccountRecord)));
    const std::string moved = ReadFile(bak);
    EXPECT_GT(moved.size(), CPduLogText::kLogFileRotateSize);
    // The file may pass the limit by the entry that crosses it, and the 4096 bytes leave room for
    // that.
    EXPECT_LT(moved.size(), CPduLogText::kLogFileRotateSize + 4096) << "moved once it passed the size";
    EXPECT_LT(ReadFile(file).size(), CPduLogText::kLogFileRotateSize);
    // rfind with position 0 is a "starts with" test: the backup begins at an entry's time line.
    EXPECT_EQ(moved.rfind("----- ", 0), 0u);
    EXPECT_EQ(FileMode(bak), 0600u);
    EXPECT_EQ(moved.find("adm1n"), std::string::npos);
}

} // namespace
} // namespace ovram::test
