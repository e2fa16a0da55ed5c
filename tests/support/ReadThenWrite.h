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

// The same fixture carries the untouched round trip: every window class
// that writes, opened in each mode it serves against a peer that holds
// values at the edges of what the wire carries (0, values just outside what
// the dialog lets one type, the largest, a code no control lists), its write
// control pressed with nothing touched. Afterwards the peer holds exactly
// what it held: no set went out, or the set carried the values read. The NE
// tells every object a set changed (its handlers' trace, "! change ..."),
// the server simulator what it stores ("state"); what a Part composes rather
// than reads (a zero circuit ID, the PC's time) is named in the row and left
// out of the comparison.
//
//   TEST_F(ReadThenWrite, AnUntouchedWriteLeavesThePeerAsItWas)
//   {
//       ExpectUntouchedRoundTrip(MyRoundTripRows());                 // direct control
//   }
//   TEST_F(ReadThenWrite, AnUntouchedServerWriteLeavesThePeerAsItWas)
//   {
//       ExpectUntouchedRoundTrip(MyRoundTripRows(), Peer::Server);   // the server simulator
//   }

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "comm/TypedRequest.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "kit/BaseHost.h"
#include "kit/KDialog.h"
#include "kit/MessageBoxDlg.h"
#include "kit/ServedInMode.h"
#include "platform/Resources.h"
#include "platform/TestDriver.h"
#include "res/ids/Strings.h"
#include "snmp/SnmpRequestBuild.h"
#include "tests/app/ClientFixture.h"
#include "tests/support/TestWriteRoad.h"
#include "tests/support/WritingClasses.h"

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
    // The same, a command that ends the dialog (a test's Stop).
    SendsTypedCommandAndCloses,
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


// ---- the untouched round trip

// The peer a row's edge case is put on, before its dialog opens.
class EdgePeer {
public:
    EdgePeer(Peer peer, comm::CNetDrv& driver, std::uint32_t ne, sim::SimServer* server)
        : peer_(peer), driver_(driver), ne_(ne), server_(server)
    {
    }
    Peer Is() const { return peer_; }
    // A record of the peer's changed, as another manager would change it:
    // read with `key`, the first row `which` takes changed by `change` and
    // written back with the table's modify (or `writeTable`).
    template <class Record, class Key>
    void Change(TableCode table, const Key& key, std::function<bool(const Record&)> which,
                std::function<void(Record&)> change, std::optional<TableCode> writeTable = std::nullopt)
    {
        std::vector<Record> rows;
        ASSERT_EQ(comm::Query(driver_, table, key, rows, {.neId = ne_}), 0) << "the edge's record was not read";
        const auto found = std::find_if(rows.begin(), rows.end(), which);
        ASSERT_NE(found, rows.end()) << "the peer holds no record the edge changes";
        Record r = *found;
        change(r);
        std::vector<Record> echo;
        ASSERT_EQ(comm::Modify(test::Pass(), driver_, writeTable.value_or(table), r, echo, {.neId = ne_}), 0)
            << "the peer refused the edge's values";
    }
    template <class Record>
    void Change(TableCode table, std::function<void(Record&)> change)
    {
        Change<Record>(table, Record{}, [](const Record&) { return true; }, std::move(change));
    }
    // A record the peer did not hold, added as another manager would add it.
    template <class Record>
    void Add(TableCode createTable, const Record& record)
    {
        std::vector<Record> echo;
        ASSERT_EQ(comm::Create(test::Pass(), driver_, createTable, record, echo, {.neId = ne_}), 0)
            << "the peer refused the edge's record";
    }
    // A command of the server simulator's control port (store-set ...).
    void Control(const std::string& line)
    {
        ASSERT_NE(server_, nullptr) << line << ": no server simulator";
        ASSERT_EQ(server_->Control(line).rfind("ok", 0), 0u) << "the server simulator refused " << line;
    }

private:
    Peer peer_;
    comm::CNetDrv& driver_;
    std::uint32_t ne_;
    sim::SimServer* server_;
};

// One way the peer holds values at the edges for a row: rows the simulated
// NE starts with (direct control), and what is changed on the peer once it
// runs, on the peers whose wire carries the values (`on`).
struct Edge {
    std::string what;
    std::string neRows = {};
    std::function<void(EdgePeer&)> put = nullptr;
    Peer on = Peer::Both;
};

// A value the Part composes rather than reads, which the write may change on
// the peer: where it shows there, an OID prefix of the NE ("ent.2.1.2.1")
// and a prefix of the server simulator's state lines ("table 62 ne 1 ").
struct Composed {
    const char* what;
    const char* ne = nullptr;
    const char* server = nullptr;
};

// One row of the round trip: the file and the window class that writes (with
// the classes it carries, a tab's pages, after a blank), how it is made, the
// modes and peers it serves, the peer's edges, what the Part composes and how
// the untouched write is reached (null: the write control pressed).
struct RoundTripRow {
    const char* file;
    const char* window;
    const char* what;
    int templateId;
    int writeButton;
    std::vector<std::uint8_t> modes;
    std::function<std::unique_ptr<CKDialog>()> make;
    Peer serves = Peer::Direct;
    std::vector<Edge> edges = {};
    std::vector<Composed> composed = {};
    std::function<void(ui::Dialog&, ModalRouter&)> press = nullptr;
    // A row whose class the server serves by its contract but which the
    // server simulator cannot take through it says why it runs only in
    // direct control.
    const char* simulatorLacks = nullptr;
};

// The untouched write of a setting a list opens: the list's row chosen (a
// choice of what to act on, not a value), the list's button pressed, and the
// setting's write control pressed with nothing touched.
inline std::function<void(ui::Dialog&, ModalRouter&)> ThroughRow(int listId, int row, int openButton,
                                                                 int settingTemplate, int settingWrite = ui::IDOK)
{
    return [=](ui::Dialog& list, ModalRouter& router) {
        router.On(settingTemplate, [settingWrite](ui::Dialog& d) {
            d.SendCommand(settingWrite);
            PumpUntil([&] { return d.IsEnded(); }, std::chrono::milliseconds(200));
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        if (row >= 0) {
            EXPECT_TRUE(ui::test::ClickRow(list, listId, row)) << "no row " << row << " to choose";
        }
        list.SendCommand(openButton);
        // A list may hand its button on as a posted command.
        (void)router.WaitTaken(settingTemplate);
        router.Drop(settingTemplate);
    };
}

// The name of a dialog's own class, without the namespace.
inline std::string ClassName(const CKDialog& dialog)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(dialog).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : typeid(dialog).name();
    std::free(name);
    const std::string prefix = "ovram::";
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

inline std::string ModeName(std::uint8_t mode)
{
    return mode == kAccessShow ? "show mode" : mode == kAccessAdd ? "add mode" : "modify mode";
}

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
                    const bool command = c.after == AfterFailedRead::SendsTypedCommand ||
                                         c.after == AfterFailedRead::SendsTypedCommandAndCloses;
                    const int ended = dlg->DoModal();
                    if (c.after != AfterFailedRead::SendsTypedCommandAndCloses) {
                        EXPECT_EQ(ended, ui::IDCANCEL);
                    }
                    EXPECT_EQ(router.Pending(c.templateId), 0u) << "the dialog did not open";
                    router.Drop(c.templateId);
                    const bool closedItself = (c.after == AfterFailedRead::Closes ||
                                               c.after == AfterFailedRead::SendsTypedCommandAndCloses) &&
                                              !stayedOpen;
                    if (!closedItself) {
                        EXPECT_TRUE(!writable || typed || command || hint == notRead)
                            << "a write control left enabled says nothing: " << hint;
                        EXPECT_TRUE(stayedOpen);
                    }
                    if (!direct) {
                        ASSERT_EQ(server->Control("clear"), "ok");
                    }
                    if (command)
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

    // Every row that serves `peer`, in each of its modes, with each of its
    // edges on the peer: the write control pressed with nothing touched
    // leaves the peer as it was, but for what the row names as composed.
    // Before, every row of the table is held to the modes its class's code
    // says it serves: a row that leaves out a peer whose tables and rights
    // its contract carries, or add mode its class tells apart, fails.
    void ExpectUntouchedRoundTrip(const std::vector<RoundTripRow>& rows, Peer peer = Peer::Direct)
    {
        const bool direct = peer == Peer::Direct;
        if (direct)
            LogInDirect();
        else
            LogInServer();
        router.OnUnexpected([](ui::Dialog& d) {
            // Questions are answered Yes: only the dialog itself may stop its write.
            if (dynamic_cast<CMessageBoxDlg*>(&d) != nullptr && d.GetDlgItem(IDC_MESSAGE_BUTTON1) != nullptr)
                (void)ui::test::Click(d, IDC_MESSAGE_BUTTON1);
        });
        ExpectRowsServeWhatTheirClassesServe(rows, peer);
        for (const RoundTripRow& row : rows) {
            if (!Serves(row.serves, peer))
                continue;
            for (const std::uint8_t mode : row.modes)
                for (const Edge& edge : row.edges) {
                    if (!Serves(edge.on, peer))
                        continue;
                    SCOPED_TRACE(std::string(row.what) + ", " + ModeName(mode) + ", " + edge.what +
                                 (direct ? ", direct control" : ", server"));
                    RunUntouched(row, mode, edge, peer);
                }
        }
    }

public:
    // The NE the rows' dialogs are opened on: the one NE of direct control,
    // and an NE of the server simulator's sample network as well.
    static constexpr std::uint32_t kNe = kDirectNe;

private:
    // The modes each row's class serves, from its contract and its code.
    void ExpectRowsServeWhatTheirClassesServe(const std::vector<RoundTripRow>& rows, Peer peer)
    {
        const std::map<std::string, WritingClass>& classes = WritingWindowClasses();
        ASSERT_FALSE(classes.empty()) << "tests/support/writing_classes.py found no class";
        std::map<std::string, bool> rowsInAddMode;
        for (const RoundTripRow& row : rows) {
            std::istringstream names(row.window);
            std::vector<std::string> carried;
            for (std::string name; names >> name;)
                carried.push_back(name);
            const std::string& window = carried.front();
            std::unique_ptr<CKDialog> dlg = row.make();
            dlg->SetAccessMode(row.modes.front());
            EXPECT_EQ(ClassName(*dlg), window) << row.what << ": the row names another class than it makes";
            const bool add = std::find(row.modes.begin(), row.modes.end(), kAccessAdd) != row.modes.end();
            for (const std::string& name : carried)
                rowsInAddMode[name] = rowsInAddMode[name] || add;
            const DialogContract& c = dlg->Contract();
            if (peer == Peer::Server && row.simulatorLacks == nullptr) {
                EXPECT_EQ(UnservedWhy(c) == 0, Serves(row.serves, Peer::Server))
                    << window << " (" << row.what << ") "
                    << (Serves(row.serves, Peer::Server)
                            ? "runs against the server, which its contract says cannot carry it"
                            : "serves the server by its contract, and its row runs only in direct control");
            }
            if (peer == Peer::Direct && !Serves(row.serves, Peer::Direct) && c.writes) {
                EXPECT_EQ(snmp::drv::FindRequestSpec(static_cast<std::uint16_t>(*c.writes), kEmsModify), nullptr)
                    << window << " (" << row.what
                    << ") writes a table direct control serves, and its row runs only against the server";
            }
        }
        for (const auto& [window, inAdd] : rowsInAddMode) {
            const auto found = classes.find(window);
            if (found != classes.end() && found->second.servesAdd) {
                EXPECT_TRUE(inAdd) << window << " tells add mode apart, and no row opens it in add mode";
            }
        }
    }

    // The NE's objects a set changed since `from` in its handlers' trace, by
    // OID (full dotted), each "OLD -> NEW".
    std::vector<std::string> NeChangesSince(std::uintmax_t from) const
    {
        std::ifstream trace(ne.TraceFile(), std::ios::binary);
        std::vector<std::string> changes;
        if (!trace)
            return changes;
        trace.seekg(static_cast<std::streamoff>(from));
        for (std::string line; std::getline(trace, line);)
            if (line.rfind("! change ", 0) == 0)
                changes.push_back(line.substr(9));
        return changes;
    }
    std::uintmax_t TraceSize() const
    {
        std::error_code ec;
        const auto size = std::filesystem::file_size(ne.TraceFile(), ec);
        return ec ? 0 : size;
    }
    // The system group snmpd keeps itself (the MIB-2 page writes it).
    std::string NeSystemGroup()
    {
        std::vector<NeMib2SystemRecord> rows;
        if (comm::Query<kTableMib2System>(*Client().GetCommDriver(), rows, {.neId = kNe}) != 0 || rows.empty())
            return "(not read)";
        const NeMib2SystemRecord& r = rows.front();
        return std::string(r.contact, strnlen(r.contact, sizeof r.contact)) + "|" +
               std::string(r.name, strnlen(r.name, sizeof r.name)) + "|" +
               std::string(r.location, strnlen(r.location, sizeof r.location));
    }
    std::vector<std::string> ServerState()
    {
        std::istringstream lines(server->Control("state"));
        std::vector<std::string> state;
        for (std::string line; std::getline(lines, line);)
            state.push_back(line);
        return state;
    }
    static std::string ShortOid(std::string oid)
    {
        const std::string ent = ".1.3.6.1.4.1.32473.1300.";
        const std::string mib2 = ".1.3.6.1.2.1.";
        if (oid.rfind(ent, 0) == 0)
            return "ent." + oid.substr(ent.size());
        if (oid.rfind(mib2, 0) == 0)
            return "mib-2." + oid.substr(mib2.size());
        return oid;
    }
    static bool ComposedOnNe(const RoundTripRow& row, const std::string& change)
    {
        const std::string oid = ShortOid(change.substr(0, change.find(' ')));
        return std::any_of(row.composed.begin(), row.composed.end(), [&](const Composed& c) {
            return c.ne != nullptr && (oid == c.ne || oid.rfind(std::string(c.ne) + ".", 0) == 0);
        });
    }
    static bool ComposedOnServer(const RoundTripRow& row, const std::string& line)
    {
        return std::any_of(row.composed.begin(), row.composed.end(),
                           [&](const Composed& c) { return c.server != nullptr && line.rfind(c.server, 0) == 0; });
    }

    // One row in one mode with one edge on the peer.
    void RunUntouched(const RoundTripRow& row, std::uint8_t mode, const Edge& edge, Peer peer)
    {
        const bool direct = peer == Peer::Direct;
        router.messages.clear();
        if (direct && (!neTraced_ || edge.neRows != neRows_)) {
            // The NE afresh with the edge's rows, its handlers tracing. What
            // an earlier row left on it stays otherwise: each row checks what
            // its own write changed.
            nesim::SimulatedNeOptions o = DirectNeOptions(edge.neRows);
            o.port = ne.Port();
            o.traceHandler = true;
            ASSERT_TRUE(ne.Start(o)) << "snmpd did not come up again: " << ReadFile(ne.LogFile());
            neTraced_ = true;
            neRows_ = edge.neRows;
        } else if (!direct) {
            ASSERT_EQ(server->Control("reset"), "ok");
        }
        if (edge.put) {
            EdgePeer on(peer, *Client().GetCommDriver(), kNe, direct ? nullptr : server.get());
            edge.put(on);
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "the edge could not be put on the peer";
        }
        const std::uintmax_t traceFrom = direct ? TraceSize() : 0;
        const std::string systemBefore = direct ? NeSystemGroup() : std::string();
        std::vector<std::string> stateBefore;
        bool opened = false, read = true;
        std::string hint;
        router.On(row.templateId, [&](ui::Dialog& d) {
            opened = true;
            auto& dlg = dynamic_cast<CKDialog&>(d);
            // A row whose write waits for a read shows it on edge values that
            // were read: a read that failed would pass without meaning.
            const DialogContract& c = dlg.Contract();
            const bool waits = mode != kAccessAdd && (c.okWaitsForRead || c.writesWaitForRead ||
                                                      c.writesFrom == WritesFrom::Read ||
                                                      c.writesFrom == WritesFrom::OpenerRow);
            read = !waits || dlg.ReadSucceeded();
            if (!direct)
                stateBefore = ServerState();
            if (row.press) {
                row.press(d, router);
            } else if (!d.IsEnded()) {
                d.SendCommand(row.writeButton);
            }
            PumpUntil([&] { return d.IsEnded(); }, std::chrono::milliseconds(200));
            hint = dlg.GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        std::unique_ptr<CKDialog> dlg = row.make();
        dlg->SetAccessMode(mode);
        (void)dlg->DoModal();
        router.Drop(row.templateId);
        EXPECT_TRUE(opened) << "the dialog did not open";
        EXPECT_TRUE(read) << "the dialog could not read the edge values, so nothing was shown of them";
        if (direct) {
            std::string changed;
            for (const std::string& change : NeChangesSince(traceFrom))
                if (!ComposedOnNe(row, change))
                    changed += "\n  " + ShortOid(change);
            EXPECT_EQ(changed, "") << "the NE holds what nobody typed (hint: " << hint << ")";
            EXPECT_EQ(NeSystemGroup(), systemBefore) << "the NE's system group changed";
        } else {
            std::vector<std::string> after = ServerState();
            std::sort(stateBefore.begin(), stateBefore.end());
            std::sort(after.begin(), after.end());
            std::vector<std::string> gone, come;
            std::set_difference(stateBefore.begin(), stateBefore.end(), after.begin(), after.end(),
                                std::back_inserter(gone));
            std::set_difference(after.begin(), after.end(), stateBefore.begin(), stateBefore.end(),
                                std::back_inserter(come));
            std::string changed;
            for (const std::string& line : gone)
                if (!ComposedOnServer(row, line))
                    changed += "\n  - " + line;
            for (const std::string& line : come)
                if (!ComposedOnServer(row, line))
                    changed += "\n  + " + line;
            EXPECT_EQ(changed, "") << "the server holds what nobody typed (hint: " << hint << ")";
        }
    }

    bool neTraced_ = false;
    std::string neRows_;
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

// A dialog on an entity and NE of each peer's own: the simulated NE's
// equipment and the server simulator's sample network differ.
template <class Dialog>
std::function<std::unique_ptr<CKDialog>()> MakeOnEach(EntityIndex direct, EntityIndex server,
                                                      std::uint32_t serverNe = ReadThenWrite::kNe,
                                                      std::function<void(Dialog&)> before = nullptr)
{
    return [=] {
        auto dlg = std::make_unique<Dialog>();
        const bool onNe = BaseHost().IsDirectControl() != 0;
        const CEntityRef entity(onNe ? direct : server);
        dlg->SetNeEntity(static_cast<int>(onNe ? ReadThenWrite::kNe : serverNe), &entity);
        if (before)
            before(*dlg);
        return dlg;
    };
}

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

// The window classes the round-trip rows of every folder carry: a row opens
// with its file, then the classes it makes and carries ("CList CSetting").
inline std::set<std::string> ClassesWithARoundTripRow()
{
    namespace fs = std::filesystem;
    const std::regex row(
        R"re(\{"(?:app|bridge|fault_pm|ne|server|xdsl)/[A-Za-z0-9_/]+\.cpp",\s*"(C[A-Z]\w*(?: C[A-Z]\w*)*)")re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(OVRAM_SOURCE_DIR) / "tests")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("ReadThenWrite", 0) != 0 || entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator m(s.begin(), s.end(), row), end; m != end; ++m) {
            std::istringstream names((*m)[1].str());
            for (std::string c; names >> c;)
                found.insert(c);
        }
    }
    return found;
}

} // namespace ovram::test
