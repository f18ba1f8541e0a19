#pragma once

#include "graphics/Geometry.h"

#include <functional>
#include <memory>

namespace backend {
class File;
}
namespace graphics {
class Image;
}

// Another phone's picture, fetched from its stored file and decoded for the view that shows it, on the
// worker pool. The decoder pulls the file a chunk at a time as it goes, so a picture refused by its
// header costs its first chunk only, and no more than a chunk of any file is held at once.
class StoredPicture {
public:
    using Completion = std::function<void(std::shared_ptr<graphics::Image> picture)>;

    // For a view of `shown` points that the picture fills, on the main screen's scale. The completion
    // runs later on the main run loop with the picture, or nothing when the fetch failed or its data is
    // no picture, or one beyond the shared limits (the reason is logged): a failed fetch either way.
    static void fetch(backend::File& file, graphics::Size shown, Completion completion);
};
