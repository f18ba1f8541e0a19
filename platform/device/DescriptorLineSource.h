#pragma once

#include "device/LineSource.h"

#include <string>

namespace device {

// Lines read from a file descriptor that is not a terminal (a pipe, a file, /dev/null), without
// blocking. The last line needs no line end.
class DescriptorLineSource final : public LineSource {
public:
    explicit DescriptorLineSource(int descriptor) : m_descriptor(descriptor) {}

    std::vector<std::string> takeLines() override;
    bool atEnd() const override { return m_ended && m_pending.empty(); }

private:
    int m_descriptor;
    std::string m_pending;
    bool m_ended = false;
};

} // namespace device
