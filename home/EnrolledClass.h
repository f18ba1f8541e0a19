#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

// What the home screen knows of one listed class: whether the student has it active, and with which
// status. Lives only in the screen's memory; a new screen starts with every class inactive.
class EnrolledClass : public foundation::Object {
public:
    // Inactive, with an empty status and location.
    static std::shared_ptr<EnrolledClass> createWithClass(const std::string& classTitle);

    const std::string& classTitle() const { return m_classTitle; }
    void setClassTitle(const std::string& classTitle) { m_classTitle = classTitle; }
    // Empty while there is none.
    const std::string& status() const { return m_status; }
    void setStatus(const std::string& status) { m_status = status; }
    // Kept for the record's shape; the screen keeps one place for all classes instead.
    const std::string& location() const { return m_location; }
    void setLocation(const std::string& location) { m_location = location; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    explicit EnrolledClass(std::string classTitle) : m_classTitle(std::move(classTitle)) {}

    std::string m_classTitle;
    std::string m_status;
    std::string m_location;
    bool m_active = false;
};
