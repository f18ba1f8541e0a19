/*
 * Builds and transforms immutable bitmaps held in Cairo ARGB32 image surfaces. Decoding goes
 * through ImageDecoder under DecodeLimits: full-size limits for the application's own data,
 * tighter shared limits plus a fill size for pictures from another phone. The other factories
 * copy, adopt or fill surfaces, and the transforms each draw into a new surface at the same scale.
 * Every Image owns exactly one surface and destroys it in its destructor. Scale converts pixels to
 * points, and a bad scale falls back to 1.
 */
#include "graphics/Image.h"

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "graphics/ImageDecoder.h"
#include "graphics/PictureInput.h"
#include "graphics/PngWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace graphics {

namespace {

// "avatar@2x.png" is drawn at two pixels per point, like the phone's own resources.
double scaleFromFileName(const std::filesystem::path& path) {
    std::string stem = path.stem().string();
    if (stem.ends_with("@3x"))
        return 3;
    if (stem.ends_with("@2x"))
        return 2;
    return 1;
}

double sanitizedScale(double scale) {
    // NaN, infinities, zero and negative scales all become 1, so size() never divides by zero.
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

} // namespace

// Takes ownership of the surface. The pixel size is read once here and never changes afterwards.
Image::Image(cairo_surface_t* surface, double scale)
    : m_surface(surface), m_pixelWidth(cairo_image_surface_get_width(surface)),
      m_pixelHeight(cairo_image_surface_get_height(surface)), m_scale(sanitizedScale(scale)) {}

Image::~Image() {
    cairo_surface_destroy(m_surface);
}

std::shared_ptr<Image> Image::decode(const std::vector<std::uint8_t>& data, double scale) {
    DecodeLimits limits;
    limits.maximumSide = kMaximumSide;
    limits.maximumPixels = kMaximumPixels;
    cairo_surface_t* surface = ImageDecoder::decode(data, limits);
    if (!surface)
        return nullptr;
    return std::shared_ptr<Image>(new Image(surface, scale));
}

std::shared_ptr<Image> Image::decodeToFill(const std::vector<std::uint8_t>& data, Size shown, double scale) {
    PictureInput input(data);
    return decodeSharedToFill(input, shown, scale);
}

std::shared_ptr<Image> Image::decodeToFill(ByteSource& source, Size shown, double scale) {
    PictureInput input(source);
    return decodeSharedToFill(input, shown, scale);
}

std::shared_ptr<Image> Image::decodeSharedToFill(PictureInput& input, Size shown, double scale) {
    scale = sanitizedScale(scale);
    // Converts a side in points to the pixels needed to cover it at this scale, rounded up and
    // capped. For example, 100.3 points at scale 2 gives 201 pixels, and 3000 points at scale 2
    // gives 4096. Non-finite or non-positive sides give 0.
    auto pixels = [scale](double points) {
        if (!std::isfinite(points) || points <= 0)
            return 0;
        return static_cast<int>(std::min(std::ceil(points * scale), static_cast<double>(kMaximumSharedSide)));
    };
    DecodeLimits limits;
    limits.maximumSide = kMaximumSharedSide;
    // The pixel limit is the full square of the maximum side, so only the side limit and the work
    // limits below constrain a shared picture.
    limits.maximumPixels = static_cast<std::int64_t>(kMaximumSharedSide) * kMaximumSharedSide;
    limits.fill = {pixels(shown.width), pixels(shown.height)};
    limits.maximumDecoderMemory = kMaximumSharedDecoderMemory;
    limits.maximumRowBytes = kMaximumSharedRowBytes;
    limits.maximumScanWork = kMaximumSharedScanWork;
    cairo_surface_t* surface = ImageDecoder::decode(input, limits);
    if (!surface)
        return nullptr;
    return std::shared_ptr<Image>(new Image(surface, scale));
}

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path, double scale) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        foundation::Log::format("Image: cannot read %@.", path.string());
        return nullptr;
    }
    // Reads the whole file into memory before decoding, so the decoder's size limits apply only
    // after the read.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(data, scale);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    auto path = foundation::Bundle::main().pathForImageNamed(name);
    if (!path)
        return nullptr;
    // The resource's own file name sets the scale; the name passed in plays no part in it.
    return fromFile(*path, scaleFromFileName(*path));
}

std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* source, double scale) {
    // A null or non-image source gives a 0 × 0 copy, so the result is an empty Image rather than
    // nullptr.
    bool readable = source && cairo_surface_get_type(source) == CAIRO_SURFACE_TYPE_IMAGE;
    int width = readable ? cairo_image_surface_get_width(source) : 0;
    int height = readable ? cairo_image_surface_get_height(source) : 0;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (width > 0 && height > 0) {
        // Flushing makes any pending drawing on the source visible before its bytes are read
        // directly.
        cairo_surface_flush(source);
        // The same format can be copied byte for byte, width × 4 bytes per row. Any other format
        // is converted by painting it with SOURCE below.
        if (cairo_image_surface_get_format(source) == CAIRO_FORMAT_ARGB32) {
            // Row by row: the strides of the two surfaces may differ.
            cairo_surface_flush(copy);
            const unsigned char* from = cairo_image_surface_get_data(source);
            unsigned char* to = cairo_image_surface_get_data(copy);
            int fromStride = cairo_image_surface_get_stride(source),
                toStride = cairo_image_surface_get_stride(copy);
            for (int y = 0; y < height; ++y)
                std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toStride,
                            from + static_cast<std::ptrdiff_t>(y) * fromStride,
                            static_cast<std::size_t>(width) * 4);
            // Tells Cairo the copy's memory was written directly, so later drawing from it sees
            // the new pixels.
            cairo_surface_mark_dirty(copy);
        } else {
            cairo_t* cairo = cairo_create(copy);
            cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cairo, source, 0, 0);
            cairo_paint(cairo);
            cairo_destroy(cairo);
            cairo_surface_flush(copy);
        }
    }
    return std::shared_ptr<Image>(new Image(copy, scale));
}

std::shared_ptr<Image> Image::adoptSurface(cairo_surface_t* surface, double scale) {
    if (!surface)
        return nullptr;
    // A surface that fails these checks is still consumed: it is destroyed here, so the caller
    // must not use it after the call.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return std::shared_ptr<Image>(new Image(surface, scale));
}

std::shared_ptr<Image> Image::filled(int pixelWidth, int pixelHeight, Color color, double scale) {
    // Negative sizes become 0, giving an empty image, and sizes above kMaximumSide are capped to
    // it.
    pixelWidth = std::clamp(pixelWidth, 0, kMaximumSide);
    pixelHeight = std::clamp(pixelHeight, 0, kMaximumSide);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
    // SOURCE stores the colour as given, alpha included, instead of blending it over the new
    // surface's transparent pixels.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    return std::shared_ptr<Image>(new Image(surface, scale));
}

Size Image::size() const {
    // 200 × 100 pixels at scale 2 gives 100 × 50 points.
    return {m_pixelWidth / m_scale, m_pixelHeight / m_scale};
}

Image::Pixel Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_pixelWidth || y >= m_pixelHeight)
        return {};
    const unsigned char* row = cairo_image_surface_get_data(m_surface) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(m_surface);
    // Cairo ARGB32 stores each pixel as one native-endian 32-bit word with alpha in the top byte,
    // so reading a uint32 and shifting works whatever the byte order.
    std::uint32_t argb;
    std::memcpy(&argb, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof argb);
    auto alpha = static_cast<std::uint8_t>(argb >> 24);
    auto unpremultiply = [alpha](std::uint32_t component) {
        if (alpha == 0)
            return std::uint8_t{0};
        // Rounded unpremultiply: a component of 64 at alpha 128 gives (64 × 255 + 64) / 128 = 128.
        // The clamp to 255 covers a stored component that exceeds its alpha.
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (component * 255 + alpha / 2) / alpha));
    };
    return {unpremultiply((argb >> 16) & 0xff), unpremultiply((argb >> 8) & 0xff), unpremultiply(argb & 0xff),
            alpha};
}

std::vector<std::uint8_t> Image::pngData() const {
    if (isEmpty())
        return {};
    auto out = PngWriter::encode(m_surface);
    if (out.empty())
        foundation::Log::write("Image: PNG encoding failed.");
    return out;
}

std::shared_ptr<Image> Image::squareCropped() const {
    // The offsets centre the square using integer halves. For example, 300 × 200 pixels gives side
    // 200, drawn from x = −50 and y = 0. An empty image gives a 0 × 0 surface.
    int side = std::min(m_pixelWidth, m_pixelHeight);
    cairo_surface_t* square = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    if (side > 0) {
        cairo_t* cairo = cairo_create(square);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cairo, m_surface, -(m_pixelWidth - side) / 2, -(m_pixelHeight - side) / 2);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_flush(square);
    }
    return std::shared_ptr<Image>(new Image(square, m_scale));
}

std::shared_ptr<Image> Image::resized(int pixelWidth, int pixelHeight) const {
    // Zero or negative sizes become 1. An empty source leaves the new surface transparent at the
    // requested size.
    pixelWidth = std::max(pixelWidth, 1);
    pixelHeight = std::max(pixelHeight, 1);
    cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight);
    if (!isEmpty()) {
        cairo_t* cairo = cairo_create(result);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        // Maps source pixels onto result pixels; shrinking 400 to 200 wide scales x by 0.5.
        cairo_scale(cairo, static_cast<double>(pixelWidth) / m_pixelWidth,
                    static_cast<double>(pixelHeight) / m_pixelHeight);
        cairo_set_source_surface(cairo, m_surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
        // PAD repeats the edge pixels, so the filter does not blend the border with transparency
        // outside the source.
        cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_flush(result);
    }
    return std::shared_ptr<Image>(new Image(result, m_scale));
}

void Image::drawInRect(cairo_t* cairo, const Rect& rect, double alpha) const {
    if (isEmpty() || rect.isEmpty() || alpha <= 0)
        return;
    cairo_save(cairo);
    cairo_rectangle(cairo, rect.x(), rect.y(), rect.width(), rect.height());
    // The clip is needed because PAD extends the source without end; without it, the paint would
    // cover the whole context.
    cairo_clip(cairo);
    cairo_translate(cairo, rect.x(), rect.y());
    cairo_scale(cairo, rect.width() / m_pixelWidth, rect.height() / m_pixelHeight);
    cairo_set_source_surface(cairo, m_surface, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    // The opacity is capped at 1. Zero or negative opacity already returned above.
    cairo_paint_with_alpha(cairo, std::min(alpha, 1.0));
    cairo_restore(cairo);
}

} // namespace graphics
