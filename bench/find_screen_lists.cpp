// Opening the find screen when one classmate's class and status lists are padded to the store's record
// bound: 420,000 empty lists and 15,000 other titles before the class, with a status list of as many
// empty lists. Beside it, from the same run, the same screen with an ordinary record in that classmate's
// place: each opening from Home (with the peak memory it adds), and a phone's whole run (launch, open,
// print the screen). Reading a record's lists must cost time linear in their length.

#include "FindScreenPhone.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int Classmates = 4;
constexpr std::size_t EmptyLists = 420'000;
constexpr std::size_t OtherTitles = 15'000;
constexpr const char* OrdinaryStore = "find-lists-ordinary-v1";
constexpr const char* PaddedStore = "find-lists-padded-v2";

nlohmann::json paddedValues(int student) {
    auto values = studentValues(student);
    if (student != 1)
        return values;
    auto classes = nlohmann::json::array();
    for (std::size_t i = 0; i < EmptyLists; ++i)
        classes.push_back(nlohmann::json::array());
    for (std::size_t i = 0; i < OtherTitles; ++i)
        classes.push_back("X " + std::to_string(i));
    auto statuses = nlohmann::json::array();
    for (std::size_t i = 0; i < classes.size(); ++i)
        statuses.push_back(nlohmann::json::array());
    classes.push_back(ClassTitle);
    statuses.push_back("lab report");
    values["activeClasses"] = std::move(classes);
    values["statuses"] = std::move(statuses);
    return values;
}

// Opening the screen from Home, with the peak memory an opening adds.
void openFindScreen(benchmark::State& state, Phone& phone) {
    auto& driver = phone.driver();
    double peakGrowth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        double before = statusKilobytes("VmRSS");
        state.ResumeTiming();
        driver.tap(ClassTitle);
        state.PauseTiming();
        peakGrowth = std::max(peakGrowth, statusKilobytes("VmHWM") - before);
        driver.expect("lab report");
        driver.back();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = peakGrowth / 1024;
}

// The classmate's whole run: the phone launched and signed in, the screen opened and printed.
void launchOpenAndPrint(benchmark::State& state, const std::string& storeName,
                        const CampusStore::ValuesOf& valuesOf) {
    for (auto _ : state) {
        Phone phone(storeName, Classmates, {}, valuesOf);
        phone.driver().tap(ClassTitle);
        benchmark::DoNotOptimize(phone.driver().describeScreen());
    }
}

void OpenFindScreenWithOrdinaryLists(benchmark::State& state) {
    Phone phone(OrdinaryStore, Classmates);
    openFindScreen(state, phone);
}

void OpenFindScreenWithPaddedLists(benchmark::State& state) {
    Phone phone(PaddedStore, Classmates, {}, paddedValues);
    openFindScreen(state, phone);
}

void LaunchOpenAndPrintWithOrdinaryLists(benchmark::State& state) {
    launchOpenAndPrint(state, OrdinaryStore, studentValues);
}

void LaunchOpenAndPrintWithPaddedLists(benchmark::State& state) {
    launchOpenAndPrint(state, PaddedStore, paddedValues);
}

void measuredOnPhones(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(OpenFindScreenWithOrdinaryLists)->Apply(measuredOnPhones);
BENCHMARK(OpenFindScreenWithPaddedLists)->Apply(measuredOnPhones);
BENCHMARK(LaunchOpenAndPrintWithOrdinaryLists)->Apply(measuredOnPhones);
BENCHMARK(LaunchOpenAndPrintWithPaddedLists)->Apply(measuredOnPhones);

BENCHMARK_MAIN();
