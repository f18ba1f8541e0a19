// Opening a conversation on the Messages tab through the device driver, as a student does it: a tap on
// the partner's row until the screen has settled with its thread loaded, and then one frame of the screen
// drawn at the phone's scale. The partner's one message is a letter under N combining marks (two bytes
// each); N = 0 is a plain message, the baseline from the same run. A run of marks is laid out as at
// most thirty after their letter, so a message of 20,000 marks opens in about the time of a plain one.

#include "backend/Client.h"
#include "backend/User.h"
#include "backend/store/Store.h"
#include "backend/store/StoredValue.h"
#include "device/Device.h"
#include "device/Driver.h"
#include "device/Renderer.h"
#include "foundation/Log.h"
#include "messaging/MessageRecord.h"
#include "model/Settings.h"
#include "model/UserKeys.h"
#include "shell/ApplicationClasses.h"
#include "ui/Window.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* ApplicationId = "Tavrin0Bench0Application0Identifier00003";
constexpr const char* ClientKey = "Tavrin0Bench0Client0Key00000000000000003";
constexpr const char* Me = "me";
constexpr const char* Partner = "zed";
constexpr const char* PartnerName = "Zed";
constexpr const char* Password = "password";

std::string letterUnderMarks(int marks) {
    std::string text = "Look: Z";
    for (int i = 0; i < marks; ++i)
        text += i % 2 ? "\u0316" : "\u0308";
    return text + " and the lab report is due Friday.";
}

backend::store::Credentials signUp(backend::store::Store& store, const std::string& username,
                                   const std::string& firstName) {
    backend::store::SaveEntry entry;
    entry.className = backend::User::ClassName;
    entry.objectId = "benchuser" + username;
    entry.username = username;
    entry.email = username + "@example.edu";
    entry.password = Password;
    entry.changes = {{UserKeys::firstName, firstName}, {UserKeys::lastName, "Doe"}};
    auto session = store.signUp({ApplicationId, ClientKey, ""}, entry, {});
    if (!session.ok())
        throw std::runtime_error("sign-up failed: " + session.error().localizedDescription());
    return {ApplicationId, ClientKey, session.value().token};
}

// A fresh store in the folder where the partner has written one message to "me".
std::filesystem::path makeStore(const std::filesystem::path& folder, const std::string& text) {
    auto path = folder / "store.sqlite";
    backend::store::StoreOptions options;
    options.passwordCost = backend::store::StoreOptions::PasswordCost::Minimum;
    options.durableWrites = false;
    backend::store::Store store(path, options);
    store.registerApplication(ApplicationId, ClientKey);
    signUp(store, Me, "Mia");
    auto partner = signUp(store, Partner, PartnerName);
    backend::store::SaveEntry message;
    message.className = MessageRecord::ClassName;
    message.objectId = "benchmessage";
    message.changes = {
        {MessageRecord::TextKey, text},
        {MessageRecord::SenderKey, Partner},
        {MessageRecord::RecipientKey, Me},
        {MessageRecord::SendingUserKey,
         backend::store::StoredValue::pointer(backend::User::ClassName, "benchuser" + std::string(Partner))},
        {MessageRecord::ReceivingUserKey,
         backend::store::StoredValue::pointer(backend::User::ClassName, "benchuser" + std::string(Me))}};
    auto saved = store.save(partner, {{message}, {}});
    if (!saved.ok())
        throw std::runtime_error("save failed: " + saved.error().localizedDescription());
    return path;
}

// The application on a phone whose student "me" is signed in, on the Messages tab.
class Phone {
public:
    explicit Phone(const std::string& message) {
        m_folder = std::filesystem::temp_directory_path() / "tavrin-bench-conversation-open";
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        auto store = makeStore(m_folder, message);
        foundation::Log::setEchoToStandardError(false);
        m_device = std::make_unique<device::Device>(m_folder);
        m_client = backend::Client::create(store, m_folder);
        m_client->registerApplicationIdClientKey(ApplicationId, ClientKey);
        m_client->setApplicationIdClientKey(ApplicationId, ClientKey);
        backend::Client::install(m_client);
        backend::User::logInWithUsernameInBackground(Me, Password, [](auto, auto) {});
        m_device->settle();
        if (!backend::User::currentUser())
            throw std::runtime_error("the benchmark student cannot sign in");

        auto settings = Settings::generated();
        settings.setBackendApplicationId(ApplicationId);
        settings.setBackendClientKey(ClientKey);
        Settings::setCurrent(settings);
        registerApplicationClasses();
        m_device->launch("AppDelegate");
        driver().selectTab("Messages");
        driver().expect(PartnerName);
        // Once open and back, so that every opening measured finds the fonts loaded and the thread
        // filed as the later ones do.
        driver().tap(PartnerName);
        driver().back();
    }
    ~Phone() {
        m_device.reset();
        backend::Client::reset();
        Settings::setCurrent(Settings());
        std::filesystem::remove_all(m_folder);
    }

    device::Driver& driver() { return m_device->driver(); }
    const ui::Window& window() const { return *m_device->window(); }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<device::Device> m_device;
    std::shared_ptr<backend::Client> m_client;
};

void OpenConversationWithMarks(benchmark::State& state) {
    Phone phone(letterUnderMarks(static_cast<int>(state.range(0))));
    auto& driver = phone.driver();
    device::Renderer renderer(device::Device::Scale);
    for (auto _ : state) {
        driver.tap(PartnerName);
        benchmark::DoNotOptimize(renderer.render(phone.window()));

        state.PauseTiming();
        driver.expect("lab report is due Friday");
        driver.back();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(0) == 0 ? "plain message (baseline)" : "letter under marks");
}

} // namespace

BENCHMARK(OpenConversationWithMarks)
    ->Arg(0)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
