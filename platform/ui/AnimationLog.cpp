/*
 * Keeps one window's animation records in a vector that is searched linearly. Lookups compare
 * views by address, so records whose view is gone match no live view.
 */
#include "ui/AnimationLog.h"

#include "ui/View.h"

namespace ui {

void AnimationLog::add(AnimationRecord record) {
    auto view = record.view.lock();
    for (auto& existing : m_records) {
        // For the same block, property and view, only `to` is updated; the first record's from and
        // timing stand.
        if (existing.animation == record.animation && existing.property == record.property &&
            existing.view.lock() == view) {
            existing.to = record.to;
            return;
        }
    }
    m_records.push_back(std::move(record));
}

std::vector<AnimationRecord> AnimationLog::recordsFor(const View& view) const {
    std::vector<AnimationRecord> result;
    for (const auto& record : m_records) {
        if (record.view.lock().get() == &view)
            result.push_back(record);
    }
    return result;
}

std::optional<AnimationRecord> AnimationLog::last(const View& view, const std::string& property) const {
    // Searched newest first, so a later animation of the property wins.
    for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
        if (it->property == property && it->view.lock().get() == &view)
            return *it;
    }
    return std::nullopt;
}

std::vector<AnimationRecord> AnimationLog::activeAt(double time) const {
    std::vector<AnimationRecord> result;
    for (const auto& record : m_records) {
        // The span is half-open and starts at startTime, so the delay counts: start 10, delay 0.5,
        // duration 0.3 is active for 10 ≤ t < 10.8.
        if (time >= record.startTime && time < record.endTime())
            result.push_back(record);
    }
    return result;
}

} // namespace ui
