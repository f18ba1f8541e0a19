/*
 * Fills the class registry with one factory per built-in view class. Each factory wraps the
 * decoded JSON values in a Coder and passes it to that class's createWithCoder. This lets
 * interface files name these classes as plain strings. Application::launch calls it on every
 * launch.
 */
#include "ui/BuiltInClasses.h"

#include "foundation/ClassRegistry.h"
#include "ui/Button.h"
#include "ui/Coder.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/View.h"

#include <utility>

namespace ui {

void registerBuiltInClasses() {
    using Factory = foundation::ClassRegistry::Factory;
    // Static, so the table of name and factory pairs is built once, on the first call.
    static const std::pair<const char*, Factory> table[] = {
        {"View",
         [](const nlohmann::json& values) {
             return View::createWithCoder(Coder(values));
         }},
        {"Label",
         [](const nlohmann::json& values) {
             return Label::createWithCoder(Coder(values));
         }},
        {"Button",
         [](const nlohmann::json& values) {
             return Button::createWithCoder(Coder(values));
         }},
        {"TextField",
         [](const nlohmann::json& values) {
             return TextField::createWithCoder(Coder(values));
         }},
        {"TextView",
         [](const nlohmann::json& values) {
             return TextView::createWithCoder(Coder(values));
         }},
        {"ImageView",
         [](const nlohmann::json& values) {
             return ImageView::createWithCoder(Coder(values));
         }},
        {"ScrollView",
         [](const nlohmann::json& values) {
             return ScrollView::createWithCoder(Coder(values));
         }},
        {"TableView",
         [](const nlohmann::json& values) {
             return TableView::createWithCoder(Coder(values));
         }},
        {"TableViewCell",
         [](const nlohmann::json& values) {
             return TableViewCell::createWithCoder(Coder(values));
         }},
        {"SearchBar",
         [](const nlohmann::json& values) {
             return SearchBar::createWithCoder(Coder(values));
         }},
    };
    auto& registry = foundation::ClassRegistry::shared();
    for (const auto& [name, factory] : table) {
        // Names already registered are skipped: a class registered earlier under the same name
        // keeps its factory, and repeated calls add nothing.
        if (!registry.contains(name))
            registry.registerClass(name, factory);
    }
}

} // namespace ui
