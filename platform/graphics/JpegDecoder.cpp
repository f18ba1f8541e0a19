#include "graphics/JpegDecoder.h"

#include "graphics/SurfaceBuilder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <string>

namespace graphics {

namespace {

// libjpeg reports errors by longjmp, so everything its callbacks touch is plain data.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct ScanCounter {
    jpeg_progress_mgr monitor;
    int maximumScans;
};

[[noreturn]] void failDecoding(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->jump, 1);
}

// Warnings are let pass, as most decoders do, except a file that ends early: libjpeg would fill the
// rest with grey.
void noteMessage(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        failDecoding(info);
}

// Called as the decoder takes in the data: a progressive picture of many scans costs a pass over all
// its coefficients for each scan, so the count is stopped early, as libjpeg-turbo's own tools do.
void countScans(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    auto* counter = reinterpret_cast<ScanCounter*>(info->progress);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= counter->maximumScans)
        return;
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    std::snprintf(failure->message, sizeof failure->message, "more than %d scans", counter->maximumScans);
    std::longjmp(failure->jump, 1);
}

// The steps that can fail, each under its own setjmp and with nothing in its frame that has a
// destructor. A step that failed leaves the reason in the failure.

bool create(j_decompress_ptr info, const std::vector<std::uint8_t>& data) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data.data(), static_cast<unsigned long>(data.size()));
    return true;
}

bool readHeader(j_decompress_ptr info) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

bool computeOutputSize(j_decompress_ptr info, unsigned int denominator) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    info->scale_num = 1;
    info->scale_denom = denominator;
    jpeg_calc_output_dimensions(info);
    return true;
}

bool start(j_decompress_ptr info) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    return jpeg_start_decompress(info) == TRUE;
}

bool readRow(j_decompress_ptr info, JSAMPROW row) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    return jpeg_read_scanlines(info, &row, 1) == 1;
}

// The decompressor with its error handler and scan counter, released however the decode ends.
class JpegReader {
public:
    JpegReader(const std::vector<std::uint8_t>& data, const DecodeLimits& limits) {
        m_info.err = jpeg_std_error(&m_failure.manager);
        m_failure.manager.error_exit = failDecoding;
        m_failure.manager.emit_message = noteMessage;
        m_failure.message[0] = '\0';
        m_ready = create(&m_info, data);
        if (!m_ready)
            return;
        m_counter.monitor.progress_monitor = countScans;
        m_counter.maximumScans = JpegDecoder::MaximumScans;
        m_info.progress = &m_counter.monitor;
        if (limits.maximumDecoderMemory > 0)
            m_info.mem->max_memory_to_use = static_cast<long>(limits.maximumDecoderMemory);
    }
    // Safe after a failed creation too: it releases whatever the decompressor holds.
    ~JpegReader() { jpeg_destroy_decompress(&m_info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool isValid() const { return m_ready; }
    j_decompress_ptr info() { return &m_info; }
    const char* failure() const { return m_failure.message; }

private:
    jpeg_decompress_struct m_info{};
    JpegFailure m_failure{};
    ScanCounter m_counter{};
    bool m_ready = false;
};

// The largest reduction libjpeg makes while decoding that still leaves at least `wanted` pixels.
bool chooseReduction(j_decompress_ptr info, PixelSize wanted) {
    for (unsigned int denominator : {8u, 4u, 2u}) {
        if (!computeOutputSize(info, denominator))
            return false;
        if (static_cast<int>(info->output_width) >= wanted.width &&
            static_cast<int>(info->output_height) >= wanted.height)
            return true;
    }
    return computeOutputSize(info, 1);
}

// CMYK as Adobe's software writes it (inverted), the way other decoders read it.
void cmykToRgba(const JSAMPLE* cmyk, std::uint8_t* rgba, JDIMENSION width) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        unsigned int black = cmyk[3];
        for (int c = 0; c < 3; ++c)
            rgba[c] = static_cast<std::uint8_t>((cmyk[c] * black + 127) / 255);
        rgba[3] = 255;
    }
}

} // namespace

cairo_surface_t* JpegDecoder::decode(const std::vector<std::uint8_t>& data, const DecodeLimits& limits,
                                     std::string& failure) {
    JpegReader reader(data, limits);
    auto decodingFailed = [&reader, &failure] {
        // A stream of tables alone ends without an error.
        std::string reason = *reader.failure() ? reader.failure() : "no picture in the data";
        failure = "cannot decode the JPEG picture (" + reason + ")";
        return nullptr;
    };
    if (!reader.isValid())
        return decodingFailed();
    j_decompress_ptr info = reader.info();
    if (!readHeader(info))
        return decodingFailed();
    // libjpeg reads sides of at most 65,500 pixels, which an int holds.
    PixelSize size{static_cast<int>(info->image_width), static_cast<int>(info->image_height)};
    if (!limits.allows(size)) {
        failure = DecodeLimits::refusalOf(size);
        return nullptr;
    }
    bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    PixelSize wanted = limits.decodedSize(size);
    if (!chooseReduction(info, wanted) || !start(info))
        return decodingFailed();

    PixelSize decoded{static_cast<int>(info->output_width), static_cast<int>(info->output_height)};
    SurfaceBuilder builder(decoded, wanted);
    if (!builder.isValid()) {
        failure = "no memory for the picture";
        return nullptr;
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info->output_width) * 4);
    std::vector<std::uint8_t> converted(cmyk ? row.size() : 0);
    while (info->output_scanline < info->output_height) {
        int y = static_cast<int>(info->output_scanline);
        if (!readRow(info, row.data()))
            return decodingFailed();
        const std::uint8_t* rgba = row.data();
        if (cmyk) {
            cmykToRgba(row.data(), converted.data(), info->output_width);
            rgba = converted.data();
        }
        builder.addPixels(y, rgba, decoded.width);
    }
    return builder.takeSurface();
}

} // namespace graphics
