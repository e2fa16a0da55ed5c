// The rack view's heaviest picture: the 22-slot sample NE with its cards,
// ports and controllers, at major severity, drawn whole into a fresh memory
// context as every refresh does. A refresh has one frame (16 ms) to do it.
// Beside it, the worst a single text statement can ask for: a copy count far
// beyond anything a panel needs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ModelCatalog.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "platform/DeviceContext.h"
#include "tests/core/SamplePanel.h"

using namespace ovram;

namespace {

constexpr int kMajor = 2;
constexpr int kClientWidth = 1400, kClientHeight = 960;

std::string DataPath(const char* name) { return std::string(OVRAM_SOURCE_DIR) + "/data/EntConf/" + name; }

void BM_RackViewSampleNeMajor(benchmark::State& state)
{
    CModelCatalog catalog;
    catalog.LoadEntityModels(DataPath("EntInfo.dat"), DataPath("EntAlm.dat"), DataPath("EntSkin.dat"));
    if (catalog.FindEntityModel(test::Dsl4000(kMajor).neType) == nullptr) {
        state.SkipWithError("the sample models did not load");
        return;
    }
    const test::Plan plan = test::Dsl4000(kMajor);
    size_t drawn = 0;
    for (auto _ : state) {
        ui::MemoryDC dc(kClientWidth + 1, kClientHeight + 1, 0xFFFFFF);
        dc.SetBkMode(ui::BkMode::Transparent);
        test::PanelPainter painter(catalog, plan, dc);
        painter.Draw(plan.neType, {}, SkinArea{0, 0, kClientWidth, kClientHeight}, 5, nullptr);
        drawn = painter.drawn.size();
        benchmark::DoNotOptimize(dc.Bitmap().Pixel(kClientWidth / 2, kClientHeight / 2));
    }
    state.counters["entities"] = static_cast<double>(drawn);
}
BENCHMARK(BM_RackViewSampleNeMajor)->Unit(benchmark::kMillisecond);

// A one-pixel-wide lines statement asking for 21110 copies of its letter.
void BM_TextStatementHugeCopyCount(benchmark::State& state)
{
    SkinFontTable fonts(1);
    std::snprintf(fonts[0].faceName, sizeof fonts[0].faceName, "DejaVu Sans");
    fonts[0].height = 12;
    CSkinShape shape;
    if (ParseSkinShape("TL,0,0,0,9,0,0,T,1,1,0,21110,1", &shape) != 0) {
        state.SkipWithError("the statement did not parse");
        return;
    }
    ResolveSkinShapeRefs(&shape, {}, fonts);
    ui::MemoryDC dc(64, 64, 0xFFFFFF);
    for (auto _ : state) {
        DrawSkinShape(&shape, &dc);
        benchmark::DoNotOptimize(dc.Bitmap().Pixel(0, 0));
    }
}
BENCHMARK(BM_TextStatementHugeCopyCount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Drawing needs no screen: memory contexts only.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
