/*
 * Keeps the service key and the data-file path in one process-wide configuration guarded by a
 * mutex. create reads that configuration once to fix a client's key error and file. currentPlace
 * checks key, permission and position on the calling thread. It then hands the file lookup and the
 * estimate to a background job, and delivers the places, or the first error found, to the
 * completion on the main loop.
 */
#include "places/PlacesClient.h"

#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "location/PositionSource.h"
#include "places/CurrentPlaceEstimator.h"
#include "places/PlacesDataFile.h"

#include <mutex>
#include <string_view>

namespace places {

namespace {

struct Configuration {
    std::mutex mutex;
    std::optional<std::string> key;
    std::filesystem::path dataFile;
};

// A function-local static, built on first use; every access below takes its mutex.
Configuration& configuration() {
    static Configuration shared;
    return shared;
}

bool isKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

std::filesystem::path bundledDataFile() {
    auto& bundle = foundation::Bundle::main();
    if (auto path = bundle.pathForResource("places/places", "json"))
        return *path;
    // When the bundle cannot resolve the resource, falls back to places/places.json under the
    // resources root.
    return bundle.resourcesRoot() / "places" / "places.json";
}

// What a request has to go on, taken on the main thread when it is made.
struct Request {
    std::optional<PlacesError> error;
    location::Position position;
};

// Checks in a fixed order: a key error hides a location problem, and a refused permission hides an
// unknown position. The position is left at its default whenever an error is set.
Request requestFor(const std::optional<PlacesError>& keyError) {
    if (keyError)
        return Request{keyError, {}};
    auto source = location::PositionSource::shared();
    if (source && source->authorizationRefused())
        return Request{
            PlacesError(PlacesError::Code::LocationDenied, "Access to the device's location was denied."),
            {}};
    auto position = source ? source->currentPosition() : std::nullopt;
    if (!position)
        return Request{PlacesError(PlacesError::Code::LocationUnknown, "The device's location is unknown."),
                       {}};
    return Request{std::nullopt, *position};
}

struct Answer {
    std::vector<PlaceLikelihood> likelihoods;
    std::optional<PlacesError> error;
};

} // namespace

bool PlacesClient::isValidAPIKey(const std::string& key) {
    std::string_view prefix = keyPrefix;
    // keyLength counts the prefix: of 39 characters, 4 are the prefix and the other 35 are checked
    // one by one below as ASCII letters, digits or hyphens.
    if (key.size() != keyLength || !key.starts_with(prefix))
        return false;
    for (std::size_t i = prefix.size(); i < key.size(); ++i) {
        if (!isKeyCharacter(key[i]))
            return false;
    }
    return true;
}

bool PlacesClient::provideAPIKey(const std::string& key) {
    auto& shared = configuration();
    std::lock_guard lock(shared.mutex);
    shared.key = key;
    return isValidAPIKey(key);
}

void PlacesClient::resetAPIKey() {
    auto& shared = configuration();
    std::lock_guard lock(shared.mutex);
    shared.key.reset();
}

void PlacesClient::setDataFile(const std::filesystem::path& file) {
    auto& shared = configuration();
    std::lock_guard lock(shared.mutex);
    shared.dataFile = file;
}

std::filesystem::path PlacesClient::dataFile() {
    auto& shared = configuration();
    std::lock_guard lock(shared.mutex);
    return shared.dataFile;
}

std::shared_ptr<PlacesClient> PlacesClient::create() {
    std::optional<PlacesError> keyError;
    std::filesystem::path file;
    {
        auto& shared = configuration();
        std::lock_guard lock(shared.mutex);
        // The key's state is judged here, once; a key given or changed after this does not affect
        // this client.
        if (!shared.key)
            keyError = PlacesError(PlacesError::Code::KeyMissing,
                                   "The places service key was not given before the places client was made.");
        else if (!isValidAPIKey(*shared.key))
            keyError = PlacesError(PlacesError::Code::KeyInvalid, "The places service key is malformed.");
        file = shared.dataFile;
    }
    if (file.empty())
        file = bundledDataFile();
    return std::shared_ptr<PlacesClient>(new PlacesClient(std::move(keyError), std::move(file)));
}

PlacesClient::PlacesClient(std::optional<PlacesError> keyError, std::filesystem::path dataFile)
    : m_keyError(std::move(keyError)), m_dataFile(std::move(dataFile)) {}

void PlacesClient::currentPlace(CurrentPlaceCompletion completion) {
    Request request = requestFor(m_keyError);
    // The job captures the request and the file path by value and reads nothing of the client
    // itself.
    std::function<Answer()> work = [request, file = m_dataFile]() -> Answer {
        if (request.error)
            return Answer{{}, request.error};
        auto data = PlacesDataFile::readCached(file);
        if (auto* error = std::get_if<PlacesError>(&data))
            return Answer{{}, *error};
        const auto& index = std::get<std::shared_ptr<const PlaceIndex>>(data);
        return Answer{CurrentPlaceEstimator::estimate(*index, request.position), std::nullopt};
    };
    // A null completion is simply dropped.
    std::function<void(Answer)> answer = [completion = std::move(completion)](Answer result) {
        if (completion)
            completion(result.likelihoods, result.error);
    };
    foundation::RunLoop::main().runInBackground(std::move(work), std::move(answer));
}

} // namespace places
