// The rack view's heaviest picture, drawn by the product's rack view itself:
// the running client logged on to the server simulator shows the sample
// network's 22-slot NE with its cards, ports and controllers, every port at
// major severity, and each refresh draws the whole panel into the
// off-screen picture as the frame's refresh tick does. A refresh has one
// frame (16 ms) to do it. Beside it, the worst a single text statement can
// ask for: a copy count far beyond anything a panel needs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/FrameView.h"
#include "app/MainFrame.h"
#include "core/EntityAddress.h"
#include "core/EntityNode.h"
#include "core/NeRecord.h"
#include "core/SkinRender.h"
#include "core/SkinShape.h"
#include "platform/DeviceContext.h"
#include "tests/bench/LoggedOnClient.h"

using namespace ovram;

namespace {

constexpr int kMajor = 2;
// The sample network's NE of the 22-slot model, and the cards it is given.
constexpr std::uint32_t kLargeNe = 2;
constexpr std::uint32_t kCardAdsl48 = 1148, kCardShdsl24 = 1624, kCardCtrl4 = 2104;

void Pump(std::chrono::milliseconds span)
{
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end)
        ui::ProcessEvents(2);
}

// Every node below `node` at the severity, in service with an alarm bit.
void RaiseAll(CEntityNode& node, int severity)
{
    for (std::uint8_t i = 0; i < node.UsedChildren(); ++i)
        if (CEntityNode* child = node.GetChild(i)) {
            child->SetSeverity(severity);
            child->SetAlarmBits(0x2u);
            RaiseAll(*child, severity);
        }
}

// The client with its rack view in front, showing the large NE filled as a
// busy shelf is.
class RackClient : public bench::LoggedOnClient {
public:
    RackClient()
    {
        if (!LoggedOn())
            return;
        RegisterRackAndMapViews(); // as the program's start does
        CMainFrame* frame = app->GetMainFrame();
        Pump(std::chrono::milliseconds(500));
        frame->StopTimers(); // the refresh is run here alone
        if (app->LockData(1000) != 1)
            return;
        CNeRecord* ne = app->FindNe(kLargeNe);
        if (ne != nullptr) {
            for (std::uint8_t slot = 1; slot <= 8; ++slot)
                Plug(*ne, slot, kCardAdsl48);
            for (std::uint8_t slot = 9; slot <= 16; ++slot)
                Plug(*ne, slot, kCardShdsl24);
            Plug(*ne, 21, kCardCtrl4);
            Plug(*ne, 22, kCardCtrl4);
            RaiseAll(ne->root, kMajor);
            const EntityAddress address = MakeEntityAddress(1, 1, 0, 0, 0);
            frame->SetSelectedNe(ne->neId, &address);
            frame->SetSelectionSource(kViewLocationTree);
        }
        app->UnlockData();
        if (ne == nullptr)
            return;
        // As the location tree does when an NE is chosen there.
        frame->SetViewTabs(kSelNe, kViewRack);
        rack = dynamic_cast<CFrameView*>(frame->GetRightView());
        Pump(std::chrono::milliseconds(300));
    }

    bool Ready() const { return rack != nullptr && rack->IsFirstShowDone() != 0; }

    CFrameView* rack = nullptr;

private:
    static void Plug(CNeRecord& ne, std::uint8_t slot, std::uint32_t type)
    {
        if (CEntityNode* node = FindEntityByAddress(&ne, MakeEntityAddress(1, 1, slot, 0, 0))) {
            node->SetType(type, type);
            node->SetDefinitionType(type);
            node->SetAlarmBits(0);
        }
    }
};

RackClient* g_client = nullptr;

void BM_RackViewLargeNeMajor(benchmark::State& state)
{
    RackClient& client = *g_client;
    if (!client.Ready()) {
        state.SkipWithError("the client did not show the rack view");
        return;
    }
    for (auto _ : state) {
        if (client.app->LockData(1000) != 1) {
            state.SkipWithError("the data lock was busy");
            break;
        }
        client.rack->Refresh();
        client.app->UnlockData();
    }
    state.counters["detail"] = client.rack->GetDetailMode();
}
BENCHMARK(BM_RackViewLargeNeMajor)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) { return bench::RunWithClient(argc, argv, g_client); }
