#pragma once

// Pictures that a hostile phone may store as its student's picture, and an ordinary one to set beside
// them, for the benchmarks. Written with libpng and libjpeg; a failure to write one ends the benchmark.

#include "graphics/Image.h"

#include <cairo.h>

#include <png.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace hostile {

using Data = std::vector<std::uint8_t>;

// A picture as the application stores one: 750 pixels a side in the application's own PNG encoding,
// with a photo's soft gradients and grain, which PNG compresses little.
inline Data ordinaryPicture() {
    constexpr int Side = 750;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Side, Side);
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t grain = 12345;
    for (int y = 0; y < Side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < Side; ++x) {
            grain = grain * 1664525u + 1013904223u;
            int noise = static_cast<int>(grain >> 28) - 8;
            auto channel = [noise](double value) {
                return static_cast<std::uint32_t>(std::clamp(static_cast<int>(value) + noise, 0, 255));
            };
            double t = static_cast<double>(y) / Side, u = static_cast<double>(x) / Side;
            row[x] = 0xff000000u | channel(90 + 120 * t) << 16 | channel(140 - 60 * u) << 8 |
                     channel(200 - 80 * std::sin((t + u) * 3));
        }
    }
    cairo_surface_mark_dirty(surface);
    auto image = graphics::Image::adoptSurface(surface, 1);
    return image ? image->pngData() : Data{};
}

inline void appendPngBytes(png_structp png, png_bytep bytes, size_t length) {
    auto* out = static_cast<Data*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

[[noreturn]] inline void failPng(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// libpng reports errors by longjmp: nothing with a destructor lives in this frame.
inline bool writeFlatRows(png_structp png, png_infop info, int width, int height, png_bytep row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row);
    png_write_end(png, info);
    return true;
}

// One flat colour, 8-bit RGBA at libpng's best compression: 6,324 pixels a side in about 169 KB.
inline Data flatPng(int width, int height) {
    Data out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
        throw std::runtime_error("libpng cannot start writing");
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4, 0x80);
    bool written = writeFlatRows(png, info, width, height, row.data());
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw std::runtime_error("libpng refused to write the flat picture");
    return out;
}

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] inline void failJpeg(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

// A grey progressive picture in two scans (DC, then the first AC coefficient); libjpeg reports errors
// by longjmp, so nothing with a destructor lives in this frame.
inline bool writeTwoScans(jpeg_compress_struct* info, int side, unsigned char** out, unsigned long* size,
                          JSAMPROW row, jpeg_scan_info* script) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, out, size);
    info->image_width = static_cast<JDIMENSION>(side);
    info->image_height = static_cast<JDIMENSION>(side);
    info->input_components = 1;
    info->in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(info);
    info->scan_info = script;
    info->num_scans = 2;
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height)
        jpeg_write_scanlines(info, &row, 1);
    jpeg_finish_compress(info);
    return true;
}

// A progressive JPEG whose last scan is sent again and again, `scans` scans in all: every scan makes
// a decoder pass over the whole picture's coefficients.
inline Data jpegOfManyScans(int side, int scans) {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failJpeg;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(side), 128);
    jpeg_scan_info script[2] = {{1, {0, 0, 0, 0}, 0, 0, 0, 0}, {1, {0, 0, 0, 0}, 1, 1, 0, 0}};
    bool written = writeTwoScans(&info, side, &buffer, &size, row.data(), script);
    Data twoScans(buffer, buffer + (written ? size : 0));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    if (!written)
        throw std::runtime_error("libjpeg refused to write the picture");

    // The last scan runs from its start-of-scan marker to the end-of-image marker.
    std::size_t lastScan = 0;
    for (std::size_t i = 0; i + 1 < twoScans.size(); ++i)
        if (twoScans[i] == 0xff && twoScans[i + 1] == 0xda)
            lastScan = i;
    Data scan(twoScans.begin() + static_cast<std::ptrdiff_t>(lastScan), twoScans.end() - 2);
    Data out(twoScans.begin(), twoScans.end() - 2);
    out.reserve(out.size() + scan.size() * static_cast<std::size_t>(scans));
    for (int i = 2; i < scans; ++i)
        out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

} // namespace hostile
