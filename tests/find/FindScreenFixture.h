#pragma once

#include "support/AppFixture.h"

#include "backend/Value.h"
#include "location/Position.h"

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class FindTavrinsViewController;
namespace backend {
class Client;
}
namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// The application on a simulated phone with the signed-in student "me" on the Home tab, and other
// students in the same store, each signed up on a device of their own. open() pushes a find screen on
// the Home tab as the home screen does; the rows are read back as the table shows them.
class FindScreenFixture {
public:
    static constexpr const char* Me = "me";
    // Where "me" stands unless a test says otherwise: on the equator, so that a longitude step east is
    // a distance along it and the band edges can be hit within millimetres.
    static constexpr location::Position Here{0, 1};

    struct Row {
        std::string title;
        std::string status;
        bool operator==(const Row&) const = default;
    };
    struct Section {
        std::string title;
        std::vector<Row> rows;
        bool operator==(const Section&) const = default;
    };
    friend void PrintTo(const Row& row, std::ostream* out) {
        *out << '"' << row.title << "\" / \"" << row.status << '"';
    }
    friend void PrintTo(const Section& section, std::ostream* out) {
        *out << section.title << ": {";
        for (const auto& row : section.rows) {
            PrintTo(row, out);
            *out << ' ';
        }
        *out << '}';
    }

    FindScreenFixture();
    ~FindScreenFixture();

    AppFixture& app() { return m_app; }
    device::Driver& driver() { return m_app.driver(); }
    void settle() { m_app.device().settle(); }

    // Signs another student up with exactly these record values.
    void addStudentWithValues(const std::string& username,
                              const std::map<std::string, backend::Value>& values);
    // A student with a whole record: names, place, position and their active classes with statuses.
    void addStudent(const std::string& username, const std::string& firstName, const std::string& lastName,
                    const std::string& place, std::optional<location::Position> position,
                    const std::vector<std::string>& classes, const std::vector<std::string>& statuses);
    // The first position east of Here, at single precision as records keep it, that is at least this
    // many metres away by the platform's distance.
    static location::Position eastOfHere(double meters);

    // Signs "me" up (with these values) and launches the application on the Home tab.
    void launch(const std::map<std::string, backend::Value>& values = {});
    // Creates a find screen and pushes it on the Home tab, settled.
    std::shared_ptr<FindTavrinsViewController> open(const std::vector<std::string>& classes,
                                                    std::uint64_t index, location::Position from = Here);
    std::shared_ptr<FindTavrinsViewController> topFindScreen() const;
    std::shared_ptr<ui::ViewController> topScreen() const;
    std::shared_ptr<ui::NavigationController> homeShell() const;

    // Every section of the find screen on top with its title and rows, as the table would show them.
    std::vector<Section> sections() const;

private:
    AppFixture m_app;
    std::shared_ptr<backend::Client> m_deviceClient;
    std::shared_ptr<backend::Client> m_othersClient;
};
