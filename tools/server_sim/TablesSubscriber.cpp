// The server's subscriber register (class CUSTOMER): who is connected to
// which xDSL line port. A query names an ID and a name filter, an NE, a
// range of port numbers and a window of the matching subscribers (first
// record, count); the reply carries the window and, as its total, how many
// subscribers match. A filter that starts with '*' matches the rest of it
// anywhere in the field; every other character, '*' and '?' included, is
// matched as it stands. An empty filter matches everything.
//
// The register starts with the sample subscribers below and the data file's
//   subscriber ne=N port=PORTNUMBER id=ID name=NAME [service=S] [class=C]
//              [phone=..] [mobile=..] [email=..] [address=..]
//   subscribers ne=N count=K [port=FIRST] [prefix=G-]
// lines (the second makes K subscribers "<prefix>00001"... on consecutive
// ports). A create refuses an ID or a port that already has a subscriber;
// a modify changes the subscriber of its NE and port; a delete removes the
// subscriber of its NE, port and ID.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

constexpr uint16_t kCidSubscriber = 56;
constexpr uint32_t kUnit = 296;
constexpr uint32_t kQueryUnit = 80;

// Text record fields.
constexpr SimSlot kNumber{0, 12};
constexpr SimSlot kNe{12, 6};
constexpr SimSlot kId{18, 21};
constexpr SimSlot kPort{39, 8};
constexpr SimSlot kName{47, 21};
constexpr SimSlot kPhone{68, 21};
constexpr SimSlot kMobile{89, 21};
constexpr SimSlot kEmail{110, 61};
constexpr SimSlot kAddress{171, 121};
constexpr SimSlot kService{292, 2};
constexpr SimSlot kClass{294, 2};
// Query fields.
constexpr SimSlot kQueryNe{0, 6};
constexpr SimSlot kQueryFirst{6, 8};
constexpr SimSlot kQueryId{14, 21};
constexpr SimSlot kQueryName{35, 21};
constexpr SimSlot kQueryPortMin{56, 8};
constexpr SimSlot kQueryPortMax{64, 8};
constexpr SimSlot kQueryCount{72, 8};

constexpr SimSeedRow kSamples[] = {
    {0, "0=1|12=1|18=S-0001|39=101|47=Jane Roe|68=555-0100|89=555-0101|110=jane@example.org|171=1 Main St|292=1|294=2"},
    {0, "0=2|12=3|18=S-0009|39=101|47=John Doe|68=555-0200|110=john@example.org|171=2 Side St|292=3|294=1"},
};

std::string Text(const TextRecord& r, SimSlot s) { return GetText(r.data(), r.size(), s.off, s.width); }
std::string Text(const uint8_t* r, std::size_t size, SimSlot s) { return GetText(r, size, s.off, s.width); }
uint32_t Number(const std::string& text) { return uint32_t(std::strtoul(text.c_str(), nullptr, 10)); }
void Put(TextRecord& r, SimSlot s, const std::string& text) { PutText(r, s.off, s.width, text); }

bool Matches(const std::string& field, const std::string& filter)
{
    if (filter.empty())
        return true;
    if (filter[0] == '*')
        return field.find(filter.substr(1)) != std::string::npos;
    return field == filter;
}

TextRecord FromItem(const SimItem& item, uint32_t number, const std::string& id, uint32_t port)
{
    TextRecord r(kUnit, 0);
    Put(r, kNumber, std::to_string(number));
    Put(r, kNe, item.Get("ne", "1"));
    Put(r, kId, id);
    Put(r, kPort, std::to_string(port));
    Put(r, kName, item.Get("name", id));
    Put(r, kPhone, item.Get("phone"));
    Put(r, kMobile, item.Get("mobile"));
    Put(r, kEmail, item.Get("email"));
    Put(r, kAddress, item.Get("address"));
    Put(r, kService, item.Get("service", "1"));
    Put(r, kClass, item.Get("class", "1"));
    return r;
}

// The register of a network, filled on first use.
SimTextTable& Register(SimNetwork& net)
{
    SimTextTable& t = net.Table(kCidSubscriber, kUnit, kId.off, kId.width);
    if (net.Find("seeded-store", "cid", std::to_string(kCidSubscriber)) != nullptr)
        return t;
    SimItem mark;
    mark.kind = "seeded-store";
    mark.fields["cid"] = std::to_string(kCidSubscriber);
    uint32_t number = 0;
    for (const SimSeedRow& s : kSamples) {
        t.rows.push_back({0, MakeTextRecord(kUnit, s.fields)});
        number = std::max(number, Number(Text(t.rows.back().record, kNumber)));
    }
    for (SimItem* item : net.Items("subscriber"))
        t.rows.push_back({0, FromItem(*item, ++number, item->Get("id"), uint32_t(item->GetUint("port", 101)))});
    for (SimItem* item : net.Items("subscribers")) {
        const std::string prefix = item->Get("prefix", "G-");
        const uint32_t count = uint32_t(item->GetUint("count"));
        const uint32_t port = uint32_t(item->GetUint("port", 101));
        for (uint32_t k = 1; k <= count; ++k) {
            char id[32];
            std::snprintf(id, sizeof id, "%s%05u", prefix.c_str(), k);
            t.rows.push_back({0, FromItem(*item, ++number, id, port + k - 1)});
        }
    }
    net.items.push_back(std::move(mark));
    return t;
}

void Query(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const uint8_t* q = rq.GetRecord(0);
    const std::size_t n = q != nullptr ? rq.RecordSize() : 0;
    if (q == nullptr || n < kQueryUnit) {
        ctx.ReplyError("malformed subscriber query");
        return;
    }
    const std::string ne = Text(q, n, kQueryNe);
    const std::string idFilter = Text(q, n, kQueryId);
    const std::string nameFilter = Text(q, n, kQueryName);
    const std::string portMin = Text(q, n, kQueryPortMin);
    const std::string portMax = Text(q, n, kQueryPortMax);
    const uint32_t first = std::max<uint32_t>(Number(Text(q, n, kQueryFirst)), 1);
    const uint32_t count = Number(Text(q, n, kQueryCount));

    std::vector<const TextRecord*> matching;
    for (const SimTextTable::Row& row : Register(ctx.Network()).rows) {
        const TextRecord& r = row.record;
        const uint32_t port = Number(Text(r, kPort));
        if (!ne.empty() && Number(Text(r, kNe)) != Number(ne))
            continue;
        if (!portMin.empty() && port < Number(portMin))
            continue;
        if (!portMax.empty() && port > Number(portMax))
            continue;
        if (Matches(Text(r, kId), idFilter) && Matches(Text(r, kName), nameFilter))
            matching.push_back(&r);
    }
    std::sort(matching.begin(), matching.end(), [](const TextRecord* a, const TextRecord* b) {
        return Number(Text(*a, kNumber)) < Number(Text(*b, kNumber));
    });
    std::vector<TextRecord> page;
    for (std::size_t i = first - 1; i < matching.size() && page.size() < count; ++i)
        page.push_back(*matching[i]);
    ctx.ReplyPage(kFidQueryReply, page, kUnit, uint32_t(matching.size()));
}

bool SamePort(const TextRecord& a, const TextRecord& b)
{
    return Number(Text(a, kNe)) == Number(Text(b, kNe)) && Number(Text(a, kPort)) == Number(Text(b, kPort));
}

// The port table (line port settings, class 23) shows each port's
// subscriber by name, service and class, as the server joins them.
constexpr uint16_t kCidLinePorts = 23;

void ShowOnPort(SimNetwork& net, const TextRecord& r, bool removed)
{
    const SimStoreSpec* spec = FindSimStore(kCidLinePorts);
    if (spec == nullptr)
        return;
    const uint32_t ne = Number(Text(r, kNe));
    const uint32_t port = Number(Text(r, kPort));
    for (SimTextTable::Row& row : StoreTable(net, *spec).rows) {
        if (row.neId != ne || Number(GetText(row.record.data(), row.record.size(), 0, 8)) != port)
            continue;
        PutText(row.record, 78, 21, removed ? "" : Text(r, kName));
        PutText(row.record, 99, 2, removed ? "" : Text(r, kService));
        PutText(row.record, 101, 2, removed ? "" : Text(r, kClass));
    }
}

void Change(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    const uint16_t fid = rq.Fid();
    SimTextTable& reg = Register(ctx.Network());
    std::vector<TextRecord> echoed;
    for (TextRecord r : RequestRecords(rq)) {
        if (r.size() < kUnit) {
            ctx.ReplyError("malformed subscriber record");
            return;
        }
        auto ofPort = std::find_if(reg.rows.begin(), reg.rows.end(),
                                   [&](const SimTextTable::Row& row) { return SamePort(row.record, r); });
        if (fid == kFidCreate) {
            const std::string id = Text(r, kId);
            const bool idTaken = std::any_of(reg.rows.begin(), reg.rows.end(),
                                             [&](const SimTextTable::Row& row) { return Text(row.record, kId) == id; });
            if (idTaken || ofPort != reg.rows.end()) {
                ctx.ReplyError(idTaken ? "subscriber ID exists" : "the port has a subscriber");
                return;
            }
            uint32_t number = 0;
            for (const SimTextTable::Row& row : reg.rows)
                number = std::max(number, Number(Text(row.record, kNumber)));
            Put(r, kNumber, std::to_string(number + 1));
            reg.rows.push_back({0, r});
        } else if (fid == kFidModify) {
            if (ofPort == reg.rows.end()) {
                ctx.ReplyError("no subscriber on the port");
                return;
            }
            Put(r, kNumber, Text(ofPort->record, kNumber));
            ofPort->record = r;
        } else {
            if (ofPort == reg.rows.end() || Text(ofPort->record, kId) != Text(r, kId)) {
                ctx.ReplyError("no such subscriber");
                return;
            }
            r = ofPort->record;
            reg.rows.erase(ofPort);
        }
        ShowOnPort(ctx.Network(), r, fid == kFidDelete);
        echoed.push_back(r);
    }
    ctx.Reply(fid, echoed, kUnit);
}

constexpr SimTableHandler kHandlers[] = {
    {kCidSubscriber, kFidQuery, Query},
    {kCidSubscriber, kFidModify, Change},
    {kCidSubscriber, kFidCreate, Change},
    {kCidSubscriber, kFidDelete, Change},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
