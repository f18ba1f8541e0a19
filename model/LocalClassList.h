#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace foundation {
class UserDefaults;
}

// The device's list of enrolled class titles, kept in the user defaults under "Classes". Per device,
// not per account: it survives log-out. A value written by hand or by another version that is not a
// list counts as absent, and entries that are not texts are skipped.
class LocalClassList {
public:
    static constexpr char key[] = "Classes";

    // The standard defaults of the device.
    LocalClassList();
    explicit LocalClassList(foundation::UserDefaults& defaults);

    // Nothing when the list is absent.
    std::optional<std::vector<std::string>> read() const;
    // Absent counts as empty.
    std::vector<std::string> titles() const;

    void write(const std::vector<std::string>& titles);
    // Makes the list absent, as on a fresh device (a log-in into an account without classes).
    void remove();
    // Writes the defaults through to their file; false when the file could not be written.
    bool synchronize();

    // Appends the title unless an equal text is listed, then sorts the whole list ignoring case in the
    // current locale; an absent list becomes the title alone. The new list, or nothing when the title
    // was already listed and nothing was written.
    std::optional<std::vector<std::string>> add(const std::string& title);
    // Drops the entries at these positions and keeps the order of the rest. The new list.
    std::vector<std::string> removeAtIndexes(const std::set<std::size_t>& indexes);

private:
    foundation::UserDefaults& m_defaults;
};
