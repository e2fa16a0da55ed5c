#pragma once
// Plain keyed stores of text records for the simulator's NE and server tables:
// each class is described once (record size, key fields, row-state slot,
// sample rows) and served by one generic handler.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/server_sim/SimTables.h"

namespace ovram::sim {

// A field of a text record: offset and width.
struct SimSlot {
    uint16_t off = 0;
    uint16_t width = 0;
};

// A sample row: its NE (0 for server tables) and its fields as
// "offset=text|offset=text" (a text runs to the next '|').
struct SimSeedRow {
    uint32_t ne;
    const char* fields;
};

struct SimStoreSpec {
    uint16_t cid = 0;
    uint32_t unit = 0;        // text record size of the rows
    bool perNe = false;       // rows belong to the request's NE
    SimSlot key[3] = {};      // fields that identify a row (width 0: unused)
    SimSlot state = {};       // row-state slot: "1" on create and modify, sent in query replies
    SimSlot merge[4] = {};    // when given, a modify changes only these slots of its row
    bool single = false;      // one row per NE: a modify replaces (or merges into) it
    const SimSeedRow* seed = nullptr;
    std::size_t seedCount = 0;
    uint16_t changeReplyFid = 0; // function of the echo of a change (0: the request's)
};

// Registers the stores of a family; the generic handler finds them by class.
class SimStoreRegistrar {
public:
    template <std::size_t N>
    explicit SimStoreRegistrar(const SimStoreSpec (&specs)[N])
    {
        Add(specs, N);
    }

private:
    static void Add(const SimStoreSpec* specs, std::size_t count);
};

const SimStoreSpec* FindSimStore(uint16_t cid);

// A text record of `unit` bytes from "offset=text|..." fields.
TextRecord MakeTextRecord(uint32_t unit, const std::string& fields);

// The rows of a store, seeded with its sample rows on first use.
SimTextTable& StoreTable(SimNetwork& net, const SimStoreSpec& spec);
// Every registered store seeded, as its first use would seed it.
void SeedStores(SimNetwork& net);

// The network's alarm summary record (27 bytes: the counts of active alarms
// of severities 1, 2 and 3, nine digits each), from the current alarm rows.
TextRecord ActiveAlarmSummary(SimNetwork& net);

// The current alarm rows of every NE that holds a raised alarm, NE by NE in
// the order their rows were first made: all the NE's rows, so that the
// types of its shelf and cards place the alarmed ports below them.
std::vector<std::pair<uint32_t, std::vector<TextRecord>>> HeldAlarmsByNe(SimNetwork& net);
constexpr uint32_t kSimAlarmUnit = 112;

// The planned and online types (decimal text) of an entity of an NE that
// has no alarm row of its own yet: a port is of the kind its card's ports
// are; empty when the entity is not fitted.
std::string FittedEntityType(SimNetwork& net, uint32_t ne, uint32_t entity);

// Serves the request's class from its registered store: QUERY answers every
// row (of the NE for per-NE stores), CREATE and MODIFY add or change rows,
// DELETE removes them and DELETE_ALL clears the store; changes are echoed
// with the request's function.
void ServeRegisteredStore(SimContext& ctx);

// Writes "offset:width=text|..." fields into every row of a store (of one NE for
// per-NE stores), as a peer's counters move; the number of rows changed,
// -1 for a class without a store.
int SetStoreFields(SimNetwork& net, uint16_t cid, uint32_t ne, const std::string& fields);
// Adds a row of zeros with those fields to a store (of the NE, for a store
// per NE); the number of the NE's rows after it, or -1 without such a store.
int AddStoreRow(SimNetwork& net, uint16_t cid, uint32_t ne, const std::string& fields);

// Rows of a store that match a key text record, for handlers of their own.
bool SameKey(const SimStoreSpec& spec, const uint8_t* a, const uint8_t* b, std::size_t sizeB);

} // namespace ovram::sim
