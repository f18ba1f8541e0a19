/*
 * Declares a gesture recognizer that stores how many taps it requires, one unless set. Instances
 * come only from the static factories, because the constructor is private.
 */
#pragma once

#include "ui/GestureRecognizer.h"

namespace ui {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static std::shared_ptr<TapGestureRecognizer> create();
    static std::shared_ptr<TapGestureRecognizer>
    createWithTargetAction(const std::shared_ptr<Responder>& target, const std::string& action);
    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int taps) { m_taps = taps; }

private:
    TapGestureRecognizer() = default;
    int m_taps = 1;
};

} // namespace ui
