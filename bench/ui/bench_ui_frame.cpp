// One frame of a table screen of 30 rows (bar, title, back button, cells with
// two labels and a disclosure mark) at 320 x 568 points, scale 2, as a share
// of the 50 ms frame of the meter boards' timer.
//   build-full/bin/bench_ui_frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

// Serves as its own data source. loadView builds the views and registers the cell factory,
// viewDidLoad connects the table, and cellForRow fills the cells the table asks for. The
// benchmarks keep the screen in a shared_ptr and reach the table through the public member.
class TableScreen : public ViewController, public TableViewDataSource {
public:
    std::shared_ptr<TableView> table;
    void loadView() override {
        auto root = std::make_shared<View>(Rect(0, 0, 320, 568));
        root->setBackgroundColor(Color::white());
        auto bar = std::make_shared<View>(Rect(0, 20, 320, 44));
        bar->setBackgroundColor(Color::accent());
        auto title = std::make_shared<Label>(Rect(60, 0, 200, 44), "Warning units");
        title->setFont(Font::boldSystem(18));
        title->setTextColor(Color::white());
        title->setAlignment(TextAlignment::Center);
        bar->addSubview(title);
        auto back = std::make_shared<Button>(Rect(0, 0, 44, 44));
        back->setImage(ImageStore::shared().image("btn_return_common"));
        bar->addSubview(back);
        root->addSubview(bar);
        // The bar ends at 20 + 44 = 64 points, and 64 + 504 = 568, so the table takes the rest of
        // the screen. A change of the bar's height has to be made here too.
        table = std::make_shared<TableView>(Rect(0, 64, 320, 504));
        // The tags 100 and 101 are the link between this factory and cellForRow, which finds the
        // labels by tag and casts them to Label without a check. A changed tag or view type here
        // needs the same change there.
        table->registerCell("Row", [] {
            auto cell = std::make_shared<TableViewCell>("Row");
            cell->setAccessory(CellAccessory::DisclosureIndicator);
            auto name = std::make_shared<Label>(Rect(15, 0, 180, 44));
            name->setTag(100);
            cell->contentView()->addSubview(name);
            auto value = std::make_shared<Label>(Rect(190, 0, 90, 44));
            value->setTag(101);
            value->setAlignment(TextAlignment::Right);
            value->setTextColor(Color::gray(0.5));
            cell->contentView()->addSubview(value);
            return cell;
        });
        root->addSubview(table);
        setView(root);
    }
    void viewDidLoad() override {
        // shared_from_this needs a shared_ptr that already owns the screen, so a screen must be
        // created with make_shared, as both benchmarks do. The table must exist by now, which
        // loadView sees to.
        table->setDataSource(std::static_pointer_cast<TableScreen>(shared_from_this()));
    }
    int numberOfRows(TableView&, int) override { return 30; }
    // Both texts are set on every call, because a reused cell still carries those of its former
    // row. Row 0 gives "Coolant temperature 1" and "80.25 C", row 29 gives "109.25 C".
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath ip) override {
        auto cell = t.dequeueReusableCell("Row");
        std::static_pointer_cast<Label>(cell->viewWithTag(100))->setText("Coolant temperature " + std::to_string(ip.row + 1));
        std::static_pointer_cast<Label>(cell->viewWithTag(101))->setText(std::to_string(80 + ip.row) + ".25 C");
        return cell;
    }
};

// Takes the summed time of all iterations: 0.5 s over 100 iterations gives 5 ms per frame and a
// share of 0.1.
void report(benchmark::State& state, double seconds) {
    const double perFrame = seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = perFrame * 1000;
    state.counters["share_of_50ms"] = perFrame / 0.05;
}

// The whole screen drawn again (what every redraw costs: the layer redraws the window in full).
void BM_TableScreenFullFrame(benchmark::State& state) {
    TestHost host;
    auto screen = std::make_shared<TableScreen>();
    host.setRoot(screen);
    // Rendered once before the clock starts, so that building the views is not counted as a frame.
    host.render();
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Nothing changes between two iterations, so the window has to be marked before
        // renderIfNeeded has anything to draw.
        host.window().setNeedsRender();
        host.window().renderIfNeeded();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    report(state, seconds);
}
BENCHMARK(BM_TableScreenFullFrame)->Unit(benchmark::kMillisecond);

// A scrolling frame: new offset, cells taken from the pool and filled, layout, draw.
void BM_TableScreenScrollFrame(benchmark::State& state) {
    TestHost host;
    auto screen = std::make_shared<TableScreen>();
    host.setRoot(screen);
    host.render();
    double y = 0, step = 7;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        y += step;
        // The direction turns after the step, so the offset can pass an end by less than one step.
        // With a maximum of 100, y runs 7, 14, ... 98, 105, then back through 98 to 0.
        if (y <= 0 || y >= screen->table->maxOffset().y) step = -step;
        screen->table->setContentOffset({0, y});
        host.window().renderIfNeeded();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    report(state, seconds);
}
BENCHMARK(BM_TableScreenScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
