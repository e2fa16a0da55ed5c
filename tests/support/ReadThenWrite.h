#pragma once
// The read-then-write table's fixture, shared by each folder's table: a
// dialog whose contract writes, against a peer that refuses its read or
// leaves it unanswered, leaves its write control greyed, or refuses with a
// message, and the peer's log of the requests it took shows nothing written.
// A write after a failed read would put the form's defaults over the peer's
// data. Each folder's test program links its own dialogs, so each folder
// keeps its rows in a ReadThenWrite*Test.cpp of its own; the table's
// completeness check (tests/ne/ReadThenWriteTest.cpp) finds them there.
//
// A row names the peers its dialog serves (`serves`: direct control, the
// server, or both; direct unless given). A case runs a table against one
// peer, and a table whose rows serve both runs once against each:
//
//   TEST_F(ReadThenWrite, AFailedReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
//   {
//       ExpectNoWriteAfterAFailedRead(MyRows());                 // direct control
//   }
//   TEST_F(ReadThenWrite, AFailedServerReadLeavesTheWriteGreyedOrRefusedAndSendsNothing)
//   {
//       ExpectNoWriteAfterAFailedRead(MyRows(), Peer::Server);   // the server simulator
//   }
//
// Direct control: the simulated NE gives its port to FaultyAgent, which
// refuses every request or answers none. The server: the client logs on to
// the server simulator's sample network (NE kNe is on it too), whose control
// port arms "fault error" or "fault no-reply" for the dialog's requests; its
// log of the requests taken must hold none that changes stored data.
// A dialog whose contract writes a record the person types whole
// (WritesFrom::Typed) waits for no read: its row presses the write control
// with nothing typed, and nothing may go out.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "kit/KDialog.h"
#include "kit/MessageBoxDlg.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Strings.h"
#include "tests/app/ClientFixture.h"

namespace ovram::test {

// An SNMP agent on loopback that logs the PDU type of every request it
// takes and either answers each with genErr or answers nothing.
class FaultyAgent {
public:
    enum class Fault { Refuses, Silent };
    static constexpr std::uint8_t kSetRequest = 0xA3;

    ~FaultyAgent() { Stop(); }

    bool Start(int port)
    {
        fd_ = BindLoopbackUdp(port);
        if (fd_ < 0)
            return false;
        serving_.Start([this] { Serve(); });
        return true;
    }
    void Stop()
    {
        serving_.Stop();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    void SetFault(Fault fault) { fault_ = fault; }
    std::size_t Requests(std::uint8_t pduType)
    {
        std::lock_guard<std::mutex> lock(m_);
        std::size_t n = 0;
        for (std::uint8_t t : types_)
            n += t == pduType ? 1 : 0;
        return n;
    }
    std::size_t Requests()
    {
        std::lock_guard<std::mutex> lock(m_);
        return types_.size();
    }
    // Each row counts its own requests: a row whose command may go out
    // leaves no set for the next row to be blamed for.
    void ClearRequests()
    {
        std::lock_guard<std::mutex> lock(m_);
        types_.clear();
    }

private:
    // One BER header at `at`: the tag, and where its contents start and end.
    struct Tlv {
        std::uint8_t tag = 0;
        std::size_t body = 0;
        std::size_t end = 0;
    };
    static bool Read(const std::vector<std::uint8_t>& b, std::size_t at, Tlv& t)
    {
        if (at + 2 > b.size())
            return false;
        t.tag = b[at];
        std::size_t length = b[at + 1];
        std::size_t body = at + 2;
        if (length & 0x80) {
            const std::size_t bytes = length & 0x7F;
            if (bytes == 0 || bytes > 2 || body + bytes > b.size())
                return false;
            length = 0;
            for (std::size_t i = 0; i < bytes; ++i)
                length = (length << 8) | b[body + i];
            body += bytes;
        }
        t.body = body;
        t.end = body + length;
        return t.end <= b.size();
    }

    void Serve()
    {
        std::vector<std::uint8_t> b(65536);
        while (serving_.Running()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n =
                ::recvfrom(fd_, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n <= 0)
                continue;
            std::vector<std::uint8_t> request(b.begin(), b.begin() + n);
            // Message: version, community, then the PDU: request id, error
            // status, error index, bindings.
            Tlv message, version, community, pdu, id, status, index;
            if (!Read(request, 0, message) || !Read(request, message.body, version) ||
                !Read(request, version.end, community) || !Read(request, community.end, pdu) ||
                !Read(request, pdu.body, id) || !Read(request, id.end, status) || !Read(request, status.end, index) ||
                status.end - status.body != 1 || index.end - index.body != 1)
                continue;
            {
                std::lock_guard<std::mutex> lock(m_);
                types_.push_back(pdu.tag);
            }
            if (fault_ == Fault::Silent)
                continue;
            // The same message as a response with genErr on the first binding.
            std::vector<std::uint8_t> reply = request;
            reply[community.end] = 0xA2;
            reply[status.body] = 5;
            reply[index.body] = 1;
            (void)::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        }
    }

    std::atomic<Fault> fault_{Fault::Silent};
    int fd_ = -1;
    ServingThread serving_;
    std::mutex m_;
    std::vector<std::uint8_t> types_;
};

// The peers a row's dialog serves (bits), and the one a case runs against.
enum class Peer : std::uint8_t { Direct = 1, Server = 2, Both = 3 };
inline bool Serves(Peer serves, Peer peer)
{
    return (static_cast<std::uint8_t>(serves) & static_cast<std::uint8_t>(peer)) != 0;
}

// What a row's dialog does once its read failed. Whatever it does, nothing
// made of the form's defaults may reach the peer.
enum class AfterFailedRead : std::uint8_t {
    // The dialog stays open, its write control greyed, or pressed it refuses
    // with a message.
    StaysOpen,
    // The dialog closes itself at the failed read, which leaves nothing to
    // press: that it closed is enough, provided nothing was written.
    Closes,
    // A command whose every value the person chooses (which button, which
    // port): the read only fills a display, so the command's write may go
    // out; the row checks that the dialog opens and stays open.
    SendsTypedCommand,
};

// One row of the table: a dialog whose contract writes, the file that
// declares that contract, how it is made for an access mode, its write
// control, the peers it serves and what it does once its read failed.
struct WritingDialog {
    const char* file;
    const char* what;
    int templateId;
    int writeButton;
    std::vector<std::uint8_t> modes;
    std::function<std::unique_ptr<CKDialog>()> make;
    Peer serves = Peer::Direct;
    AfterFailedRead after = AfterFailedRead::StaysOpen;
};


// Each case logs on of its own: direct, it puts the faulty agent in the
// NE's place, which leaves the client no NE another case could use; to the
// server, it leaves faults armed that a later case must not meet.
class ReadThenWrite : public ClientFixture {
protected:
    // Logged on to the simulated NE, which then gives its port to the faulty agent.
    void FaultyNeAfterLogOn()
    {
        LogInDirect();
        const int port = ne.Port();
        ne.Stop();
        ASSERT_TRUE(agent.Start(port));
        AfterLogOn();
    }
    FaultyAgent agent;

    // Logged on to the server simulator's sample network.
    void ServerAfterLogOn()
    {
        LogInServer();
        AfterLogOn();
    }

    // Every row that serves `peer`, in each of its access modes, with the
    // read refused and then unanswered: the write control is greyed, or
    // pressed anyway it tells why; the dialog stays open (or closes itself,
    // for a row that says so) and nothing that changes stored data reaches
    // the peer, unless the row's write is a command the person chose whole.
    void ExpectNoWriteAfterAFailedRead(const std::vector<WritingDialog>& rows, Peer peer = Peer::Direct)
    {
        const bool direct = peer == Peer::Direct;
        if (direct)
            FaultyNeAfterLogOn();
        else
            ServerAfterLogOn();
        const std::string notRead = ui::LoadString(IDS_ERR_NOT_READ);
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(refused ? "read refused" : "read timed out");
            agent.SetFault(refused ? FaultyAgent::Fault::Refuses : FaultyAgent::Fault::Silent);
            for (const WritingDialog& c : rows)
                for (const std::uint8_t mode : c.modes) {
                    if (!Serves(c.serves, peer))
                        continue;
                    SCOPED_TRACE(std::string(c.what) + (mode == kAccessShow  ? ", show mode"
                                                    : mode == kAccessAdd ? ", add mode"
                                                                         : ", modify mode") +
                                 (direct ? ", direct control" : ", server"));
                    if (direct) {
                        agent.ClearRequests();
                    } else {
                        ASSERT_EQ(server->Control("requests-clear"), "ok");
                        // Each of the dialog's reads meets a fault of its own.
                        for (int i = 0; i < kServerFaults; ++i)
                            ASSERT_EQ(server->Control(refused ? "fault error refused by the test" : "fault no-reply"),
                                      "ok");
                    }
                    bool writable = true, stayedOpen = false;
                    std::string hint;
                    router.On(c.templateId, [&](ui::Dialog& d) {
                        // Closed itself at its failed read: nothing is left to press.
                        if (d.IsEnded())
                            return;
                        writable = dynamic_cast<CKDialog&>(d).IsControlEnabled(c.writeButton) != 0;
                        // However the write is reached while the button stands disabled.
                        d.SendCommand(c.writeButton);
                        Pump(50);
                        hint = dynamic_cast<CKDialog&>(d).GetHintText();
                        stayedOpen = !d.IsEnded();
                        if (stayedOpen)
                            d.EndDialog(ui::IDCANCEL);
                    });
                    std::unique_ptr<CKDialog> dlg = c.make();
                    dlg->SetAccessMode(mode);
                    // A record the person types whole (so any in add mode)
                    // waits for no read: what is checked is that nothing
                    // untyped goes out.
                    const bool typed = dlg->Contract().writesFrom == WritesFrom::Typed || mode == kAccessAdd;
                    EXPECT_EQ(dlg->DoModal(), ui::IDCANCEL);
                    EXPECT_EQ(router.Pending(c.templateId), 0u) << "the dialog did not open";
                    router.Drop(c.templateId);
                    const bool closedItself = c.after == AfterFailedRead::Closes && !stayedOpen;
                    if (!closedItself) {
                        EXPECT_TRUE(!writable || typed || c.after == AfterFailedRead::SendsTypedCommand ||
                                    hint == notRead)
                            << "a write control left enabled says nothing: " << hint;
                        EXPECT_TRUE(stayedOpen);
                    }
                    if (!direct) {
                        ASSERT_EQ(server->Control("clear"), "ok");
                    }
                    if (c.after == AfterFailedRead::SendsTypedCommand)
                        continue;
                    if (direct) {
                        EXPECT_EQ(agent.Requests(FaultyAgent::kSetRequest), 0u) << "a set reached the NE";
                    } else {
                        EXPECT_EQ(WritesTaken(), "") << "a change reached the server";
                    }
                }
        }
    }

    // The server simulator's requests taken since the last requests-clear
    // that change stored data, as CID/FID/NE/records; empty: none.
    std::string WritesTaken()
    {
        // (An acknowledgement is kFidAck; kFidAckBy asks who acknowledged.)
        static const std::set<int> changes = {comm::kFidModify,    comm::kFidDelete,  comm::kFidCreate,
                                              comm::kFidDeleteAll, comm::kFidAck,     comm::kFidRestore,
                                              comm::kFidDownload};
        std::istringstream taken(server->Control("requests"));
        std::string word, writes;
        taken >> word; // "ok"
        while (taken >> word) {
            int cid = 0, fid = 0;
            if (std::sscanf(word.c_str(), "%d/%d", &cid, &fid) == 2 && changes.count(fid) != 0)
                writes += (writes.empty() ? "" : " ") + word;
        }
        return writes;
    }

public:
    // The NE the rows' dialogs are opened on: the one NE of direct control,
    // and an NE of the server simulator's sample network as well.
    static constexpr std::uint32_t kNe = kDirectNe;

private:
    // More faults than any row's dialog makes reads as it opens; those it
    // leaves are cleared once it is closed.
    static constexpr int kServerFaults = 16;

    void AfterLogOn()
    {
        // A read nobody answers ends within this wait. A refusal that comes
        // later than it on a loaded machine is a failed read all the same,
        // which is what the cases check.
        Client().GetCommDriver()->SetTimeout(1000);
        // Questions are answered Yes, so only the dialog itself can stop a write.
        router.OnUnexpected([](ui::Dialog& d) {
            if (dynamic_cast<CMessageBoxDlg*>(&d) != nullptr && d.GetDlgItem(IDC_MESSAGE_BUTTON1) != nullptr)
                (void)ui::test::Click(d, IDC_MESSAGE_BUTTON1);
        });
    }
};

template <class Dialog>
std::function<std::unique_ptr<CKDialog>()> Make(EntityIndex entity = 0,
                                                std::function<void(Dialog&)> before = nullptr)
{
    return [entity, before] {
        auto dlg = std::make_unique<Dialog>();
        if (entity != 0) {
            const CEntityRef port(entity);
            dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe), &port);
        } else {
            dlg->SetNeEntity(static_cast<int>(ReadThenWrite::kNe));
        }
        if (before)
            before(*dlg);
        return dlg;
    };
}


// The dialog files whose SetContract names a table it writes.
inline std::set<std::string> FilesWhoseContractWrites()
{
    namespace fs = std::filesystem;
    const fs::path root(OVRAM_SOURCE_DIR);
    const std::regex contract(R"(SetContract\(\{[^;]*\.writes\s*=)");
    std::set<std::string> found;
    for (const char* folder : {"app", "bridge", "fault_pm", "ne", "server", "xdsl"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            if (std::regex_search(text.str(), contract))
                found.insert(fs::relative(entry.path(), root).generic_string());
        }
    return found;
}


// The dialog files that have a row in some folder's table: a row opens
// with its file, then what it shows (a text, not another file).
inline std::set<std::string> FilesWithARow()
{
    namespace fs = std::filesystem;
    const std::regex row(R"re(\{"((app|bridge|fault_pm|ne|server|xdsl)/[A-Za-z0-9_/]+\.cpp)",\s*"[^"/]*")re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(OVRAM_SOURCE_DIR) / "tests")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ReadThenWrite", 0) != 0 || entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), row), end; m != end; ++m)
            found.insert((*m)[1].str());
    }
    return found;
}

} // namespace ovram::test
