/*
 * Generates test pictures as encoded bytes in memory: PNGs through libpng, JPEGs through libjpeg,
 * one cairo-drawn PNG, and hand-built byte streams. Most pictures share one pattern, the left half
 * Warm and the right half Cool, with the lower half at LowerAlpha where the form has alpha. Each
 * public maker fills a job (size, form and, for PNG, a row function with an opaque context) and
 * hands it to writePngJob or writeJpegJob, which run the library inside a setjmp frame and throw
 * when it fails. repeatingLastScan and paddedPng then edit finished files to make many-scan JPEGs
 * and oversized PNGs.
 */
#include "TestPictures.h"

#include "graphics/Image.h"

#include <cairo.h>

#include <png.h>
#include <zlib.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

namespace {

bool isLeft(int x, int width) {
    // Integer halves: with width 5, columns 0 and 1 are left and 2 to 4 are not.
    return x < width / 2;
}

bool isLower(int y, int height) {
    // With height 5, rows 2 to 4 are the lower half; an odd middle row counts as lower.
    return y >= height / 2;
}

// --- PNG ---

struct PngSink {
    TestPictures::Data* out;
};

void appendPngBytes(png_structp png, png_bytep bytes, size_t length) {
    // The io pointer is the PngSink given to png_set_write_fn, so the encoded bytes go to the
    // job's output vector.
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->out->insert(sink->out->end(), bytes, bytes + length);
}

// Writing to memory has nothing to flush.
void flushNothing(png_structp) {}

struct PngForm {
    int colorType;
    int bitDepth;
    bool interlaced;
};

// Every form is 8 bits per sample except Rgba16Bit; both palette forms share a colour type and
// differ only in the transparency chunk added later.
PngForm formOf(TestPictures::Png form) {
    using enum TestPictures::Png;
    switch (form) {
    case Rgba:
        return {PNG_COLOR_TYPE_RGBA, 8, false};
    case Rgb:
        return {PNG_COLOR_TYPE_RGB, 8, false};
    case Grey:
        return {PNG_COLOR_TYPE_GRAY, 8, false};
    case GreyAlpha:
        return {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false};
    case Palette:
    case PaletteWithTransparency:
        return {PNG_COLOR_TYPE_PALETTE, 8, false};
    case Rgba16Bit:
        return {PNG_COLOR_TYPE_RGBA, 16, false};
    case Interlaced:
        return {PNG_COLOR_TYPE_RGBA, 8, true};
    }
    // Reached only for a value outside the enumeration; it falls back to plain RGBA.
    return {PNG_COLOR_TYPE_RGBA, 8, false};
}

// One row of the pattern in the form's own layout.
std::vector<png_byte> patternRow(TestPictures::Png form, int y, int width, int height) {
    using enum TestPictures::Png;
    std::vector<png_byte> row;
    bool lower = isLower(y, height);
    for (int x = 0; x < width; ++x) {
        bool left = isLeft(x, width);
        const std::uint8_t* colour = left ? TestPictures::Warm : TestPictures::Cool;
        std::uint8_t grey = left ? TestPictures::WarmGrey : TestPictures::CoolGrey;
        std::uint8_t alpha = lower ? TestPictures::LowerAlpha : 255;
        switch (form) {
        case Rgba:
        case Interlaced:
            row.insert(row.end(), {colour[0], colour[1], colour[2], alpha});
            break;
        case Rgb:
            row.insert(row.end(), {colour[0], colour[1], colour[2]});
            break;
        case Grey:
            row.push_back(grey);
            break;
        case GreyAlpha:
            row.insert(row.end(), {grey, alpha});
            break;
        case Palette:
            // Indices 0 and 1 pick the opaque Warm and Cool palette entries, so this form has no
            // lower-half transparency.
            row.push_back(left ? 0 : 1);
            break;
        case PaletteWithTransparency:
            // Adding 2 in the lower half picks the entries made translucent: the lower left pixel
            // gets index 2, Warm at LowerAlpha.
            row.push_back(static_cast<png_byte>((left ? 0 : 1) + (lower ? 2 : 0)));
            break;
        case Rgba16Bit:
            // Each 8-bit value is written into both bytes of its 16-bit sample.
            for (std::uint8_t value : {colour[0], colour[1], colour[2], alpha})
                row.insert(row.end(), {value, value});
            break;
        }
    }
    return row;
}

struct PngWriteJob {
    int width;
    int height;
    PngForm form;
    int compression;
    bool transparentPalette;
    // Called once per row and pass with the context below; it may return more bytes than the row
    // holds, and the surplus is cut off.
    std::vector<png_byte> (*rowAt)(const void* context, int y);
    const void* context;
};

// libpng reports errors by longjmp: nothing with a destructor lives in this frame.
bool runPngWrite(png_structp png, png_infop info, const PngWriteJob* job, png_bytep row, int rowBytes) {
    // A libpng error jumps back here, and the write reports false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height),
                 job->form.bitDepth, job->form.colorType,
                 job->form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job->form.colorType == PNG_COLOR_TYPE_PALETTE) {
        // Entries 2 and 3 repeat the two colours so the transparency chunk can give them their own
        // alpha.
        png_color palette[4] = {{TestPictures::Warm[0], TestPictures::Warm[1], TestPictures::Warm[2]},
                                {TestPictures::Cool[0], TestPictures::Cool[1], TestPictures::Cool[2]},
                                {TestPictures::Warm[0], TestPictures::Warm[1], TestPictures::Warm[2]},
                                {TestPictures::Cool[0], TestPictures::Cool[1], TestPictures::Cool[2]}};
        png_set_PLTE(png, info, palette, 4);
        if (job->transparentPalette) {
            png_byte alphas[4] = {255, 255, TestPictures::LowerAlpha, TestPictures::LowerAlpha};
            png_set_tRNS(png, info, alphas, 4, nullptr);
        }
    }
    png_set_compression_level(png, job->compression);
    png_write_info(png, info);
    // One pass for plain pictures, seven for Adam7; every pass is fed every row and libpng picks
    // out that pass's pixels.
    int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < job->height; ++y) {
            auto bytes = job->rowAt(job->context, y);
            // At most rowBytes are copied into the shared row buffer.
            std::copy(bytes.begin(), bytes.begin() + std::min<std::ptrdiff_t>(rowBytes, std::ssize(bytes)),
                      row);
            png_write_row(png, row);
        }
    }
    png_write_end(png, info);
    return true;
}

[[noreturn]] void failPng(png_structp png, png_const_charp) {
    // A libpng error handler must not return, so it jumps to the setjmp in runPngWrite.
    png_longjmp(png, 1);
}

TestPictures::Data writePngJob(const PngWriteJob& job) {
    TestPictures::Data out;
    PngSink sink{&out};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, nullptr);
    // No info struct is made without a write struct, so a null info covers both failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
        throw std::runtime_error("libpng cannot start writing");
    png_set_write_fn(png, &sink, appendPngBytes, flushNothing);
    // Palette and grey forms carry one sample per pixel.
    int channels = job.form.colorType == PNG_COLOR_TYPE_RGBA         ? 4
                   : job.form.colorType == PNG_COLOR_TYPE_RGB        ? 3
                   : job.form.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                     : 1;
    // Rounded up to whole bytes: a 3-pixel 1-bit grey row takes (3 + 7) / 8 = 1 byte, a 10-pixel
    // 16-bit RGBA row 80.
    int rowBytes = (job.width * channels * job.form.bitDepth + 7) / 8;
    std::vector<png_byte> row(static_cast<std::size_t>(rowBytes));
    bool written = runPngWrite(png, info, &job, row.data(), rowBytes);
    // The structs are destroyed before any throw, on success and failure alike.
    png_destroy_write_struct(&png, &info);
    if (!written)
        throw std::runtime_error("libpng refused to write the test picture");
    return out;
}

// --- JPEG ---

struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void failJpeg(j_common_ptr info) {
    // The jpeg_error_mgr is the first member of JpegFailure, so the err pointer also reaches the
    // jump buffer beside it.
    std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

struct JpegWriteJob {
    int width;
    int height;
    TestPictures::Jpeg form;
    // A grey progressive picture in this scan script when not empty.
    std::vector<jpeg_scan_info> script;
    bool arithmetic = false;
    // Huffman tables fitted to the picture, as the smallest files have them.
    bool fittedTables = false;
    bool photo = false;
};

// One row of the pattern, or of a photo's gradients and grain, in the job's components.
void jpegRow(const JpegWriteJob& job, int components, int y, JSAMPROW row) {
    for (int x = 0; x < job.width; ++x) {
        JSAMPLE* pixel = row + x * components;
        if (job.photo) {
            // A fixed hash of the pixel position: the grain is the same on every run, and its top
            // 3 bits give noise from -4 to 3.
            std::uint32_t grain = static_cast<std::uint32_t>(x * 7919 + y * 104729) * 2654435761u;
            int noise = static_cast<int>(grain >> 29) - 4;
            double t = static_cast<double>(y) / job.height, u = static_cast<double>(x) / job.width;
            // Smooth gradients across the picture, each channel clamped after the noise is added.
            double values[3] = {90 + 120 * t, 140 - 60 * u, 200 - 80 * std::sin((t + u) * 3)};
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<JSAMPLE>(std::clamp(static_cast<int>(values[c]) + noise, 0, 255));
            continue;
        }
        bool left = isLeft(x, job.width);
        const std::uint8_t* colour = left ? TestPictures::Warm : TestPictures::Cool;
        if (components == 1) {
            pixel[0] = left ? TestPictures::WarmGrey : TestPictures::CoolGrey;
            continue;
        }
        // Inverted CMYK with full black gives the colour back as Adobe's files are read.
        for (int c = 0; c < 3; ++c)
            pixel[c] = colour[c];
        // The fourth component is only filled for CMYK.
        if (components == 4)
            pixel[3] = 255;
    }
}

// libjpeg reports errors by longjmp: nothing with a destructor lives in this frame. The rows are the
// caller's.
bool runJpegWrite(jpeg_compress_struct* info, const JpegWriteJob* job, unsigned char** out,
                  unsigned long* size, JSAMPROW row) {
    // A libjpeg error jumps back here through failJpeg, and the write reports false.
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    jpeg_create_compress(info);
    jpeg_mem_dest(info, out, size);
    info->image_width = static_cast<JDIMENSION>(job->width);
    info->image_height = static_cast<JDIMENSION>(job->height);
    // A scan script names only component 0, so any picture with one is written in grey.
    bool grey = job->form == TestPictures::Jpeg::Grey || !job->script.empty();
    bool cmyk = job->form == TestPictures::Jpeg::Cmyk;
    info->input_components = grey ? 1 : cmyk ? 4 : 3;
    info->in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(info, 90, TRUE);
    if (job->form == TestPictures::Jpeg::Progressive)
        jpeg_simple_progression(info);
    if (!job->script.empty()) {
        // libjpeg reads the script from the job's vector, which must outlive the compression.
        info->scan_info = job->script.data();
        info->num_scans = static_cast<int>(job->script.size());
    }
    info->arith_code = job->arithmetic ? TRUE : FALSE;
    // Fitted Huffman tables mean nothing under arithmetic coding, so they are asked for only
    // without it.
    info->optimize_coding = job->fittedTables && !job->arithmetic ? TRUE : FALSE;
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        // next_scanline is the row libjpeg expects next, so rows are made one at a time in order.
        jpegRow(*job, info->input_components, static_cast<int>(info->next_scanline), row);
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

TestPictures::Data writeJpegJob(const JpegWriteJob& job) {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failJpeg;
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Sized for four components, the most any form uses, so one buffer fits every form.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(job.width) * 4);
    bool written = runJpegWrite(&info, &job, &out, &size, row.data());
    // jpeg_mem_dest allocated the output; its size is trusted only after a finished write.
    TestPictures::Data data(out, out + (written ? size : 0));
    jpeg_destroy_compress(&info);
    // The memory destination's buffer is released with free, after its bytes were copied.
    std::free(out);
    if (!written)
        throw std::runtime_error("libjpeg refused to write the test picture");
    return data;
}

// A DC scan, then each AC coefficient first at its top bit and refined bit by bit.
std::vector<jpeg_scan_info> singleCoefficientScript(int scans) {
    std::vector<jpeg_scan_info> script;
    // The DC scan codes the DC coefficient at full precision.
    script.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int k = 1; k <= 63 && std::ssize(script) < scans; ++k) {
        // A first scan for coefficient k with the point transform 10, then one refinement per bit,
        // 11 scans per coefficient.
        script.push_back({1, {0, 0, 0, 0}, k, k, 0, 10});
        for (int bit = 10; bit > 0 && std::ssize(script) < scans; --bit)
            script.push_back({1, {0, 0, 0, 0}, k, k, bit, bit - 1});
    }
    // Up to 1 + 63 × 11 = 694 scans fit; asking for 4 gives the DC scan, coefficient 1 at bit 10,
    // and its refinements to bits 9 and 8.
    if (scans > std::ssize(script))
        throw std::runtime_error("a JPEG holds at most that many scans of one grey component");
    return script;
}

// The data again with its last scan sent `repeats` more times: a decoder takes each copy as a scan.
TestPictures::Data repeatingLastScan(const TestPictures::Data& picture, int repeats) {
    // The last scan runs from its start-of-scan marker to the end-of-image marker.
    std::size_t lastScan = 0;
    // JPEG stuffs a zero after each 0xff inside coded data, so the last 0xff 0xda pair found is
    // the last scan's marker.
    for (std::size_t i = 0; i + 1 < picture.size(); ++i)
        if (picture[i] == 0xff && picture[i + 1] == 0xda)
            lastScan = i;
    // The copy starts at the marker and stops before the final two bytes, which the file is taken
    // to end with.
    TestPictures::Data scan(picture.begin() + static_cast<std::ptrdiff_t>(lastScan), picture.end() - 2);
    TestPictures::Data out(picture.begin(), picture.end() - 2);
    out.reserve(out.size() + scan.size() * static_cast<std::size_t>(std::max(repeats, 0)));
    for (int i = 0; i < repeats; ++i)
        out.insert(out.end(), scan.begin(), scan.end());
    // The end-of-image marker goes back after the copies.
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

void putBigEndian(TestPictures::Data& out, std::uint32_t value) {
    // Most significant byte first: 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

TestPictures::Data TestPictures::png(Png form, int width, int height) {
    // The row function is a plain function pointer, so the captureless lambda reaches the form and
    // size through this local context.
    struct Context {
        Png form;
        int width;
        int height;
    } context{form, width, height};
    PngWriteJob job{width,
                    height,
                    formOf(form),
                    6,
                    form == Png::PaletteWithTransparency,
                    [](const void* c, int y) {
                        auto* context = static_cast<const Context*>(c);
                        return patternRow(context->form, y, context->width, context->height);
                    },
                    &context};
    return writePngJob(job);
}

TestPictures::Data TestPictures::flatPng(int width, int height) {
    struct Context {
        int width;
    } context{width};
    PngWriteJob job{width,
                    height,
                    {PNG_COLOR_TYPE_RGBA, 8, false},
                    9,
                    false,
                    [](const void* c, int) {
                        auto* context = static_cast<const Context*>(c);
                        // Every sample, alpha included, is the same byte, leaving a uniform
                        // picture that compresses at level 9.
                        return std::vector<png_byte>(static_cast<std::size_t>(context->width) * 4, 0x80);
                    },
                    &context};
    return writePngJob(job);
}

TestPictures::Data TestPictures::flatOneBitPng(int width, int height) {
    struct Context {
        int width;
    } context{width};
    PngWriteJob job{width,
                    height,
                    {PNG_COLOR_TYPE_GRAY, 1, false},
                    6,
                    false,
                    [](const void* c, int) {
                        auto* context = static_cast<const Context*>(c);
                        // One bit per pixel, rounded up to whole bytes, all zero.
                        return std::vector<png_byte>(static_cast<std::size_t>((context->width + 7) / 8), 0);
                    },
                    &context};
    return writePngJob(job);
}

TestPictures::Data TestPictures::jpeg(Jpeg form, int width, int height) {
    // An empty script leaves the form's own scan layout.
    return writeJpegJob({width, height, form, {}});
}

TestPictures::Data TestPictures::jpegInScans(int width, int height, int scans) {
    return writeJpegJob({width, height, Jpeg::Grey, singleCoefficientScript(scans)});
}

TestPictures::Data TestPictures::jpegRefiningFullBand(int side, int scans, JpegCoding coding) {
    // The DC, all AC coefficients but their lowest bit, then that bit: the last scan refines the whole
    // band and is the one sent again.
    std::vector<jpeg_scan_info> script{
        {1, {0, 0, 0, 0}, 0, 0, 0, 0}, {1, {0, 0, 0, 0}, 1, 63, 0, 1}, {1, {0, 0, 0, 0}, 1, 63, 1, 0}};
    JpegWriteJob job{side, side, Jpeg::Grey, script, coding == JpegCoding::Arithmetic, true};
    // The file holds 3 scans, so scans = 10 adds 7 copies of the last one; fewer than 3 adds none.
    return repeatingLastScan(writeJpegJob(job), std::max(scans - 3, 0));
}

TestPictures::Data TestPictures::photoLikeJpeg(int width, int height) {
    JpegWriteJob job{width, height, Jpeg::Baseline, {}};
    job.photo = true;
    return writeJpegJob(job);
}

TestPictures::Data TestPictures::pngHeaderClaiming(std::uint32_t width, std::uint32_t height,
                                                   std::uint8_t bitDepth, std::uint8_t colourType) {
    // The eight-byte PNG signature.
    Data out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The header chunk's data is always 13 bytes.
    putBigEndian(out, 13);
    std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    putBigEndian(out, width);
    putBigEndian(out, height);
    // Compression, filter and interlace methods are all 0; width, height, depth and colour type go
    // in unchecked, so the header can claim any picture.
    out.insert(out.end(), {bitDepth, colourType, 0, 0, 0});
    // The checksum covers the chunk type and data, not the length, which is why it starts at
    // typeAt.
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
    // The stream ends after the header chunk, with no image data or end chunk.
    return out;
}

TestPictures::Data TestPictures::jpegRepeatingLastScan(int side, int scans) {
    // jpegInScans gives 2 scans, so scans = 5 repeats the last one 3 more times.
    return repeatingLastScan(jpegInScans(side, side, 2), std::max(scans - 2, 0));
}

TestPictures::Data TestPictures::grainyPng(int width, int height, int bitDepth, int grainBits,
                                           int rowsAlike) {
    struct Context {
        int width;
        int height;
        int bytesPerSample;
        int grainBits;
        int rowsAlike;
    } context{width, height, bitDepth / 8, grainBits, std::max(rowsAlike, 1)};
    PngWriteJob job{
        width,
        height,
        {PNG_COLOR_TYPE_RGBA, bitDepth, false},
        6,
        false,
        [](const void* c, int y) {
            auto* context = static_cast<const Context*>(c);
            int bits = context->bytesPerSample * 8;
            // The low grainBits of each sample are replaced by generator bits: with 2, a shade of
            // 200 keeps its upper six bits and takes two random ones.
            std::uint32_t grainMask = (1u << context->grainBits) - 1;
            std::vector<png_byte> row;
            row.reserve(static_cast<std::size_t>(context->width) * 4 * context->bytesPerSample);
            int band = y / context->rowsAlike;
            // Rows in one band share the seed and the t value, so rowsAlike = 4 makes rows 0 to 3
            // identical.
            std::uint32_t grain = static_cast<std::uint32_t>(band) * 2654435761u + 12345;
            double t = static_cast<double>(band * context->rowsAlike) / context->height;
            for (int x = 0; x < context->width; ++x) {
                double u = static_cast<double>(x) / context->width;
                double shades[4] = {0.35 + 0.4 * t, 0.55 - 0.2 * u, 0.75 - 0.3 * std::sin((t + u) * 3), 1};
                for (double shade : shades) {
                    // A linear congruential step per sample; bits 16 and up feed the grain.
                    grain = grain * 1664525u + 1013904223u;
                    // At 16 bits, both bytes of a sample carry the 8-bit shade, as in a widened 8-bit
                    // picture.
                    auto value = static_cast<std::uint32_t>(shade * 255) * (bits == 16 ? 257 : 1);
                    value = (value & ~grainMask) | ((grain >> 16) & grainMask);
                    // Written most significant byte first, one byte at 8 bits and two at 16.
                    for (int shift = bits - 8; shift >= 0; shift -= 8)
                        row.push_back(static_cast<png_byte>(value >> shift));
                }
            }
            return row;
        },
        &context};
    return writePngJob(job);
}

TestPictures::Data TestPictures::paddedPng(const Data& png, std::size_t totalBytes) {
    // After the signature and the header chunk (25 bytes with its length and checksum).
    constexpr std::size_t HeaderEnd = 8 + 25;
    // Below libpng's bound on one chunk's size.
    constexpr std::size_t MaximumPadding = 900 * 1024;
    Data out(png.begin(), png.begin() + HeaderEnd);
    // A PNG already at or above totalBytes gets no padding.
    std::size_t padding = totalBytes > png.size() ? totalBytes - png.size() : 0;
    // Each chunk costs 12 bytes beyond its data (length, type, checksum); 100 bytes to add gives
    // one chunk with 88 bytes of data. A remainder under 12 is left out, so the result can fall up
    // to 11 bytes short.
    while (padding >= 12) {
        std::size_t length = std::min(padding - 12, MaximumPadding);
        putBigEndian(out, static_cast<std::uint32_t>(length));
        std::size_t typeAt = out.size();
        // The lowercase first letter marks the chunk as ancillary, so a decoder may skip it.
        out.insert(out.end(), {'p', 'a', 'D', 'd'});
        out.resize(out.size() + length, 0x5a);
        putBigEndian(out, static_cast<std::uint32_t>(
                              crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
        padding -= length + 12;
    }
    // The padding sits between the header and the rest of the file.
    out.insert(out.end(), png.begin() + HeaderEnd, png.end());
    return out;
}

TestPictures::Data TestPictures::photoLikePng() {
    constexpr int Side = 750;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Side, Side);
    // Cairo needs a flush before its pixels are touched directly, and mark_dirty after.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint32_t grain = 12345;
    for (int y = 0; y < Side; ++y) {
        // Rows are stride bytes apart, which may be more than 4 × Side.
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < Side; ++x) {
            grain = grain * 1664525u + 1013904223u;
            // The top 4 bits of the generator give noise from -8 to 7.
            int noise = static_cast<int>(grain >> 28) - 8;
            auto channel = [noise](double value) {
                return static_cast<std::uint32_t>(std::clamp(static_cast<int>(value) + noise, 0, 255));
            };
            double t = static_cast<double>(y) / Side, u = static_cast<double>(x) / Side;
            // Each pixel is one 32-bit word with alpha in the top byte, fully opaque.
            row[x] = 0xff000000u | channel(90 + 120 * t) << 16 | channel(140 - 60 * u) << 8 |
                     channel(200 - 80 * std::sin((t + u) * 3));
        }
    }
    cairo_surface_mark_dirty(surface);
    auto image = graphics::Image::adoptSurface(surface, 1);
    // Empty data when no image could be made from the surface.
    return image ? image->pngData() : Data{};
}
