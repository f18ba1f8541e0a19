/*
 * Maps each class name that can be looked up by name to a factory, then hands every pair to the
 * shared class registry. The delegate's factory ignores the decoded values and builds a fresh
 * delegate. Each view factory wraps the values in a coder and passes that coder to its class's
 * createWithCoder.
 */
#include "shell/ApplicationClasses.h"

#include "foundation/ClassRegistry.h"
#include "home/FindTavrinTableViewCell.h"
#include "home/SelectClassesSelectedWithTextFieldTableViewCell.h"
#include "home/SelectClassesTableViewCellSelected.h"
#include "home/SelectClassesTableViewCellUnselected.h"
#include "profile/AddAClassTableViewCell.h"
#include "shell/AppDelegate.h"
#include "ui/Coder.h"
#include "widgets/MultiLineFieldTextView.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

void registerApplicationClasses() {
    // Static, so the table is built on the first call and reused by later ones. The names must
    // match the strings used to look classes up, such as "AppDelegate", which the entry point
    // passes to the event loop.
    static const std::vector<std::pair<std::string, foundation::ClassRegistry::Factory>> table{
        {"AppDelegate",
         [](const nlohmann::json&) {
             return AppDelegate::create();
         }},
        {"MultiLineFieldTextView",
         [](const nlohmann::json& values) {
             return MultiLineFieldTextView::createWithCoder(ui::Coder(values));
         }},
        {"SelectClassesTableViewCellUnselected",
         [](const nlohmann::json& values) {
             return SelectClassesTableViewCellUnselected::createWithCoder(ui::Coder(values));
         }},
        {"SelectClassesSelectedWithTextFieldTableViewCell",
         [](const nlohmann::json& values) {
             return SelectClassesSelectedWithTextFieldTableViewCell::createWithCoder(ui::Coder(values));
         }},
        {"FindTavrinTableViewCell",
         [](const nlohmann::json& values) {
             return FindTavrinTableViewCell::createWithCoder(ui::Coder(values));
         }},
        {"AddAClassTableViewCell",
         [](const nlohmann::json& values) {
             return AddAClassTableViewCell::createWithCoder(ui::Coder(values));
         }},
        {"SelectClassesTableViewCellSelected",
         [](const nlohmann::json& values) {
             return SelectClassesTableViewCellSelected::createWithCoder(ui::Coder(values));
         }},
    };
    for (const auto& [name, factory] : table)
        foundation::ClassRegistry::shared().registerClass(name, factory);
}
