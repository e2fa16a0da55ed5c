// The location tree paints, shows tips and reports clicks while a driver's
// thread changes and deletes the records behind its items under the data
// lock, as the dispatcher does: the tree's handlers outside the frame's
// refresh take the lock too (painting without waiting for it).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/app/GroupViewFixture.h"

#include "res/ids/Views.h"
namespace ovram {
namespace {

using test::GroupViewTest;
using Item = ui::TreeView::Item;

TEST_F(GroupViewTest, PaintsTipsAndClicksWhileADriverThreadReplacesItsNes)
{
    Open();
    for (const char* name : {"Alpha", "Bravo", "Zulu"})
        Tree().EnsureVisible(ByText(name));
    const Item alpha = ByText("Alpha");
    const Item bravo = ByText("Bravo");

    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread driver([&] {
        const std::uint8_t ip[4] = {10, 0, 0, 11};
        while (!stop.load()) {
            if (app.LockData(kInfinite) != 1)
                continue;
            (void)app.DeleteNe(11);
            CNeRecord again(11, 2, ip, 161, rounds.load() % 2 == 0 ? "Alpha" : "Alpha-renamed", "public", 2, 2,
                            nullptr);
            (void)app.AddNe(&again);
            if (CNeRecord* bravoNe = app.FindNe(12))
                bravoNe->root.SetSeverity(rounds.load() % 5);
            app.UnlockData();
            ++rounds;
        }
    });

    // The tree is used until the driver thread has changed its records a
    // number of times meanwhile, however the machine shares out its time.
    constexpr int kRounds = 10;
    const auto end = std::chrono::steady_clock::now() + test::kFunctionWait;
    for (int i = 0; i < 60 || (rounds.load() < kRounds && std::chrono::steady_clock::now() < end); ++i) {
        Tree().Invalidate();
        ui::ProcessEvents(2);
        ui::NotifyInfo tip;
        tip.idFrom = IDC_GROUP_TREE;
        tip.code = ui::TVN_GETINFOTIP;
        tip.treeItem = alpha;
        tip.param = Tree().GetItemData(alpha);
        view->SendNotify(tip);
        EXPECT_TRUE(tip.text.empty() || tip.text == "10.0.0.11");
        Choose(i % 2 == 0 ? alpha : bravo);
    }
    stop = true;
    driver.join();
    EXPECT_GE(rounds.load(), kRounds) << "the driver thread's rounds while the tree was used";
    EXPECT_TRUE(link.ne == 11 || link.ne == 12 || link.ne == 0);
}

} // namespace
} // namespace ovram
