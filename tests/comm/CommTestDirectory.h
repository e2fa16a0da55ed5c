/*
 * Answers the codec's NE look-ups from an in-memory map that a test fills through AddNe.
 */
#pragma once
// A small NE table standing in for the data store in codec and driver tests.

#include <cstring>
#include <map>

#include "comm/EmsCatalogue.h"

namespace ovram::test {

class FakeDirectory : public comm::IEmsDirectory {
public:
    void AddNe(uint32_t id, uint32_t model, uint8_t a, uint8_t b, uint8_t c, uint8_t d, uint16_t port = 161)
    {
        comm::EmsNeInfo n;
        n.id = id;
        n.modelType = model;
        n.ip[0] = a;
        n.ip[1] = b;
        n.ip[2] = c;
        n.ip[3] = d;
        n.port = port;
        // Adding an id again replaces its entry.
        nes_[id] = n;
    }
    bool FindNe(uint32_t id, comm::EmsNeInfo* out) const override
    {
        auto it = nes_.find(id);
        // An unknown id leaves *out untouched.
        if (it == nes_.end())
            return false;
        *out = it->second;
        return true;
    }
    uint32_t FindNeByAddress(const uint8_t ip[4], uint16_t port) const override
    {
        // The map runs in id order, so the lowest id wins when two NEs share an address and port.
        for (const auto& [id, n] : nes_)
            if (std::memcmp(n.ip, ip, 4) == 0 && n.port == port)
                return id;
        // 0 means no match.
        return 0;
    }

private:
    std::map<uint32_t, comm::EmsNeInfo> nes_;
};

} // namespace ovram::test
