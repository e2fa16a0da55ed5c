// A suite that logs on once (SuiteClientFixture): its cases go on with the
// client the first one logged on, each from a clean start: a router of its
// own, the frame's selection as the log-on left it, and the simulated NE's
// data as its file has it; a dialog a case leaves shown fails it by its
// template, and the case after it logs on afresh, as does one that logs on
// another way. The cases build on each other in order; one run alone skips
// what needs the one before.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Dialog.h"
#include "res/ids/Shell.h"
#include "tests/app/ClientFixture.h"
#include "tests/app/SimulatedNeObjects.h"

namespace ovram {
namespace {

// The verdict of the NE's admission check, 1 in the data file and writable.
constexpr char kVerdict[] = "1.3.6.1.4.1.32473.1300.2.1.9.5.7.0";

class SuiteClient : public test::SuiteClientFixture<test::PeerData::FreshEachCase> {
protected:
    bool LoggedOnInThisCase() const
    {
        const auto& seen = router.Seen();
        return std::find(seen.begin(), seen.end(), IDD_LOGIN) != seen.end();
    }
    std::string NeValue(const std::string& oid) { return test::ReadNeObject(ne, oid); }
    void SetNeValue(const std::string& oid, int value)
    {
        std::string output;
        ASSERT_TRUE(test::WriteNeInteger(ne, oid, value, &output)) << output;
    }

    // What the first case saw right after its log-on.
    static inline bool firstRan = false;
    static inline std::uint32_t selectedNe = 0;
    static inline std::uint32_t selectedLocation = 0;
    static inline int nePort = 0;
};

TEST_F(SuiteClient, TheFirstCaseLogsOnThroughTheLoginDialogAndMayChangeWhatItLikes)
{
    LogInDirect();
    EXPECT_TRUE(LoggedOnInThisCase());
    selectedNe = frame->GetSelectedNe();
    selectedLocation = frame->GetSelectedLocation();
    nePort = ne.Port();
    // What the next case must not find: the NE's data, the frame's
    // selection, an action and an answer left queued.
    SetNeValue(kVerdict, 6);
    EXPECT_EQ(NeValue(kVerdict), "6");
    const EntityAddress port{};
    frame->SetSelectedNe(selectedNe + 1, &port);
    frame->SetSelectedLocation(selectedLocation + 1);
    router.On(IDD_MESSAGE_BOX, [](ui::Dialog& d) { d.EndDialog(ui::IDCANCEL); });
    router.Answer(IDC_MESSAGE_BUTTON2);
    firstRan = true;
}

TEST_F(SuiteClient, TheNextGoesOnWithThatClientFromACleanStart)
{
    if (!firstRan)
        GTEST_SKIP() << "runs after the first case";
    LogInDirect();
    EXPECT_FALSE(LoggedOnInThisCase()) << "the log-on of the case before served";
    EXPECT_EQ(ne.Port(), nePort) << "the NE came back on the port the client talks to";
    EXPECT_EQ(NeValue(kVerdict), "1") << "the NE's data as its file has it";
    EXPECT_EQ(frame->GetSelectedNe(), selectedNe);
    EXPECT_EQ(frame->GetSelectedLocation(), selectedLocation);
    EXPECT_EQ(router.Pending(IDD_MESSAGE_BOX), 0u);
}

TEST_F(SuiteClient, ADialogLeftShownFailsTheCaseNamingItsTemplate)
{
    LogInDirect();
    ui::Dialog left(IDD_MESSAGE_BOX);
    ASSERT_TRUE(left.Create());
    left.Show(true);
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter catcher(&failures);
        FailDialogsLeftOpen();
    }
    left.DestroyWindow();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message())
                  .find("left dialog template " + std::to_string(IDD_MESSAGE_BOX)),
              std::string::npos)
        << failures.GetTestPartResult(0).message();
    firstRan = true;
}

TEST_F(SuiteClient, TheCaseAfterALeftDialogLogsOnAfresh)
{
    if (!firstRan)
        GTEST_SKIP() << "runs after the case that left a dialog";
    LogInDirect();
    EXPECT_TRUE(LoggedOnInThisCase());
}

TEST_F(SuiteClient, ACaseWithOtherRowsLogsOnAfreshOverThem)
{
    LogInDirect("ent.2.1.9.5.7.0 INTEGER rw 4\n");
    EXPECT_TRUE(LoggedOnInThisCase());
    EXPECT_EQ(NeValue(kVerdict), "4");
}

} // namespace
} // namespace ovram
