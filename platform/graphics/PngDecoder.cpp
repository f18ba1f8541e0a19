#include "graphics/PngDecoder.h"

#include "graphics/PictureInput.h"
#include "graphics/SurfaceBuilder.h"

#include <png.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace graphics {

namespace {

// Ancillary chunks are skipped rather than kept, but a stream can still carry many of them: these bound
// what libpng keeps and allocates for them.
constexpr png_uint_32 MaximumCachedChunks = 128;
constexpr png_alloc_size_t MaximumChunkBytes = 1024 * 1024;

// libpng reports errors by longjmp, so everything its callbacks touch is plain data.
struct PngSource {
    PictureInput* input = nullptr;
    char failure[200] = {};
};

void readFromInput(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (source->input->read(out, length) != length)
        png_error(png, "the data ends before the picture does");
}

[[noreturn]] void failDecoding(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->failure, sizeof source->failure, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The steps that can fail, each under its own setjmp and with nothing in its frame that has a
// destructor. A step that failed leaves the reason in the source.

bool limitWork(png_structp png, png_uint_32 maximumSide) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, maximumSide, maximumSide);
    png_set_chunk_cache_max(png, MaximumCachedChunks);
    png_set_chunk_malloc_max(png, MaximumChunkBytes);
    // Colour profiles, text and the like change nothing that is drawn; transparency is kept.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    return true;
}

bool readInfo(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Every picture comes out as 8-bit RGBA rows; interlaced ones pass by pass.
bool askForRgbaRows(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return true;
}

bool readRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    return true;
}

// The reader and its info, released however the decode ends.
class PngReader {
public:
    explicit PngReader(PngSource& source) {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failDecoding, ignoreWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (m_info)
            png_set_read_fn(m_png, &source, readFromInput);
    }
    ~PngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool isValid() const { return m_info != nullptr; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

std::uint32_t bigEndianAt(std::span<const std::uint8_t> data, std::size_t offset) {
    return (std::uint32_t{data[offset]} << 24) | (std::uint32_t{data[offset + 1]} << 16) |
           (std::uint32_t{data[offset + 2]} << 8) | data[offset + 3];
}

// What the header chunk, which a PNG stream must start with, says of the picture.
struct PngHeader {
    PixelSize size;
    // The bytes of the rows as they inflate, each with its filter byte, or as they are widened to 8-bit
    // RGBA when that is more: every pixel passes through libpng's transforms and the surface builder.
    std::int64_t rowBytes = 0;
};

int channelsOf(std::uint8_t colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// None when the data does not start so; libpng then says what is wrong.
std::optional<PngHeader> readHeader(PictureInput& input) {
    static constexpr std::size_t TypeAt = 12, WidthAt = 16, HeightAt = 20, DepthAt = 24, ColourTypeAt = 25,
                                 End = 26;
    auto data = input.peek(End);
    if (data.size() < End || std::memcmp(data.data() + TypeAt, "IHDR", 4) != 0)
        return std::nullopt;
    auto width = bigEndianAt(data, WidthAt), height = bigEndianAt(data, HeightAt);
    PngHeader header;
    header.size = {static_cast<int>(std::min<std::uint32_t>(width, INT_MAX)),
                   static_cast<int>(std::min<std::uint32_t>(height, INT_MAX))};
    // Below 2^42 bits a row, whatever the header claims; the product with the rows may not fit.
    std::int64_t rowBits = std::int64_t{width} * channelsOf(data[ColourTypeAt]) * data[DepthAt];
    std::int64_t row = 1 + std::max((rowBits + 7) / 8, std::int64_t{width} * 4);
    bool fits = height == 0 || row <= std::numeric_limits<std::int64_t>::max() / height;
    header.rowBytes = fits ? std::int64_t{height} * row : std::numeric_limits<std::int64_t>::max();
    return header;
}

} // namespace

cairo_surface_t* PngDecoder::decode(PictureInput& input, const DecodeLimits& limits, std::string& failure) {
    // Checked before libpng allocates anything for the picture; libpng checks the sides again.
    if (auto header = readHeader(input)) {
        if (!limits.allows(header->size)) {
            failure = DecodeLimits::refusalOf(header->size);
            return nullptr;
        }
        // The rows' bytes are the work of inflating, unfiltering and widening them, whatever size they are
        // shown at.
        if (limits.maximumRowBytes > 0 && header->rowBytes > limits.maximumRowBytes) {
            failure = DecodeLimits::refusalOf(header->size,
                                              "(" + std::to_string(header->rowBytes / 1024) + " KB of rows)");
            return nullptr;
        }
    }
    PngSource source;
    source.input = &input;
    PngReader reader(source);
    if (!reader.isValid()) {
        failure = "no memory for the PNG reader";
        return nullptr;
    }
    png_structp png = reader.png();
    png_infop info = reader.info();
    auto decodingFailed = [&source, &failure] {
        failure = std::string("cannot decode the PNG picture (") + source.failure + ")";
        return nullptr;
    };

    if (!limitWork(png, static_cast<png_uint_32>(limits.maximumSide)) || !readInfo(png, info))
        return decodingFailed();
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    if (!askForRgbaRows(png, info))
        return decodingFailed();
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        failure = "cannot decode the PNG picture (unexpected row layout)";
        return nullptr;
    }

    PixelSize sourceSize{static_cast<int>(width), static_cast<int>(height)};
    SurfaceBuilder builder(sourceSize, limits.decodedSize(sourceSize));
    if (!builder.isValid()) {
        failure = "no memory for the picture";
        return nullptr;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
    // Without libpng's own interlace handling, an interlaced picture arrives as seven smaller pictures,
    // each pixel of which stands at a known place; so no pass needs the whole picture in memory.
    int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    for (int pass = 0; pass < passes; ++pass) {
        png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        if (rows == 0 || columns == 0)
            continue;
        for (png_uint_32 r = 0; r < rows; ++r) {
            if (!readRow(png, row.data()))
                return decodingFailed();
            png_uint_32 y = interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
            int first = interlaced ? PNG_PASS_START_COL(pass) : 0;
            int step = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
            builder.addPixels(static_cast<int>(y), row.data(), static_cast<int>(columns), first, step);
        }
    }
    return builder.takeSurface();
}

} // namespace graphics
