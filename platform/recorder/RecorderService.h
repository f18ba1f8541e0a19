#pragma once

#include "foundation/Object.h"

#include <string>

namespace recorder {

// The user-testing recorder's operations as the application and the device use them. The recorder
// is a class registered by name in the class registry; the Recorder facade looks it up.
class RecorderService : public foundation::Object {
public:
    virtual void setupWithAppToken(const std::string& token) = 0;
    virtual void setShakeToRecord(bool enabled) = 0;
    virtual void setFeedbackButtonHidden(bool hidden) = 0;
    // The device was shaken.
    virtual void deviceDidShake() = 0;
};

} // namespace recorder
