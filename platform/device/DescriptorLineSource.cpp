/*
 * Reads everything the descriptor has ready without blocking and returns the complete lines so
 * far; a partial line waits in m_pending until its newline or the end arrives.
 */
#include "device/DescriptorLineSource.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace device {

std::vector<std::string> DescriptorLineSource::takeLines() {
    char buffer[4096];
    while (!m_ended) {
        pollfd ready{m_descriptor, POLLIN, 0};
        int count = ::poll(&ready, 1, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        auto length = ::read(m_descriptor, buffer, sizeof buffer);
        if (length < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Zero bytes, or a read error other than EINTR or EAGAIN, counts as the end.
        if (length <= 0)
            m_ended = true;
        else
            m_pending.append(buffer, static_cast<std::size_t>(length));
    }
    std::vector<std::string> lines;
    for (auto end = m_pending.find('\n'); end != std::string::npos; end = m_pending.find('\n')) {
        lines.push_back(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
    }
    // Example: "a\nb" followed by the end gives "a" and "b".
    if (m_ended && !m_pending.empty()) {
        lines.push_back(m_pending);
        m_pending.clear();
    }
    return lines;
}

} // namespace device
