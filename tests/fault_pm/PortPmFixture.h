#pragma once
// The running client of the port counter windows' tests (ClientFixture)
// with what they share: the simulator's control commands, an NE's
// equipment fetched as the frame fetches it when the NE is selected, the
// cells of a window's list and the numbers its combos select.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "core/wire/layouts/NeSystemRecords.h"
#include "tests/app/ClientFixture.h"

namespace ovram::test {

class PortPmFixture : public ClientFixture {
protected:
    // The server simulator's control command, which must be taken.
    void Control(const std::string& command)
    {
        ASSERT_EQ(server->Control(command).rfind("ok", 0), 0u) << command;
    }
    // The NE's cards and ports in the data store.
    void LoadEquipment(std::uint32_t neId)
    {
        std::vector<BoardRecord> boards;
        ASSERT_EQ(comm::Query(*Client().GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = neId}), 0);
    }
    static std::string CellOf(ui::Dialog& d, int row, int column)
    {
        return d.Item<ui::ListView>(IDC_LIST)->GetItemText(row, column);
    }
    static std::vector<std::string> Column(ui::Dialog& d, int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < d.Item<ui::ListView>(IDC_LIST)->GetItemCount(); ++row)
            cells.push_back(CellOf(d, row, column));
        return cells;
    }
    static std::uint32_t Selected(ui::Dialog& d, int comboId)
    {
        auto* combo = d.Item<ui::ComboBox>(comboId);
        return combo->GetCurSel() >= 0 ? combo->GetItemData(combo->GetCurSel()) : 0;
    }
};

} // namespace ovram::test
