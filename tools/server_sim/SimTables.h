#pragma once
// Extension points of the server simulator.
//
// The simulator answers each request PDU by its (CID, FID) through a handler
// from a registry. A table family lives in its own file,
// tools/server_sim/Tables<Family>.cpp, with a constexpr array of handlers and
// one static registrar:
//
//     namespace {
//     void QueryLocations(ovram::sim::SimContext& ctx) { ... ctx.Reply(...); }
//     constexpr ovram::sim::SimTableHandler kHandlers[] = {
//         {22, ovram::comm::kFidQuery, QueryLocations},
//     };
//     const ovram::sim::SimTableRegistrar kRegistrar(kHandlers);
//     }
//
// The simulator's sources are built as an object library, so every such file
// is linked and registers itself; no other file needs editing. Handlers run
// one at a time (the network is locked around them), so they may use the
// SimNetwork freely. Most tables are plain stores of text records: a family
// can keep them in a SimTextTable and answer with ServeTextTable().

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "comm/EmsPdu.h"

namespace ovram::sim {

using TextRecord = std::vector<uint8_t>;

// One line of the data file: a kind ("user", "location", "ne", ...) and its
// key=value fields.
struct SimItem {
    std::string kind;
    std::map<std::string, std::string> fields;

    std::string Get(const std::string& key, const std::string& def = "") const;
    unsigned long GetUint(const std::string& key, unsigned long def = 0) const;
};

// A table of text records, each identified by the text of one key field
// (and by the NE id of the request when `perNe` is set).
struct SimTextTable {
    uint32_t unitSize = 0;
    std::size_t keyOffset = 0;
    std::size_t keyWidth = 0;
    bool perNe = false;
    struct Row {
        uint32_t neId;
        TextRecord record;
    };
    std::vector<Row> rows;

    std::string KeyOf(const uint8_t* record) const;
    // Replaces the row with the same key, or adds it.
    void Upsert(uint32_t neId, const uint8_t* record);
    // False when no row had the key.
    bool Remove(uint32_t neId, const uint8_t* record);
    std::vector<TextRecord> Rows(uint32_t neId) const;
};

class SimNetwork {
public:
    // The data file's items, in file order; families read and change them.
    std::vector<SimItem> items;

    std::vector<SimItem*> Items(const std::string& kind);
    SimItem* Find(const std::string& kind, const std::string& key, const std::string& value);
    // Whether a location lies at or below the wanted one (0, the root, is
    // below nothing but itself).
    bool InLocation(uint32_t location, uint32_t wanted);
    // The table of a class, created empty with the given layout on first use.
    SimTextTable& Table(uint16_t cid, uint32_t unitSize, std::size_t keyOffset, std::size_t keyWidth,
                        bool perNe = false);
    // What the network holds, one line an item or a row, in a fixed order
    // (items as kept, tables by class, rows as kept), every class but
    // `except`: two texts differ exactly when stored data changed.
    std::string StateText(uint16_t except) const;

private:
    std::map<uint16_t, SimTextTable> tables_;
};

struct SimSessionInfo {
    bool loggedOn = false;
    std::string userName;
    uint8_t peerIp[4] = {};
    uint16_t udpPort = 0;
    uint32_t logonTime = 0;
};

class SimContext {
public:
    virtual ~SimContext() = default;
    virtual const comm::CEmsPdu& Request() const = 0;
    virtual SimNetwork& Network() = 0;
    virtual SimSessionInfo& Session() = 0;

    // Answers with the request's class (cid 0) or another one, the request's
    // invoke id, and the records given (all of unitSize bytes).
    virtual void Reply(uint16_t fid, const std::vector<TextRecord>& records, uint32_t unitSize,
                       uint32_t neId = 0, uint16_t cid = 0) = 0;
    void ReplyEmpty(uint16_t fid, uint32_t neId = 0) { Reply(fid, {}, 0, neId); }
    // A reply of one page of a longer answer: the header's total is the
    // number of records the whole answer holds, not those of the page.
    virtual void ReplyPage(uint16_t fid, const std::vector<TextRecord>& records, uint32_t unitSize, uint32_t total,
                           uint32_t neId = 0) = 0;
    // An ERROR (FID 1) reply with the text.
    virtual void ReplyError(const std::string& text) = 0;
    // A notification datagram to every logged-on client (or only `toUser`).
    virtual void Notify(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                        uint32_t unitSize, const std::string& toUser = "") = 0;
    // The sessions logged on to the server now (this one among them when
    // it is), for the tables that list them.
    virtual std::vector<SimSessionInfo> LoggedOnSessions()
    {
        return Session().loggedOn ? std::vector<SimSessionInfo>{Session()} : std::vector<SimSessionInfo>{};
    }
    // The same to every logged-on client but the one whose request this is
    // (it learns the change from the reply).
    virtual void NotifyOthers(uint16_t cid, uint16_t fid, uint32_t neId, const std::vector<TextRecord>& records,
                              uint32_t unitSize)
    {
        Notify(cid, fid, neId, records, unitSize);
    }
};

// Serves a plain text-record store: QUERY answers QUERY_REPLY with every row
// (of the request's NE when the table is per NE); MODIFY, CREATE and DELETE
// change the rows and are echoed with the same function.
void ServeTextTable(SimContext& ctx, SimTextTable& table);
// The request's text records, copied.
std::vector<TextRecord> RequestRecords(const comm::CEmsPdu& pdu);

// Small text-record helpers.
void PutText(TextRecord& r, std::size_t off, std::size_t width, const std::string& text);
std::string GetText(const uint8_t* r, std::size_t size, std::size_t off, std::size_t width);

using SimHandlerFn = void (*)(SimContext& ctx);
struct SimTableHandler {
    uint16_t cid;
    uint16_t fid;
    SimHandlerFn fn;
};

class SimTableRegistrar {
public:
    template <std::size_t N>
    explicit SimTableRegistrar(const SimTableHandler (&handlers)[N])
    {
        Add(handlers, N);
    }

private:
    static void Add(const SimTableHandler* handlers, std::size_t count);
};

// The registered handler of a (CID, FID), or null.
SimHandlerFn FindSimHandler(uint16_t cid, uint16_t fid);

} // namespace ovram::sim
