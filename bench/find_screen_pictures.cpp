// Opening the find screen when the classmates in the class have stored pictures, through the device
// driver as a student does it: the time until the screen has settled with its rows and every picture
// has arrived or been refused, and the peak memory the opening adds ("peak_growth_MB"). Each group starts
// with ordinary pictures (750 pixels a side, as the application stores them) and, from the same run,
// gives every hostile row its time and peak over the ordinary row's.
//
// Four classmates, each with:
//   - a flat PNG of 6,324 pixels a side in about 169 KB (40 megapixels);
//   - the largest flat PNG a shared picture may be, 4,096 a side;
//   - a progressive JPEG of 1,024 or 4,096 pixels a side sent in 160,000 scans;
//   - a progressive JPEG of 4,096 pixels a side in about 42 KB, 256 scans that each refine the whole band,
//     Huffman- and arithmetic-coded;
//   - a 16-bit RGBA PNG of 4,096 pixels a side with grain (about 9.8 MB).
// Twelve classmates, each with a PNG just under the store's 10 MB file limit: a grainy one of 1,773
// pixels a side, or an ordinary picture after 9 MB of ancillary chunks that a decoder reads and skips.

#include "FindScreenPhone.h"
#include "TestPictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

struct Kind {
    const char* name;
    int classmates;
    TestPictures::Data (*picture)();
    // The first row of each group of classmates, which the rows after it are measured against.
    bool ordinary = false;
};

const Kind Kinds[] = {
    {"4 x ordinary 750 px PNG", 4, TestPictures::photoLikePng, true},
    {"4 x flat 6324 px PNG", 4,
     [] {
         return TestPictures::flatPng(6324, 6324);
     }},
    {"4 x flat 4096 px PNG", 4,
     [] {
         return TestPictures::flatPng(4096, 4096);
     }},
    {"4 x 1024 px JPEG of 160000 scans", 4,
     [] {
         return TestPictures::jpegRepeatingLastScan(1024, 160'000);
     }},
    {"4 x 4096 px JPEG of 160000 scans", 4,
     [] {
         return TestPictures::jpegRepeatingLastScan(4096, 160'000);
     }},
    {"4 x 4096 px JPEG of 256 full-band scans", 4,
     [] {
         return TestPictures::jpegRefiningFullBand(4096, 256, TestPictures::JpegCoding::Huffman);
     }},
    {"4 x 4096 px arithmetic JPEG of 256 full-band scans", 4,
     [] {
         return TestPictures::jpegRefiningFullBand(4096, 256, TestPictures::JpegCoding::Arithmetic);
     }},
    {"4 x 4096 px grainy 16-bit RGBA PNG", 4,
     [] {
         return TestPictures::grainyPng(4096, 4096, 16, 1, 2);
     }},
    {"12 x ordinary 750 px PNG", 12, TestPictures::photoLikePng, true},
    {"12 x 10 MB grainy PNG of 1773 px", 12,
     [] {
         return TestPictures::grainyPng(1773, 1773, 8, 8);
     }},
    {"12 x 10 MB PNG: 750 px after 9 MB of chunks to skip", 12,
     [] {
         return TestPictures::paddedPng(TestPictures::photoLikePng(), 10'400'000);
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
    Phone phone("find-screen-pictures-v4-" + std::to_string(state.range(0)), kind.classmates,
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
    if (kind.ordinary) {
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
