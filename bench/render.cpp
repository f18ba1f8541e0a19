// Drawing one frame of a typical screen (navigation bar, table of eight rows, tab bar) at the phone's
// scale, next to clearing the same surface. A 60 Hz screen allows 16 ms a frame. Then a screenshot of
// that frame as the shell's `shot` takes it, beside the same with Cairo's own PNG writer.
#include "device/Renderer.h"
#include "foundation/RunLoop.h"
#include "graphics/Image.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using graphics::Color;

class EightRows : public ui::TableViewDataSource {
public:
    std::size_t tableViewNumberOfRowsInSection(const std::shared_ptr<ui::TableView>&, std::size_t) override {
        return 8;
    }
    std::shared_ptr<ui::TableViewCell>
    tableViewCellForRowAtIndexPath(const std::shared_ptr<ui::TableView>&,
                                   const ui::IndexPath& indexPath) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Subtitle, "row");
        cell->textLabel()->setText("Linear Algebra " + std::to_string(201 + indexPath.row()));
        cell->detailTextLabel()->setText("Library, second floor · studying for the midterm");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
};

struct SampleScreen {
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<EightRows> rows = std::make_shared<EightRows>();

    SampleScreen() {
        auto root = ui::View::create({0, 0, 375, 667});
        root->setBackgroundColor(Color::whiteColor());
        window->insertSubviewAtIndex(root, 0);

        auto table = ui::TableView::create({0, 64, 375, 554});
        table->setDataSource(rows);
        table->setRowHeight(60);
        root->addSubview(table);

        auto bar = ui::NavigationBar::create({0, 20, 375, 44});
        bar->setBarTintColor(Color::accent());
        bar->setTintColor(Color::whiteColor());
        bar->setTitleTextAttributes({Color::whiteColor(), std::nullopt});
        bar->pushNavigationItem(ui::NavigationItem::create("Home"));
        root->addSubview(bar);

        auto tabs = ui::TabBar::create({0, 618, 375, 49});
        tabs->setTintColor(Color::accent());
        auto icon = graphics::Image::filled(50, 50, Color::black(), 2);
        tabs->setItems({ui::TabBarItem::create("Home", icon), ui::TabBarItem::create("Messages", icon),
                        ui::TabBarItem::create("Me", icon)});
        root->addSubview(tabs);
        window->layoutIfNeeded();
    }
};

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 750, 1334);
    cairo_t* cairo = cairo_create(surface);
    ~Surface() {
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
};

void BM_RenderScreen(benchmark::State& state) {
    foundation::RunLoop::installMain(foundation::RunLoop::makeManual());
    SampleScreen screen;
    Surface target;
    device::Renderer renderer(2);
    for (auto _ : state) {
        renderer.draw(target.cairo, *screen.window, 0);
        cairo_surface_flush(target.surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RenderScreen)->Unit(benchmark::kMillisecond);

// The same frame taken as an image, as a screenshot does.
void BM_RenderScreenToImage(benchmark::State& state) {
    foundation::RunLoop::installMain(foundation::RunLoop::makeManual());
    SampleScreen screen;
    device::Renderer renderer(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(*screen.window, 0));
}
BENCHMARK(BM_RenderScreenToImage)->Unit(benchmark::kMillisecond);

// A frame drawn, encoded as PNG and written to a file by `write`; the file's size as "bytes".
template <typename Write>
void screenshotToFile(benchmark::State& state, const char* name, Write write) {
    foundation::RunLoop::installMain(foundation::RunLoop::makeManual());
    SampleScreen screen;
    device::Renderer renderer(2);
    auto path = std::filesystem::temp_directory_path() / name;
    for (auto _ : state) {
        if (!write(renderer, *screen.window, path))
            state.SkipWithError("the screenshot failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// As `shot` does.
void BM_ScreenshotToFile(benchmark::State& state) {
    screenshotToFile(state, "tavrin-bench-shot.png",
                     [](device::Renderer& renderer, const ui::Window& window,
                        const std::filesystem::path& path) { return renderer.writePng(window, path); });
}
BENCHMARK(BM_ScreenshotToFile)->Unit(benchmark::kMillisecond);

// Baseline: the same frame written by Cairo's PNG writer (zlib's default level, filters chosen per row).
void BM_ScreenshotToFileWithCairoPng(benchmark::State& state) {
    screenshotToFile(
        state, "tavrin-bench-shot-cairo.png",
        [](device::Renderer& renderer, const ui::Window& window, const std::filesystem::path& path) {
            return cairo_surface_write_to_png(renderer.render(window, 0)->surface(), path.c_str()) ==
                   CAIRO_STATUS_SUCCESS;
        });
}
BENCHMARK(BM_ScreenshotToFileWithCairoPng)->Unit(benchmark::kMillisecond);

void BM_ClearSurface(benchmark::State& state) {
    Surface target;
    for (auto _ : state) {
        cairo_set_source_rgb(target.cairo, 1, 1, 1);
        cairo_paint(target.cairo);
        cairo_surface_flush(target.surface);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearSurface)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
