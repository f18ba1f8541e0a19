/*
 * Generates, validates, serialises and parses the application settings, and keeps the one
 * process-wide instance. generated() draws each service value from a fixed alphabet with
 * libsodium's uniform random source. The form checks test the same lengths and character sets, so
 * generated values always pass malformedSettingNames(). toJson() and fromJson() share the key
 * constants. fromJson() reports only the places file and the reference point through unusable, and
 * leaves bad service values for malformedSettingNames() to find.
 */
#include "model/Settings.h"

#include <sodium.h>

#include <cmath>
#include <stdexcept>

namespace {

// The 62 ASCII letters and digits that the backend keys and the recorder token are drawn from.
constexpr char lettersAndDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// The same letters and digits plus a hyphen: the characters isPlacesKeyForm() accepts after the
// prefix.
constexpr char placesAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
constexpr char placesPrefix[] = "PLAC";
// Lengths shared by generated() and the form checks, so a places key is 4 + 35 = 39 characters in
// all.
constexpr std::size_t backendKeyLength = 40;
constexpr std::size_t recorderTokenLength = 17;
constexpr std::size_t placesKeyTailLength = 35;

// Tests the ASCII ranges directly, so the locale plays no part in the result.
bool isAsciiAlphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True only for exactly length characters, each an ASCII letter or digit; an empty value fails any
// nonzero length.
bool isLettersAndDigits(const std::string& value, std::size_t length) {
    if (value.size() != length)
        return false;
    for (char c : value) {
        if (!isAsciiAlphanumeric(c))
            return false;
    }
    return true;
}

std::string randomText(std::string_view alphabet, std::size_t length) {
    // A negative result means libsodium cannot supply random bytes, and the call throws instead of
    // returning partial text.
    if (sodium_init() < 0)
        throw std::runtime_error("The random number generator could not be started.");
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))]);
    return text;
}

// A missing key and a non-string value both give empty text, which then fails the form checks.
std::string stringOrEmpty(const nlohmann::json& json, const char* key) {
    auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return "";
    return found->get<std::string>();
}

// A function-local static built with the defaults on first use, so current() before setCurrent()
// gives empty service values and the campus point.
Settings& currentSettings() {
    static Settings settings;
    return settings;
}

} // namespace

Settings Settings::generated() {
    Settings settings;
    settings.setBackendApplicationId(randomText(lettersAndDigits, backendKeyLength));
    settings.setBackendClientKey(randomText(lettersAndDigits, backendKeyLength));
    settings.setRecorderToken(randomText(lettersAndDigits, recorderTokenLength));
    settings.setPlacesKey(placesPrefix + randomText(placesAlphabet, placesKeyTailLength));
    return settings;
}

const Settings& Settings::current() {
    return currentSettings();
}

void Settings::setCurrent(const Settings& settings) {
    // Assigns into the same static object, so references returned earlier by current() see the new
    // values.
    currentSettings() = settings;
}

bool Settings::isBackendKeyForm(const std::string& value) {
    return isLettersAndDigits(value, backendKeyLength);
}

bool Settings::isRecorderTokenForm(const std::string& value) {
    return isLettersAndDigits(value, recorderTokenLength);
}

bool Settings::isPlacesKeyForm(const std::string& value) {
    std::string_view prefix = placesPrefix;
    // The length is checked first, so the substr below always yields exactly 35 characters after
    // the prefix.
    if (value.size() != prefix.size() + placesKeyTailLength || !value.starts_with(prefix))
        return false;
    for (char c : value.substr(prefix.size())) {
        if (!isAsciiAlphanumeric(c) && c != '-')
            return false;
    }
    return true;
}

// Checks in a fixed order (application id, client key, recorder token, places key); the list is
// empty when all four have the right form.
std::vector<std::string> Settings::malformedSettingNames() const {
    std::vector<std::string> names;
    if (!isBackendKeyForm(m_backendApplicationId))
        names.emplace_back(backendApplicationIdName);
    if (!isBackendKeyForm(m_backendClientKey))
        names.emplace_back(backendClientKeyName);
    if (!isRecorderTokenForm(m_recorderToken))
        names.emplace_back(recorderTokenName);
    if (!isPlacesKeyForm(m_placesKey))
        names.emplace_back(placesKeyName);
    return names;
}

// The places file is written as its path text, empty meaning the bundled file, and the reference
// point as a latitude/longitude object.
nlohmann::json Settings::toJson() const {
    return {
        {backendApplicationIdName, m_backendApplicationId},
        {backendClientKeyName, m_backendClientKey},
        {recorderTokenName, m_recorderToken},
        {placesKeyName, m_placesKey},
        {placesDataFileName, m_placesDataFile.string()},
        {referencePointName,
         {{"latitude", m_referencePoint.latitude}, {"longitude", m_referencePoint.longitude}}},
    };
}

Settings Settings::fromJson(const nlohmann::json& json, const std::filesystem::path& baseFolder,
                            std::vector<std::string>& unusable) {
    Settings settings;
    // A non-object document yields the defaults and adds nothing to unusable; its empty service
    // values are caught later by malformedSettingNames().
    if (!json.is_object())
        return settings;
    settings.setBackendApplicationId(stringOrEmpty(json, backendApplicationIdName));
    settings.setBackendClientKey(stringOrEmpty(json, backendClientKeyName));
    settings.setRecorderToken(stringOrEmpty(json, recorderTokenName));
    settings.setPlacesKey(stringOrEmpty(json, placesKeyName));

    // An empty string keeps the default silently; only a non-string value is reported. Example:
    // "places.json" with baseFolder /etc/app becomes /etc/app/places.json, while an absolute path
    // is kept as it is.
    if (auto found = json.find(placesDataFileName); found != json.end()) {
        if (!found->is_string()) {
            unusable.emplace_back(placesDataFileName);
        } else if (!found->get<std::string>().empty()) {
            std::filesystem::path file = found->get<std::string>();
            settings.setPlacesDataFile(file.is_absolute() ? file : baseFolder / file);
        }
    }

    if (auto found = json.find(referencePointName); found != json.end()) {
        // value() gives null for a missing member, and a non-object gives null too, so both fail
        // is_number() below.
        auto latitude = found->is_object() ? found->value("latitude", nlohmann::json()) : nlohmann::json();
        auto longitude = found->is_object() ? found->value("longitude", nlohmann::json()) : nlohmann::json();
        // Example: {"latitude": 95, "longitude": 10} fails because |95| > 90, so the campus
        // default stays and the name is reported.
        bool usable = latitude.is_number() && longitude.is_number() &&
                      std::abs(latitude.get<double>()) <= 90 && std::abs(longitude.get<double>()) <= 180;
        if (usable)
            settings.setReferencePoint({latitude.get<double>(), longitude.get<double>()});
        else
            unusable.emplace_back(referencePointName);
    }
    return settings;
}
