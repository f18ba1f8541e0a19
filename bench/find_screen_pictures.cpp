// Opening the find screen when the four classmates in the class have stored pictures, through the
// device driver as a student does it: the time until the screen has settled with its rows and every
// picture has arrived, and the peak memory the opening adds ("peak_growth_MB"). First with four
// ordinary pictures (750 pixels a side, as the application stores them), then, from the same run, with
// four hostile ones of each kind, each row also giving its time and peak over the ordinary row's:
//   - a flat PNG of 6,324 pixels a side in about 169 KB (40 megapixels);
//   - the largest flat PNG a shared picture may be, 4,096 a side;
//   - a progressive JPEG of 1,024 pixels a side sent in 160,000 scans;
//   - the same at 4,096 pixels a side.

#include "FindScreenPhone.h"
#include "TestPictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr int Classmates = 4;

struct Kind {
    const char* name;
    TestPictures::Data (*picture)();
};

const Kind Kinds[] = {
    {"ordinary 750 px PNG", TestPictures::photoLikePng},
    {"flat 6324 px PNG",
     [] {
         return TestPictures::flatPng(6324, 6324);
     }},
    {"flat 4096 px PNG",
     [] {
         return TestPictures::flatPng(4096, 4096);
     }},
    {"1024 px JPEG of 160000 scans",
     [] {
         return TestPictures::jpegRepeatingLastScan(1024, 160'000);
     }},
    {"4096 px JPEG of 160000 scans",
     [] {
         return TestPictures::jpegRepeatingLastScan(4096, 160'000);
     }},
};

// The ordinary row's figures, for the rows after it.
struct Baseline {
    double seconds = 0;
    double peakGrowthMB = 0;
};
Baseline ordinary;

void OpenFindScreenWithPictures(benchmark::State& state) {
    const Kind& kind = Kinds[state.range(0)];
    TestPictures::Data picture = kind.picture();
    Phone phone("find-screen-pictures-v2-" + std::to_string(state.range(0)), Classmates,
                [&picture](int student) { return student == 0 ? TestPictures::Data{} : picture; });
    auto& driver = phone.driver();
    double peakGrowth = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        double before = statusKilobytes("VmRSS");
        auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();

        driver.tap(ClassTitle);

        state.PauseTiming();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakGrowth = std::max(peakGrowth, statusKilobytes("VmHWM") - before);
        driver.expect("Find Tavrins");
        driver.back();
        state.ResumeTiming();
    }
    double peakGrowthMB = peakGrowth / 1024;
    double average = seconds / static_cast<double>(state.iterations());
    state.SetLabel(kind.name);
    state.counters["picture_KB"] = static_cast<double>(picture.size()) / 1024;
    state.counters["peak_growth_MB"] = peakGrowthMB;
    if (state.range(0) == 0) {
        ordinary = {average, peakGrowthMB};
    } else if (ordinary.seconds > 0) {
        state.counters["time_x_ordinary"] = average / ordinary.seconds;
        state.counters["peak_over_ordinary_MB"] = peakGrowthMB - ordinary.peakGrowthMB;
    }
}

} // namespace

// A few phones per kind (each repetition launches one), medians reported.
BENCHMARK(OpenFindScreenWithPictures)
    ->DenseRange(0, static_cast<int>(std::size(Kinds)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
