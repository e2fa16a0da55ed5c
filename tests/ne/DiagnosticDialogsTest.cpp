// The diagnostic dialogs in the running client: ping on loopback (the
// server simulator's NEs are 127.0.0.11 to 127.0.0.13), the server's checks
// of an NE, telnet, the NE's telnet time-out, the ATM OAM loopback test and
// the command line, against the server simulator and the simulated NE.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/icmp/PingHost.h"
#include "kit/KDialog.h"
#include "ne/AtmLoopbackOamCellTestingDlg.h"
#include "ne/CommandDlg.h"
#include "ne/PingNeFromClientDlg.h"
#include "ne/ServerCheckDlgs.h"
#include "ne/Telnet.h"
#include "ne/TelnetTimeoutSettingDlg.h"
#include "ne/TracerouteNeFromClientDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/Diagnostics.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tests/ne/NeClient.h"

namespace ovram {
namespace {

// The engine over system sockets, each echo held until the test lets it go
// out: a run can be caught between two echoes. Every wait is bounded.
class GatedEngine : public icmp::IPingEngine {
public:
    // Each socket the real engine opens comes wrapped in the gate. The wrapper keeps a reference
    // to this object, so the engine must outlive the runs started on it.
    GatedEngine()
        : real_([this]() -> std::unique_ptr<icmp::IIcmpSocket> {
              auto socket = icmp::OpenIcmpSocket();
              // A null is passed on unwrapped, so the real engine sees a refused socket just as it
              // would without the gate.
              if (!socket)
                  return nullptr;
              return std::make_unique<Socket>(*this, std::move(socket));
          })
    {
    }
    int Ping(icmp::PingRequest* request) override
    {
        // Raised before the real engine is entered and lowered after it returns, so a run held at
        // the gate still counts. Two runs waiting to send make it 2.
        ++running;
        const int rc = real_.Ping(request);
        --running;
        return rc;
    }
    void Release(int echoes)
    {
        std::lock_guard<std::mutex> hold(m_);
        // Permits add up and are not tied to a waiter: echoes released before a run reaches the
        // gate are still there when it does. All waiters are woken, since several runs may be held
        // and one call may let several echoes out.
        permits_ += echoes;
        cv_.notify_all();
    }
    // Atomic because the runs' threads change it while the test's thread polls it without the
    // mutex.
    std::atomic<int> running{0};

private:
    // Holds back sending alone; the other calls go straight to the real socket. One permit is
    // spent for each echo, whichever run asks first, so a test with two runs has to count the
    // echoes of both.
    class Socket : public icmp::IIcmpSocket {
    public:
        Socket(GatedEngine& gate, std::unique_ptr<icmp::IIcmpSocket> real) : gate_(gate), real_(std::move(real)) {}
        bool OwnsIdentifier() const override { return real_->OwnsIdentifier(); }
        void SetOptions(const icmp::EchoOptions& o) override { real_->SetOptions(o); }
        int Send(const uint8_t* m, size_t n, const icmp::Ipv4& t) override
        {
            {
                // The lock covers taking the permit and ends before the real send, so one run's
                // sending does not keep another from the gate.
                std::unique_lock<std::mutex> hold(gate_.m_);
                // With no permit in time the echo is not sent and the caller gets an error number,
                // so a test that releases too few echoes fails instead of hanging.
                if (!gate_.cv_.wait_for(hold, test::kFunctionWait, [&] { return gate_.permits_ > 0; }))
                    return ETIMEDOUT;
                --gate_.permits_;
            }
            return real_->Send(m, n, t);
        }
        // Not gated: once an echo is out, its answer is awaited under the engine's own deadline.
        bool Receive(icmp::IcmpReply& reply, std::chrono::steady_clock::time_point deadline) override
        {
            return real_->Receive(reply, deadline);
        }

    private:
        GatedEngine& gate_;
        std::unique_ptr<icmp::IIcmpSocket> real_;
    };

    icmp::CIcmpPingEngine real_;
    std::mutex m_;
    std::condition_variable cv_;
    int permits_ = 0;
};

class DiagnosticDialogs : public test::SuiteClientFixture<test::PeerData::Kept, test::NeClient> {
protected:
    void TearDown() override
    {
        // The gated engines are locals of the test bodies and are gone by now, so the client is
        // made to forget the pointer before it is torn down.
        SetDiagnosticPingEngine(nullptr);
        test::NeClient::TearDown();
    }
    static std::string Hint(ui::Dialog& d) { return dynamic_cast<CKDialog&>(d).GetHintText(); }
    // The text belongs to the dialog's class and not to one dialog, so a test can still read it
    // after the dialog has closed.
    static std::string PingText() { return CPingNeFromClientDlg::Text().Text(); }
    // Runs the program until the ping text holds `what`.
    static bool PingTextHas(const std::string& what, const char* note)
    {
        // Searches for a sequence number should end in its blank: "icmp_seq=1 " does not match
        // inside "icmp_seq=101 ", while "icmp_seq=1" would.
        return RunUntil([&] { return PingText().find(what) != std::string::npos; }, test::kFunctionWait, note);
    }
    static void Set(ui::Dialog& d, int id, const std::string& value) { d.SetDlgItemText(id, value); }
};

// Opens a socket only to see whether the system grants one, and lets it go at once. Cases that
// need real echoes skip themselves when it does not.
bool IcmpAvailable() { return icmp::OpenIcmpSocket() != nullptr; }

TEST_F(DiagnosticDialogs, PingNumbersItsLinesBySessionAndSendsWhatIsAsked)
{
    if (!IcmpAvailable())
        GTEST_SKIP() << "no ICMP socket on this machine";
    LogInServer();
    // The handler is queued before the dialog is opened, because it does its work while the dialog
    // is up and must end it for the opening call to return.
    router.On(IDD_PING_NE_FROM_CLIENT, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_COUNT), "4");
        EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_TTL), "128");
        Set(d, IDC_DIAG_COUNT, "1");
        // Sessions 0, 1 and 2, then session 3 with 9,996 bytes that must not
        // be fragmented: its echo is numbered 301.
        for (const char* seq : {"icmp_seq=1 ", "icmp_seq=101 ", "icmp_seq=201 "}) {
            EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
            // Each ping's line is awaited before the next click, since a click during a run would
            // stop that run. The number is the session times 100 plus the echo: session 2, echo 1
            // gives 201.
            ASSERT_TRUE(PingTextHas(seq, "a ping of one echo"));
        }
        // The largest size the dialog accepts. It passes unfragmented because loopback on Linux
        // normally has an MTU of 65536, far above an Ethernet link's 1500.
        Set(d, IDC_DIAG_DATA_SIZE, "9996");
        d.CheckDlgButton(IDC_DIAG_DONT_FRAGMENT, 1);
        EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
        ASSERT_TRUE(PingTextHas("icmp_seq=301 ", "the fourth ping"));
        const std::string text = PingText();
        EXPECT_NE(text.find("Reply from [127.0.0.12]: icmp_seq=301 bytes=9996 time"), std::string::npos) << text;
        // Loopback answers within the millisecond, which the lines print as
        // under ten (a loaded machine may print the time itself).
        EXPECT_TRUE(text.find("ms TTL=") != std::string::npos) << text;
        // The shared text and the box are checked apart: the text may already hold the line when
        // the box does not show it yet.
        EXPECT_TRUE(RunUntil([&] { return d.GetDlgItemText(IDC_DIAG_RESULT).find("icmp_seq=301") != std::string::npos; },
                             test::kFunctionWait, "the box showing the text"));
        ui::test::SaveWindowPng(d, test::PicturePath("ne-ping-from-client.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    OpenPingDialog(2);
    // The expectations above sit inside the handler, so a dialog that never opened would pass
    // unnoticed without this check that the handler was used.
    EXPECT_EQ(router.Pending(IDD_PING_NE_FROM_CLIENT), 0u);
}

TEST_F(DiagnosticDialogs, PingRefusesParametersOutOfRangeAndSendsNothing)
{
    LogInServer();
    // Nothing is ever released here. A run started by mistake would stop at the gate before its
    // first echo and keep the running count at 1, where the check below sees it.
    GatedEngine engine;
    SetDiagnosticPingEngine(&engine);
    // One control is set out of range per case and the others keep their defaults, so the refusal
    // can only be about that control. The wait of 31 is one past its limit.
    struct Case {
        int control;
        const char* value;
        const char* refusal;
    } const cases[] = {
        {IDC_DIAG_COUNT, "150", "Please enter an integer between 1 and 99."},
        {IDC_DIAG_DATA_SIZE, "10", "Please enter an integer between 32 and 9996."},
        {IDC_DIAG_WAIT, "31", "Please enter an integer between 1 and 30."},
    };
    for (const Case& c : cases) {
        router.On(IDD_PING_NE_FROM_CLIENT, [&](ui::Dialog& d) {
            Set(d, c.control, c.value);
            EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
            EXPECT_EQ(Hint(d), c.refusal);
            // A run would start from the click itself, its worker at once.
            ui::ProcessEvents(50);
            EXPECT_EQ(engine.running.load(), 0) << "no run starts";
            EXPECT_EQ(PingText(), "");
            d.EndDialog(ui::IDCANCEL);
        });
        OpenPingDialog(1);
    }
}

TEST_F(DiagnosticDialogs, SecondPingStopsTheFirstAfterItsEchoAndKeepsBothRunsLines)
{
    if (!IcmpAvailable())
        GTEST_SKIP() << "no ICMP socket on this machine";
    LogInServer();
    GatedEngine engine;
    SetDiagnosticPingEngine(&engine);
    router.On(IDD_PING_NE_FROM_CLIENT, [&](ui::Dialog& d) {
        // Both values are the largest allowed, so the first run has far more echoes to go than the
        // test releases and does not end by itself.
        Set(d, IDC_DIAG_COUNT, "99");
        Set(d, IDC_DIAG_WAIT, "30");
        EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
        // Lets echoes 1 and 2 out; the run then stands at the gate with its third.
        engine.Release(2);
        ASSERT_TRUE(PingTextHas("icmp_seq=2 ", "the first run's second echo"));
        // The first run now waits for its third answer.
        Set(d, IDC_DIAG_COUNT, "2");
        EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
        // One permit is for the third echo the first run is already trying to send, two are for
        // the second run's 101 and 102. With only two, one run would be left at the gate until its
        // wait ran out. The order in which the runs take them does not matter.
        engine.Release(3);
        ASSERT_TRUE(PingTextHas("icmp_seq=102 ", "the second run"));
        // Both workers must be out of the engine before the text is judged, or a late line of the
        // first run could be missed, and before the engine goes out of scope.
        ASSERT_TRUE(RunUntil([&] { return engine.running.load() == 0; }, test::kFunctionWait, "both runs ending"));
        const std::string text = PingText();
        EXPECT_NE(text.find("icmp_seq=1 "), std::string::npos) << text;
        EXPECT_NE(text.find("icmp_seq=101 "), std::string::npos) << text;
        // The third echo goes out, but the run finds itself stopped when it is done and writes no
        // line for it.
        EXPECT_EQ(text.find("icmp_seq=3 "), std::string::npos) << "the first run ends at its third echo:\n" << text;
        d.EndDialog(ui::IDCANCEL);
    });
    OpenPingDialog(1);
}

TEST_F(DiagnosticDialogs, ClosingStopsTheDialogsRunButNotAReachabilityCheck)
{
    if (!IcmpAvailable())
        GTEST_SKIP() << "no ICMP socket on this machine";
    LogInServer();
    GatedEngine engine;
    SetDiagnosticPingEngine(&engine);
    // A check as the login and the SNMP driver make it: no owner.
    icmp::PingRequest check;
    check.address = {127, 0, 0, 1};
    check.count = 3;
    check.timeoutMs = 30000;
    check.dataSize = 64;
    check.ttl = 255;
    icmp::NextPingSession(&check);
    // Ping blocks at the gate until echoes are released, so the check needs a thread of its own.
    // It uses the engine and the request by reference and is joined before either goes away.
    std::thread checking([&] { (void)engine.Ping(&check); });
    router.On(IDD_PING_NE_FROM_CLIENT, [&](ui::Dialog& d) {
        Set(d, IDC_DIAG_COUNT, "99");
        Set(d, IDC_DIAG_WAIT, "30");
        EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
        // The dialog may close only once its own run is inside the engine; otherwise the case
        // would not show that closing stops a run in progress.
        ASSERT_TRUE(RunUntil([&] { return engine.running.load() == 2; }, test::kFunctionWait, "both runs going"));
        d.EndDialog(ui::IDCANCEL);
    });
    OpenPingDialog(1);
    // Opening reset the dialog's counter and closing moved it: its run ends
    // at its next answer, the check goes on to its third.
    engine.Release(4);
    checking.join();
    EXPECT_EQ(check.Result().replies, 3u) << "the check was stopped by the ping dialog";
    ASSERT_TRUE(test::WaitFor([&] { return engine.running.load() == 0; }, test::kFunctionWait));
    // The dialog's run had a single echo to finish, so a line for a second one would mean that it
    // went on after closing.
    EXPECT_EQ(PingText().find("icmp_seq=2 "), std::string::npos) << PingText();
}

TEST_F(DiagnosticDialogs, PingFromAutoDiscoveryTargetsItsAddress)
{
    LogInServer();
    router.On(IDD_PING_NE_FROM_CLIENT, [&](ui::Dialog& d) {
        // The dialog is opened with NE 0 and an address of its own, so the box of NEs has no
        // selection.
        EXPECT_EQ(d.Item<ui::ComboBox>(IDC_DIAG_NE)->GetCurSel(), -1) << "no NE is meant";
        std::uint32_t shown = 0;
        // The call returns how many of the four fields are filled. The address comes with its
        // first byte highest: 0x7F is 127 and 0xC8 is 200, so 127.0.0.200.
        EXPECT_EQ(d.Item<ui::IpAddressControl>(IDC_DIAG_ADDRESS)->GetAddress(shown), 4);
        EXPECT_EQ(shown, 0x7F0000C8u);
        d.EndDialog(ui::IDCANCEL);
    });
    OpenPingDialog(0, {127, 0, 0, 200});
}

TEST_F(DiagnosticDialogs, TracerouteToAnNeOnLoopbackIsOneHop)
{
    if (!IcmpAvailable())
        GTEST_SKIP() << "no ICMP socket on this machine";
    LogInServer();
    router.On(IDD_TRACEROUTE_NE_FROM_CLIENT, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_TTL), "30");
        // Two probes for the hop, which is why its line below counts 2/2.
        Set(d, IDC_DIAG_COUNT, "2");
        EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_ACTION));
        ASSERT_TRUE(RunUntil([] { return CTracerouteNeFromClientDlg::Text().Text().find("Trace Complete") !=
                                         std::string::npos; },
                             test::kFunctionWait, "the trace"));
        const std::string text = CTracerouteNeFromClientDlg::Text().Text();
        // Searching backwards from position 0 can match only at the start, so this asks that the
        // text begin with the heading and hold nothing left over before it.
        EXPECT_EQ(text.rfind("Tracing route to 127.0.0.11 over a maximum of 30 hops:\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("   2/2   127.0.0.11\r\n\r\n Trace Complete\r\n"), std::string::npos) << text;
        EXPECT_TRUE(RunUntil([&] { return d.GetDlgItemText(IDC_DIAG_RESULT).find("Trace Complete") != std::string::npos; },
                             test::kFunctionWait, "the box showing the trace"));
        ui::test::SaveWindowPng(d, test::PicturePath("ne-traceroute-from-client.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_TRACEROUTE_NE_FROM_CLIENT, 1);
    // Reopened, it starts with an empty text.
    router.On(IDD_TRACEROUTE_NE_FROM_CLIENT, [&](ui::Dialog& d) {
        EXPECT_EQ(CTracerouteNeFromClientDlg::Text().Text(), "");
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_TRACEROUTE_NE_FROM_CLIENT, 1);
}

TEST_F(DiagnosticDialogs, ServerChecksLogOkThePeersTextOrFailed)
{
    LogInServer();
    // The last column is what the log shows after the head: "ok" for an NE that answers, or the
    // server's own words for one that does not.
    struct Case {
        int templateId;
        const char* head;   // what follows the date
        std::uint32_t ne;
        const char* outcome;
    } const cases[] = {
        {IDD_PING_NE_FROM_SERVER, " ping [CO-A-DSLAM-1] - ", 1, "ok"},
        {IDD_PING_NE_FROM_SERVER, " ping [CO-B-DSLAM-1] - ", 3, "NE 127.0.0.13 does not answer"},
        {IDD_CHECK_NE_SNMP_CONNECTION, " check [CO-A-DSLAM-1] - ", 1, "ok"},
        {IDD_CHECK_NE_SNMP_CONNECTION, " check [CO-B-DSLAM-1] - ", 3, "NE 127.0.0.13 does not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        router.On(c.templateId, [&](ui::Dialog& d) {
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_ADDRESS), c.ne == 1 ? "127.0.0.11" : "127.0.0.13");
            EXPECT_TRUE(ui::test::Click(d, IDC_CHECK_ACTION));
            // Clicked twice so that the log has two entries; the second is looked for below.
            EXPECT_TRUE(ui::test::Click(d, IDC_CHECK_ACTION));
            const std::string log = d.GetDlgItemText(IDC_DIAG_RESULT);
            // "yyyy/mm/dd hh:mm:ss ping [...]" or, for the check, without the blank.
            const bool check = c.templateId == IDD_CHECK_NE_SNMP_CONNECTION;
            // A date of 10 characters, a blank and a time of 8 make 19; without the blank it is
            // 18. The head starts there with its own leading blank.
            const std::size_t headAt = check ? 18 : 19;
            // Has to stop the handler when it fails, because the characters are then read by
            // index.
            ASSERT_GT(log.size(), headAt);
            EXPECT_EQ(log[4], '/');
            EXPECT_EQ(log[10], check ? log[10] : ' ');
            EXPECT_EQ(log.substr(headAt, std::string(c.head).size()), c.head) << log;
            EXPECT_NE(log.find(std::string(c.head) + c.outcome), std::string::npos) << log;
            // The search starts just past the first head, so it can find only the second click's
            // entry.
            EXPECT_NE(log.find(c.head, headAt + 1), std::string::npos) << "the log keeps growing: " << log;
            if (c.ne == 3)
                ui::test::SaveWindowPng(d, test::PicturePath(check ? "ne-check-snmp-from-server.png"
                                                                   : "ne-ping-from-server.png"));
            EXPECT_TRUE(ui::test::Click(d, IDC_DIAG_CLEAR));
            EXPECT_EQ(d.GetDlgItemText(IDC_DIAG_RESULT), "");
            d.EndDialog(ui::IDCANCEL);
        });
        if (c.templateId == IDD_PING_NE_FROM_SERVER)
            Give(ID_PING_NE_FROM_SERVER, c.ne);
        else
            Give(ID_CHECK_SNMP_CONNECTION, c.ne);
    }
}

TEST_F(DiagnosticDialogs, ServerCheckOfAStoppedServerSaysFailed)
{
    LogInServer();
    LogOnAfreshNextCase();
    router.On(IDD_PING_NE_FROM_SERVER, [&](ui::Dialog& d) {
        // Set while the server still runs, so that the request after the stop gives up at this
        // limit and not at the driver's usual one.
        Client().GetCommDriver()->SetTimeout(2000);
        server->Stop();
        router.AcceptMessages();
        EXPECT_TRUE(ui::test::Click(d, IDC_CHECK_ACTION));
        const std::string log = d.GetDlgItemText(IDC_DIAG_RESULT);
        // With no server there is no text from a peer to show, so the dialog writes its own word,
        // "failed".
        EXPECT_NE(log.find(" ping [CO-A-DSLAM-1] - failed"), std::string::npos) << log;
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_PING_NE_FROM_SERVER, 1);
}

// A program of the test's own in a directory on PATH: it writes its
// arguments, one a line, to a file.
struct RecordingProgram {
    explicit RecordingProgram(test::TempDir& dir, const std::string& name) : record(dir.File(name + ".args"))
    {
        path = dir.File(name);
        // The stream is a temporary, closed at the end of this statement. That matters because
        // Linux refuses to execute a file that is still open for writing. The script writes $0
        // first, so the record also tells which program was started.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > '" << record << "'\n";
        chmod(path.c_str(), 0755);
    }
    // Gives an empty list while the record does not exist and may give a partial one while the
    // script writes, so callers wait for the number of lines they expect.
    std::vector<std::string> Arguments()
    {
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string path;
    std::string record;
};

TEST_F(DiagnosticDialogs, TelnetStartsTheProgramWithTheNesAddressAndPort)
{
    LogInServer();
    LogOnAfreshNextCase();
    test::TempDir bin;
    RecordingProgram terminal(bin, "x-terminal-emulator");
    RecordingProgram other(bin, "myterm");
    // Copied into a string, as the pointer from getenv may not survive the setenv below. A missing
    // PATH becomes an empty one, since a string cannot be built from null.
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The test's folder goes first, so its x-terminal-emulator is found before one installed on
    // the machine.
    setenv("PATH", (bin.Path() + ":" + oldPath).c_str(), 1);
    router.AcceptMessages();

    // A setting of blanks counts as none, and the program falls back to running telnet inside the
    // system's terminal.
    SetIni("SYSTEM", "TELNETEXE", "   ");
    SetIni("SYSTEM", "TELNETPORT", "2323");
    TelnetToNe(1);
    // Five lines: the program itself, -e, telnet, the address and the port.
    ASSERT_TRUE(test::WaitFor([&] { return terminal.Arguments().size() == 5; }, test::kFunctionWait));
    EXPECT_EQ(terminal.Arguments(),
              (std::vector<std::string>{terminal.path, "-e", "telnet", "127.0.0.11", "2323"}));

    SetIni("SYSTEM", "TELNETEXE", "myterm");
    TelnetToNe(2);
    // A program named in the setting gets only the address and port after its own name, hence
    // three lines.
    ASSERT_TRUE(test::WaitFor([&] { return other.Arguments().size() == 3; }, test::kFunctionWait));
    EXPECT_EQ(other.Arguments(), (std::vector<std::string>{other.path, "127.0.0.12", "2323"}));

    // Shell characters are part of the name; no shell reads them.
    const std::string planted = bin.File("planted");
    SetIni("SYSTEM", "TELNETEXE", "myterm; touch " + planted);
    TelnetToNe(1);
    // The whole setting is looked up as one program name. No such program exists, so the start
    // fails, although a "myterm" is on PATH.
    EXPECT_EQ(router.messages.back(), "Fail to start the telnet program");
    struct stat st{};
    EXPECT_NE(stat(planted.c_str(), &st), 0) << "a shell ran the setting";
    // PATH belongs to the whole test process, and the folder put in front of it goes away with
    // this case.
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(DiagnosticDialogs, TelnetTimeoutShowsTheNesValueWithinItsRangeAndSetsIt)
{
    LogInDirect();
    router.AcceptMessages();
    router.On(IDD_TELNET_TIMEOUT_SETTING, [&](ui::Dialog& d) {
        const std::string shown = d.GetDlgItemText(IDC_TELNET_TIMEOUT);
        EXPECT_FALSE(shown.empty());
        Set(d, IDC_TELNET_TIMEOUT, "0");
        // Moves the controls' values into the dialog and checks them. It is called directly, so
        // the refusal of 0, one below the range, is seen without pressing OK.
        EXPECT_FALSE(dynamic_cast<CKDialog&>(d).UpdateData(true));
        EXPECT_EQ(Hint(d), "Please enter an integer between 1 and 1440.");
        Set(d, IDC_TELNET_TIMEOUT, "45");
        // Queued before the click, because OK asks for confirmation in a message box that has to
        // be answered before the click can return.
        router.Answer(IDC_MESSAGE_BUTTON1);
        EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
        EXPECT_TRUE(d.IsEnded()) << Hint(d);
    });
    Give(ID_TELNET_TIMEOUT, kDirectNe);
    EXPECT_EQ(router.messages.back(), "Are you sure to modify the data?");
    // A second dialog is opened to read the value back: 45 can only come from what the first one
    // stored.
    router.On(IDD_TELNET_TIMEOUT_SETTING, [&](ui::Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_TELNET_TIMEOUT), "45") << "the NE keeps what was set";
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_TELNET_TIMEOUT, kDirectNe);
}

TEST_F(DiagnosticDialogs, CommandDialogIsForAdministratorsAndSendsTheTrimmedLine)
{
    LogInServer();
    router.AcceptMessages();
    router.On(IDD_COMMAND, [&](ui::Dialog& d) {
        EXPECT_TRUE(d.Item<ui::Button>(IDC_COMMAND_SEND)->IsEnabled());
        Set(d, IDC_COMMAND_TEXT, "   ");
        EXPECT_TRUE(ui::test::Click(d, IDC_COMMAND_SEND));
        EXPECT_EQ(Hint(d), "") << "a line of blanks sends nothing";
        Set(d, IDC_COMMAND_TEXT, "  show version  ");
        EXPECT_TRUE(ui::test::Click(d, IDC_COMMAND_SEND));
        EXPECT_EQ(Hint(d), "Complete sending the command");
        // Trimming applies to what is sent; the edit box keeps the blanks as typed.
        EXPECT_EQ(d.GetDlgItemText(IDC_COMMAND_TEXT), "  show version  ") << "the text stays for a further send";
        ui::test::SaveWindowPng(d, test::PicturePath("ne-command.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_COMMAND_DIALOG, 1);
    EXPECT_EQ(router.Pending(IDD_COMMAND), 0u);

    LogIn("manager", "manager1");
    router.AcceptMessages();
    // No handler is queued for the command dialog this time: this user is to be turned away with a
    // message before it opens.
    Give(ID_COMMAND_DIALOG, 1);
    ASSERT_FALSE(router.messages.empty());
    EXPECT_EQ(router.messages.back(), "No privilege");
}

// The command goes to the NE chosen in the dialog's box, which is asked for
// again right before the send: one deleted since it was chosen gets nothing.
TEST_F(DiagnosticDialogs, CommandSendAsksAgainForTheNeChosenInItsBox)
{
    LogInServer();
    LogOnAfreshNextCase();
    // Kept outside the handler and compared after it. If the dialog never opened, the hint would
    // stay empty and the case would fail.
    std::string hint;
    router.On(IDD_COMMAND, [&](ui::Dialog& d) {
        EXPECT_TRUE(ui::test::Choose(d, IDC_DIAG_NE, d.Item<ui::ComboBox>(IDC_DIAG_NE)->FindItemData(2)));
        ASSERT_TRUE(d.Item<ui::Button>(IDC_COMMAND_SEND)->IsEnabled());
        // Deleted from the client's store while the dialog is open. The box has already been
        // filled and still has NE 2 selected, so only a fresh lookup at the send can notice.
        WithStore([](CDataStore& store) { EXPECT_EQ(store.DeleteNe(2), 0); });
        Set(d, IDC_COMMAND_TEXT, "show version");
        EXPECT_TRUE(ui::test::Click(d, IDC_COMMAND_SEND));
        hint = Hint(d);
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_COMMAND_DIALOG, 1);
    EXPECT_EQ(hint, "Unknown NE");
}

TEST_F(DiagnosticDialogs, CommandSendIsOffOnlyForAnNeNotAsPlanned)
{
    LogInServer();
    // The NE's tree is rebuilt for the other model, and the server's data
    // is put back below without the client hearing of it.
    LogOnAfreshNextCase();
    // The server reports that NE 2's equipment is another model than the
    // one planned (model 4, with its major alarm kept). The change is the
    // server's, so that no answer the client gets later (its query of the
    // NE's alarms when the NE is selected) puts the planned model back.
    std::uint32_t planned = 0;
    WithStore([&](CDataStore& store) {
        const CNeRecord* ne = store.FindNe(2);
        ASSERT_NE(ne, nullptr);
        planned = ne->root.GetProvisionedTypeRaw();
    });
    // A failed ASSERT inside the lambda leaves just the lambda, not the test. A missing NE 2
    // therefore shows up here, as planned is still 0.
    ASSERT_NE(planned, 0u);
    // The last two numbers are the model found and the model planned: with 4 planned, the line
    // ends in "5 4".
    ASSERT_EQ(server->Control("notify-alarm 2 1 00000008 3 " + std::to_string(planned + 1) + " " +
                              std::to_string(planned)),
              "ok");
    // The server's "ok" says only that it took the order; the client must have worked through the
    // notification before its store is read.
    SettleNotifications();
    WithStore([&](CDataStore& store) {
        const CNeRecord* ne = store.FindNe(2);
        ASSERT_NE(ne, nullptr);
        EXPECT_EQ(ne->root.GetDetectedType(), planned + 1);
        // An NE whose detected model differs from the planned one counts as not managed, and this
        // is what turns Send off below.
        EXPECT_FALSE(ne->root.IsManaged());
    });
    router.On(IDD_COMMAND, [&](ui::Dialog& d) {
        auto* ne = d.Item<ui::ComboBox>(IDC_DIAG_NE);
        EXPECT_FALSE(d.Item<ui::Button>(IDC_COMMAND_SEND)->IsEnabled());
        // Choosing NE 1 turns Send on again in the same dialog, which shows that the button
        // follows the NE in the box and not the one the dialog was opened for.
        EXPECT_TRUE(ui::test::Choose(d, IDC_DIAG_NE, ne->FindItemData(1)));
        EXPECT_TRUE(d.Item<ui::Button>(IDC_COMMAND_SEND)->IsEnabled());
        d.EndDialog(ui::IDCANCEL);
    });
    Give(ID_COMMAND_DIALOG, 2);
    EXPECT_EQ(server->Control("reset"), "ok");
}

} // namespace
} // namespace ovram
