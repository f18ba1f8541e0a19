#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The course catalogue as read from the bundle, in file order. Built only by ClassListParser; the
// add-a-class screen shows it.
class ClassList : public foundation::Object {
public:
    static std::shared_ptr<ClassList> create();

    // Courses read so far (ends of "course" elements).
    std::int64_t totalNumClasses() const { return m_totalNumClasses; }
    void setTotalNumClasses(std::int64_t count) { m_totalNumClasses = count; }
    // One entry per run of consecutive courses with the same subject: a subject the file interrupts
    // comes back as a second entry.
    const std::vector<std::string>& subjectArr() const { return m_subjectArr; }
    void setSubjectArr(std::vector<std::string> subjects) { m_subjectArr = std::move(subjects); }
    // Per subject text, over the whole file.
    const std::map<std::string, std::int64_t, std::less<>>& subjectCountMap() const {
        return m_subjectCountMap;
    }
    void setSubjectCountMap(std::map<std::string, std::int64_t, std::less<>> counts) {
        m_subjectCountMap = std::move(counts);
    }
    const std::map<std::string, std::vector<std::string>, std::less<>>& subjectCodeMap() const {
        return m_subjectCodeMap;
    }
    void setSubjectCodeMap(std::map<std::string, std::vector<std::string>, std::less<>> codes) {
        m_subjectCodeMap = std::move(codes);
    }
    // One entry per course: the subject immediately followed by the code.
    const std::vector<std::string>& classArr() const { return m_classArr; }
    void setClassArr(std::vector<std::string> classes) { m_classArr = std::move(classes); }

    // Starts a new subject entry.
    void appendSubject(std::string_view subject);
    // Counts one course and files its code under its subject.
    void appendCourse(std::string_view subject, std::string_view code);

    ClassList() = default;

private:
    std::int64_t m_totalNumClasses = 0;
    std::vector<std::string> m_subjectArr;
    std::map<std::string, std::int64_t, std::less<>> m_subjectCountMap;
    std::map<std::string, std::vector<std::string>, std::less<>> m_subjectCodeMap;
    std::vector<std::string> m_classArr;
};
