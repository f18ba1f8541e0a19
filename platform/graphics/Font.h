#pragma once

#include <string>

namespace graphics {

// A font by the name the application asks for and a size in points. A value: cheap to copy and compare.
// Names are mapped onto installed faces by FontTable; an unknown name draws with the regular face.
class Font {
public:
    explicit Font(std::string name = "HelveticaNeue", double size = 17);

    const std::string& name() const { return m_name; }
    double pointSize() const { return m_pointSize; }
    Font withSize(double size) const { return Font(m_name, size); }

    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    static Font italicSystemFont(double size);

    friend bool operator==(const Font&, const Font&) = default;

private:
    std::string m_name;
    double m_pointSize;
};

} // namespace graphics
