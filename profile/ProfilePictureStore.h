#pragma once

#include "graphics/Geometry.h"

#include <functional>
#include <memory>

namespace backend {
class User;
}
namespace graphics {
class Image;
}

// The student's picture in the backend user record: PNG data in a stored file named "image.png" under
// "profilePicture".
class ProfilePictureStore {
public:
    using FetchCompletion = std::function<void(std::shared_ptr<graphics::Image> picture)>;

    // Encodes the picture as PNG, sets the file on the user and saves the user in the background.
    // False, with the user left as it was, when the data is empty or larger than a stored file holds.
    static bool store(backend::User& user, const graphics::Image& picture);

    // Fetches the stored picture in the background for a view of `shown` points that it fills; the
    // completion gets it later on the main loop, decoded no larger than the view, or nothing when the
    // fetch failed or its data is no picture (or too large a one). False, and no completion, when the
    // user has no stored picture.
    static bool fetch(const backend::User& user, graphics::Size shown, FetchCompletion completion);
};
