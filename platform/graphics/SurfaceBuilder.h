#pragma once

#include "graphics/DecodeLimits.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace graphics {

// Gathers a decoder's rows (straight RGBA, 8 bits a channel) into a premultiplied ARGB32 Cairo surface
// of the size wanted. A smaller surface gets, in each of its pixels, the average of the source pixels
// that fall in it, so a large picture is never held whole at its own size.
class SurfaceBuilder {
public:
    // `size` is clamped to the source's; a source pixel never counts in more than one surface pixel.
    SurfaceBuilder(PixelSize source, PixelSize size);
    ~SurfaceBuilder();
    SurfaceBuilder(const SurfaceBuilder&) = delete;
    SurfaceBuilder& operator=(const SurfaceBuilder&) = delete;

    // False when the surface could not be allocated.
    bool isValid() const { return m_surface != nullptr; }
    // `count` pixels of source row y, standing in columns first, first + step, first + 2 step ...: a whole
    // row, or one pass of an interlaced picture. Pixels outside the source are ignored.
    void addPixels(int y, const std::uint8_t* rgba, int count, int first = 0, int step = 1);
    // The finished surface, now the caller's; nullptr when it could not be allocated.
    cairo_surface_t* takeSurface();

private:
    bool isShrinking() const { return !m_cellOfColumn.empty(); }
    void copyPixels(int y, const std::uint8_t* rgba, int count, int first, int step);
    void sumPixels(int y, const std::uint8_t* rgba, int count, int first, int step);
    void writeAverages();

    PixelSize m_source;
    PixelSize m_size;
    cairo_surface_t* m_surface = nullptr;
    // Only when shrinking: the surface pixel each source column and row falls in, how many source
    // columns and rows each surface pixel takes, and the premultiplied sums, four to a surface pixel.
    std::vector<int> m_cellOfColumn;
    std::vector<int> m_cellOfRow;
    std::vector<std::uint32_t> m_columnsInCell;
    std::vector<std::uint32_t> m_rowsInCell;
    std::vector<std::uint32_t> m_sums;
};

} // namespace graphics
