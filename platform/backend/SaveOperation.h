#pragma once

#include "backend/Object.h"

#include <memory>
#include <set>

namespace backend {

// One save: the object and every object it refers to (through any value, lists included) that has
// changes or was never saved, written in one store transaction.
class SaveOperation {
public:
    static void start(const std::shared_ptr<Object>& root, Object::SaveCompletion completion);

private:
    static void collect(const std::shared_ptr<Object>& object, std::set<const Object*>& visited,
                        std::vector<std::shared_ptr<Object>>& toSave);
    static void collectReferences(const Value& value, std::set<const Object*>& visited,
                                  std::vector<std::shared_ptr<Object>>& toSave);
};

} // namespace backend
