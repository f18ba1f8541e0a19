/*
 * Keeps the one installed photo source in a function-local static: setShared replaces it, and
 * shared returns it, null until one is set.
 */
#include "ui/PhotoSource.h"

namespace ui {

namespace {

std::shared_ptr<PhotoSource>& sharedSource() {
    static std::shared_ptr<PhotoSource> source;
    return source;
}

} // namespace

void PhotoSource::setShared(std::shared_ptr<PhotoSource> source) {
    sharedSource() = std::move(source);
}

std::shared_ptr<PhotoSource> PhotoSource::shared() {
    return sharedSource();
}

} // namespace ui
