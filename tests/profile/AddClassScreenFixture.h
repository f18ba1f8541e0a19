#pragma once

#include "support/AppTemporaryFolder.h"
#include "support/DeviceFixture.h"

#include "foundation/Object.h"
#include "profile/AddClassesViewControllerDelegate.h"
#include "shell/tvModalNavigationControllerDelegate.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

class AddClassesViewController;
namespace ui {
class ViewController;
}

// Stands in for the Me shell: presents the add-a-class screen in the modal shell and writes down every
// class it is told of. The close button dismisses the shell.
class AddClassRecorder : public foundation::Object,
                         public AddClassesViewControllerDelegate,
                         public tvModalNavigationControllerDelegate {
public:
    std::vector<std::string> addedClasses;
    std::weak_ptr<ui::ViewController> presenter;

    void AddClassesViewControllerDidAddClass(const std::shared_ptr<AddClassesViewController>& controller,
                                             const std::string& className) override;
    void didDismissTvModalNavigationController(
        const std::shared_ptr<tvModalNavigationController>& controller) override;
};

// A simulated phone whose bundle holds the given course catalogue (or none), and the add-a-class
// screen presented in the modal shell over a plain root screen. The rows are read back as the table
// shows them.
class AddClassScreenFixture {
public:
    struct Section {
        std::string header; // "(none)" without a header
        std::vector<std::string> rows;
        bool operator==(const Section&) const = default;
    };
    friend void PrintTo(const Section& section, std::ostream* out) {
        *out << section.header << ": {";
        for (const auto& row : section.rows)
            *out << " '" << row << "'";
        *out << " }";
    }

    // Without a catalogue, the bundle has no "courselist.xml".
    explicit AddClassScreenFixture(const std::optional<std::string>& catalogue);
    ~AddClassScreenFixture();

    device::Driver& driver() { return m_device.driver(); }
    void settle() { m_device.settle(); }
    // Creates the screen (reading the catalogue) and presents it, settled.
    std::shared_ptr<AddClassesViewController> open();
    std::shared_ptr<AddClassesViewController> screen() const { return m_screen; }
    const std::vector<std::string>& addedClasses() const { return m_recorder->addedClasses; }

    // Every section the table has, with its header and rows as the screen makes them.
    std::vector<Section> sections() const;
    // Replaces the search text as the student does: taps the bar, clears it, types.
    void search(const std::string& text);

    static std::string course(const std::string& subject, const std::string& code);
    static std::string catalogue(const std::vector<std::pair<std::string, std::string>>& courses);

private:
    AppTemporaryFolder m_bundle;
    std::filesystem::path m_interfaces;
    DeviceFixture m_device;
    std::shared_ptr<AddClassRecorder> m_recorder = std::make_shared<AddClassRecorder>();
    std::shared_ptr<ui::ViewController> m_root;
    std::shared_ptr<AddClassesViewController> m_screen;
};
