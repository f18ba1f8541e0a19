#pragma once

#include "foundation/Object.h"
#include "location/Position.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphics {
class Image;
}

// Another student as the screens show them. Shared by reference and never copied: two records with
// the same user name are still two records, so callers that look a student up compare `username()`
// texts. An absent text or list reads as empty; an absent position is std::nullopt (never 0, 0).
class User : public foundation::Object {
public:
    static std::shared_ptr<User> create();
    // The full initialiser: measures the distance from the settings' reference point and takes the
    // bundle image of that name (none when the name is empty or the bundle has no such image).
    static std::shared_ptr<User>
    createWithNameUsernameStatusesLocationNameLatitudeLongitudeImageNameContactedSharedClasses(
        const std::string& name, const std::string& username, const std::vector<std::string>& statuses,
        const std::string& locationName, double latitude, double longitude, const std::string& imageName,
        bool contacted, const std::vector<std::string>& sharedClasses);

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& username() const { return m_username; }
    void setUsername(const std::string& username) { m_username = username; }
    const std::vector<std::string>& statuses() const { return m_statuses; }
    void setStatuses(const std::vector<std::string>& statuses) { m_statuses = statuses; }
    const std::string& locationName() const { return m_locationName; }
    void setLocationName(const std::string& locationName) { m_locationName = locationName; }
    const std::optional<location::Position>& coordinates() const { return m_coordinates; }
    void setCoordinates(const std::optional<location::Position>& coordinates) { m_coordinates = coordinates; }
    // Metres from whatever position the builder of the record chose.
    double distance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    const std::shared_ptr<graphics::Image>& image() const { return m_image; }
    void setImage(const std::shared_ptr<graphics::Image>& image) { m_image = image; }
    bool contacted() const { return m_contacted; }
    void setContacted(bool contacted) { m_contacted = contacted; }
    const std::vector<std::string>& sharedClasses() const { return m_sharedClasses; }
    void setSharedClasses(const std::vector<std::string>& sharedClasses) { m_sharedClasses = sharedClasses; }
    bool imageDownloaded() const { return m_imageDownloaded; }
    void setImageDownloaded(bool imageDownloaded) { m_imageDownloaded = imageDownloaded; }

private:
    std::string m_name;
    std::string m_username;
    std::vector<std::string> m_statuses;
    std::string m_locationName;
    std::optional<location::Position> m_coordinates;
    double m_distance = 0;
    std::shared_ptr<graphics::Image> m_image;
    bool m_contacted = false;
    std::vector<std::string> m_sharedClasses;
    bool m_imageDownloaded = false;
};
