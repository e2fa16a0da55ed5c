#pragma once
// The server simulator's generated network as the dispatcher receives it at
// log-on and when the NEs are first drawn: locations (table 20), the NE list
// (33), the NE states (34) and each NE's cards (323). Shared by the
// benchmarks of the data store and of the trap listener.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "core/DispatchHost.h"
#include "core/NetAddress.h"
#include "core/wire/TableCodes.h"
#include "core/wire/layouts/LocationRecords.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "tools/server_sim/SimServer.h"

namespace ovram::bench {

// The windows' side of the dispatcher: the trap ring only counts what
// reaches it.
class CountingDispatchHost : public IDispatchHost {
public:
    explicit CountingDispatchHost(int directControl) : direct_(directControl) {}
    int IsDirectControl() const override { return direct_; }
    void ShowIncomingMail(const std::string&, const std::string&, const std::string&) override {}
    void ArmLogoutWatchdog(uint32_t) override {}
    bool AddTraps(uint32_t, EntityAlarmRecord*, uint32_t count) override
    {
        ring.fetch_add(count, std::memory_order_relaxed);
        return true;
    }
    void AnswerKeepAlive() override {}
    std::atomic<uint64_t> ring{0};

private:
    int direct_;
};

// A message that owns its records.
template <typename T>
struct Message {
    EmsMsg msg{};
    std::vector<T> records;

    Message(int table, uint32_t neId, std::vector<T> r) : records(std::move(r))
    {
        (void)InitEmsMsg(&msg, kEmsNotify, table, sizeof(T), records.empty() ? nullptr : records.data(), neId);
        msg.recordCount = msg.totalCount = uint32_t(records.size());
    }
};

template <size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

struct GeneratedNe {
    uint32_t id;
    uint32_t locationId;
    uint32_t model;
    std::string name;
    uint8_t ip[4];
};

struct GeneratedNetwork {
    std::vector<LocationWireRecord> locations;
    std::vector<NeShortRecord> list;
    std::vector<EntityStateRecord> states;
    std::vector<GeneratedNe> nes;
};

// `nes` NEs in nes / 10 locations, as `ovram-server-sim --generate-nes N
// --generate-locations N/10` serves them.
inline GeneratedNetwork GenerateNetwork(uint32_t nes)
{
    sim::SimNetwork net;
    sim::GenerateNetwork(net, nes, std::max<uint32_t>(1, nes / 10));
    GeneratedNetwork out;
    for (sim::SimItem* l : net.Items("location")) {
        LocationWireRecord r{};
        r.locationId = uint32_t(l->GetUint("id"));
        r.parentId = uint32_t(l->GetUint("parent"));
        PutText(r.name, l->Get("name"));
        out.locations.push_back(r);
    }
    for (sim::SimItem* i : net.Items("ne")) {
        GeneratedNe ne{uint32_t(i->GetUint("id")), uint32_t(i->GetUint("location")), uint32_t(i->GetUint("model")),
                       i->Get("name"), {}};
        std::memcpy(ne.ip, ParseIpAddress(i->Get("ip").c_str()).data(), 4);
        out.nes.push_back(std::move(ne));
    }
    return out;
}

// The NE list and states of the network's NEs, as they are now.
inline void BuildLists(GeneratedNetwork& net)
{
    net.list.clear();
    net.states.clear();
    for (const GeneratedNe& ne : net.nes) {
        NeShortRecord r{};
        r.neId = ne.id;
        r.state = 1;
        PutText(r.name, ne.name);
        r.locationId = ne.locationId;
        r.model = ne.model;
        std::memcpy(r.address, ne.ip, 4);
        net.list.push_back(r);
        EntityStateRecord s{};
        s.neId = ne.id;
        s.provisionedType = s.detectedType = ne.model;
        net.states.push_back(s);
    }
}

// The cards of an NE: line cards in the first slots, and the controllers.
inline std::vector<BoardRecord> Cards(uint32_t model)
{
    struct Card {
        uint32_t slot, type;
    };
    static constexpr Card kDsl4000[] = {{1, 1148}, {2, 1124}, {3, 1624}, {21, 2104}, {22, 2104}};
    static constexpr Card kDsl2000[] = {{1, 1124}, {2, 1624}, {5, 2102}};
    std::vector<BoardRecord> out;
    auto add = [&](const Card& c) {
        BoardRecord b{};
        b.entityIndex = 10000 + c.slot * 100;
        b.plannedType = b.onlineType = c.type;
        b.statusFlag = 1;
        b.aal5Encapsulation = 1;
        out.push_back(b);
    };
    if (model == 4)
        for (const Card& c : kDsl4000)
            add(c);
    else
        for (const Card& c : kDsl2000)
            add(c);
    return out;
}

// Loads the sample equipment into the store.
inline void LoadSampleModels(CDataStore& store)
{
    const std::string data = std::string(OVRAM_SOURCE_DIR) + "/data/EntConf/";
    store.LoadEntityModels(data + "EntInfo.dat", data + "EntAlm.dat", data + "EntSkin.dat");
}

} // namespace ovram::bench
