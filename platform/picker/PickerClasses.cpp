/*
 * Registers a factory that builds a picker view from a decoded interface-file dictionary. Any name
 * the registry already holds is skipped, so repeated calls keep the first registration.
 */
#include "picker/PickerClasses.h"

#include "foundation/ClassRegistry.h"
#include "picker/PickerView.h"
#include "ui/Coder.h"

#include <utility>

namespace picker {

void registerPickerClasses() {
    using Factory = foundation::ClassRegistry::Factory;
    static const std::pair<const char*, Factory> table[] = {
        {"PickerView",
         [](const nlohmann::json& values) {
             return PickerView::createWithCoder(ui::Coder(values));
         }},
    };
    auto& registry = foundation::ClassRegistry::shared();
    for (const auto& [name, factory] : table) {
        if (!registry.contains(name))
            registry.registerClass(name, factory);
    }
}

} // namespace picker
