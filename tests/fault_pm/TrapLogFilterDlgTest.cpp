// The trap-log filter dialog: what it shows of the stored filter, what OK
// stores (in the application and in Ovram.ini) for each way of choosing the
// NE, the entity and the severities, how a new location keeps the NE, and
// the right it asks for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fault_pm/TrapLogFilterDlg.h"
#include "res/ids/Dialogs.h"
#include "res/ids/FaultPm.h"
#include "tests/fault_pm/AlarmClient.h"

namespace ovram {
namespace {

constexpr std::uint32_t kBelowToo = 0x80000000u;
// Bits 0 to 5, one per severity box.
constexpr std::uint32_t kAllSeverities = 0x3F;

// One filter as the application holds it. Comparing all four fields at once means that a case also
// fails when OK changes a field the case never touched.
struct Stored {
    std::uint32_t location = 0;
    std::uint32_t ne = 0;
    std::uint32_t entity = 0;
    std::uint32_t mask = 0;
    bool operator==(const Stored&) const = default;
};

// Lets a failed comparison print readable values. The mask is in hex, and the stream goes back to
// decimal so that numbers printed after it are not affected.
std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    return out << s.location << "," << s.ne << "," << s.entity << ",0x" << std::hex << s.mask << std::dec;
}

class TrapLogFilterDlgTest : public ::testing::Test {
protected:
    void SetUp() override { client.AddSampleNetwork(); }

    // Reads the filter back from the application, not from the dialog's controls, so it shows what
    // was really stored.
    Stored Current() const
    {
        Stored s;
        (void)client.app->GetTrapLogFilter(&s.location, &s.ne, &s.entity, &s.mask);
        return s;
    }
    // Runs the dialog: act, then OK (when ok). The dialog's result.
    int Run(const std::function<void(ui::Dialog&)>& act, bool ok = true)
    {
        CTrapLogFilterDlg dlg;
        // The handler has to be in place before DoModal, which returns only after the dialog has
        // closed. A failed ASSERT in act or in this lambda leaves only that function; the test
        // itself runs on with the failure recorded.
        client.router.On(IDD_TRAP_LOG_FILTER, [&](ui::Dialog& d) {
            act(d);
            if (ok)
                ASSERT_TRUE(ui::test::Click(d, ui::IDOK));
            else
                ASSERT_TRUE(ui::test::Click(d, ui::IDCANCEL));
        });
        return dlg.DoModal();
    }
    static std::string Selected(ui::Dialog& d, int combo)
    {
        // GetCurSel is negative when nothing is selected, and asking for that row's text would be
        // out of range, hence the stand-alone "(none)".
        auto* c = d.Item<ui::ComboBox>(combo);
        return c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : "(none)";
    }

    test::AlarmClient client;
};

TEST_F(TrapLogFilterDlgTest, OkStoresWhatTheCombosAndBoxesSay)
{
    struct Case {
        const char* what;
        Stored before;
        std::function<void(ui::Dialog&)> act;
        Stored after;
    };
    const auto choose = [](int combo, int index) {
        // Captures by value, because the returned action runs long after choose has returned.
        return [=](ui::Dialog& d) { ASSERT_TRUE(ui::test::Choose(d, combo, index)); };
    };
    // Joins two actions in a fixed order; nested calls make longer chains. The cases use it to go
    // from the NE down through shelf and slot to the port.
    const auto then = [](auto first, auto second) {
        return [=](ui::Dialog& d) {
            first(d);
            second(d);
        };
    };
    // Even an untouched dialog normalises what it stores: from {0, 0, 0, 0xFF}, OK makes entity 1
    // and mask 0x8000003F, dropping bits 6 and 7 and adding the flag for everything below. The
    // last case must stay last, since the check of Ovram.ini after the loop expects its values.
    const Case cases[] = {
        {"the default filter, unchanged", {0, 0, 0, 0xFF}, [](ui::Dialog&) {},
         {0, 0, 1, kBelowToo | kAllSeverities}},
        {"an NE with shelf <none>: the NE's own alarms", {0, 0, 0, 0xFF},
         then(choose(IDC_FILTER_NE, 1), choose(IDC_FILTER_SHELF, 0)), {0, test::kNeSmall, 1, kAllSeverities}},
        {"a shelf and every slot of it", {0, 0, 0, 0xFF},
         then(choose(IDC_FILTER_NE, 1), then(choose(IDC_FILTER_SHELF, 1), choose(IDC_FILTER_SLOT, 7))),
         {0, test::kNeSmall, 10000, kBelowToo | kAllSeverities}},
        {"one port", {0, 0, 0, 0xFF},
         then(choose(IDC_FILTER_NE, 1),
              then(choose(IDC_FILTER_SHELF, 1), then(choose(IDC_FILTER_SLOT, 1), choose(IDC_FILTER_PORT, 3)))),
         {0, test::kNeSmall, test::kPort, kAllSeverities}},
        {"every box unchecked: no severity passes", {0, 0, 0, 0xFF},
         [](ui::Dialog& d) {
             // The stored 0xFF has every box checked at the start, so one click on each clears it.
             // Only the flag in the top bit is left.
             for (int box : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                             IDC_SEVERITY_INFO, IDC_SEVERITY_CLEAR})
                 ASSERT_TRUE(ui::test::Click(d, box));
         },
         {0, 0, 1, kBelowToo}},
        {"a stored slot with all below comes back as it was", {2, test::kNeSmall, test::kCardSlot, kBelowToo | 0x6},
         [](ui::Dialog&) {}, {2, test::kNeSmall, test::kCardSlot, kBelowToo | 0x6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client.app->SetTrapLogFilter(c.before.location, c.before.ne, c.before.entity, c.before.mask);
        EXPECT_EQ(Run(c.act), ui::IDOK);
        EXPECT_EQ(Current(), c.after);
    }
    // OK writes the filter into Ovram.ini as well.
    const auto written = ReadIniString("ALARM", "TRAPLOGFILTER", "", client.app->ProfilePath().c_str());
    ASSERT_TRUE(written.has_value());
    // The filter of the last case, in the order location, NE, entity, mask. Only the mask is
    // written in hex.
    EXPECT_EQ(*written, "2,1,10100,0x80000006");
}

TEST_F(TrapLogFilterDlgTest, TheDialogShowsTheStoredFilter)
{
    client.app->SetTrapLogFilter(2, test::kNeSmall, test::kCardSlot, kBelowToo | 0x06);
    std::vector<std::string> shown;
    std::vector<int> checked, enabled;
    // Closed with Cancel, so this test only looks. The controls are read inside the handler, while
    // the dialog still exists.
    Run([&](ui::Dialog& d) {
        for (int combo : {IDC_FILTER_LOCATION, IDC_FILTER_NE, IDC_FILTER_SHELF, IDC_FILTER_SLOT, IDC_FILTER_PORT}) {
            shown.push_back(Selected(d, combo));
            enabled.push_back(d.GetDlgItem(combo)->IsEnabled() ? 1 : 0);
        }
        for (int box : {IDC_SEVERITY_CRITICAL, IDC_SEVERITY_MAJOR, IDC_SEVERITY_MINOR, IDC_SEVERITY_WARNING,
                        IDC_SEVERITY_INFO, IDC_SEVERITY_CLEAR})
            checked.push_back(d.IsDlgButtonChecked(box));
        ui::test::SaveWindowPng(d, test::PicturePath("fault_pm-trap-log-filter.png"));
    }, false);
    // Entity 10100 is shelf 1, slot 1; with the flag for everything below, the port combo shows
    // <ALL>.
    EXPECT_EQ(shown, (std::vector<std::string>{"Central office A", "CO-A-DSLAM-1", "1", "1", " <ALL>"}));
    EXPECT_EQ(enabled, (std::vector<int>{1, 1, 1, 1, 1}));
    // Mask 0x06 is bits 1 and 2, which are critical and major.
    EXPECT_EQ(checked, (std::vector<int>{1, 1, 0, 0, 0, 0}));
}

TEST_F(TrapLogFilterDlgTest, ANewLocationKeepsTheNeWhenItLiesThere)
{
    std::vector<std::string> seen;
    Run([&](ui::Dialog& d) {
        ASSERT_TRUE(ui::test::Choose(d, IDC_FILTER_NE, 1));
        // Central office A holds the chosen NE and keeps it. Central office B does not, so the NE
        // falls back to <ALL>, and going on to the blank location at index 0 does not bring it
        // back.
        for (int location : {2, 3, 0}) {
            ASSERT_TRUE(ui::test::Choose(d, IDC_FILTER_LOCATION, location));
            seen.push_back(Selected(d, IDC_FILTER_LOCATION) + "/" + Selected(d, IDC_FILTER_NE));
        }
    }, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"Central office A/CO-A-DSLAM-1", "Central office B/ <ALL>",
                                              "/ <ALL>"}));
}

TEST_F(TrapLogFilterDlgTest, AUserScopedToALocationSeesOnlyItsSubtree)
{
    client.LogIn("manager", 1);
    std::vector<std::string> locations;
    Run([&](ui::Dialog& d) {
        auto* c = d.Item<ui::ComboBox>(IDC_FILTER_LOCATION);
        for (int i = 0; i < c->GetCount(); ++i)
            locations.push_back(c->GetLBText(i));
    }, false);
    // The blank first row that other users can choose is absent, so this user cannot widen the
    // filter beyond the North region.
    EXPECT_EQ(locations, (std::vector<std::string>{"North region", "Central office A", "Central office B"}));
}

TEST_F(TrapLogFilterDlgTest, AUserWithoutTheTrapLogRightIsRefused)
{
    std::string none(127, 'q');
    none[9] = '-';
    (void)client.app->Privileges().SetPrivilegeStrings(std::string(127, 'a').c_str(), none.c_str(), none.c_str());
    client.LogIn("viewer", 2);
    // A filter that OK would have changed to entity 1 and mask 0x8000003F. Finding it unaltered at
    // the end therefore proves that nothing was stored.
    client.app->SetTrapLogFilter(0, 0, 0, 0xFF);
    std::string message;
    CTrapLogFilterDlg dlg;
    // Refused while it is made: the reason comes before the dialog would show.
    test::ReadNextMessage(client.router, message);
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(message, "No privilege");
    EXPECT_EQ(Current(), (Stored{0, 0, 0, 0xFF})) << "nothing was stored";
}

} // namespace
} // namespace ovram
