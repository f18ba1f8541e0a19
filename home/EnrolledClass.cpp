/*
 * Builds the class entry through new, since make_shared cannot reach the private constructor.
 */
#include "home/EnrolledClass.h"

std::shared_ptr<EnrolledClass> EnrolledClass::createWithClass(const std::string& classTitle) {
    return std::shared_ptr<EnrolledClass>(new EnrolledClass(classTitle));
}
