/*
 * Builds the surface in one of two modes, chosen once by the constructor: when the fitted size
 * equals the source, addPixels premultiplies each pixel straight into the surface; otherwise it
 * adds premultiplied values into per-cell sums, and takeSurface turns those into averages before
 * handing the surface over. Rows may arrive in any order and in interlaced passes, because each
 * pixel's cell is looked up from tables made once. takeSurface should be called once, after all
 * rows.
 */
#include "graphics/SurfaceBuilder.h"

#include <algorithm>
#include <utility>

namespace graphics {

namespace {

// A surface pixel averages at most this many source columns and rows, so that its sums of 8-bit values
// fit in 32 bits.
constexpr int MaximumCellSide = 4096;

// Rounds to nearest: component 255 at alpha 128 gives 32767 / 255 = 128.
std::uint32_t premultiplied(std::uint32_t component, std::uint32_t alpha) {
    return (component * alpha + 127) / 255;
}

// The surface pixel that each of `sourceLength` source pixels falls in, and how many fall in each.
void spread(int sourceLength, int length, std::vector<int>& cellOf, std::vector<std::uint32_t>& countIn) {
    cellOf.resize(static_cast<std::size_t>(sourceLength));
    countIn.assign(static_cast<std::size_t>(length), 0);
    for (int i = 0; i < sourceLength; ++i) {
        // The product is taken in 64 bits so that large sides cannot overflow. For 5 source pixels
        // into 2 cells, pixels 0 to 2 go to cell 0 and pixels 3 and 4 to cell 1, counts 3 and 2.
        auto cell = static_cast<int>(static_cast<std::int64_t>(i) * length / sourceLength);
        cellOf[static_cast<std::size_t>(i)] = cell;
        ++countIn[static_cast<std::size_t>(cell)];
    }
}

} // namespace

SurfaceBuilder::SurfaceBuilder(PixelSize source, PixelSize size) : m_source(source) {
    if (source.width <= 0 || source.height <= 0)
        return;
    auto fitted = [](int wanted, int sourceSide) {
        // The fewest cells that keep each cell within MaximumCellSide source pixels: a 10000-pixel
        // side wanted as 1 becomes 3 cells of at most 3334 pixels.
        int fewest = (sourceSide + MaximumCellSide - 1) / MaximumCellSide;
        return std::clamp(wanted, fewest, sourceSide);
    };
    m_size = {fitted(size.width, source.width), fitted(size.height, source.height)};
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_size.width, m_size.height);
    // A failed surface is released and left null, so isValid() is false and every later call does
    // nothing.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        return;
    }
    // Flushed before its data is written directly; takeSurface marks it dirty afterwards.
    cairo_surface_flush(m_surface);
    // No tables are made at full size, so isShrinking() stays false and rows are copied.
    if (m_size == m_source)
        return;
    spread(source.width, m_size.width, m_cellOfColumn, m_columnsInCell);
    spread(source.height, m_size.height, m_cellOfRow, m_rowsInCell);
    m_sums.assign(static_cast<std::size_t>(m_size.width) * static_cast<std::size_t>(m_size.height) * 4, 0);
}

SurfaceBuilder::~SurfaceBuilder() {
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void SurfaceBuilder::addPixels(int y, const std::uint8_t* rgba, int count, int first, int step) {
    if (!m_surface || y < 0 || y >= m_source.height || first < 0 || step < 1 || count <= 0 ||
        first >= m_source.width)
        return;
    // Keeps only the columns inside the row: width 10, first 3, step 4 gives (10 - 3 + 3) / 4 = 2
    // pixels, at columns 3 and 7.
    count = std::min(count, (m_source.width - first + step - 1) / step);
    if (isShrinking())
        sumPixels(y, rgba, count, first, step);
    else
        copyPixels(y, rgba, count, first, step);
}

void SurfaceBuilder::copyPixels(int y, const std::uint8_t* rgba, int count, int first, int step) {
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                            cairo_image_surface_get_stride(m_surface));
    for (int i = 0, x = first; i < count; ++i, x += step, rgba += 4) {
        std::uint32_t alpha = rgba[3];
        row[x] = (alpha << 24) | (premultiplied(rgba[0], alpha) << 16) |
                 (premultiplied(rgba[1], alpha) << 8) | premultiplied(rgba[2], alpha);
    }
}

void SurfaceBuilder::sumPixels(int y, const std::uint8_t* rgba, int count, int first, int step) {
    std::uint32_t* sums = m_sums.data() + static_cast<std::size_t>(m_cellOfRow[static_cast<std::size_t>(y)]) *
                                              static_cast<std::size_t>(m_size.width) * 4;
    for (int i = 0, x = first; i < count; ++i, x += step, rgba += 4) {
        std::uint32_t* cell =
            sums + static_cast<std::size_t>(m_cellOfColumn[static_cast<std::size_t>(x)]) * 4;
        std::uint32_t alpha = rgba[3];
        // Opaque pixels skip the division, since premultiplying by 255 gives back the component.
        if (alpha == 255) {
            cell[0] += rgba[0];
            cell[1] += rgba[1];
            cell[2] += rgba[2];
        } else {
            cell[0] += premultiplied(rgba[0], alpha);
            cell[1] += premultiplied(rgba[1], alpha);
            cell[2] += premultiplied(rgba[2], alpha);
        }
        cell[3] += alpha;
    }
}

void SurfaceBuilder::writeAverages() {
    unsigned char* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    const std::uint32_t* cell = m_sums.data();
    for (int y = 0; y < m_size.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t rows = m_rowsInCell[static_cast<std::size_t>(y)];
        for (int x = 0; x < m_size.width; ++x, cell += 4) {
            // At most MaximumCellSide squared pixels, so the count and the rounded sums stay in 32 bits.
            std::uint64_t pixels =
                static_cast<std::uint64_t>(rows) * m_columnsInCell[static_cast<std::size_t>(x)];
            auto average = [pixels](std::uint32_t sum) {
                // Rounds to nearest, so a cell of 6 pixels summing to 9 gives (9 + 3) / 6 = 2.
                return static_cast<std::uint32_t>((sum + pixels / 2) / pixels);
            };
            row[x] = (average(cell[3]) << 24) | (average(cell[0]) << 16) | (average(cell[1]) << 8) |
                     average(cell[2]);
        }
    }
    // The sums are released once written; only the surface is needed afterwards.
    m_sums.clear();
    m_sums.shrink_to_fit();
}

cairo_surface_t* SurfaceBuilder::takeSurface() {
    if (!m_surface)
        return nullptr;
    if (isShrinking())
        writeAverages();
    // Tells Cairo the pixels were written directly, before the surface leaves this builder.
    cairo_surface_mark_dirty(m_surface);
    // The builder gives up the surface, so its destructor will not destroy it and a second call
    // returns nullptr.
    return std::exchange(m_surface, nullptr);
}

} // namespace graphics
