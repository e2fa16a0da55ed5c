#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OVRAM_LEAK_CHECK 1
#include <link.h>
#include <pthread.h>
#include <sanitizer/lsan_interface.h>
#endif
#endif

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

#ifdef OVRAM_LEAK_CHECK
// The leak check at exit reads no thread's storage (use_tls=0, see
// tests/CMakeLists.txt), so what Qt and glib keep for the main thread there
// (Qt's thread data, glib's per-thread keys) would look leaked. Each such
// block was matched against the suppressions, and matching starts the
// symbolizer: about half a CPU-second for every suite that uses Qt. The main
// thread's storage is handed to the check as a root instead, as a thread's
// storage is for any reader: what it points to is in use, not leaked.
// Taken at the end of main, so a plug-in's storage added meanwhile counts.
void KeepMainThreadStorage()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_tls_data == nullptr)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_TLS)
                    __lsan_register_root_region(info->dlpi_tls_data, info->dlpi_phdr[i].p_memsz);
            }
            return 0;
        },
        nullptr);
    // The keys' values (pthread_setspecific) sit in the thread's descriptor.
    constexpr std::size_t kDescriptorBytes = 2304;
    __lsan_register_root_region(reinterpret_cast<void*>(pthread_self()), kDescriptorBytes);
}
#endif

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
    const int result = RUN_ALL_TESTS();
#ifdef OVRAM_LEAK_CHECK
    KeepMainThreadStorage();
#endif
    return result;
}
