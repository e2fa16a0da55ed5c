#pragma once
// A header click's order, checked against the order a list's columns are
// meant to have: the rows as they stood before the click, sorted (stably)
// by the column's order, upwards or downwards as the list's direction then
// says. Rows the order finds equal follow their item data, or keep the
// place they had when `tiesKeepPlace` (the list sorts them stably).
//
//   test::ExpectHeaderOrders(dlg, IDC_LIST, {
//       {"name", kColName, [&](std::intptr_t a, std::intptr_t b) { return Compare(name(a), name(b)); }},
//   });

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/ListPresentation.h"
#include "platform/TestDriver.h"
#include "platform/Window.h"

namespace ovram::test {

struct HeaderOrder {
    const char* what;
    int column;
    // < 0, 0, > 0 as the row with item data a comes before, with or after b.
    std::function<int(std::intptr_t a, std::intptr_t b)> order;
    bool tiesKeepPlace = false;
};

inline std::vector<std::intptr_t> ItemDataInOrder(const ui::ListView& list)
{
    std::vector<std::intptr_t> data;
    for (int row = 0; row < list.GetItemCount(); ++row)
        data.push_back(list.GetItemData(row));
    return data;
}

// Clicks each column's header twice (both directions), checking each order.
inline void ExpectHeaderOrders(CListPresentation& owner, ui::ListView& list, const std::vector<HeaderOrder>& orders)
{
    for (const HeaderOrder& o : orders) {
        for (int click = 0; click < 2; ++click) {
            SCOPED_TRACE(std::string(o.what) + (click == 0 ? ", first click" : ", second click"));
            std::vector<std::intptr_t> expected = ItemDataInOrder(list);
            ASSERT_GT(expected.size(), 1u) << "nothing to sort";
            ui::test::ClickHeader(list, o.column);
            const bool down = owner.GetSortDirection() == 2;
            std::stable_sort(expected.begin(), expected.end(), [&](std::intptr_t a, std::intptr_t b) {
                int r = o.order(a, b);
                r = r < 0 ? -1 : r > 0 ? 1 : 0;
                if (r == 0 && !o.tiesKeepPlace)
                    r = a < b ? -1 : a > b ? 1 : 0;
                return (down ? -r : r) < 0;
            });
            EXPECT_EQ(ItemDataInOrder(list), expected);
        }
    }
}

} // namespace ovram::test
