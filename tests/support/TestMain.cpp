#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/Menu.h"
#include "res/Resources.h"
#include "tests/support/TestSupport.h"

namespace {

// Headless, a real pop-up menu waits for a click that never comes: each
// test starts with menus dismissed and reported, until it answers them.
class UnansweredMenus : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ovram::ui::SetPopupMenuAnswerer([](const ovram::ui::Menu&) {
            ADD_FAILURE() << "a pop-up menu was shown that the test does not answer";
            return 0;
        });
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Test discovery runs this binary at build time, where CTest's environment
    // does not apply: any test that opens a window must still find no display.
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (qpa == nullptr || *qpa == '\0')
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // As the program does at start-up, before any window exists.
    std::string error;
    if (!ovram::res::InstallResources(&error)) {
        std::fprintf(stderr, "The program's resources do not parse:\n%s", error.c_str());
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new UnansweredMenus);
    // No case waits without a bound: past it, the case and what it waited
    // for are named, instead of CTest ending the whole suite silently.
    ovram::test::StartCaseWatchdog();
    return RUN_ALL_TESTS();
}
