/*
 * Gives both delegate callbacks the same body, an animated dismissal of the picker passed in; a
 * subclass overriding either one takes over that dismissal.
 */
#include "ui/ImagePickerControllerDelegate.h"

#include "ui/ImagePickerController.h"

namespace ui {

void ImagePickerControllerDelegate::imagePickerControllerDidFinishPickingMediaWithInfo(
    const std::shared_ptr<ImagePickerController>& picker, const ImagePickerMediaInfo&) {
    picker->dismissViewControllerAnimatedCompletion(true, nullptr);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(
    const std::shared_ptr<ImagePickerController>& picker) {
    picker->dismissViewControllerAnimatedCompletion(true, nullptr);
}

} // namespace ui
