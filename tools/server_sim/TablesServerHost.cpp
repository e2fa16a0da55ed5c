// The management server's host as the simulator plays it: its clock, which
// a set moves (and which then keeps running from there), and the free swap,
// free memory and CPU load a monitoring client polls.
//
// The samples follow the data file's "monitor" lines in turn, starting over
// after the last: "monitor swap=KB mem=KB cpu=PERCENT" answers those values,
// "monitor fail=TEXT" answers an ERROR with the text (a host that cannot be
// read). Without such lines the CPU load moves on its own, so that a chart
// of it moves.
#include <cstdlib>
#include <string>

#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimServer.h"
#include "tools/server_sim/SimTables.h"

namespace ovram::sim {
namespace {

constexpr uint16_t kClockClass = 60;
constexpr uint16_t kMonitorClass = 115;
constexpr uint32_t kClockUnit = 20;
constexpr uint32_t kMonitorUnit = 36;
constexpr std::size_t kFieldWidth = 12;

// A number the simulator keeps between requests: the one row of a class's
// store, as decimal text.
TextRecord& KeptRow(SimNetwork& net, uint16_t cid, uint32_t unit)
{
    SimTextTable& t = net.Table(cid, unit, 0, 0);
    if (t.rows.empty()) {
        TextRecord r(unit, 0);
        PutText(r, 0, unit, "0");
        t.rows.push_back({0, r});
    }
    return t.rows[0].record;
}
long long Kept(SimNetwork& net, uint16_t cid, uint32_t unit)
{
    const TextRecord& r = KeptRow(net, cid, unit);
    return std::strtoll(GetText(r.data(), r.size(), 0, unit).c_str(), nullptr, 10);
}
void Keep(SimNetwork& net, uint16_t cid, uint32_t unit, long long value)
{
    PutText(KeptRow(net, cid, unit), 0, unit, std::to_string(value));
}

void ServerClock(SimContext& ctx)
{
    const comm::CEmsPdu& rq = ctx.Request();
    // How far the server's clock is from the host's, in seconds.
    const long long offset = Kept(ctx.Network(), kClockClass, kClockUnit);
    if (rq.Fid() == comm::kFidModify) {
        if (rq.RecordCount() != 1 || rq.RecordSize() < kClockUnit) {
            ctx.ReplyError("invalid clock record");
            return;
        }
        const uint32_t set = comm::ParseWireTime(GetText(rq.GetRecord(0), rq.RecordSize(), 0, kClockUnit));
        Keep(ctx.Network(), kClockClass, kClockUnit, static_cast<long long>(set) - NowSeconds());
        TextRecord r(rq.GetRecord(0), rq.GetRecord(0) + kClockUnit);
        ctx.Reply(comm::kFidModify, {r}, kClockUnit);
        return;
    }
    TextRecord r(kClockUnit, 0);
    PutText(r, 0, kClockUnit, comm::FormatWireTime(static_cast<uint32_t>(NowSeconds() + offset)));
    ctx.Reply(comm::kFidQueryReply, {r}, kClockUnit);
}

void Monitor(SimContext& ctx)
{
    SimNetwork& net = ctx.Network();
    // How many samples were answered before this one.
    const auto n = static_cast<unsigned long long>(Kept(net, kMonitorClass, kMonitorUnit));
    Keep(net, kMonitorClass, kMonitorUnit, static_cast<long long>(n + 1));
    const std::vector<SimItem*> script = net.Items("monitor");
    std::string swap = "1048576", mem = "524288", cpu = std::to_string(10 + (n * 7) % 60);
    if (!script.empty()) {
        const SimItem& step = *script[n % script.size()];
        if (!step.Get("fail").empty()) {
            ctx.ReplyError(step.Get("fail"));
            return;
        }
        swap = step.Get("swap", swap);
        mem = step.Get("mem", mem);
        cpu = step.Get("cpu", cpu);
    }
    TextRecord r(kMonitorUnit, 0);
    PutText(r, 0, kFieldWidth, swap);
    PutText(r, kFieldWidth, kFieldWidth, mem);
    PutText(r, 2 * kFieldWidth, kFieldWidth, cpu);
    ctx.Reply(comm::kFidQueryReply, {r}, kMonitorUnit);
}

constexpr SimTableHandler kHandlers[] = {
    {kClockClass, comm::kFidQuery, ServerClock},
    {kClockClass, comm::kFidModify, ServerClock},
    {kMonitorClass, comm::kFidQuery, Monitor},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
