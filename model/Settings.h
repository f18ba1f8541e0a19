#pragma once

#include "location/Position.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

// The application's settings: the four service settings, the places data file and the reference point
// from which the full User initialiser measures distances. The service values are secrets of the
// deployment: nothing writes them to the log, and a problem is reported by the setting's name only.
class Settings {
public:
    // The names the settings file uses, and the names problems are reported under.
    static constexpr char backendApplicationIdName[] = "backendApplicationId";
    static constexpr char backendClientKeyName[] = "backendClientKey";
    static constexpr char recorderTokenName[] = "recorderToken";
    static constexpr char placesKeyName[] = "placesKey";
    static constexpr char placesDataFileName[] = "placesDataFile";
    static constexpr char referencePointName[] = "referencePoint";

    // The campus of Kelmar University, the place the bundled places data centres on.
    static constexpr location::Position campus{47.6532, -122.3074};

    // Empty service values (each of the wrong form), the bundled places data and the campus.
    Settings() = default;
    // Fresh random service values of the right forms, for a first run.
    static Settings generated();

    // The settings of this run; the defaults until the entry point installs the loaded ones.
    static const Settings& current();
    static void setCurrent(const Settings& settings);

    const std::string& backendApplicationId() const { return m_backendApplicationId; }
    void setBackendApplicationId(const std::string& value) { m_backendApplicationId = value; }
    const std::string& backendClientKey() const { return m_backendClientKey; }
    void setBackendClientKey(const std::string& value) { m_backendClientKey = value; }
    const std::string& recorderToken() const { return m_recorderToken; }
    void setRecorderToken(const std::string& value) { m_recorderToken = value; }
    const std::string& placesKey() const { return m_placesKey; }
    void setPlacesKey(const std::string& value) { m_placesKey = value; }
    // Empty means the places data file of the bundle.
    const std::filesystem::path& placesDataFile() const { return m_placesDataFile; }
    void setPlacesDataFile(const std::filesystem::path& file) { m_placesDataFile = file; }
    const location::Position& referencePoint() const { return m_referencePoint; }
    void setReferencePoint(const location::Position& point) { m_referencePoint = point; }

    // 40 ASCII letters and digits: the backend identifier and client key.
    static bool isBackendKeyForm(const std::string& value);
    // 17 ASCII letters and digits.
    static bool isRecorderTokenForm(const std::string& value);
    // "PLAC", then 35 ASCII letters, digits and hyphens.
    static bool isPlacesKeyForm(const std::string& value);

    // The names of the service settings whose value has the wrong form, in file order.
    std::vector<std::string> malformedSettingNames() const;

    nlohmann::json toJson() const;
    // Reads what it can: a missing or wrongly typed service value stays empty (and so is malformed); a
    // missing or unusable places file or reference point keeps its default, and its name is added to
    // unusable. A relative places file is taken relative to baseFolder.
    static Settings fromJson(const nlohmann::json& json, const std::filesystem::path& baseFolder,
                             std::vector<std::string>& unusable);

private:
    std::string m_backendApplicationId;
    std::string m_backendClientKey;
    std::string m_recorderToken;
    std::string m_placesKey;
    std::filesystem::path m_placesDataFile;
    location::Position m_referencePoint = campus;
};
