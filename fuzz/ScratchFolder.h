#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// A folder of this fuzzing process for readers that take a file: each input is written to a file in
// it, and the folder is emptied before the next input, so that files a reader sets aside do not pile up.
class ScratchFolder {
public:
    ScratchFolder()
        : m_path(std::filesystem::temp_directory_path() / ("tavrin-fuzz-" + std::to_string(::getpid()))) {}

    const std::filesystem::path& path() const { return m_path; }

    // A fresh folder holding one file with these bytes; returns the file.
    std::filesystem::path holding(const std::string& name, const std::uint8_t* data, std::size_t size) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::create_directories(m_path, ignored);
        auto file = m_path / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }

private:
    std::filesystem::path m_path;
};
