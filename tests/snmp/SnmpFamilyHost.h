#pragma once
// The one-NE stand-in of the driver tests with the program's own entity
// addressing of a small NE (model 2): line slots 1 to 4, controller slot 5
// with uplink ports 21 and 22.

#include <cstring>
#include <string>
#include <vector>

#include "core/EntityAddress.h"
#include "tests/snmp/SnmpNetDrvFixture.h"

namespace ovram::snmp::drv::test {

class FamilyHost : public FakeHost {
public:
    uint32_t EntityIndexToPortNumber(uint32_t e, uint32_t m, uint32_t k) override
    {
        return ovram::EntityIndexToPortNumber(e, m, k);
    }
    uint32_t PortNumberToEntityIndex(uint32_t n, uint32_t m, uint32_t k) override
    {
        return ovram::PortNumberToEntityIndex(n, m, k);
    }
    uint32_t PortNumberRangeMin(uint32_t e, uint32_t m) override
    {
        const EntityAddress a = EntityIndexToAddress(e);
        return ovram::PortNumberRangeMin(&a, m);
    }
    int EntityLevelCount(uint32_t e) override { return EntityIndexToAddress(e).count; }
    bool IsAncestorOf(uint32_t anc, uint32_t e) override { return CEntityRef(anc).IsAncestorOf(e) == 1; }
};

// A request record written field by field.
class Rq {
public:
    explicit Rq(size_t size) : bytes_(size, 0) {}
    Rq& U8(size_t off, uint8_t v) { return Put(off, &v, 1); }
    Rq& U16(size_t off, uint16_t v) { return Put(off, &v, 2); }
    Rq& U32(size_t off, uint32_t v) { return Put(off, &v, 4); }
    Rq& Text(size_t off, const std::string& t) { return Put(off, t.data(), t.size()); }
    Rq& Bytes(size_t off, std::vector<uint8_t> b) { return Put(off, b.data(), b.size()); }
    const std::vector<uint8_t>& Get() const { return bytes_; }

private:
    Rq& Put(size_t off, const void* p, size_t n)
    {
        std::memcpy(bytes_.data() + off, p, n);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

} // namespace ovram::snmp::drv::test
