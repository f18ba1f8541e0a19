#pragma once

namespace ui {

enum class BarStyle { Default, Black };

} // namespace ui
