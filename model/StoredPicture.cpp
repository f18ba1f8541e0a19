/*
 * Connects a backend file's chunked reader to the image decoder and hands the decoded picture, or
 * nullptr, to the caller's completion.
 */
#include "model/StoredPicture.h"

#include "backend/File.h"
#include "backend/FileDataReader.h"
#include "graphics/ByteSource.h"
#include "graphics/Image.h"
#include "ui/Screen.h"

namespace {

// The file's reader as the decoder pulls from it.
class FileByteSource final : public graphics::ByteSource {
public:
    explicit FileByteSource(backend::FileDataReader& reader) : m_reader(reader) {}
    std::size_t read(std::uint8_t* into, std::size_t capacity) override {
        return m_reader.read(into, capacity);
    }

private:
    backend::FileDataReader& m_reader;
};

} // namespace

void StoredPicture::fetch(backend::File& file, graphics::Size shown, Completion completion) {
    // Read on the calling thread and captured by value, so the background decode does not query
    // the screen.
    double scale = ui::Screen::main().scale();
    // Made on the pool, handed over on the main loop.
    auto decoded = std::make_shared<std::shared_ptr<graphics::Image>>();
    file.readDataInBackground(
        [decoded, shown, scale](backend::FileDataReader& reader) {
            FileByteSource source(reader);
            *decoded = graphics::Image::decodeToFill(source, shown, scale);
        },
        [decoded, completion = std::move(completion)](std::optional<backend::Error> error) {
            if (completion)
                completion(error ? nullptr : std::move(*decoded));
        });
}
