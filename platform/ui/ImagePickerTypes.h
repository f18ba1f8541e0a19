/*
 * Enumerations for where the image picker takes pictures from and what its camera captures.
 */
#pragma once

namespace ui {

enum class ImagePickerControllerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

enum class ImagePickerControllerCameraCaptureMode { Photo, Video };

} // namespace ui
