// The course catalogue of the add-a-class screen, on the shipped resources/courselist.xml.
//
// Loading: the reader (XMLParser with ClassListParser building the catalogue) beside expat with empty
// handlers over the same bytes, the floor any reader stands on. Target: at most 1.5 times the floor.
//
// One keystroke: the search bar's text change as the screen gets it, filtering every course and
// reloading the table of a shown screen, for a short, a longer, a spaced and a no-match query.
// Target: under 2 ms (median).
#include "foundation/Bundle.h"
#include "profile/AddClassesViewController.h"
#include "profile/ClassListParser.h"
#include "shell/ApplicationClasses.h"
#include "ui/Screen.h"
#include "ui/SearchBar.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<std::uint8_t>& catalogueBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        auto data = foundation::Bundle::main().dataForResource("courselist", "xml");
        if (!data || data->empty())
            throw std::runtime_error("resources/courselist.xml is missing");
        return *data;
    }();
    return bytes;
}

void XMLCALL ignoreStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL ignoreEnd(void*, const XML_Char*) {}
void XMLCALL ignoreCharacters(void*, const XML_Char*, int) {}

void BM_ExpatEmptyHandlers(benchmark::State& state) {
    const auto& bytes = catalogueBytes();
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, ignoreStart, ignoreEnd);
        XML_SetCharacterDataHandler(parser, ignoreCharacters);
        auto status = XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()),
                                static_cast<int>(bytes.size()), XML_TRUE);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ExpatEmptyHandlers)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_CatalogueLoad(benchmark::State& state) {
    const auto& bytes = catalogueBytes();
    for (auto _ : state) {
        // The screen reads the file into a buffer of its own; the copy stands for that read.
        state.PauseTiming();
        std::vector<std::uint8_t> copy = bytes;
        state.ResumeTiming();
        auto reader = ClassListParser::create();
        auto problem = reader->parseCatalogue(std::move(copy));
        benchmark::DoNotOptimize(problem);
        benchmark::DoNotOptimize(reader->classList());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

// A shown add-a-class screen over the shipped catalogue.
struct ShownScreen {
    std::shared_ptr<AddClassesViewController> screen;
    std::shared_ptr<ui::Window> window;

    ShownScreen() {
        registerApplicationClasses();
        screen = AddClassesViewController::createWithDelegate(nullptr);
        screen->view(); // loads the interface file and runs viewDidLoad
        window = ui::Window::create(ui::Screen::main().bounds());
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
};

void BM_Keystroke(benchmark::State& state, const std::string& query) {
    static ShownScreen shown;
    auto bar = shown.screen->searchBar();
    if (!bar) {
        state.SkipWithError("the screen has no search bar");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bar->setText("");
        shown.screen->searchBarCancelButtonClicked(bar);
        state.ResumeTiming();
        // What typing does: the text changes, then the screen hears of it and filters and reloads.
        bar->setText(query);
        shown.screen->searchBarTextDidChange(bar, query);
        shown.window->layoutIfNeeded();
    }
    state.counters["results"] = static_cast<double>(shown.screen->searchResults().size());
}

} // namespace

int main(int argc, char** argv) {
    for (const char* query : {"c", "cs2", "math 241", "zzz"})
        benchmark::RegisterBenchmark(("BM_Keystroke/\"" + std::string(query) + "\"").c_str(), BM_Keystroke,
                                     std::string(query))
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
