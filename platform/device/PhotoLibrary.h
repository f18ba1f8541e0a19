#pragma once

#include "ui/PhotoSource.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace device {

class Device;

// The phone's photo library and camera as the image picker sees them: the PNG and JPEG files of the
// device's photo folder, by file name in name order, and the device's camera when it has one.
class PhotoLibrary final : public ui::PhotoSource {
public:
    static std::shared_ptr<PhotoLibrary> create(Device& device);

    // A photo file larger than this is refused rather than read.
    static constexpr std::uintmax_t MaximumFileSize = 64ull * 1024 * 1024;

    bool isPhotoLibraryAvailable() const override { return true; }
    std::vector<std::string> photoNames() const override;
    std::shared_ptr<graphics::Image> photoNamed(const std::string& name) const override;
    bool isCameraAvailable() const override;
    std::shared_ptr<graphics::Image> capturePhoto() override;

private:
    explicit PhotoLibrary(Device& device) : m_device(device) {}
    Device& m_device; // the device installs the library and removes it before it goes
};

} // namespace device
