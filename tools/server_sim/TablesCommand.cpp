// NE commands and NE management settings of the simulator.
#include "comm/EmsCatalogue.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// The server's own checks of an NE ("PING", "SNMP-PING") fail with the
// text of the NE's "unreachable" line, as a server that cannot reach it.
bool FailCheck(SimContext& ctx, const std::string& command)
{
    if (command != "PING" && command != "SNMP-PING")
        return false;
    const SimItem* down = ctx.Network().Find("unreachable", "ne", std::to_string(ctx.Request().NeId()));
    if (down == nullptr)
        return false;
    ctx.ReplyError(down->Get("text", "NE unreachable"));
    return true;
}

// A command is carried out at once and echoed with its own text.
void Command(SimContext& ctx)
{
    const CEmsPdu& rq = ctx.Request();
    if (rq.RecordCount() == 0 || GetText(rq.GetRecord(0), rq.RecordSize(), 0, rq.RecordSize()).empty()) {
        ctx.ReplyError("empty command");
        return;
    }
    if (FailCheck(ctx, GetText(rq.GetRecord(0), rq.RecordSize(), 0, rq.RecordSize())))
        return;
    ctx.Reply(kFidCreate, RequestRecords(rq), rq.RecordSize(), rq.NeId());
}

constexpr SimSeedRow kMacAging[] = {{1, "0=1|2=300"}, {2, "0=2|2=300"}};
constexpr SimSeedRow kManagers[] = {{1, "0=127.0.0.1|16=public|37=1|39=1"}};
constexpr SimSeedRow kCommunities[] = {{1, "0=public|21=1|23=1"}, {1, "0=private|21=2|23=1"}};
constexpr SimSeedRow kAccounts[] = {{1, "0=admin|17=admin|34=2|36=1"}};

constexpr SimStoreSpec kStores[] = {
    {81, 10, true, {}, {}, {}, true, kMacAging, 2},
    {80, 41, true, {{0, 16}}, {39, 2}, {}, false, kManagers, 1},
    {111, 25, true, {{0, 21}}, {23, 2}, {}, false, kCommunities, 2},
    {126, 38, true, {{0, 17}}, {36, 2}, {}, false, kAccounts, 1},
};
const SimStoreRegistrar kStoreRegistrar(kStores);

constexpr SimTableHandler kHandlers[] = {
    {41, kFidCreate, Command},
    {81, kFidQuery, ServeRegisteredStore},  {81, kFidModify, ServeRegisteredStore},
    {80, kFidQuery, ServeRegisteredStore},  {80, kFidCreate, ServeRegisteredStore},
    {80, kFidDelete, ServeRegisteredStore}, {111, kFidQuery, ServeRegisteredStore},
    {111, kFidModify, ServeRegisteredStore}, {111, kFidDelete, ServeRegisteredStore},
    {126, kFidQuery, ServeRegisteredStore}, {126, kFidModify, ServeRegisteredStore},
    {126, kFidDelete, ServeRegisteredStore},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
