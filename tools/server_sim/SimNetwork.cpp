/*
 * Keeps the simulated server's data in memory as items of named text fields and, by cid, tables of
 * fixed-size text records. A request handler gets its table from Table, and ServeTextTable then
 * answers queries and applies changes to it, matching rows by the text of one key slot. StateText
 * writes items and rows out as one line each. Handlers are found by cid and fid in a process-wide
 * registry with its own mutex; items and tables are used here without a lock.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimTables.h"

namespace ovram::sim {

std::string SimItem::Get(const std::string& key, const std::string& def) const
{
    auto it = fields.find(key);
    return it == fields.end() ? def : it->second;
}

// Only an absent field gives def: a field without a leading number gives 0, and "12abc" gives 12.
unsigned long SimItem::GetUint(const std::string& key, unsigned long def) const
{
    auto it = fields.find(key);
    return it == fields.end() ? def : std::strtoul(it->second.c_str(), nullptr, 10);
}

// The key ends at the slot's first zero byte, so bytes after it do not count. The record must have
// unitSize readable bytes, as its length is not passed in.
std::string SimTextTable::KeyOf(const uint8_t* record) const
{
    return GetText(record, unitSize, keyOffset, keyWidth);
}

// Replaces the first row with the same key in place, which keeps the row order. In a shared table
// (perNe false) the key alone decides, and a replaced row keeps the NE id it was first stored
// with.
void SimTextTable::Upsert(uint32_t neId, const uint8_t* record)
{
    const std::string key = KeyOf(record);
    for (Row& r : rows)
        if ((!perNe || r.neId == neId) && KeyOf(r.record.data()) == key) {
            r.record.assign(record, record + unitSize);
            return;
        }
    rows.push_back(Row{neId, TextRecord(record, record + unitSize)});
}

bool SimTextTable::Remove(uint32_t neId, const uint8_t* record)
{
    const std::string key = KeyOf(record);
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if ((!perNe || it->neId == neId) && KeyOf(it->record.data()) == key) {
            rows.erase(it);
            return true;
        }
    return false;
}

std::vector<TextRecord> SimTextTable::Rows(uint32_t neId) const
{
    std::vector<TextRecord> out;
    for (const Row& r : rows)
        if (!perNe || r.neId == neId)
            out.push_back(r.record);
    return out;
}

std::vector<SimItem*> SimNetwork::Items(const std::string& kind)
{
    std::vector<SimItem*> out;
    for (SimItem& i : items)
        if (i.kind == kind)
            out.push_back(&i);
    return out;
}

bool SimNetwork::InLocation(uint32_t location, uint32_t wanted)
{
    // Climbs from the location through its parents: with 12 under 3 and 3 wanted, the second pass
    // matches. The depth limit ends a loop of parents. Id 0 stops the climb before the comparison,
    // so wanted 0 is never found.
    for (int depth = 0; location != 0 && depth < 64; ++depth) {
        if (location == wanted)
            return true;
        const SimItem* item = Find("location", "id", std::to_string(location));
        location = item != nullptr ? uint32_t(item->GetUint("parent")) : 0;
    }
    return false;
}

SimItem* SimNetwork::Find(const std::string& kind, const std::string& key, const std::string& value)
{
    for (SimItem& i : items)
        if (i.kind == kind && i.Get(key) == value)
            return &i;
    return nullptr;
}

std::string SimNetwork::StateText(uint16_t except) const
{
    // Bytes a line cannot hold plainly go as \xx.
    const auto plain = [](const std::string& text) {
        std::string out;
        for (const unsigned char c : text) {
            // The backslash is escaped too, as \5c, so that a real one cannot be taken for the
            // start of an escape. A newline becomes \0a, which keeps each item or row on one line.
            if (c >= 0x20 && c < 0x7F && c != '\\') {
                out += static_cast<char>(c);
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\%02x", c);
                out += escaped;
            }
        }
        return out;
    };
    // An item's field as a client reads it back: blanks around a number are
    // its text slot's padding, and a field left out of the data file reads as
    // the empty text, 0 or 0.0.0.0 it is written back as.
    const auto trimmed = [](const std::string& text) {
        const std::size_t from = text.find_first_not_of(' ');
        return from == std::string::npos ? std::string() : text.substr(from, text.find_last_not_of(' ') - from + 1);
    };
    std::string state;
    for (const SimItem& item : items) {
        state += "item " + item.kind;
        for (const auto& [key, value] : item.fields) {
            const std::string v = trimmed(value);
            if (v.empty() || v == "0" || v == "0.0.0.0")
                continue;
            state += " " + key + "=" + plain(v);
        }
        state += "\n";
    }
    for (const auto& [cid, table] : tables_) {
        if (cid == except)
            continue;
        for (const SimTextTable::Row& row : table.rows)
            state += "table " + std::to_string(cid) + " ne " + std::to_string(row.neId) + " " +
                     plain(std::string(row.record.begin(), row.record.end())) + "\n";
    }
    return state;
}

// The first call for a cid fixes the table's layout; later calls return the same table and ignore
// their other arguments.
SimTextTable& SimNetwork::Table(uint16_t cid, uint32_t unitSize, std::size_t keyOffset, std::size_t keyWidth,
                                bool perNe)
{
    auto it = tables_.find(cid);
    if (it != tables_.end())
        return it->second;
    SimTextTable& t = tables_[cid];
    t.unitSize = unitSize;
    t.keyOffset = keyOffset;
    t.keyWidth = keyWidth;
    t.perNe = perNe;
    return t;
}

std::vector<TextRecord> RequestRecords(const comm::CEmsPdu& pdu)
{
    std::vector<TextRecord> out;
    for (uint32_t i = 0; i < pdu.RecordCount(); ++i) {
        const uint8_t* r = pdu.GetRecord(i);
        out.emplace_back(r, r + pdu.RecordSize());
    }
    return out;
}

void PutText(TextRecord& r, std::size_t off, std::size_t width, const std::string& text)
{
    if (off + width > r.size() || width == 0)
        return;
    // Clearing the slot first removes the rest of a longer old text. The last byte stays zero:
    // "ABCD" in a slot of width 4 is stored as "ABC", and one character needs width 2.
    std::memset(r.data() + off, 0, width);
    std::memcpy(r.data() + off, text.data(), text.size() < width ? text.size() : width - 1);
}

std::string GetText(const uint8_t* r, std::size_t size, std::size_t off, std::size_t width)
{
    if (off >= size)
        return {};
    // A slot running past the record is cut to what is there: size 10, offset 8 and width 4 leave
    // 2 bytes. A full slot needs no closing zero.
    const std::size_t room = size - off < width ? size - off : width;
    const char* p = reinterpret_cast<const char*>(r + off);
    return std::string(p, strnlen(p, room));
}

void ServeTextTable(SimContext& ctx, SimTextTable& table)
{
    const comm::CEmsPdu& rq = ctx.Request();
    const uint32_t ne = rq.NeId();
    const uint16_t fid = uint16_t(rq.Fid());
    if (fid == comm::kFidQuery) {
        ctx.Reply(comm::kFidQueryReply, table.Rows(ne), table.unitSize, ne);
        return;
    }
    // Checked before any row changes, because KeyOf and Upsert read unitSize bytes whatever the
    // record's real length.
    if (rq.RecordSize() != 0 && rq.RecordSize() != table.unitSize) {
        ctx.ReplyError("record size mismatch");
        return;
    }
    const std::vector<TextRecord> recs = RequestRecords(rq);
    for (const TextRecord& r : recs) {
        // Any fid other than query and delete stores the record, so adding an existing key
        // overwrites its row. The reply repeats the request's records, even for a delete that
        // found nothing.
        if (fid == comm::kFidDelete)
            table.Remove(ne, r.data());
        else
            table.Upsert(ne, r.data());
    }
    ctx.Reply(fid, recs, table.unitSize, ne);
}

namespace {
std::mutex& RegistryMutex()
{
    static std::mutex m;
    return m;
}
// Built on first use, so Add also works from the constructor of a static object in another source
// file.
std::map<uint32_t, SimHandlerFn>& Registry()
{
    static std::map<uint32_t, SimHandlerFn> r;
    return r;
}
} // namespace

void SimTableRegistrar::Add(const SimTableHandler* handlers, std::size_t count)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    // The cid takes the upper 16 bits and the fid the lower: cid 2 with fid 5 gives 0x00020005. A
    // later handler for the same pair replaces the earlier one.
    for (std::size_t i = 0; i < count; ++i)
        Registry()[uint32_t(handlers[i].cid) << 16 | handlers[i].fid] = handlers[i].fn;
}

SimHandlerFn FindSimHandler(uint16_t cid, uint16_t fid)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(uint32_t(cid) << 16 | fid);
    return it == Registry().end() ? nullptr : it->second;
}

} // namespace ovram::sim
