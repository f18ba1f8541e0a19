// Draws the sample students' pictures: a head-and-shoulders figure on a coloured ground, one look per
// first name, written as JPEG files named "<first name>.jpg". The figures are drawn, not photographs of
// anyone. Usage: draw OUTPUT_FOLDER NAME...

#include <cairo.h>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int Size = 120;
constexpr int JpegQuality = 88;

struct Rgb {
    double r, g, b;
};

const std::vector<Rgb> Grounds{{0.80, 0.86, 0.93}, {0.93, 0.85, 0.78}, {0.84, 0.92, 0.84},
                               {0.92, 0.84, 0.90}, {0.95, 0.92, 0.78}, {0.82, 0.82, 0.92}};
const std::vector<Rgb> Skins{
    {0.96, 0.82, 0.69}, {0.87, 0.68, 0.52}, {0.70, 0.50, 0.36}, {0.50, 0.34, 0.24}, {0.98, 0.87, 0.77}};
const std::vector<Rgb> Hairs{{0.20, 0.14, 0.10}, {0.45, 0.30, 0.16}, {0.80, 0.62, 0.30},
                             {0.10, 0.10, 0.10}, {0.62, 0.25, 0.12}, {0.55, 0.55, 0.55}};
const std::vector<Rgb> Shirts{{0.50, 0.36, 0.63}, {0.25, 0.45, 0.65}, {0.75, 0.35, 0.30},
                              {0.30, 0.55, 0.40}, {0.35, 0.35, 0.38}, {0.85, 0.60, 0.20}};

// A stable number from the name, so that each run draws the same pictures.
std::uint32_t hashOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

void fill(cairo_t* cr, const Rgb& colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_fill(cr);
}

void drawFigure(cairo_t* cr, std::uint32_t look) {
    const auto& ground = Grounds[look % Grounds.size()];
    const auto& skin = Skins[(look / 7) % Skins.size()];
    const auto& hair = Hairs[(look / 41) % Hairs.size()];
    const auto& shirt = Shirts[(look / 251) % Shirts.size()];
    const bool longHair = (look / 1543) % 2 == 0;

    cairo_rectangle(cr, 0, 0, Size, Size);
    fill(cr, ground);

    // Long hair falls behind the shoulders.
    if (longHair) {
        cairo_rectangle(cr, 36, 44, 48, 44);
        fill(cr, hair);
    }
    // Shoulders.
    cairo_save(cr);
    cairo_translate(cr, 60, 122);
    cairo_scale(cr, 46, 34);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    fill(cr, shirt);
    // Neck and head.
    cairo_rectangle(cr, 52, 62, 16, 22);
    fill(cr, skin);
    cairo_arc(cr, 60, 50, 22, 0, 2 * M_PI);
    fill(cr, skin);
    // Hair over the top of the head.
    cairo_arc(cr, 60, 48, 23, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    fill(cr, hair);
    // Eyes.
    cairo_arc(cr, 52, 52, 2, 0, 2 * M_PI);
    cairo_arc(cr, 68, 52, 2, 0, 2 * M_PI);
    fill(cr, {0.15, 0.15, 0.18});
    // Smile.
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 60, 58, 8, M_PI * 0.2, M_PI * 0.8);
    cairo_set_source_rgb(cr, 0.45, 0.22, 0.20);
    cairo_stroke(cr);
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> rgb(static_cast<std::size_t>(Size) * Size * 3);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Opaque native-endian ARGB words.
            std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            auto* out = &rgb[(static_cast<std::size_t>(y) * Size + x) * 3];
            out[0] = (pixel >> 16) & 0xff;
            out[1] = (pixel >> 8) & 0xff;
            out[2] = pixel & 0xff;
        }
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // libjpeg's own error handler reports and ends the program: nothing here outlives a failure.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = Size;
    info.image_height = Size;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<std::size_t>(info.next_scanline) * Size * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER NAME...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Size, Size);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        drawFigure(cr, hashOf(name));
        cairo_destroy(cr);
        const std::string path = folder + "/" + name + ".jpg";
        bool written = writeJpeg(surface, path);
        cairo_surface_destroy(surface);
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
