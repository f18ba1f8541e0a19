/*
 * Writes the student's picture into the backend user record as a PNG file and reads it back
 * through the stored-picture loader.
 */
#include "profile/ProfilePictureStore.h"

#include "backend/File.h"
#include "backend/User.h"
#include "graphics/Image.h"
#include "model/StoredPicture.h"
#include "model/UserKeys.h"
#include "model/UserRecord.h"

bool ProfilePictureStore::store(backend::User& user, const graphics::Image& picture) {
    auto data = picture.pngData();
    if (data.empty())
        return false;
    auto file = backend::File::create(UserKeys::profilePictureFileName, std::move(data));
    // Checked before setObjectForKey, so a failed file leaves the user record untouched and
    // unsaved.
    if (!file)
        return false;
    user.setObjectForKey(file, UserKeys::profilePicture);
    user.saveInBackground();
    return true;
}

bool ProfilePictureStore::fetch(const backend::User& user, graphics::Size shown, FetchCompletion completion) {
    auto file = UserRecord::profilePicture(user);
    if (!file)
        return false;
    StoredPicture::fetch(*file, shown, std::move(completion));
    return true;
}
