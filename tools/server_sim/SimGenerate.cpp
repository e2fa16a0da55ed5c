// Generated networks of the simulator: as many locations and NEs as a test or
// a benchmark of a carrier-sized network needs, added to the data file's.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

#include "tools/server_sim/SimServer.h"

namespace ovram::sim {
namespace {

unsigned long LargestId(SimNetwork& net, const std::string& kind)
{
    unsigned long max = 0;
    for (SimItem* i : net.Items(kind))
        max = std::max(max, i->GetUint("id"));
    return max;
}

// A step that visits every number below n once (n and the step share no
// divisor), so that names and ids follow different orders.
uint32_t CoprimeStep(uint32_t n)
{
    uint32_t step = 7919;
    while (n > 1 && std::gcd(step, n) != 1)
        ++step;
    return step;
}

std::string Numbered(const char* prefix, unsigned long number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%s%05lu", prefix, number);
    return text;
}

} // namespace

void GenerateNetwork(SimNetwork& net, uint32_t nes, uint32_t locations)
{
    const unsigned long firstLocation = LargestId(net, "location") + 1;
    const uint32_t tops = locations == 0 ? 0 : std::max<uint32_t>(1, locations / 10);
    std::vector<std::string> homes;
    for (uint32_t k = 0; k < locations; ++k) {
        SimItem l;
        l.kind = "location";
        const unsigned long id = firstLocation + k;
        l.fields["id"] = std::to_string(id);
        l.fields["parent"] = k < tops ? "0" : std::to_string(firstLocation + k % tops);
        l.fields["map"] = "0";
        l.fields["name"] = Numbered("Site-", id);
        net.items.push_back(std::move(l));
        homes.push_back(std::to_string(id));
    }
    if (homes.empty())
        for (SimItem* l : net.Items("location"))
            homes.push_back(l->Get("id"));
    if (homes.empty())
        homes.push_back("0");

    const unsigned long firstNe = LargestId(net, "ne") + 1;
    const uint32_t step = CoprimeStep(nes);
    for (uint32_t i = 0; i < nes; ++i) {
        SimItem ne;
        ne.kind = "ne";
        ne.fields["id"] = std::to_string(firstNe + i);
        ne.fields["location"] = homes[i % homes.size()];
        ne.fields["name"] = Numbered("DSLAM-", (uint64_t(i) * step) % nes + 1);
        ne.fields["model"] = i % 2 == 0 ? "4" : "2";
        char ip[20];
        std::snprintf(ip, sizeof ip, "10.%u.%u.%u", i / 62500 + 1, i / 250 % 250 + 1, i % 250 + 1);
        ne.fields["ip"] = ip;
        ne.fields["port"] = "161";
        ne.fields["community"] = "public";
        net.items.push_back(std::move(ne));
    }
}

} // namespace ovram::sim
