// Scrolling a long list: the cost of bringing rows into view through the
// reuse pool, and of measuring the texts of chat bubbles.

#include <benchmark/benchmark.h>

#include "platform/base/instance_registry.h"
#include "platform/runloop/run_loop.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_measure.h"
#include "platform/ui/window.h"

namespace {

using namespace platform;

// Rows serves as both data source and delegate: 10000 rows, each 120 high, so the table's content
// is 1,200,000 tall and only a few rows are ever in view.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    long numberOfRows(TableView&, long) override { return 10000; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath p) override {
        // A cell is taken from the reuse pool first; a new one is made only when the pool gives
        // none back, so scrolling mostly refills cells that left the view.
        auto cell = table.dequeueReusableCell("cell");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "cell");
        cell->textLabel().setText("文章标题 " + std::to_string(p.row));
        cell->detailTextLabel().setText("阅读 " + std::to_string(p.row * 3));
        return cell;
    }
    std::optional<double> heightForRow(TableView&, IndexPath) override { return 120; }
};

void ScrollThroughTenThousandRows(benchmark::State& state) {
    // The virtual run loop and every registered instance are reset so state left by an earlier
    // benchmark does not enter the timing.
    RunLoop::resetMainVirtual();
    InstanceRegistry::resetAll();
    auto window = std::make_shared<Window>(Screen::main().bounds());
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<TableView>(Rect{0, 64, 320, 455});
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    double y = 0;
    for (auto _ : state) {
        // Each iteration moves the offset by 60, half a row, and wraps to 0 once past
        // maximumOffset, so the loop keeps scrolling however many iterations it runs.
        y += 60;
        if (y > table->maximumOffset().y) y = 0;
        table->setContentOffset({0, y});
        // DoNotOptimize keeps the visible-cell query, and the layout it needs, from being dropped
        // as unused.
        benchmark::DoNotOptimize(table->visibleCells().size());
    }
}
BENCHMARK(ScrollThroughTenThousandRows);

void MeasureAChatBubble(benchmark::State& state) {
    std::string text = "您好，请问提现什么时候到账？I applied yesterday evening and the balance still shows the same amount.";
    Font font = Font::system(14);
    // The text mixes CJK and Latin script and is measured against a width of 200.
    for (auto _ : state) benchmark::DoNotOptimize(measureText(text, font, {200, 0}));
}
BENCHMARK(MeasureAChatBubble);

}  // namespace
