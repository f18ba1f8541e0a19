#pragma once

#include <optional>
#include <string>
#include <vector>

namespace places {
class PlaceLikelihood;
}

// Picks the place name the home screen fills in from a places answer: the first likely place of type
// "establishment" that is not the university itself (everyone on campus is there, so it says
// nothing). Places without a name are passed over.
class PlaceNameChooser {
public:
    static inline const std::string RequiredType = "establishment";
    static inline const std::string UniversityName = "Kelmar University";

    // Nothing when no place qualifies.
    static std::optional<std::string> chooseFrom(const std::vector<places::PlaceLikelihood>& likelihoods);
};
