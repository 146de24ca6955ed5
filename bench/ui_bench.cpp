// Cost of one mouse motion through a screen layer full of controls.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"

namespace {

using namespace eh;

// Eight controls: a framed card with a title, a row of three buttons and a bar, as panels have.
void add_card(Control* parent, int index) {
    auto* card = parent->make_child<Panel>();
    card->set_padding(4);
    auto* column = card->make_child<VBox>();
    column->set_separation(2);
    column->make_child<Label>("Card " + std::to_string(index), 12);
    auto* row = column->make_child<HBox>();
    row->set_separation(2);
    for (int b = 0; b < 3; ++b) {
        auto* button = row->make_child<Button>(std::to_string(b));
        button->set_font_size(12);
        button->set_tooltip("tip");
    }
    auto* bar = column->make_child<ProgressBar>();
    bar->set_value(index % 100);
}

void collect_centres(const Control* c, std::vector<Vec2>& out) {
    out.push_back(c->global_rect().center());
    for (const Control* k : c->child_controls()) collect_centres(k, out);
}

void BM_UiPointerMotion(benchmark::State& state) {
    const int controls = int(state.range(0));
    World world;
    Node* root = world.set_root(std::make_unique<Node>());
    auto* layer = root->make_child<UILayer>();
    auto* screen = layer->make_child<Control>();
    screen->anchor_full_rect();
    screen->set_mouse_filter(MouseFilter::Ignore);
    auto* grid = screen->make_child<Grid>(10);
    grid->set_position({20, 10});
    grid->set_separation(2, 2);
    int count = 2;
    for (int i = 0; count < controls; ++i, count += 8) add_card(grid, i);
    layer->layout();

    // Every control's centre in turn, so hover moves from one control to the next.
    std::vector<Vec2> path;
    collect_centres(screen, path);
    size_t at = 0;
    Vec2 last = path.back();
    for (auto _ : state) {
        Vec2 p = path[at];
        world.push_input(MouseMotionEvent{p, p - last, false});
        last = p;
        if (++at == path.size()) at = 0;
    }
    state.counters["controls"] = double(count);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UiPointerMotion)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
