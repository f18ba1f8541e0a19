/*
 * Encodes an ARGB32 Cairo image surface as a PNG with one IHDR, one IDAT and one IEND chunk. The
 * rows are split into up to four bands, which are compressed at once on separate threads. Each
 * band converts its rows to straight RGBA, applies the Up filter and deflates them as a raw stream
 * with its own Adler-32. The bands are then joined under one zlib header, and their checksums are
 * combined in band order, so the whole reads as a single zlib stream.
 */
#include "graphics/PngWriter.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace graphics {

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Every row is filtered with Up, which stores each byte less the byte above it; the filter-type
// byte put before the row says so.
constexpr std::uint8_t FilterUp = 2;
// Below this many rows a band is not worth a thread of its own.
constexpr int RowsPerBandAtLeast = 128;
constexpr unsigned MostBands = 4;

// Runs deflate with the flush until it has given every byte it owes, growing the output as it fills.
bool deflateInto(z_stream& stream, int flush, std::vector<std::uint8_t>& out, std::size_t& used) {
    for (;;) {
        // When under 1 KB is free, the buffer grows to twice its size, or to 64 KB when it is
        // smaller. An empty vector therefore starts at 64 KB.
        if (out.size() - used < 1024)
            out.resize(std::max<std::size_t>(64 * 1024, out.size() * 2));
        stream.next_out = out.data() + used;
        stream.avail_out = static_cast<uInt>(out.size() - used);
        int result = deflate(&stream, flush);
        // Recomputed from avail_out, since the buffer may be reallocated on the next round.
        used = out.size() - stream.avail_out;
        if (result == Z_STREAM_ERROR)
            return false;
        // A finish ends only at Z_STREAM_END. Any other flush ends once all input is taken and
        // deflate still had room, because a full output may mean it holds more to give.
        if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}

} // namespace

void PngWriter::appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
                            std::size_t size) {
    // The length counts only the data, while the CRC covers the type and the data but not the
    // length.
    appendBigEndian(out, static_cast<std::uint32_t>(size));
    auto start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0)
        out.insert(out.end(), data, data + size);
    auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Cairo keeps pixels premultiplied in native-endian 32-bit words; PNG wants straight R, G, B, A bytes.
void PngWriter::convertRow(const Pixels& pixels, int row, std::uint8_t* out) {
    auto* argb = pixels.data + static_cast<std::ptrdiff_t>(row) * pixels.stride;
    for (int x = 0; x < pixels.width; ++x, argb += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, argb, sizeof pixel);
        std::uint32_t alpha = pixel >> 24;
        std::uint32_t red = (pixel >> 16) & 0xff;
        std::uint32_t green = (pixel >> 8) & 0xff;
        std::uint32_t blue = pixel & 0xff;
        // Undoes the premultiplication with rounding: with alpha 128 and red 64, (16320 + 64) /
        // 128 = 128. The min caps any component that exceeds its alpha.
        if (alpha != 0 && alpha != 255) {
            red = std::min<std::uint32_t>((red * 255 + alpha / 2) / alpha, 255);
            green = std::min<std::uint32_t>((green * 255 + alpha / 2) / alpha, 255);
            blue = std::min<std::uint32_t>((blue * 255 + alpha / 2) / alpha, 255);
        } else if (alpha == 0) {
            red = green = blue = 0;
        }
        out[0] = static_cast<std::uint8_t>(red);
        out[1] = static_cast<std::uint8_t>(green);
        out[2] = static_cast<std::uint8_t>(blue);
        out[3] = static_cast<std::uint8_t>(alpha);
        out += 4;
    }
}

PngWriter::Band PngWriter::compressBand(const Pixels& pixels, int firstRow, int endRow, bool last) {
    Band band;
    band.checksum = adler32(0, nullptr, 0);
    z_stream stream{};
    // A raw stream: the bands join under one zlib header and checksum.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.failed = true;
        return band;
    }
    try {
        auto rowBytes = static_cast<std::size_t>(pixels.width) * 4;
        // Zeros stand for the row above the first, as the Up filter takes them.
        std::vector<std::uint8_t> previous(rowBytes, 0);
        std::vector<std::uint8_t> current(rowBytes);
        std::vector<std::uint8_t> filtered(rowBytes + 1);
        // A later band filters its first row against the last row of the band before, converted
        // again here, so its filtered bytes are the same as a single pass would give.
        if (firstRow > 0)
            convertRow(pixels, firstRow - 1, previous.data());
        std::size_t used = 0;
        for (int y = firstRow; y < endRow && !band.failed; ++y) {
            convertRow(pixels, y, current.data());
            filtered[0] = FilterUp;
            for (std::size_t i = 0; i < rowBytes; ++i)
                filtered[i + 1] = static_cast<std::uint8_t>(current[i] - previous[i]);
            current.swap(previous);
            band.checksum = adler32(band.checksum, filtered.data(), static_cast<uInt>(filtered.size()));
            // rawSize is the length adler32_combine needs to join this band's checksum to the ones
            // before it.
            band.rawSize += filtered.size();
            stream.next_in = filtered.data();
            stream.avail_in = static_cast<uInt>(filtered.size());
            band.failed = !deflateInto(stream, Z_NO_FLUSH, band.compressed, used);
        }
        if (!band.failed)
            band.failed = !deflateInto(stream, last ? Z_FINISH : Z_SYNC_FLUSH, band.compressed, used);
        band.compressed.resize(used);
    } catch (const std::bad_alloc&) {
        band.failed = true;
    }
    deflateEnd(&stream);
    return band;
}

std::vector<std::uint8_t> PngWriter::encode(cairo_surface_t* surface) {
    // Anything other than an ARGB32 image surface, or an empty surface, or one without data, gives
    // an empty vector.
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return {};
    // Pending drawing must reach the pixel data before it is read.
    cairo_surface_flush(surface);
    Pixels pixels;
    pixels.width = cairo_image_surface_get_width(surface);
    pixels.height = cairo_image_surface_get_height(surface);
    pixels.stride = cairo_image_surface_get_stride(surface);
    pixels.data = cairo_image_surface_get_data(surface);
    if (pixels.width <= 0 || pixels.height <= 0 || !pixels.data)
        return {};

    // Example: with 8 hardware threads and 300 rows, the clamp gives 4 bands, and 300 / 128 = 2
    // then limits it to 2.
    auto bandCount = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, MostBands);
    bandCount =
        std::min<unsigned>(bandCount, static_cast<unsigned>(std::max(1, pixels.height / RowsPerBandAtLeast)));
    std::vector<Band> bands(bandCount);
    auto bandStart = [&](unsigned band) {
        // Splits the rows evenly: with 300 rows and 2 bands, band 1 starts at row 150 and
        // bandStart(2) is 300, the end.
        return static_cast<int>(pixels.height * static_cast<long>(band) / bandCount);
    };
    auto compress = [&](unsigned band) {
        // Each call writes only its own element of bands, so the threads share nothing they write.
        bands[band] = compressBand(pixels, bandStart(band), bandStart(band + 1), band + 1 == bandCount);
    };
    std::vector<std::thread> helpers;
    unsigned band = 1;
    try {
        for (; band < bandCount; ++band)
            helpers.emplace_back(compress, band);
    } catch (const std::system_error&) {
        // No thread to be had: this one compresses the bands that got none.
        for (; band < bandCount; ++band)
            compress(band);
    }
    // This thread compresses band 0 while the helpers work. The joins below come before any band
    // is read.
    compress(0);
    for (auto& helper : helpers)
        helper.join();

    // The zlib stream: its header (deflate, 32 KB window, fastest), the bands, the checksum of all.
    std::vector<std::uint8_t> data = {0x78, 0x01};
    uLong checksum = adler32(0, nullptr, 0);
    std::size_t compressedSize = 0;
    for (auto& band : bands) {
        // One failed band makes the whole encode return nothing.
        if (band.failed)
            return {};
        compressedSize += band.compressed.size();
    }
    // The six extra bytes are the two of the zlib header and the four of the checksum.
    data.reserve(compressedSize + 6);
    for (auto& band : bands) {
        data.insert(data.end(), band.compressed.begin(), band.compressed.end());
        checksum = adler32_combine(checksum, band.checksum, static_cast<z_off_t>(band.rawSize));
    }
    appendBigEndian(data, static_cast<std::uint32_t>(checksum));

    // The PNG signature, followed by the chunks in the order PNG requires.
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.reserve(data.size() + 64);
    std::vector<std::uint8_t> header;
    appendBigEndian(header, static_cast<std::uint32_t>(pixels.width));
    appendBigEndian(header, static_cast<std::uint32_t>(pixels.height));
    // 8 bits per sample, RGBA, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    appendChunk(out, "IHDR", header.data(), header.size());
    appendChunk(out, "IDAT", data.data(), data.size());
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace graphics
