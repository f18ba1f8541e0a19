#include "graphics/JpegDecoder.h"

#include "graphics/JpegScanWork.h"
#include "graphics/PictureInput.h"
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

// What libjpeg holds beside the coefficients: tables, a few rows of blocks and of pixels.
constexpr std::size_t TablesAndRows = 2 * 1024 * 1024;

// libjpeg reports errors by longjmp, so everything its callbacks touch is plain data.
struct JpegFailure {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The scans met so far and the work they announced; checked as each scan's header arrives.
struct ScanCounter {
    jpeg_progress_mgr monitor;
    int maximumScans;
    std::int64_t maximumWork;
    int countedScans;
    std::int64_t work;
};

// Hands libjpeg the data a chunk at a time.
struct InputSource {
    jpeg_source_mgr manager;
    PictureInput* input;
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

[[noreturn]] void refuse(j_common_ptr info, const char* reason) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    std::snprintf(failure->message, sizeof failure->message, "%s", reason);
    std::longjmp(failure->jump, 1);
}

// Counts the scan whose header has just been read, before any of its data is decoded: each scan costs
// a pass over the blocks it covers, so a picture of too many scans, or of scans that would take too much
// work between them, stops here rather than after the last.
void countScan(j_decompress_ptr info, ScanCounter& counter) {
    if (info->input_scan_number <= counter.countedScans)
        return;
    counter.countedScans = info->input_scan_number;
    if (counter.countedScans > counter.maximumScans) {
        char reason[JMSG_LENGTH_MAX];
        std::snprintf(reason, sizeof reason, "more than %d scans", counter.maximumScans);
        refuse(reinterpret_cast<j_common_ptr>(info), reason);
    }
    counter.work += JpegScanWork::ofCurrentScan(*info);
    if (counter.maximumWork > 0 && counter.work > counter.maximumWork)
        refuse(reinterpret_cast<j_common_ptr>(info), "its scans take more decoding work than allowed");
}

// Called as the decoder takes in the data, between rows of blocks and after each scan's header.
void countScans(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    countScan(reinterpret_cast<j_decompress_ptr>(info), *reinterpret_cast<ScanCounter*>(info->progress));
}

void startSource(j_decompress_ptr) {}

boolean fillSource(j_decompress_ptr info) {
    auto* source = reinterpret_cast<InputSource*>(info->src);
    auto bytes = source->input->takeAvailable();
    if (bytes.empty()) {
        // As libjpeg's own sources do: a warning (which fails the decode, see noteMessage), then an
        // end-of-image marker.
        static const JOCTET endOfImage[] = {0xff, JPEG_EOI};
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = endOfImage;
        source->manager.bytes_in_buffer = sizeof endOfImage;
        return TRUE;
    }
    source->manager.next_input_byte = bytes.data();
    source->manager.bytes_in_buffer = bytes.size();
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    while (static_cast<std::size_t>(count) > source->bytes_in_buffer) {
        count -= static_cast<long>(source->bytes_in_buffer);
        fillSource(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<std::size_t>(count);
}

void endSource(j_decompress_ptr) {}

// The steps that can fail, each under its own setjmp and with nothing in its frame that has a
// destructor. A step that failed leaves the reason in the failure.

bool create(j_decompress_ptr info, InputSource* source) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    jpeg_create_decompress(info);
    source->manager.init_source = startSource;
    source->manager.fill_input_buffer = fillSource;
    source->manager.skip_input_data = skipSource;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = endSource;
    info->src = &source->manager;
    return true;
}

bool readHeader(j_decompress_ptr info) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

// The first scan, whose header came with the picture's.
bool countFirstScan(j_decompress_ptr info, ScanCounter* counter) {
    if (setjmp(reinterpret_cast<JpegFailure*>(info->err)->jump))
        return false;
    countScan(info, *counter);
    return true;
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
    JpegReader(PictureInput& input, const DecodeLimits& limits) {
        m_info.err = jpeg_std_error(&m_failure.manager);
        m_failure.manager.error_exit = failDecoding;
        m_failure.manager.emit_message = noteMessage;
        m_failure.message[0] = '\0';
        m_source.input = &input;
        m_ready = create(&m_info, &m_source);
        if (!m_ready)
            return;
        m_counter.monitor.progress_monitor = countScans;
        m_counter.maximumScans = JpegDecoder::MaximumScans;
        m_counter.maximumWork = limits.maximumScanWork;
        m_info.progress = &m_counter.monitor;
        // The coefficients are checked against the limit before they are allocated; libjpeg's own tables and
        // rows come on top, and this stops anything else it would allocate for a picture.
        if (limits.maximumDecoderMemory > 0)
            m_info.mem->max_memory_to_use = static_cast<long>(limits.maximumDecoderMemory + TablesAndRows);
    }
    // Safe after a failed creation too: it releases whatever the decompressor holds.
    ~JpegReader() { jpeg_destroy_decompress(&m_info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    bool isValid() const { return m_ready; }
    j_decompress_ptr info() { return &m_info; }
    ScanCounter* counter() { return &m_counter; }
    const char* failure() const { return m_failure.message; }

private:
    jpeg_decompress_struct m_info{};
    JpegFailure m_failure{};
    InputSource m_source{};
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

cairo_surface_t* JpegDecoder::decode(PictureInput& input, const DecodeLimits& limits, std::string& failure) {
    JpegReader reader(input, limits);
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
    // A picture in several scans holds all its coefficients while they come in.
    if (auto bytes = JpegScanWork::coefficientBytes(*info);
        limits.maximumDecoderMemory > 0 && bytes > limits.maximumDecoderMemory) {
        failure = DecodeLimits::refusalOf(size, "in several scans (" + std::to_string(bytes / 1024) +
                                                    " KB of coefficients)");
        return nullptr;
    }
    if (!countFirstScan(info, reader.counter()))
        return decodingFailed();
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
