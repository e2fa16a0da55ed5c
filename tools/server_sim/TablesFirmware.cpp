// Firmware upgrade state of the simulator's NEs (server table 301): the
// FTP login the server keeps for an NE, its firmware version and the result
// of its last upgrade. Besides the sample row, every NE of the network data
// that carries an FTP login ("ftpuser=", "ftppassword=", optionally
// "firmware=") has a row, and a sample row without a login takes the NE's;
// an upgrade's result changes the row's last result, file and time.
#include "comm/EmsCatalogue.h"
#include "comm/EmsText.h"
#include "tools/server_sim/SimRecordStore.h"

namespace ovram::sim {
namespace {

using namespace comm;

// Text slots of a row of class 62 (99 bytes).
constexpr SimSlot kNeId{0, 6};
constexpr SimSlot kFtpUser{6, 17};
constexpr SimSlot kFtpPassword{23, 17};
constexpr SimSlot kVersion{40, 21};

void AddLoginRows(SimNetwork& net, const SimStoreSpec& spec)
{
    SimTextTable& t = StoreTable(net, spec);
    for (SimItem* ne : net.Items("ne")) {
        const std::string user = ne->Get("ftpuser");
        if (user.empty())
            continue;
        TextRecord r(spec.unit, 0);
        PutText(r, kNeId.off, kNeId.width, ne->Get("id"));
        TextRecord* row = nullptr;
        for (SimTextTable::Row& known : t.rows)
            if (SameKey(spec, known.record.data(), r.data(), r.size()))
                row = &known.record;
        if (row == nullptr) {
            PutText(r, kVersion.off, kVersion.width, ne->Get("firmware", "v2.1"));
            t.rows.push_back({0, r});
            row = &t.rows.back().record;
        } else if (!GetText(row->data(), row->size(), kFtpUser.off, kFtpUser.width).empty()) {
            continue; // filled by an earlier query
        }
        PutText(*row, kFtpUser.off, kFtpUser.width, user);
        PutText(*row, kFtpPassword.off, kFtpPassword.width, ne->Get("ftppassword"));
    }
}

void UpgradeQuery(SimContext& ctx)
{
    if (const SimStoreSpec* spec = FindSimStore(uint16_t(ctx.Request().Cid())); spec != nullptr)
        AddLoginRows(ctx.Network(), *spec);
    ServeRegisteredStore(ctx);
}

constexpr SimTableHandler kHandlers[] = {
    {62, kFidQuery, UpgradeQuery},
};
const SimTableRegistrar kRegistrar(kHandlers);

} // namespace
} // namespace ovram::sim
