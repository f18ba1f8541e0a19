/*
 * Runs the picker as a navigation stack whose root is the camera or library screen for the chosen
 * source; those screens report back through pictureTaken, pictureAccepted and cancel. With editing
 * allowed, a taken picture first goes through the edit screen, and the result also carries the
 * centred square's rectangle and a square image capped at the screen's pixel width. Results and
 * cancels go to the delegate when one is alive, otherwise the picker dismisses itself.
 */
#include "ui/ImagePickerController.h"

#include "ui/ImagePickerCameraViewController.h"
#include "ui/ImagePickerEditViewController.h"
#include "ui/ImagePickerLibraryViewController.h"
#include "ui/PhotoSource.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ui {

namespace {

// The largest centred square of the picture, in pixels.
graphics::Rect centredSquare(const graphics::Image& picture) {
    // Integer division floors odd margins: a 4032 × 3024 picture gives side 3024 and origin (504,
    // 0).
    int side = std::min(picture.pixelWidth(), picture.pixelHeight());
    return {static_cast<double>((picture.pixelWidth() - side) / 2),
            static_cast<double>((picture.pixelHeight() - side) / 2), static_cast<double>(side),
            static_cast<double>(side)};
}

// The kept square, no wider than the screen in pixels: a photo of many megapixels is scaled down, as
// the phone does, so that what the application stores stays small.
std::shared_ptr<graphics::Image> editedSquare(const graphics::Image& picture) {
    auto square = picture.squareCropped();
    const auto& screen = Screen::main();
    // A 375-point screen at scale 3 gives 1125, so that 3024-pixel square is resized to 1125 ×
    // 1125; a zero width leaves it unscaled.
    int largest = static_cast<int>(std::lround(screen.bounds().width() * screen.scale()));
    if (largest > 0 && square->pixelWidth() > largest)
        return square->resized(largest, largest);
    return square;
}

} // namespace

std::shared_ptr<ImagePickerController> ImagePickerController::create() {
    auto picker = std::shared_ptr<ImagePickerController>(new ImagePickerController());
    // The object must already be owned by a shared_ptr here, because showSource passes self() to
    // the root screen.
    picker->showSource();
    return picker;
}

std::shared_ptr<ImagePickerController> ImagePickerController::self() {
    return std::static_pointer_cast<ImagePickerController>(shared_from_this());
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType sourceType) {
    auto source = PhotoSource::shared();
    if (!source)
        return false;
    if (sourceType == ImagePickerControllerSourceType::Camera)
        return source->isCameraAvailable();
    return source->isPhotoLibraryAvailable();
}

void ImagePickerController::setSourceType(ImagePickerControllerSourceType sourceType) {
    // Availability is checked before the equality test, so even re-setting the current source
    // throws when it is unavailable.
    if (!isSourceTypeAvailable(sourceType))
        throw std::invalid_argument(sourceType == ImagePickerControllerSourceType::Camera
                                        ? "the camera is not available on this device"
                                        : "the photo library is not available on this device");
    if (sourceType == m_sourceType)
        return;
    m_sourceType = sourceType;
    showSource();
}

void ImagePickerController::showSource() {
    std::shared_ptr<ViewController> root;
    if (m_sourceType == ImagePickerControllerSourceType::Camera)
        root = ImagePickerCameraViewController::create(self());
    else
        root = ImagePickerLibraryViewController::create(self());
    // The whole stack is replaced by the new root; the camera screen draws its own buttons, so the
    // bar is hidden for it.
    setNavigationBarHidden(m_sourceType == ImagePickerControllerSourceType::Camera);
    setViewControllers({root});
}

void ImagePickerController::pictureTaken(const std::shared_ptr<graphics::Image>& picture,
                                         const std::string& photoName) {
    if (!picture)
        return;
    if (!m_allowsEditing) {
        pictureAccepted(picture, photoName);
        return;
    }
    // The edit screen picks its button titles from this flag.
    bool fromCamera = m_sourceType == ImagePickerControllerSourceType::Camera;
    pushViewControllerAnimated(ImagePickerEditViewController::create(self(), picture, photoName, fromCamera),
                               true);
}

void ImagePickerController::pictureAccepted(const std::shared_ptr<graphics::Image>& picture,
                                            const std::string& photoName) {
    if (!picture)
        return;
    ImagePickerMediaInfo info;
    info.originalImage = picture;
    info.photoName = photoName;
    if (m_allowsEditing) {
        info.cropRect = centredSquare(*picture);
        info.editedImage = editedSquare(*picture);
    }
    // The local reference keeps the picker alive while the delegate runs, since a delegate may
    // dismiss and release it.
    auto picker = self();
    if (auto delegate = this->delegate())
        delegate->imagePickerControllerDidFinishPickingMediaWithInfo(picker, info);
    else
        dismissViewControllerAnimatedCompletion(true, nullptr);
}

void ImagePickerController::cancel() {
    auto picker = self();
    if (auto delegate = this->delegate())
        delegate->imagePickerControllerDidCancel(picker);
    else
        dismissViewControllerAnimatedCompletion(true, nullptr);
}

} // namespace ui
