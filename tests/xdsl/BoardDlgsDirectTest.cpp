// The board setting of a line card in direct control of the simulated NE,
// whose board check (table 417) answers with the verdict the test chooses:
// a violated rule stops OK with its message, and the NE's board stays as
// it was; a clean verdict lets the planned type through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/TypedRequest.h"
#include "platform/TestDriver.h"
#include "res/ids/Boards.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ClientFixture.h"
#include "tools/ne_sim/SimulatedNe.h"
#include "xdsl/BoardDlgs.h"
#include "xdsl/ConsistencyCheck.h"

namespace ovram {
namespace {

constexpr EntityIndex kSlot1 = 10100;

// The check rows of the sample family and the verdict of the board check.
std::string CheckRows(std::uint32_t verdict)
{
    const std::string all = test::ReadFile(nesim::SourceFile("tools/ne_sim/ne_families.dat"));
    const auto from = all.find("# ---- consistency checks");
    const auto to = all.find("# ----", from + 1);
    return all.substr(from, to - from) + "@follow ent.2.11.3.15 ent.2.11.3.18 " + std::to_string(verdict) + "\n";
}

// The cases share one log-on, the NE started afresh with each one's verdict.
class BoardDirect : public test::SuiteClientFixture<test::PeerData::FreshEachCaseWithItsRows> {
protected:
    BoardRecord Slot1()
    {
        std::vector<BoardRecord> boards;
        EXPECT_EQ(comm::Query(*Client().GetCommDriver(), kTableBoards, std::uint8_t{0}, boards, {.neId = kDirectNe}), 0);
        for (const BoardRecord& b : boards)
            if (b.entityIndex == kSlot1)
                return b;
        ADD_FAILURE() << "no board in slot 1";
        return {};
    }

    // Opens slot 1's setting, picks another planned type and presses OK.
    std::string ChangePlannedType(bool& ended)
    {
        std::string hint;
        router.On(IDD_BOARD_SETTING, [&](ui::Dialog& d) {
            auto* combo = d.Item<ui::ComboBox>(IDC_BOARD_PLANNED_TYPE);
            EXPECT_GT(combo->GetCount(), 2);
            EXPECT_TRUE(ui::test::Choose(d, IDC_BOARD_PLANNED_TYPE, combo->GetCurSel() == 1 ? 2 : 1));
            EXPECT_TRUE(ui::test::Click(d, ui::IDOK));
            ended = d.IsEnded();
            hint = static_cast<CKDialog&>(d).GetHintText();
            if (!d.IsEnded())
                d.EndDialog(ui::IDCANCEL);
        });
        CBoardSettingDlg dlg;
        const CEntityRef slot(kSlot1);
        dlg.SetAccessMode(kAccessModify);
        dlg.SetNeEntity(static_cast<int>(kDirectNe), &slot);
        dlg.DoModal();
        return hint;
    }
};

TEST_F(BoardDirect, ACheckFindingTooManyAddressesStopsOkAndTheBoardStaysAsItWas)
{
    router.AcceptMessages();
    LogInDirect(CheckRows(1u << kRuleIpCount));
    const BoardRecord before = Slot1();
    bool ended = true;
    EXPECT_EQ(ChangePlannedType(ended), "IP count amount of all enabled PVC should not be greater than 128");
    EXPECT_FALSE(ended);
    EXPECT_EQ(Slot1().plannedType, before.plannedType) << "no board record went out";
}

TEST_F(BoardDirect, ACleanCheckLetsTheNewPlannedTypeThrough)
{
    router.AcceptMessages();
    LogInDirect(CheckRows(0));
    // A new planned type changes the card the log-on read into the client.
    LogOnAfreshNextCase();
    const BoardRecord before = Slot1();
    bool ended = false;
    EXPECT_EQ(ChangePlannedType(ended), "");
    EXPECT_TRUE(ended);
    EXPECT_NE(Slot1().plannedType, before.plannedType);
}

} // namespace
} // namespace ovram
