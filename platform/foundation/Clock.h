#pragma once

namespace foundation {

// Time in seconds since an arbitrary start. The program runs on the system clock, tests on a
// manual clock that moves only when told to.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
    virtual bool isManual() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double now() const override;
    bool isManual() const override { return false; }

private:
    double m_start;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0) : m_now(start) {}
    double now() const override { return m_now; }
    bool isManual() const override { return true; }
    void set(double seconds) { m_now = seconds; }

private:
    double m_now;
};

} // namespace foundation
