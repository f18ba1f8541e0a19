/*
 * ScratchFolder's constructor names a folder under the system temp path from the process id and a
 * per-process counter, clears it, and creates it. The destructor removes it. write and read move
 * whole files in binary mode.
 */
#include "ScratchFolder.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    // Atomic, so instances made on several threads of one process still get distinct numbers.
    static std::atomic<unsigned> sequence = 0;
    m_path = fs::temp_directory_path() /
             ("tavrin-foundation-" + std::to_string(::getpid()) + "-" + std::to_string(sequence++));
    // Clears anything left at this path by an earlier process that had the same id.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload reports failure instead of throwing, so the destructor never throws.
    fs::remove_all(m_path, ignored);
}

fs::path ScratchFolder::write(const fs::path& name, const std::string& contents) const {
    fs::path file = m_path / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string ScratchFolder::read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}
