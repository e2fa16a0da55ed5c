// The chart module: a program of the platform layer needs neither the
// charting nor the printing library to start (the module brings them when a
// chart is first made), and finds the module beside itself.

#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Chart.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"

namespace ovram::ui {
namespace {

// The libraries the running program itself names (its DT_NEEDED entries),
// read from its dynamic section as the loader saw it.
std::vector<std::string> ProgramNeeds()
{
    std::vector<std::string> needed;
    (void)dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            auto& names = *static_cast<std::vector<std::string>*>(out);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
                    continue;
                const auto* dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                const char* strings = nullptr;
                for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
                    if (d->d_tag == DT_STRTAB)
                        strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
                for (const ElfW(Dyn)* d = dyn; strings != nullptr && d->d_tag != DT_NULL; ++d)
                    if (d->d_tag == DT_NEEDED)
                        names.emplace_back(strings + d->d_un.d_val);
            }
            return 1; // the program comes first; its libraries are not asked
        },
        &needed);
    return needed;
}

TEST(ChartModule, TheProgramStartsWithoutTheChartingAndPrintingLibraries)
{
    const std::vector<std::string> needed = ProgramNeeds();
    ASSERT_FALSE(needed.empty());
    for (const std::string& name : needed) {
        EXPECT_EQ(name.find("Charts"), std::string::npos) << name;
        EXPECT_EQ(name.find("PrintSupport"), std::string::npos) << name;
        EXPECT_EQ(name.find("ovram_charts"), std::string::npos) << name;
    }
}

// The path of every object loaded in the process.
std::vector<std::string> LoadedObjects()
{
    std::vector<std::string> paths;
    (void)dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name != nullptr ? info->dlpi_name : "");
            return 0;
        },
        &paths);
    return paths;
}

std::string ProgramFolder()
{
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.rfind('/') + 1);
}

TEST(ChartModule, AChartLoadsTheModuleFromBesideTheProgramAndDrawsThroughIt)
{
    ASSERT_TRUE(Resources().Parse("DIALOG 9470 300 200 \"Chart host\"\n  CHART 9471 \"\" 5 5 280 180\nEND\n"));
    Dialog host(9470);
    ASSERT_TRUE(host.Create());
    host.Show(true);
    auto* chart = host.Item<Chart>(9471);
    ASSERT_NE(chart, nullptr);
    const int s = chart->AddSeries(ChartSeriesKind::Line, "Rate", 0x0000FF);
    (void)chart->AddPoint(s, 10, "first", 0);
    (void)chart->AddPoint(s, 30, "second", 0);
    (void)chart->AddPoint(s, 20, "third", 0);
    chart->Flush();

    const std::string module = ProgramFolder() + "libovram_charts.so";
    const std::vector<std::string> loaded = LoadedObjects();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), module), loaded.end()) << module << " not loaded";
    // The plot the module made maps a value onto the control and back.
    EXPECT_EQ(chart->TipAt(chart->PointOf(1, 30)), "second: 30");
    EXPECT_EQ(chart->TipAt(chart->PointOf(2, 20)), "third: 20");
}

} // namespace
} // namespace ovram::ui
