/*
 * Builds the sample student records. create() walks one row index across the parallel columns,
 * turns each row's class positions into titles from the device's class list, and makes one User
 * per row. Every record gets the whole status column rather than only its own row's status. The
 * display name also serves as the username, no one starts out contacted, and each picture name is
 * built from the first name.
 */
#include "home/HardcodedUserData.h"

#include "foundation/Format.h"
#include "model/LocalClassList.h"
#include "model/User.h"

#include <array>
#include <string>

namespace {

// Six parallel columns: row i of each describes sample student i. The students are fictional; their
// places are the campus places data's, and their positions spread over every distance band from the
// campus centre. A display name always holds a space.
using Column = std::array<const char*, HardcodedUserData::RowCount>;

// Sets the row count for all the columns below, because the loop in create() runs to this column's
// size.
const Column DisplayNames{
    "Amara Q.",  "Bodhi L.",  "Calla P.",  "Dorian F.", "Esme R.",  "Fenwick O.", "Greer T.",
    "Hollis N.", "Ilse M.",   "Jasper W.", "Kaia B.",   "Linus V.", "Maren S.",   "Nilo H.",
    "Orla D.",   "Pascal E.", "Quinby A.", "Rhea J.",   "Soren K.", "Tamsin G.",  "Ulric C.",
    "Vida Y.",   "Wren X.",   "Xavi U.",   "Yara I.",   "Zeno R.",  "Anouk Z.",
};

// The whole column becomes every record's status list; row i's status is not singled out for
// student i.
const Column Statuses{
    "Problem 3 is done, stuck on the proof in 4",
    "Starting the lab write-up",
    "Halfway through the reading",
    "Need help with the last question",
    "Reviewing lecture notes before the quiz",
    "Just started problem set 5",
    "Done with part A, working on part B",
    "Anyone want to check answers?",
    "Working through the practice exam",
    "Problems 1 to 6 finished",
    "Stuck on the recursion question",
    "Coding the second exercise",
    "Almost done, one graph left",
    "Studying for the midterm",
    "Going over last week's problems",
    "Writing up the essay outline",
    "Starting on the reading response",
    "Checking my work on problem 2",
    "Need a study partner for chapter 7",
    "Finished the lab, starting the report",
    "Problem 4 is tricky",
    "Outlining the final project",
    "Reading chapter 9",
    "Half of the problem set is done",
    "Reviewing the solutions from class",
    "Working from home today",
    "Flashcards for the vocabulary quiz",
};

// Several rows may share a place, as the last three do; the place is only a label and plays no
// part in distance.
const Column Places{
    "Halvorsen Library",
    "Bean Counter Café",
    "Third Floor Espresso",
    "Kelmar Student Union",
    "Orrin Hall",
    "Quad Café",
    "Old Quad",
    "Tessaly Hall",
    "Hall of Languages",
    "Corwin Hall",
    "The Daily Grind",
    "Ashdown Mathematics Building",
    "Ostrander Science Library",
    "Mabry Science Hall",
    "Bancroft Hall",
    "Marlowe Law Library",
    "Alder Residence Hall",
    "Fennimore House",
    "Wyeth Residence Hall",
    "Copper Kettle Coffee",
    "Kelmar Public Library, Campus Branch",
    "Lantern Coffee Bar",
    "The Tipsy Scholar",
    "Kelmar Field",
    "Kelmar",
    "Kelmar",
    "Kelmar",
};

// Must stay aligned with Longitudes: reordering one coordinate column alone moves students to
// wrong positions and so into wrong bands.
const std::array<double, HardcodedUserData::RowCount> Latitudes{
    47.652331, 47.652490, 47.652351, 47.653480, 47.652780, 47.653770, 47.654179, 47.653600, 47.652910,
    47.651081, 47.653530, 47.652051, 47.654419, 47.654239, 47.654849, 47.655478, 47.656658, 47.654969,
    47.655738, 47.649832, 47.649293, 47.652151, 47.649493, 47.647923, 47.644210, 47.639810, 47.637710,
};

const std::array<double, HardcodedUserData::RowCount> Longitudes{
    -122.307723, -122.308090, -122.307957, -122.306807, -122.306160, -122.307013, -122.307720,
    -122.309450, -122.308970, -122.307727, -122.305040, -122.305330, -122.303206, -122.303913,
    -122.308680, -122.312418, -122.313771, -122.300405, -122.301172, -122.314295, -122.315698,
    -122.316552, -122.317042, -122.298132, -122.313402, -122.319452, -122.316402,
};

// Positions in the signed-in student's class list, ascending; one or two a row.
const std::array<std::vector<std::size_t>, HardcodedUserData::RowCount> SharedClassIndices{{
    {0}, {1},    {0, 2}, {3},    {1, 4}, {2}, {2, 4}, {0},    {1, 3}, {2}, {0, 1}, {3}, {4}, {0, 3},
    {1}, {2, 4}, {2},    {0, 1}, {1, 2}, {3}, {4},    {0, 4}, {2},    {3}, {1, 3}, {0}, {4},
}};

// find returns npos when there is no space, and substr(0, npos) then keeps the whole name. For
// example, "Amara Q." gives "Amara".
std::string firstName(const std::string& displayName) {
    return displayName.substr(0, displayName.find(' '));
}

} // namespace

std::shared_ptr<HardcodedUserData> HardcodedUserData::create() {
    std::shared_ptr<HardcodedUserData> data(new HardcodedUserData());
    // Built once and handed to every record, so all 27 students carry the same 27 statuses.
    const std::vector<std::string> statuses(Statuses.begin(), Statuses.end());
    // Read once per create(); the positions in SharedClassIndices index into this list, so its
    // order decides which classes each student shares.
    const auto classes = LocalClassList().titles();
    data->m_users.reserve(DisplayNames.size());
    for (std::size_t row = 0; row < DisplayNames.size(); ++row) {
        const std::string name = DisplayNames[row];
        std::vector<std::string> sharedClasses;
        for (auto index : SharedClassIndices[row]) {
            // A shorter class list gives fewer shared classes.
            if (index < classes.size())
                sharedClasses.push_back(classes[index]);
        }
        // The name goes in both as the display name and as the username. The picture name is
        // formed from the first name and ".jpg", and contacted starts false, so a conversation
        // with each student begins as new.
        data->m_users.push_back(
            User::createWithNameUsernameStatusesLocationNameLatitudeLongitudeImageNameContactedSharedClasses(
                name, name, statuses, Places[row], Latitudes[row], Longitudes[row],
                foundation::format("%@.jpg", firstName(name)), false, sharedClasses));
    }
    return data;
}
