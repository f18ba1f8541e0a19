#pragma once

namespace ui {

// How an image view fits its image into its bounds.
enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, Top, Bottom, Left, Right };

enum class SwipeDirection { Right, Left, Up, Down };

} // namespace ui
