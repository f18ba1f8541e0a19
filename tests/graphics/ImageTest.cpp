/*
 * Exercises Image through round trips and edge cases. Pictures drawn with ImageContext or made by
 * TestPictures go through PNG encoding and decoding, JPEG decoding, square cropping and resizing,
 * and the results are compared with pixelAt. Undecodable data must give no image and one log line.
 * Named pictures are loaded from a bundle root set to a TemporaryFolder, which removes itself when
 * the test ends.
 */
#include "graphics/Image.h"
#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "graphics/Font.h"
#include "graphics/ImageContext.h"

#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace graphics;

namespace {

// A picture with four quadrants and a half-transparent stripe, to catch swapped channels, flipped
// rows and lost alpha.
std::shared_ptr<Image> quadrants(int side) {
    // The canvas is transparent at scale 1, but the four fills below cover it, so every pixel ends
    // opaque.
    ImageContext context({static_cast<double>(side), static_cast<double>(side)}, false, 1);
    double h = side / 2.0;
    context.fill({0, 0, h, h}, Color::rgb255(255, 0, 0));
    context.fill({h, 0, h, h}, Color::rgb255(0, 255, 0));
    context.fill({0, h, h, h}, Color::rgb255(0, 0, 255));
    context.fill({h, h, h, h}, Color::accent());
    // A one-point white stripe at half alpha down the left column, over the opaque red and blue
    // quadrants. The column stays opaque while its colour becomes a blend.
    context.fill({0, 0, 1, static_cast<double>(side)}, Color::rgb255(255, 255, 255, 0.5));
    return context.image();
}

std::vector<std::uint8_t> jpegOf(int width, int height) {
    return TestPictures::jpeg(TestPictures::Jpeg::Baseline, width, height);
}

std::vector<std::uint8_t> pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    return TestPictures::pngHeaderClaiming(width, height);
}

struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder() {
        std::random_device random;
        // A random suffix keeps separate runs from sharing a folder.
        path = std::filesystem::temp_directory_path() / ("tavrin-graphics-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // The error_code overload is used so a failed cleanup cannot throw from the destructor.
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
    auto original = quadrants(16);
    std::vector<std::uint8_t> png = original->pngData();
    ASSERT_GT(png.size(), 8u);
    // Byte 1 of a PNG signature is 'P'.
    EXPECT_EQ(png[1], 'P');

    auto decoded = Image::decode(png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->pixelWidth(), 16);
    ASSERT_EQ(decoded->pixelHeight(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Image::Pixel a = original->pixelAt(x, y), b = decoded->pixelAt(x, y);
            // Alpha must match exactly, while colour channels may differ by up to 2.
            ASSERT_EQ(a.alpha, b.alpha) << x << "," << y;
            ASSERT_NEAR(a.red, b.red, 2) << x << "," << y;
            ASSERT_NEAR(a.green, b.green, 2) << x << "," << y;
            ASSERT_NEAR(a.blue, b.blue, 2) << x << "," << y;
        }
    // (12, 12) lies in the lower right quadrant, filled with the accent colour.
    EXPECT_EQ(decoded->pixelAt(12, 12), (Image::Pixel{128, 91, 160, 255}));
    EXPECT_NEAR(decoded->pixelAt(0, 3).alpha, 255, 0) << "white over red stays opaque";
}

// A screen-like picture (flat bars, text, a translucent overlay) is a PNG that a strict reader (CRCs
// and checksums checked) takes pixel for pixel, and it stays within a few times the size of the
// most compressed encoding.
TEST(ImageTest, FastPngIsValidAndCompact) {
    // 375 × 667 points at scale 2, so the PNG holds 750 × 1334 pixels.
    ImageContext context({375, 667}, false, 2);
    context.fill({0, 0, 375, 667}, Color::whiteColor());
    context.fill({0, 0, 375, 64}, Color::accent());
    for (int row = 0; row < 8; ++row) {
        double top = 64 + row * 60.0;
        context.drawText("Linear Algebra " + std::to_string(201 + row), {15, top + 10},
                         Font("HelveticaNeue", 17), Color::black());
        context.fill({15, top + 59, 360, 0.5}, Color::rgb255(200, 199, 204));
    }
    context.fill({0, 300, 375, 120}, Color::rgb255(0, 0, 0, 0.4));
    auto image = context.image();
    auto png = image->pngData();

    struct Reader {
        const std::vector<std::uint8_t>* data;
        std::size_t offset = 0;
    } reader{&png};
    // Reads the PNG through cairo's own reader. The callback reports an error when asked for bytes
    // past the end, so a short stream fails here.
    cairo_surface_t* read = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* from = static_cast<Reader*>(closure);
            if (from->offset + length > from->data->size())
                return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, from->data->data() + from->offset, length);
            from->offset += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    auto decoded = Image::adoptSurface(read, 2);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->pixelWidth(), image->pixelWidth());
    ASSERT_EQ(decoded->pixelHeight(), image->pixelHeight());
    // Every 7th row and 5th column are compared, and they must match exactly.
    for (int y = 0; y < image->pixelHeight(); y += 7)
        for (int x = 0; x < image->pixelWidth(); x += 5)
            ASSERT_EQ(decoded->pixelAt(x, y), image->pixelAt(x, y)) << x << "," << y;

    // Counts the bytes cairo's own PNG writer produces for the same surface, without keeping them.
    std::size_t smallest = 0;
    cairo_surface_write_to_png_stream(
        image->surface(),
        [](void* closure, const unsigned char*, unsigned int length) {
            *static_cast<std::size_t*>(closure) += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &smallest);
    EXPECT_LT(png.size(), 4 * smallest);
}

TEST(ImageTest, JpegDecodes) {
    std::vector<std::uint8_t> jpeg = jpegOf(40, 30);
    ASSERT_FALSE(jpeg.empty());
    // At scale 2, 40 × 30 pixels are 20 × 15 points.
    auto image = Image::decode(jpeg, 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->pixelHeight(), 30);
    EXPECT_EQ(image->size(), (Size{20, 15}));
    // (5, 15) and (35, 15) sit in the left and right halves of the test JPEG, expected to be
    // mostly red and mostly blue.
    Image::Pixel left = image->pixelAt(5, 15), right = image->pixelAt(35, 15);
    EXPECT_EQ(left.alpha, 255);
    EXPECT_GT(left.red, 200);
    EXPECT_LT(left.blue, 60);
    EXPECT_GT(right.blue, 200);
    EXPECT_LT(right.red, 60);
}

TEST(ImageTest, UndecodableDataGivesNoImage) {
    std::vector<std::uint8_t> png = quadrants(8)->pngData();
    std::vector<std::uint8_t> jpeg = jpegOf(16, 16);
    std::vector<std::uint8_t> random(500);
    // A fixed seed, so the random bytes are the same on every run.
    std::mt19937 generator(7);
    for (auto& byte : random)
        byte = static_cast<std::uint8_t>(generator());
    std::vector<std::uint8_t> pngSignatureThenNoise = random;
    // Only the 8-byte PNG signature is real; the rest stays noise.
    std::copy(png.begin(), png.begin() + 8, pngSignatureThenNoise.begin());

    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Case> cases{
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"random bytes", random},
        {"PNG signature then noise", pngSignatureThenNoise},
        {"PNG cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"JPEG cut short", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 40)},
        {"absurd width", pngHeaderClaiming(100'000, 10)},
        {"absurd area", pngHeaderClaiming(16'000, 16'000)},
        {"zero size", pngHeaderClaiming(0, 0)},
    };
    for (const auto& c : cases) {
        foundation::LogCapture log;
        EXPECT_EQ(Image::decode(c.data), nullptr) << c.name;
        // Each refusal, the empty input included, must log exactly one line.
        EXPECT_EQ(log.lines().size(), 1u) << c.name << ": one line says why";
    }
}

TEST(ImageTest, SquareCropKeepsTheCentre) {
    // 6 × 2 points at scale 2 is 12 × 4 pixels in three 4-pixel bands. The centred 4 × 4 square is
    // columns 4 to 7, all in the green band.
    ImageContext context({6, 2}, false, 2);
    context.fill({0, 0, 2, 2}, Color::rgb255(255, 0, 0));
    context.fill({2, 0, 2, 2}, Color::rgb255(0, 255, 0));
    context.fill({4, 0, 2, 2}, Color::rgb255(0, 0, 255));
    auto wide = context.image();
    auto square = wide->squareCropped();
    EXPECT_EQ(square->pixelWidth(), 4);
    EXPECT_EQ(square->pixelHeight(), 4);
    // Cropping keeps scale 2, so the square is 2 × 2 points.
    EXPECT_EQ(square->scale(), 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(square->pixelAt(x, y), (Image::Pixel{0, 255, 0, 255}));

    // Image::filled works at scale 1 (an 8 × 4 fill has size 8 × 4 in the bundle test), so 3 × 9
    // crops to 3 × 3. A zero width gives an empty image.
    auto tall = Image::filled(3, 9, Color::accent())->squareCropped();
    EXPECT_EQ(tall->size(), (Size{3, 3}));
    EXPECT_TRUE(Image::filled(0, 5, Color::accent())->squareCropped()->isEmpty());
}

TEST(ImageTest, ResizingKeepsWhereEachColourIsAndTheScale) {
    ImageContext context({40, 20}, true, 1);
    context.fill({0, 0, 20, 20}, Color::rgb255(255, 0, 0));
    context.fill({20, 0, 20, 20}, Color::rgb255(0, 0, 255));
    // 40 × 20 to 20 × 10: each colour keeps its half, with the seam at column 10.
    auto half = context.image()->resized(20, 10);
    EXPECT_EQ(half->pixelWidth(), 20);
    EXPECT_EQ(half->pixelHeight(), 10);
    EXPECT_EQ(half->scale(), 1);
    // (2, 5) and (17, 5) lie away from the seam, where no blending reaches.
    EXPECT_EQ(half->pixelAt(2, 5), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(half->pixelAt(17, 5), (Image::Pixel{0, 0, 255, 255}));
    // The edges are filled, not faded into transparency.
    EXPECT_EQ(half->pixelAt(0, 0).alpha, 255);
    EXPECT_EQ(half->pixelAt(19, 9).alpha, 255);

    // Non-positive sides come out as one pixel rather than as an empty image.
    EXPECT_EQ(Image::filled(4, 4, Color::accent())->resized(0, -3)->size(), (Size{1, 1}));
}

TEST(ImageTest, NamedImagesComeFromTheBundle) {
    TemporaryFolder folder;
    std::filesystem::create_directories(folder.path / "images");
    auto png = Image::filled(8, 4, Color::accent())->pngData();
    // The same 8 × 4 PNG is written twice. The @2x name makes icon load at scale 2, with size 4 ×
    // 2.
    for (const char* name : {"images/badge.png", "images/icon@2x.png"}) {
        std::ofstream out(folder.path / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    std::ofstream(folder.path / "images" / "broken.png") << "not a picture";
    foundation::Bundle::setMainRoot(folder.path);

    // A name without an extension finds images/badge.png.
    auto badge = Image::named("badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->size(), (Size{8, 4}));
    auto icon = Image::named("icon@2x.png");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), (Size{4, 2}));
    EXPECT_EQ(Image::named("missing"), nullptr);
    EXPECT_EQ(Image::named("broken"), nullptr);
    // A missing file, a file that is not a picture and a name leading out of the folder all give
    // null.
    EXPECT_EQ(Image::named("../outside"), nullptr);

    // Resets the bundle root so later tests do not look in this folder, which TemporaryFolder
    // removes at scope exit.
    foundation::Bundle::setMainRoot({});
}

TEST(ImageTest, PixelsOutsideTheBitmapAreTransparent) {
    auto image = Image::filled(2, 2, Color::black());
    // Coordinates off either edge read as an all-zero Pixel.
    EXPECT_EQ(image->pixelAt(-1, 0), Image::Pixel{});
    EXPECT_EQ(image->pixelAt(2, 1), Image::Pixel{});
    EXPECT_EQ(image->pixelAt(1, 1), (Image::Pixel{0, 0, 0, 255}));
}
