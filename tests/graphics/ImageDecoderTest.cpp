// Pictures as other phones send them: every ordinary form decodes, whole or down to the size it is shown
// at, and a picture beyond the limits is refused before it costs anything.

#include "graphics/ImageDecoder.h"
#include "graphics/ByteSource.h"
#include "graphics/DecodeLimits.h"
#include "graphics/Image.h"
#include "graphics/JpegDecoder.h"
#include "graphics/PictureInput.h"

#include "foundation/Log.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace graphics;
using Png = TestPictures::Png;
using Jpeg = TestPictures::Jpeg;

namespace {

// One encoded form of the test pattern: how to make it at a given size, whether its lower half is
// half transparent, whether it decodes to grey, and how far each channel may stray from the
// pattern.
struct Form {
    const char* name;
    TestPictures::Data (*make)(int width, int height);
    bool transparent;
    bool grey;
    int tolerance;
};

template <Png form>
TestPictures::Data pngOf(int width, int height) {
    return TestPictures::png(form, width, height);
}

template <Jpeg form>
TestPictures::Data jpegOf(int width, int height) {
    return TestPictures::jpeg(form, width, height);
}

// The JPEG forms allow wider channel tolerances than the PNG ones because JPEG coding is lossy.
// Tests below index this list, so OrdinaryForms[8] is the baseline JPEG.
const std::vector<Form> OrdinaryForms{
    {"RGBA PNG", pngOf<Png::Rgba>, true, false, 1},
    {"RGB PNG", pngOf<Png::Rgb>, false, false, 1},
    {"grey PNG", pngOf<Png::Grey>, false, true, 1},
    {"grey and alpha PNG", pngOf<Png::GreyAlpha>, true, true, 1},
    {"palette PNG", pngOf<Png::Palette>, false, false, 1},
    {"palette PNG with transparency", pngOf<Png::PaletteWithTransparency>, true, false, 1},
    {"16-bit RGBA PNG", pngOf<Png::Rgba16Bit>, true, false, 1},
    {"interlaced PNG", pngOf<Png::Interlaced>, true, false, 1},
    {"baseline JPEG", jpegOf<Jpeg::Baseline>, false, false, 12},
    {"progressive JPEG", jpegOf<Jpeg::Progressive>, false, false, 12},
    {"grey JPEG", jpegOf<Jpeg::Grey>, false, true, 6},
    {"CMYK JPEG", jpegOf<Jpeg::Cmyk>, false, false, 12},
};

// The pattern's colours where they are flat: a few pixels in from each quadrant's corner.
void expectPattern(const Image& image, const Form& form) {
    // Probes sit one eighth of a side in from each corner: at 93 and 656 on 750 pixels, at 13 and
    // 90 on 104 pixels.
    int w = image.pixelWidth(), h = image.pixelHeight();
    struct Probe {
        const char* where;
        int x, y;
        bool left, lower;
    };
    for (const Probe& probe : {Probe{"upper left", w / 8, h / 8, true, false},
                               Probe{"upper right", w - 1 - w / 8, h / 8, false, false},
                               Probe{"lower left", w / 8, h - 1 - h / 8, true, true},
                               Probe{"lower right", w - 1 - w / 8, h - 1 - h / 8, false, true}}) {
        SCOPED_TRACE(probe.where);
        Image::Pixel pixel = image.pixelAt(probe.x, probe.y);
        // Left quadrants hold the warm colour and right ones the cool colour. Grey forms expect
        // the matching grey level in every channel instead.
        const std::uint8_t* colour = probe.left ? TestPictures::Warm : TestPictures::Cool;
        std::uint8_t grey = probe.left ? TestPictures::WarmGrey : TestPictures::CoolGrey;
        int red = form.grey ? grey : colour[0], green = form.grey ? grey : colour[1],
            blue = form.grey ? grey : colour[2];
        // Premultiplied storage loses a little of a half-transparent colour.
        int tolerance = form.tolerance + (form.transparent && probe.lower ? 2 : 0);
        EXPECT_NEAR(pixel.red, red, tolerance);
        EXPECT_NEAR(pixel.green, green, tolerance);
        EXPECT_NEAR(pixel.blue, blue, tolerance);
        // Only transparent forms carry LowerAlpha, and only in their lower half. Every other probe
        // must be fully opaque.
        EXPECT_EQ(pixel.alpha, form.transparent && probe.lower ? TestPictures::LowerAlpha : 255);
    }
}

// Hands the data out in pieces of at most `piece` bytes, as a file read in chunks arrives, and counts
// what the decoder asked for.
class PiecewiseSource final : public ByteSource {
public:
    // m_data is held by reference, so the data must outlive the source. In the tests it lives in
    // the case list.
    PiecewiseSource(const TestPictures::Data& data, std::size_t piece) : m_data(data), m_piece(piece) {}
    std::size_t read(std::uint8_t* into, std::size_t capacity) override {
        // Never more than the caller's room, the piece size or what is left. Once everything is
        // handed out, it returns 0.
        std::size_t count = std::min({capacity, m_piece, m_data.size() - m_handedOut});
        std::memcpy(into, m_data.data() + m_handedOut, count);
        m_handedOut += count;
        return count;
    }
    std::size_t handedOut() const { return m_handedOut; }

private:
    const TestPictures::Data& m_data;
    std::size_t m_piece;
    std::size_t m_handedOut = 0;
};

DecodeLimits sharedLimits() {
    DecodeLimits limits;
    limits.maximumSide = Image::kMaximumSharedSide;
    // Widened to 64 bits before multiplying, so the square of the side cannot overflow int.
    limits.maximumPixels = std::int64_t{Image::kMaximumSharedSide} * Image::kMaximumSharedSide;
    return limits;
}

} // namespace

TEST(ImageDecoderTest, EveryOrdinaryFormDecodesWholeAndAtTheSizeItIsShown) {
    for (const Form& form : OrdinaryForms) {
        SCOPED_TRACE(form.name);
        // 750 pixels is larger than the 104-pixel view below, so decodeToFill has to shrink the
        // picture rather than pass it through.
        auto data = form.make(750, 750);
        auto whole = Image::decode(data);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->pixelWidth(), 750);
        EXPECT_EQ(whole->pixelHeight(), 750);
        expectPattern(*whole, form);

        // A row's 52-point picture on a screen of scale 2.
        auto shown = Image::decodeToFill(data, {52, 52}, 2);
        ASSERT_TRUE(shown);
        // 52 points at scale 2 is 104 pixels. The scale stays on the image, so its size in points
        // is still 52.
        EXPECT_EQ(shown->pixelWidth(), 104);
        EXPECT_EQ(shown->pixelHeight(), 104);
        EXPECT_EQ(shown->scale(), 2);
        expectPattern(*shown, form);
    }
}

TEST(ImageDecoderTest, AnInterlacedPictureShrinksToTheSamePixelsAsAPlainOne) {
    // The sides are not multiples of 8, so the interlaced form has partial blocks at its right and
    // lower edges.
    auto plain = Image::decodeToFill(TestPictures::png(Png::Rgba, 333, 201), {50, 30}, 2);
    auto interlaced = Image::decodeToFill(TestPictures::png(Png::Interlaced, 333, 201), {50, 30}, 2);
    ASSERT_TRUE(plain && interlaced);
    ASSERT_EQ(plain->pixelWidth(), interlaced->pixelWidth());
    ASSERT_EQ(plain->pixelHeight(), interlaced->pixelHeight());
    for (int y = 0; y < plain->pixelHeight(); ++y)
        for (int x = 0; x < plain->pixelWidth(); ++x)
            ASSERT_EQ(plain->pixelAt(x, y), interlaced->pixelAt(x, y)) << x << "," << y;
}

TEST(ImageDecoderTest, APictureCoversTheViewItFillsAndIsNeverEnlarged) {
    struct Case {
        PixelSize source;
        PixelSize box;
        PixelSize decoded;
    };
    // Each source is scaled by the larger of box/side for the two axes, so both sides cover the
    // box, and the factor is never above 1. 1000 × 500 into 104 takes 104/500 = 0.208, giving 208
    // × 104, and 300 × 200 takes 0.52, giving 156 × 104. 60 × 60 and 4096 × 100 would need
    // enlarging, so they stay as they are. A zero box leaves the size unchanged.
    for (const auto& c : std::vector<Case>{
             {{750, 750}, {104, 104}, {104, 104}},
             {{1000, 500}, {104, 104}, {208, 104}},
             {{300, 200}, {104, 104}, {156, 104}},
             {{500, 1000}, {64, 64}, {64, 128}},
             {{60, 60}, {104, 104}, {60, 60}},
             {{4096, 100}, {104, 104}, {4096, 100}},
             {{750, 750}, {0, 0}, {750, 750}},
         }) {
        SCOPED_TRACE(std::to_string(c.source.width) + " x " + std::to_string(c.source.height));
        DecodeLimits limits;
        // Only fill is set; the other limits keep their defaults.
        limits.fill = c.box;
        EXPECT_EQ(limits.decodedSize(c.source), c.decoded);
    }
    // A large JPEG is reduced by the decoder and then averaged to the exact size.
    auto wide = Image::decodeToFill(TestPictures::jpeg(Jpeg::Baseline, 2000, 1500), {52, 52}, 2);
    ASSERT_TRUE(wide);
    // 104/1500 × 2000 = 138.67, so the width rounds to 139 while the shorter side lands exactly on
    // 104.
    EXPECT_EQ(wide->pixelWidth(), 139);
    EXPECT_EQ(wide->pixelHeight(), 104);
    expectPattern(*wide, OrdinaryForms[8]);
}

TEST(ImageDecoderTest, PicturesBeyondTheLimitsAreRefusedWithTheReason) {
    auto png = TestPictures::png(Png::Rgba, 64, 64);
    auto jpeg = TestPictures::jpeg(Jpeg::Baseline, 64, 64);
    auto progressive = TestPictures::jpeg(Jpeg::Progressive, 64, 64);
    // Keeps only the first `keep` bytes, giving truncated inputs.
    auto cut = [](const TestPictures::Data& data, std::size_t keep) {
        return TestPictures::Data(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(keep));
    };
    DecodeLimits tightMemory = sharedLimits();
    // 1 MB is less than the 1024 × 1024 progressive JPEG below needs. The same picture decodes
    // with 64 MB in the next test.
    tightMemory.maximumDecoderMemory = 1024 * 1024;
    struct Case {
        const char* name;
        TestPictures::Data data;
        DecodeLimits limits;
        const char* reason;
    };
    // Each refusal is matched by a fragment of its one log line. The DecodeLimits in the third
    // case is built by aggregate initialisation, so its values follow the member order of
    // DecodeLimits.
    std::vector<Case> cases{
        {"a PNG header wider than a shared picture may be", TestPictures::pngHeaderClaiming(4097, 16),
         sharedLimits(), "4097 x 16 pixels (too large)"},
        {"a flat PNG of 6324 x 6324 in a few kilobytes", TestPictures::flatOneBitPng(6324, 6324),
         sharedLimits(), "6324 x 6324 pixels (too large)"},
        {"a PNG header of more pixels than any picture", TestPictures::pngHeaderClaiming(16000, 16000),
         DecodeLimits{Image::kMaximumSide, Image::kMaximumPixels, {}, 0}, "16000 x 16000 pixels (too large)"},
        {"a JPEG taller than a shared picture may be", TestPictures::jpeg(Jpeg::Grey, 8, 4097),
         sharedLimits(), "8 x 4097 pixels (too large)"},
        {"a progressive JPEG of too many scans",
         TestPictures::jpegInScans(64, 64, JpegDecoder::MaximumScans + 1), sharedLimits(),
         "more than 256 scans"},
        {"a progressive JPEG larger than the decoder may hold",
         TestPictures::jpeg(Jpeg::Progressive, 1024, 1024), tightMemory, "KB of coefficients"},
        {"a PNG cut in the middle of its pixels", cut(png, png.size() / 2), sharedLimits(), "ends before"},
        {"a PNG cut in its header", cut(png, 20), sharedLimits(), "ends before"},
        {"a JPEG cut in the middle of its pixels", cut(jpeg, jpeg.size() * 3 / 4), sharedLimits(),
         "Premature end"},
        {"a progressive JPEG cut between its scans", cut(progressive, progressive.size() / 2), sharedLimits(),
         "Premature end"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, sharedLimits(), "not PNG or JPEG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the line count covers this decode alone.
        foundation::LogCapture log;
        // ImageDecoder::decode returns a raw cairo surface that the caller must destroy. Null
        // means the picture was refused.
        cairo_surface_t* surface = ImageDecoder::decode(c.data, c.limits);
        EXPECT_EQ(surface, nullptr);
        if (surface)
            cairo_surface_destroy(surface);
        // Exactly one line, so a refusal is never silent and never logs more than once.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

TEST(ImageDecoderTest, WithinTheLimitsTheSamePicturesDecode) {
    // The neighbours of the refused cases above, so that each refusal is the limit's doing.
    struct Case {
        const char* name;
        TestPictures::Data data;
    };
    std::vector<Case> cases{
        {"a JPEG as tall as a shared picture may be", TestPictures::jpeg(Jpeg::Grey, 8, 4096)},
        {"a progressive JPEG of as many scans as allowed",
         TestPictures::jpegInScans(64, 64, JpegDecoder::MaximumScans)},
        {"a flat PNG as wide as a shared picture may be", TestPictures::flatOneBitPng(4096, 256)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These succeeding shows that the refusals above came from the limits, not from the kind
        // of picture.
        EXPECT_TRUE(Image::decodeToFill(c.data, {52, 52}, 2));
    }
    DecodeLimits roomy = sharedLimits();
    roomy.maximumDecoderMemory = 64 * 1024 * 1024;
    // The same 1024 × 1024 progressive JPEG refused under 1 MB above, now given 64 MB.
    cairo_surface_t* surface = ImageDecoder::decode(TestPictures::jpeg(Jpeg::Progressive, 1024, 1024), roomy);
    EXPECT_NE(surface, nullptr);
    if (surface)
        cairo_surface_destroy(surface);
}

TEST(ImageDecoderTest, PicturesThatWouldTakeTooMuchWorkAreRefusedFromTheirHeaders) {
    using Coding = TestPictures::JpegCoding;
    struct Case {
        const char* name;
        TestPictures::Data data;
        const char* reason;
    };
    // Each within the side bound; what they would cost is in their headers.
    std::vector<Case> cases{
        {"a 16-bit RGBA PNG of 4096 x 4096 (128 MB of rows)",
         TestPictures::pngHeaderClaiming(4096, 4096, 16, 6), "4096 x 4096 pixels (131076 KB of rows)"},
        {"an RGBA PNG one pixel a side over the bound on rows", TestPictures::pngHeaderClaiming(1086, 1086),
         "1086 x 1086 pixels (4608 KB of rows)"},
        {"a one-bit PNG of 2048 x 2048, widened to RGBA", TestPictures::flatOneBitPng(2048, 2048),
         "2048 x 2048 pixels (16386 KB of rows)"},
        {"a progressive JPEG of 4096 x 4096, whose coefficients alone take 32 MB",
         TestPictures::jpegRefiningFullBand(4096, 256, Coding::Huffman), "(32768 KB of coefficients)"},
        {"a progressive JPEG of 256 scans each refining the whole band",
         TestPictures::jpegRefiningFullBand(2048, 256, Coding::Huffman), "more decoding work than allowed"},
        {"the same, arithmetic-coded", TestPictures::jpegRefiningFullBand(2048, 256, Coding::Arithmetic),
         "more decoding work than allowed"},
        {"a progressive JPEG of 256 scans of one coefficient each",
         TestPictures::jpegRepeatingLastScan(2048, 256), "more decoding work than allowed"},
    };
    // The KB figures match rows as decoded: one filter byte plus the pixel bytes, times the row
    // count. 16-bit RGBA at 4096 wide is (4096 × 8 + 1) × 4096 bytes = 131076 KB. The one-bit 2048
    // PNG widened to 4 bytes a pixel is (2048 × 4 + 1) × 2048 bytes = 16386 KB.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::LogCapture log;
        // decodeToFill returns null on a refusal and logs one line, as the direct decoder in the
        // test above does.
        EXPECT_EQ(Image::decodeToFill(c.data, {52, 52}, 2), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }

    // Ordinary pictures and the neighbours of the refused ones.
    std::vector<Case> shown{
        {"the application's own picture", TestPictures::photoLikePng(), ""},
        {"a 16-bit RGBA PNG of 750 x 750", TestPictures::png(Png::Rgba16Bit, 750, 750), ""},
        {"an RGBA PNG at the bound on rows", TestPictures::flatPng(1085, 1085), ""},
        {"a camera photo of 12 megapixels", TestPictures::photoLikeJpeg(4000, 3000), ""},
        {"a progressive JPEG of 2048 x 2048 in 8 full-band scans",
         TestPictures::jpegRefiningFullBand(2048, 8, Coding::Arithmetic), ""},
    };
    // The accepted neighbours: 1085 a side stays under the rows bound that 1086 passes, and 8
    // full-band scans stay under the work bound that 256 exceed.
    for (const auto& c : shown) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Image::decodeToFill(c.data, {52, 52}, 2));
    }
}

TEST(ImageDecoderTest, ARefusedPictureStopsTheReadingAndAnAcceptedOneIsReadAPieceAtATime) {
    struct Case {
        const char* name;
        TestPictures::Data data;
        bool shown;
        // What the decoder may have asked for, at most.
        std::size_t read;
    };
    auto ordinary = TestPictures::photoLikePng();
    // read is an upper bound on bytes handed out. A refused header must stop reading within one
    // PictureInput chunk, and the JPEG of 160,000 scans within 64 KB. The accepted pictures must
    // stay within the amounts given.
    std::vector<Case> cases{
        {"a header refused, and 2 MB behind it",
         TestPictures::paddedPng(TestPictures::pngHeaderClaiming(4096, 4096, 16, 6), 2'000'000), false,
         PictureInput::ChunkSize},
        {"a JPEG whose scans pass the bound on work halfway",
         TestPictures::jpegRepeatingLastScan(1024, 160'000), false, 64 * 1024},
        {"an ordinary picture behind 2 MB of chunks to skip", TestPictures::paddedPng(ordinary, 2'000'000),
         true, 2'000'000},
        {"an ordinary JPEG", TestPictures::photoLikeJpeg(750, 750), true, 1'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of odd sizes, so that the decoders' reads straddle them.
        PiecewiseSource source(c.data, 1000);
        auto image = Image::decodeToFill(source, {52, 52}, 2);
        EXPECT_EQ(image != nullptr, c.shown);
        // Checked whether or not the picture decoded, so a refusal that kept reading to the end
        // fails here.
        EXPECT_LE(source.handedOut(), c.read);
        if (image) {
            // The same bytes decoded from memory must give the same pixels as the piecewise read.
            // (10, 10) and (90, 80) both lie inside the 104-pixel result.
            auto whole = Image::decodeToFill(c.data, {52, 52}, 2);
            ASSERT_TRUE(whole);
            EXPECT_EQ(image->pixelAt(10, 10), whole->pixelAt(10, 10)) << "the same pixels either way";
            EXPECT_EQ(image->pixelAt(90, 80), whole->pixelAt(90, 80));
        }
    }
}
