/*
 * Serves record tables that are described by registered specs instead of by handler code of their
 * own. ServeRegisteredStore finds the spec by the request's cid, gets the rows through StoreTable,
 * and answers a query, a delete-all or a record-by-record change. StoreTable puts a spec's sample
 * rows into the network the first time the store is used. SetStoreFields and AddStoreRow change
 * the same rows without a request, so the next query shows their work.
 */
#include "tools/server_sim/SimRecordStore.h"

#include <algorithm>
#include <cstdlib>

#include <cstring>
#include <map>
#include <mutex>

#include "comm/EmsCatalogue.h"

namespace ovram::sim {

namespace {

std::mutex& StoresMutex()
{
    static std::mutex m;
    return m;
}

std::map<uint16_t, const SimStoreSpec*>& Stores()
{
    static std::map<uint16_t, const SimStoreSpec*> s;
    return s;
}

// The separator after each part keeps keys apart that would otherwise join alike, such as "1","23"
// and "12","3". Slots of width 0 are unused; a spec with no others gives every record the same
// empty key.
std::string KeyText(const SimStoreSpec& spec, const uint8_t* r, std::size_t size)
{
    std::string key;
    for (const SimSlot& k : spec.key) {
        if (k.width == 0)
            continue;
        key += GetText(r, size, k.off, k.width);
        key += '\x1f';
    }
    return key;
}

// A slot that does not fit in both records is skipped, so a short request leaves the row's old
// value.
void CopySlot(TextRecord& row, const uint8_t* from, std::size_t size, const SimSlot& s)
{
    if (s.off + s.width > row.size() || s.off + s.width > size)
        return;
    std::memcpy(row.data() + s.off, from + s.off, s.width);
}

} // namespace

void SimStoreRegistrar::Add(const SimStoreSpec* specs, std::size_t count)
{
    std::lock_guard<std::mutex> lock(StoresMutex());
    // Only the address is kept, so the specs must outlive every lookup. A later spec for the same
    // cid replaces the earlier one.
    for (std::size_t i = 0; i < count; ++i)
        Stores()[specs[i].cid] = &specs[i];
}

const SimStoreSpec* FindSimStore(uint16_t cid)
{
    std::lock_guard<std::mutex> lock(StoresMutex());
    auto it = Stores().find(cid);
    return it == Stores().end() ? nullptr : it->second;
}

// Builds a zero-filled record from "offset=text" fields with "|" between them: "0=7|8=Main" puts
// "7" at byte 0 and "Main" at bytes 8 to 11. A text that would pass the record's end is dropped
// whole, and an offset that is not a number makes stoul throw.
TextRecord MakeTextRecord(uint32_t unit, const std::string& fields)
{
    TextRecord r(unit, 0);
    std::size_t at = 0;
    while (at < fields.size()) {
        std::size_t end = fields.find('|', at);
        if (end == std::string::npos)
            end = fields.size();
        const std::string item = fields.substr(at, end - at);
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos) {
            const std::size_t off = std::stoul(item.substr(0, eq));
            const std::string text = item.substr(eq + 1);
            if (off + text.size() <= r.size())
                std::memcpy(r.data() + off, text.data(), text.size());
        }
        at = end + 1;
    }
    return r;
}

SimTextTable& StoreTable(SimNetwork& net, const SimStoreSpec& spec)
{
    // The table's own key stays empty because stores compare rows with SameKey; Upsert and Remove
    // would take all rows of an NE for the same one.
    SimTextTable& t = net.Table(spec.cid, spec.unit, 0, 0, spec.perNe);
    // Sample rows go in once per network: a marker item remembers it.
    const std::string cid = std::to_string(spec.cid);
    // Testing for the marker rather than for an empty table keeps deleted sample rows from coming
    // back.
    if (net.Find("seeded-store", "cid", cid) == nullptr) {
        SimItem mark;
        mark.kind = "seeded-store";
        mark.fields["cid"] = cid;
        net.items.push_back(std::move(mark));
        for (std::size_t i = 0; i < spec.seedCount; ++i)
            t.rows.push_back({spec.seed[i].ne, MakeTextRecord(spec.unit, spec.seed[i].fields)});
    }
    return t;
}

// Once this has run, the first request to a store no longer adds a marker and sample rows to
// StateText. The specs are copied out so that the lock is not held while seeding.
void SeedStores(SimNetwork& net)
{
    std::vector<const SimStoreSpec*> specs;
    {
        std::lock_guard<std::mutex> lock(StoresMutex());
        for (const auto& [cid, spec] : Stores())
            specs.push_back(spec);
    }
    for (const SimStoreSpec* spec : specs)
        (void)StoreTable(net, *spec);
}

// The first record must be spec.unit bytes long; the second may be shorter, and its key slots past
// the end count as empty.
bool SameKey(const SimStoreSpec& spec, const uint8_t* a, const uint8_t* b, std::size_t sizeB)
{
    return KeyText(spec, a, spec.unit) == KeyText(spec, b, sizeB);
}

namespace {

// Writes "offset:width=text" fields, "|" between them, into a record.
void ApplyStoreFields(TextRecord& record, const std::string& fields)
{
    std::size_t at = 0;
    while (at < fields.size()) {
        std::size_t end = fields.find('|', at);
        if (end == std::string::npos)
            end = fields.size();
        const std::string item = fields.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = item.find('=');
        const std::size_t colon = item.find(':');
        // A colon after the equals sign belongs to the text, so "4=a:b" has no width and is
        // skipped.
        if (eq == std::string::npos || colon == std::string::npos || colon > eq)
            continue;
        const std::size_t off = std::strtoul(item.substr(0, colon).c_str(), nullptr, 10);
        const std::size_t width = std::strtoul(item.substr(colon + 1, eq - colon - 1).c_str(), nullptr, 10);
        const std::string text = item.substr(eq + 1);
        if (off + width > record.size() || text.size() > width)
            continue;
        // Zeroing the whole width removes the old text: "16:8=up" clears bytes 16 to 23, then
        // writes "up" at 16. Unlike PutText, this lets a text fill the slot without a closing
        // zero.
        std::fill(record.begin() + off, record.begin() + off + width, 0);
        std::copy(text.begin(), text.end(), record.begin() + off);
    }
}

} // namespace

// Returns the number of rows visited, even if no field fitted, or -1 for a cid without a store. In
// a shared store ne is ignored and all rows are changed.
int SetStoreFields(SimNetwork& net, uint16_t cid, uint32_t ne, const std::string& fields)
{
    const SimStoreSpec* spec = FindSimStore(cid);
    if (spec == nullptr)
        return -1;
    SimTextTable& t = StoreTable(net, *spec);
    int changed = 0;
    for (SimTextTable::Row& row : t.rows) {
        if (spec->perNe && row.neId != ne)
            continue;
        ApplyStoreFields(row.record, fields);
        ++changed;
    }
    return changed;
}

// Adds the row without looking for its key, so a duplicate is possible. Returns how many rows that
// NE now has, the new one included, or -1 for a cid without a store.
int AddStoreRow(SimNetwork& net, uint16_t cid, uint32_t ne, const std::string& fields)
{
    const SimStoreSpec* spec = FindSimStore(cid);
    if (spec == nullptr)
        return -1;
    SimTextTable& t = StoreTable(net, *spec);
    SimTextTable::Row row{spec->perNe ? ne : 0, TextRecord(spec->unit, 0)};
    ApplyStoreFields(row.record, fields);
    t.rows.push_back(std::move(row));
    return static_cast<int>(std::count_if(t.rows.begin(), t.rows.end(),
                                          [&](const SimTextTable::Row& r) { return r.neId == row.neId; }));
}

void ServeRegisteredStore(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    const SimStoreSpec* spec = FindSimStore(uint16_t(rq.Cid()));
    if (spec == nullptr) {
        ctx.ReplyError("unsupported request");
        return;
    }
    SimTextTable& t = StoreTable(ctx.Network(), *spec);
    // A shared store keeps its rows under NE 0, so its sample rows need that id to be found here.
    // Replies still carry the NE id of the request.
    const uint32_t ne = spec->perNe ? rq.NeId() : 0;
    const uint16_t fid = uint16_t(rq.Fid());
    std::vector<TextRecord> mine;
    for (const SimTextTable::Row& row : t.rows)
        if (row.neId == ne)
            mine.push_back(row.record);

    if (fid == comm::kFidQuery) {
        ctx.Reply(comm::kFidQueryReply, mine, spec->unit, rq.NeId());
        return;
    }
    if (fid == comm::kFidDeleteAll) {
        std::erase_if(t.rows, [&](const SimTextTable::Row& r) { return r.neId == ne; });
        ctx.Reply(comm::kFidDeleteAll, {}, 0, rq.NeId());
        return;
    }
    const std::size_t size = rq.RecordSize();
    std::vector<TextRecord> echo;
    for (uint32_t i = 0; i < rq.RecordCount(); ++i) {
        const uint8_t* in = rq.GetRecord(i);
        auto it = t.rows.end();
        // Searched anew for each record, so a second record with the same key finds the row the
        // first one added. In a single store the NE's first row matches whatever the key.
        for (auto r = t.rows.begin(); r != t.rows.end(); ++r) {
            if (r->neId == ne && (spec->single || SameKey(*spec, r->record.data(), in, size))) {
                it = r;
                break;
            }
        }
        if (fid == comm::kFidDelete) {
            if (it != t.rows.end()) {
                // The stored row is echoed, not the request's record, and must be copied before
                // the erase destroys it.
                echo.push_back(it->record);
                t.rows.erase(it);
            } else {
                echo.emplace_back(in, in + size);
            }
            continue;
        }
        TextRecord next(spec->unit, 0);
        // The first merge slot decides whether a spec merges at all, so it must not be left empty.
        // With one slot at offset 8, width 4, a modify takes bytes 8 to 11 from the request and
        // keeps the rest of the row.
        const bool merging = spec->merge[0].width != 0 && it != t.rows.end() && fid == comm::kFidModify;
        if (merging) {
            next = it->record;
            for (const SimSlot& s : spec->merge)
                if (s.width != 0)
                    CopySlot(next, in, size, s);
        } else {
            // Without a merge the request replaces the whole row: a short record leaves zeros
            // behind it, a long one is cut.
            std::memcpy(next.data(), in, size < next.size() ? size : next.size());
        }
        // Written last, so it overrides whatever the request or the old row held in that slot.
        if (spec->state.width != 0)
            PutText(next, spec->state.off, spec->state.width, "1");
        if (it != t.rows.end())
            it->record = next;
        else
            t.rows.push_back({ne, next});
        echo.push_back(next);
    }
    // The spec's reply fid, if it has one, also answers deletes of single records, but not a query
    // or a delete-all.
    ctx.Reply(spec->changeReplyFid != 0 ? spec->changeReplyFid : fid, echo, spec->unit, rq.NeId());
}

} // namespace ovram::sim
