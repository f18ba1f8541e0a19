#pragma once

#include <atomic>

namespace backend::store {

// Faults a test asks the store to produce, so that the client's real paths meet real failures.
// Each "next" fault is used up by the first request of its kind.
class FaultInjector {
public:
    void refuseNextSave() { m_refuseNextSave = true; }
    void failNextFind() { m_failNextFind = true; }
    void failNextFileFetch() { m_failNextFileFetch = true; }
    void setUnreachable(bool unreachable) { m_unreachable = unreachable; }

    bool takeRefuseSave() { return m_refuseNextSave.exchange(false); }
    bool takeFailFind() { return m_failNextFind.exchange(false); }
    bool takeFailFileFetch() { return m_failNextFileFetch.exchange(false); }
    bool isUnreachable() const { return m_unreachable; }

private:
    std::atomic<bool> m_refuseNextSave = false;
    std::atomic<bool> m_failNextFind = false;
    std::atomic<bool> m_failNextFileFetch = false;
    std::atomic<bool> m_unreachable = false;
};

} // namespace backend::store
