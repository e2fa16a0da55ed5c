#pragma once
// The running client in direct control for the tests of the PVC dialogs:
// the simulated NE can be started afresh from its data file with rows of
// the case's own, and the PVCs it holds read back as the NE keeps them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "tests/xdsl/DirectNeCases.h"

namespace ovram::test {

class PvcNeClient : public DirectNeCases {
protected:
    // The PVC as the NE holds it, none when it holds none.
    std::optional<PvcRecord> StoredPvc(std::uint32_t port, std::uint8_t vpi, std::uint16_t vci)
    {
        std::vector<PvcRecord> rows;
        const PortQueryKey key{port, 0};
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTablePvcs, key, rows, {.neId = kDirectNe}), 0);
        for (const PvcRecord& p : rows)
            if (p.portIndex == port && p.vpi == vpi && p.vci == vci)
                return p;
        return std::nullopt;
    }
};

} // namespace ovram::test
