// Layout and draw-list cost of a 200-widget HUD (texts, panels, icons, buttons) at 1280x720.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>

#include "engine/core/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace isles;

// The HUD shared by the three benchmarks, each of which builds its own. The engine owns the UI
// system and the labels, so the raw pointers are valid only while this object lives.
struct Hud {
    Engine engine;
    UiSystem* ui;
    std::vector<Text*> counters;

    Hud() {
        Screen::SetSize(1280, 720);
        ui = engine.AddSystem(std::make_unique<UiSystem>());
        UiBuilder b(engine.scene());
        Transform* root = &b.CreateCanvas("HUD")->transform();
        // 50 panels, 50 labels, 50 buttons (with their labels), 50 icons: 200 widgets.
        for (int i = 0; i < 50; ++i) {
            // Five rows of ten from the top left, where negative y goes down. Panel 13 lands at x
            // 235, y -95.
            float x = 10.f + (i % 10) * 75, y = -10.f - (i / 10) * 85;
            Image* panel = b.AddPanel(root, "Panel", {UiAnchor::TopLeft, {x, y}, {70, 80}});
            Transform* p = &panel->transform();
            counters.push_back(b.AddLabel(p, "Value", {UiAnchor::Top, {0, -4}, {66, 18}}, fmt::format("{} / 100", i), 11));
            // Alternating Latin and Chinese captions makes the text cost cover both kinds of
            // glyph.
            b.AddButton(p, "Button", {UiAnchor::Bottom, {0, 4}, {62, 22}}, i % 2 ? "REPAIR" : "挑战赛", "Handler");
            // Cycles through icon values 1 to 18 and skips 0.
            b.AddIcon(p, "Icon", {UiAnchor::Center, {0, 2}, {26, 26}}, static_cast<Icon>(1 + i % 18), Color::white());
        }
        // One untimed layout and draw pass, so first-use work stays out of the measured loops.
        ui->UpdateLayout();
        OverlayDrawList warm;
        ui->BuildOverlay(warm, 1280, 720);
    }
};

void BM_Layout200(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) hud.ui->UpdateLayout();
}
BENCHMARK(BM_Layout200)->Unit(benchmark::kMicrosecond);

void BM_DrawList200(benchmark::State& state) {
    Hud hud;
    OverlayDrawList list;
    for (auto _ : state) {
        // Without this the list would grow each iteration, and the counters below would no longer
        // describe one frame.
        list.Clear();
        hud.ui->BuildOverlay(list, 1280, 720);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_DrawList200)->Unit(benchmark::kMicrosecond);

// A HUD frame where every read-out changes: layout, hit targets and the draw list.
void BM_Frame200ChangingTexts(benchmark::State& state) {
    Hud hud;
    OverlayDrawList list;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Each label shows a new number every frame: label 0 goes from 0 to 1, label 49 from 49 to
        // 50. Going from 9 to 10 also changes the text's length.
        for (size_t i = 0; i < hud.counters.size(); ++i) hud.counters[i]->text = fmt::format("{} / 100", (frame + i) % 100);
        hud.ui->UpdateLayout();
        list.Clear();
        hud.ui->BuildOverlay(list, 1280, 720);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_Frame200ChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
