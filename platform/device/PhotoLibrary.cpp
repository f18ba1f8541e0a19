/*
 * Presents a folder of the device as a photo library and reaches the device's camera. photoNames()
 * lists the folder's visible PNG and JPEG files, sorted by name. photoNamed() loads a photo only
 * if its name is in that list and the file is no larger than MaximumFileSize, logging and
 * returning null otherwise.
 */
#include "device/PhotoLibrary.h"

#include "device/Device.h"
#include "foundation/Log.h"

#include <algorithm>
#include <cctype>

namespace device {

namespace {

bool isPhotoFile(const std::filesystem::directory_entry& entry) {
    auto name = entry.path().filename().string();
    // Hidden files are skipped.
    if (name.empty() || name[0] == '.')
        return false;
    std::error_code error;
    // The error_code form means an unreadable entry is skipped rather than thrown.
    if (!entry.is_regular_file(error))
        return false;
    auto extension = entry.path().extension().string();
    // Extensions compare in lower case, so "Photo.JPG" counts.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

} // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::create(Device& device) {
    return std::shared_ptr<PhotoLibrary>(new PhotoLibrary(device));
}

std::vector<std::string> PhotoLibrary::photoNames() const {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(m_device.photoLibraryFolder(), error);
    // A missing or unreadable folder gives an empty list.
    if (error)
        return names;
    for (const auto& entry : entries) {
        if (isPhotoFile(entry))
            names.push_back(entry.path().filename().string());
    }
    // Sorting keeps the order the same whatever order the folder yields.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<graphics::Image> PhotoLibrary::photoNamed(const std::string& name) const {
    // Only a file the library lists: a name is never a path into the rest of the device.
    auto names = photoNames();
    // The name must match a listed file name exactly, so "../x.png" or a subfolder path is
    // refused.
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        foundation::Log::format("Photo library: no photo %@", name);
        return nullptr;
    }
    auto path = m_device.photoLibraryFolder() / name;
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) {
        foundation::Log::format("Photo library: %@ cannot be read (%@)", name, error.message());
        return nullptr;
    }
    // The size is checked before the image is decoded.
    if (size > MaximumFileSize) {
        foundation::Log::format("Photo library: %@ is too large to open (%lu bytes)", name,
                                static_cast<unsigned long>(size));
        return nullptr;
    }
    return graphics::Image::fromFile(path);
}

bool PhotoLibrary::isCameraAvailable() const {
    return m_device.hasCamera();
}

std::shared_ptr<graphics::Image> PhotoLibrary::capturePhoto() {
    if (!m_device.hasCamera())
        return nullptr;
    // camera() yields a callable; calling it takes the picture.
    return m_device.camera()();
}

} // namespace device
