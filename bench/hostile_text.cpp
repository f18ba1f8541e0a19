// What another student's text costs the phone that shows it, through the device driver as a student
// does it, each time with one frame of the screen drawn at the phone's scale: the Messages tab selected
// (its row shows the partner's last message), the conversation opened from it (the partner's one message
// in a bubble), the find screen opened from Home (the partner's status for the class) and, as a student
// would answer, the text's first 2,000 characters typed into the conversation's message bar. First with
// 65,000 bytes of ordinary words, then, from the same run, with texts of about as many bytes that once
// cost seconds to lay out, each row also giving its time over the ordinary row's ("time_x_ordinary"):
//   - one run of 65,000 "x" with no break opportunity;
//   - right-to-left isolates and overrides (U+2067, U+202E) nested between letters;
//   - 21,800 private-use characters (U+E000), which no font has;
//   - 16,000 U+10FFFD, the last code point, which no font has either.

#include "FindScreenPhone.h"
#include "RepeatedText.h"

#include "backend/store/Store.h"
#include "backend/store/StoredValue.h"
#include "device/Renderer.h"
#include "foundation/Log.h"
#include "messaging/MessageRecord.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t TextBytes = 65'000;
constexpr const char* PartnerName = "First1";

std::string repeatedUpTo(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes)
        text += piece;
    return text;
}

struct Kind {
    const char* name;
    std::string (*text)();
};

const Kind Kinds[] = {
    {"ordinary words",
     [] {
         return repeatedUpTo("Are you still in the library? I am on the second floor near the windows. ",
                             TextBytes);
     }},
    {"one run of 65000 x",
     [] {
         return std::string(TextBytes, 'x');
     }},
    {"nested U+2067 U+202E with letters",
     [] {
         return repeatedUpTo("\u2067a\u202Eb", TextBytes);
     }},
    {"21800 x U+E000",
     [] {
         return repeated("\uE000", 21'800);
     }},
    {"16000 x U+10FFFD",
     [] {
         return repeated("\U0010FFFD", 16'000);
     }},
};

// Student 1, the partner, is active in the class with the text as status and has written it to student
// 0, the one on the phone. Made again for every phone: the message is saved through the store's own API.
std::string makeStore(const std::string& name, const std::string& text) {
    std::filesystem::remove(std::filesystem::temp_directory_path() / ("tavrin-bench-" + name + ".sqlite"));
    auto path = CampusStore::ensure(name, 2, [&text](int student) {
        auto values = studentValues(student);
        if (student == 1)
            values["statuses"] = std::vector<std::string>{text};
        return values;
    });
    backend::store::StoreOptions options;
    options.durableWrites = false;
    backend::store::Store store(path, options);
    backend::store::Credentials application{CampusStore::ApplicationId, CampusStore::ClientKey, ""};
    auto session = store.logIn(application, CampusStore::username(1), CampusStore::Password);
    if (!session.ok())
        throw std::runtime_error("log-in failed: " + session.error().localizedDescription());
    backend::store::SaveEntry message;
    message.className = MessageRecord::ClassName;
    message.objectId = "benchmessage";
    message.changes = {{MessageRecord::TextKey, text},
                       {MessageRecord::SenderKey, CampusStore::username(1)},
                       {MessageRecord::RecipientKey, CampusStore::username(0)},
                       {MessageRecord::SendingUserKey,
                        backend::store::StoredValue::pointer(backend::User::ClassName, "benchuser1")},
                       {MessageRecord::ReceivingUserKey,
                        backend::store::StoredValue::pointer(backend::User::ClassName, "benchuser0")}};
    auto saved = store.save({CampusStore::ApplicationId, CampusStore::ClientKey, session.value().token},
                            {{message}, {}});
    if (!saved.ok())
        throw std::runtime_error("save failed: " + saved.error().localizedDescription());
    return name;
}

// The first characters of a text.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size() && characters <= count; ++end)
        characters += (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 ? 1 : 0;
    return text.substr(0, end == text.size() ? end : end - 1);
}

// One screen's way in and out, from Home, and what is timed there; `open` is given the text.
struct Screen {
    const char* name;
    int iterations;
    std::function<void(device::Driver&)> prepare; // untimed, before each opening
    std::function<void(device::Driver&, const std::string&)> open;
    std::function<void(device::Driver&)> leave; // untimed, back to where prepare starts
};

const Screen Screens[] = {
    {"SelectMessagesTab", 5, [](device::Driver&) {},
     [](device::Driver& driver, const std::string&) { driver.selectTab("Messages"); },
     [](device::Driver& driver) {
         driver.selectTab("Home");
     }},
    {"OpenConversation", 5, [](device::Driver& driver) { driver.selectTab("Messages"); },
     [](device::Driver& driver, const std::string&) { driver.tap(PartnerName); },
     [](device::Driver& driver) {
         driver.back();
         driver.selectTab("Home");
     }},
    {"OpenFindScreen", 5, [](device::Driver&) {},
     [](device::Driver& driver, const std::string&) { driver.tap(ClassTitle); },
     [](device::Driver& driver) {
         driver.back();
     }},
    // The text's first 2,000 characters typed one by one into the conversation's message bar.
    {"TypeInMessageBar", 2,
     [](device::Driver& driver) {
         driver.selectTab("Messages");
         driver.tap(PartnerName);
         driver.tap("#messageTextView");
     },
     [](device::Driver& driver, const std::string& text) { driver.type(firstCharacters(text, 2'000)); },
     [](device::Driver& driver) {
         driver.clear();
         driver.back();
         driver.selectTab("Home");
     }},
};

// Each screen's ordinary row, in seconds, for the rows after it.
double ordinarySeconds[std::size(Screens)] = {};

void measure(benchmark::State& state, std::size_t screenIndex) {
    const Screen& screen = Screens[screenIndex];
    const Kind& kind = Kinds[state.range(0)];
    std::string text = kind.text();
    Phone phone(makeStore("hostile-text-" + std::to_string(screenIndex), text), 1);
    auto& driver = phone.driver();
    device::Renderer renderer(device::Device::Scale);
    // Once in and out, so that every opening measured finds the fonts loaded.
    screen.prepare(driver);
    screen.open(driver, text);
    screen.leave(driver);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        screen.prepare(driver);
        auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();

        screen.open(driver, text);
        benchmark::DoNotOptimize(renderer.render(phone.window()));

        state.PauseTiming();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        screen.leave(driver);
        state.ResumeTiming();
    }
    double average = seconds / static_cast<double>(state.iterations());
    state.SetLabel(kind.name);
    state.counters["text_KB"] = static_cast<double>(text.size()) / 1024;
    if (state.range(0) == 0)
        ordinarySeconds[screenIndex] = average;
    else if (ordinarySeconds[screenIndex] > 0)
        state.counters["time_x_ordinary"] = average / ordinarySeconds[screenIndex];
}

} // namespace

// One phone per screen and kind, a few openings each: a hostile text once took up to 20 seconds one.
int main(int argc, char** argv) {
    foundation::Log::setEchoToStandardError(false);
    for (std::size_t screen = 0; screen < std::size(Screens); ++screen)
        benchmark::RegisterBenchmark(Screens[screen].name,
                                     [screen](benchmark::State& state) { measure(state, screen); })
            ->DenseRange(0, static_cast<int>(std::size(Kinds)) - 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(Screens[screen].iterations);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
