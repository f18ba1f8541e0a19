#pragma once

#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Geometry.h"
#include "graphics/TextStyle.h"
#include "ui/TextInputTraits.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ui {

// The description of one object in an interface file, as its class's `createWithCoder` receives it:
// the object's values (class, frame, properties ...) plus the file it comes from. The readers throw
// InterfaceError naming the file, the object and the key when a value has the wrong form.
class Coder {
public:
    explicit Coder(const nlohmann::json& values);

    const nlohmann::json& values() const { return m_values; }
    std::string fileName() const;
    std::string className() const;
    // The object's identifier in the file: its outlet name, else its id; empty when it has neither.
    std::string identifier() const;

    bool contains(const std::string& key) const;
    const nlohmann::json& at(const std::string& key) const;
    // The object's "properties", an empty object when it has none.
    const nlohmann::json& properties() const;

    // Value readers for the interface-file forms (see resources/interface/README.md).
    std::string string(const nlohmann::json& value, const std::string& what) const;
    double number(const nlohmann::json& value, const std::string& what) const;
    bool boolean(const nlohmann::json& value, const std::string& what) const;
    graphics::Rect rect(const nlohmann::json& value, const std::string& what) const;
    graphics::Size size(const nlohmann::json& value, const std::string& what) const;
    graphics::Point point(const nlohmann::json& value, const std::string& what) const;
    graphics::EdgeInsets insets(const nlohmann::json& value, const std::string& what) const;
    graphics::Color color(const nlohmann::json& value, const std::string& what) const;
    graphics::Font font(const nlohmann::json& value, const std::string& what) const;
    graphics::TextAlignment textAlignment(const nlohmann::json& value, const std::string& what) const;
    ReturnKeyType returnKeyType(const nlohmann::json& value, const std::string& what) const;

    [[noreturn]] void fail(const std::string& message) const;

    // The file key the loader adds to each object's values.
    static constexpr const char* FileKey = "$file";

private:
    nlohmann::json m_values;
};

} // namespace ui
