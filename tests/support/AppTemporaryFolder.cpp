/*
 * Creates a uniquely named folder under the system temporary folder and removes it, with its
 * contents, on destruction, ignoring any error.
 */
#include "support/AppTemporaryFolder.h"

#include <stdexcept>
#include <string>

#include <stdlib.h>

AppTemporaryFolder::AppTemporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "tavrin-app-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern then holds the created folder's
    // path.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot create a temporary folder under " + pattern);
    m_path = pattern;
}

AppTemporaryFolder::~AppTemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
