#pragma once

#include "foundation/Object.h"
#include "places/PlaceLikelihood.h"
#include "places/PlacesError.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace places {

// Names the place where the device is, from a places data file searched around the device's
// position. The service key is given once, globally, before any client is made; a client made before
// that, or under a key of the wrong form, answers every request with an error.
class PlacesClient : public foundation::Object {
public:
    // Either the likelihoods (most likely first, possibly none) or an error.
    using CurrentPlaceCompletion = std::function<void(const std::vector<PlaceLikelihood>& likelihoods,
                                                      const std::optional<PlacesError>& error)>;

    // Our places service's keys: "PLAC", then 35 ASCII letters, digits and hyphens.
    static constexpr char keyPrefix[] = "PLAC";
    static constexpr std::size_t keyLength = 39;
    static bool isValidAPIKey(const std::string& key);

    // Returns whether the key has the right form. A key of the wrong form is kept all the same, so
    // that the clients made after it refuse their requests.
    static bool provideAPIKey(const std::string& key);
    // Forgets the key (between launches of the simulated phone in one process).
    static void resetAPIKey();

    // The places data file the clients made from now on read; empty means the bundle's
    // places/places.json.
    static void setDataFile(const std::filesystem::path& file);
    static std::filesystem::path dataFile();

    static std::shared_ptr<PlacesClient> create();

    // The likely places where the device is now. The search runs on the worker pool; the completion
    // always runs later, on the main loop.
    void currentPlace(CurrentPlaceCompletion completion);

private:
    PlacesClient(std::optional<PlacesError> keyError, std::filesystem::path dataFile);

    std::optional<PlacesError> m_keyError;
    std::filesystem::path m_dataFile;
};

} // namespace places
