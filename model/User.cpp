/*
 * Factories for User records; the full initialiser fills every field through the setters and
 * derives the distance from the settings.
 */
#include "model/User.h"

#include "graphics/Image.h"
#include "model/Settings.h"

std::shared_ptr<User> User::create() {
    return std::make_shared<User>();
}

std::shared_ptr<User>
User::createWithNameUsernameStatusesLocationNameLatitudeLongitudeImageNameContactedSharedClasses(
    const std::string& name, const std::string& username, const std::vector<std::string>& statuses,
    const std::string& locationName, double latitude, double longitude, const std::string& imageName,
    bool contacted, const std::vector<std::string>& sharedClasses) {
    auto user = create();
    user->setContacted(contacted);
    user->setName(name);
    user->setUsername(username);
    user->setStatuses(statuses);
    user->setLocationName(locationName);
    location::Position position{latitude, longitude};
    user->setCoordinates(position);
    // Measured from Settings::current() at creation time, so records built before setCurrent()
    // measure from the campus default.
    user->setDistance(location::distanceMeters(position, Settings::current().referencePoint()));
    // An empty name skips the bundle lookup and leaves the record without an image.
    user->setImage(imageName.empty() ? nullptr : graphics::Image::named(imageName));
    user->setSharedClasses(sharedClasses);
    user->setImageDownloaded(false);
    return user;
}
