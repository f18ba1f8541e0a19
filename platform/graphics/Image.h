#pragma once

#include "graphics/Color.h"
#include "graphics/Geometry.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace graphics {

class ByteSource;
class PictureInput;

// An immutable bitmap with a scale (pixels per point). Held by shared pointer; safe to share between
// threads once made. The pixels live in a Cairo image surface (premultiplied ARGB) so drawing one is
// a plain paint.
class Image {
public:
    struct Pixel {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        std::uint8_t alpha = 0;
        friend bool operator==(const Pixel&, const Pixel&) = default;
    };

    // Pictures larger than this are refused rather than decoded: a damaged or hostile file must not
    // make the phone allocate gigabytes.
    static constexpr int kMaximumSide = 16384;
    static constexpr std::int64_t kMaximumPixels = 40'000'000;
    // Another phone's picture: well above any the application stores (750 × 750), and small enough
    // that a hostile one costs little.
    static constexpr int kMaximumSharedSide = 4096;
    // The work one such picture may take, a few times that of the application's own: what the JPEG
    // decoder may hold (a progressive 750-pixel picture keeps 1.7 MB of coefficients), the bytes of a
    // PNG's rows (2.2 MB for 750 x 750 RGBA, 4.5 MB at 16 bits), and the work of a JPEG's scans (1 million
    // for a 750-pixel colour picture in one scan; 30 million for a 4,096-pixel camera photo).
    static constexpr std::size_t kMaximumSharedDecoderMemory = 8 * 1024 * 1024;
    static constexpr std::int64_t kMaximumSharedRowBytes = 4608 * 1024;
    static constexpr std::int64_t kMaximumSharedScanWork = 48 * 1000 * 1000;

    // PNG or JPEG data; nullptr when the data is not a picture we can read (logged with the reason).
    static std::shared_ptr<Image> decode(const std::vector<std::uint8_t>& data, double scale = 1);
    // PNG or JPEG data from another phone, for a view of `shown` points that fills itself with it
    // (aspect fill or stretched) on a screen of `scale` pixels a point. Refused (nullptr, logged) when
    // its header claims more than kMaximumSharedSide a side, or its headers more work than the shared
    // limits above allow; otherwise decoded at no more pixels than it takes to cover the view, its
    // proportions kept, and given that scale.
    static std::shared_ptr<Image> decodeToFill(const std::vector<std::uint8_t>& data, Size shown,
                                               double scale);
    // The same, reading the data from the source a chunk at a time as the decoder needs it: a refused
    // picture stops the reading, and no more than a chunk of the data is held at once.
    static std::shared_ptr<Image> decodeToFill(ByteSource& source, Size shown, double scale);
    static std::shared_ptr<Image> fromFile(const std::filesystem::path& path, double scale = 1);
    // An image from the application's resources ("logo", "logo.png", "icon@2x.png" has scale 2);
    // nullptr when missing.
    static std::shared_ptr<Image> named(const std::string& name);
    // Takes a copy of a Cairo image surface's pixels.
    static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale);
    // Takes over an ARGB32 image surface that nothing draws into any more (no copy); nullptr for
    // any other kind of surface, which is then released.
    static std::shared_ptr<Image> adoptSurface(cairo_surface_t* surface, double scale);
    // A bitmap filled with one colour (tests, placeholders).
    static std::shared_ptr<Image> filled(int pixelWidth, int pixelHeight, Color color, double scale = 1);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const;
    double scale() const { return m_scale; }
    int pixelWidth() const { return m_pixelWidth; }
    int pixelHeight() const { return m_pixelHeight; }
    bool isEmpty() const { return m_pixelWidth == 0 || m_pixelHeight == 0; }

    // The colour of one pixel, not premultiplied; a transparent pixel outside the bitmap.
    Pixel pixelAt(int x, int y) const;
    // PNG data of the bitmap; empty for an empty image.
    std::vector<std::uint8_t> pngData() const;
    // The largest centred square of the image, at the same scale.
    std::shared_ptr<Image> squareCropped() const;
    // The image resampled to this many pixels (at least 1 × 1), at the same scale. Smoothly filtered,
    // so a shrunk photo keeps its detail rather than skipping pixels.
    std::shared_ptr<Image> resized(int pixelWidth, int pixelHeight) const;

    // Draws the whole image scaled into rect (in the context's user space), with the given opacity.
    void drawInRect(cairo_t* cairo, const Rect& rect, double alpha = 1) const;
    cairo_surface_t* surface() const { return m_surface; }

private:
    Image(cairo_surface_t* surface, double scale);
    static std::shared_ptr<Image> decodeSharedToFill(PictureInput& input, Size shown, double scale);

    cairo_surface_t* m_surface;
    int m_pixelWidth;
    int m_pixelHeight;
    double m_scale;
};

} // namespace graphics
