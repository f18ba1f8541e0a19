#pragma once

#include "ui/AnimationRecord.h"

#include <optional>
#include <vector>

namespace ui {

class View;

// The changes animated in one window, oldest first. The renderer interpolates the records whose time
// span covers the frame it draws; tests read them to check what moved, how far and for how long.
class AnimationLog {
public:
    const std::vector<AnimationRecord>& records() const { return m_records; }
    // A change of a property already changed in the same animation block keeps the first `from`.
    void add(AnimationRecord record);
    void clear() { m_records.clear(); }

    std::vector<AnimationRecord> recordsFor(const View& view) const;
    std::optional<AnimationRecord> last(const View& view, const std::string& property) const;
    // Records still running at the given time.
    std::vector<AnimationRecord> activeAt(double time) const;

private:
    std::vector<AnimationRecord> m_records;
};

} // namespace ui
