/*
 * Builds the catalogue one course at a time. Each course raises the total, adds one
 * subject-plus-code entry, and files its code and count under its subject.
 */
#include "profile/ClassList.h"

std::shared_ptr<ClassList> ClassList::create() {
    return std::make_shared<ClassList>();
}

void ClassList::appendSubject(std::string_view subject) {
    m_subjectArr.emplace_back(subject);
}

void ClassList::appendCourse(std::string_view subject, std::string_view code) {
    ++m_totalNumClasses;
    std::string entry;
    entry.reserve(subject.size() + code.size());
    entry.append(subject).append(code);
    m_classArr.push_back(std::move(entry));
    // The maps compare with std::less<>, so the string_view is looked up without building a
    // std::string.
    if (auto codes = m_subjectCodeMap.find(subject); codes != m_subjectCodeMap.end()) {
        codes->second.emplace_back(code);
        // A subject with codes but without a count (never so when built here) starts counting again.
        ++m_subjectCountMap[codes->first];
    } else {
        m_subjectCodeMap.emplace(std::string(subject), std::vector<std::string>{std::string(code)});
        // The first course of a subject starts both maps for it: one code, and a count of 1.
        m_subjectCountMap.insert_or_assign(std::string(subject), 1);
    }
}
