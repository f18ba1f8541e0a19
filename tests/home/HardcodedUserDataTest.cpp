// The sample students table: its shape, the classes shared through the device's class list, and the
// pictures and positions that a find screen would show.

#include "home/HardcodedUserData.h"

#include "support/AppFixture.h"

#include "foundation/Bundle.h"
#include "graphics/Image.h"
#include "model/LocalClassList.h"
#include "model/User.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh fixture, and with it a fresh AppFixture. The tests write the device's
// class list with setLocalClasses before calling HardcodedUserData::create, and the records'
// shared classes follow that list.
class HardcodedUserDataTest : public ::testing::Test {
protected:
    void setLocalClasses(const std::vector<std::string>& titles) {
        // A new LocalClassList object is used only to write the titles. A later create() sees
        // them, as the tests below rely on.
        LocalClassList classes;
        classes.write(titles);
    }

    // Which positions of a five-title list each record shares.
    static std::vector<std::vector<std::size_t>> sharedIndices(const HardcodedUserData& data,
                                                               const std::vector<std::string>& titles) {
        std::vector<std::vector<std::size_t>> result;
        for (const auto& user : data.users()) {
            std::vector<std::size_t> indices;
            for (const auto& title : user->sharedClasses())
                indices.push_back(std::find(titles.begin(), titles.end(), title) - titles.begin());
            result.push_back(indices);
        }
        return result;
    }

    AppFixture app;
};

TEST_F(HardcodedUserDataTest, TwentySevenStudentsOfTheDocumentedShape) {
    const std::vector<std::string> titles{"ART 101", "BIO 180", "CHEM 142", "ENGL 131", "MATH 124"};
    setLocalClasses(titles);
    auto data = HardcodedUserData::create();
    // The table must have exactly 27 records.
    ASSERT_EQ(data->users().size(), 27u);

    std::set<std::string> firstNames;
    std::vector<std::string> statuses;
    for (const auto& user : data->users()) {
        SCOPED_TRACE(user->name());
        auto space = user->name().find(' ');
        ASSERT_NE(space, std::string::npos);
        firstNames.insert(user->name().substr(0, space));
        EXPECT_EQ(user->username(), user->name());
        EXPECT_FALSE(user->contacted());
        EXPECT_FALSE(user->locationName().empty());
        // Every record carries the whole status column, in table order.
        if (statuses.empty())
            statuses = user->statuses();
        EXPECT_EQ(user->statuses(), statuses);
        // The picture named after the first name is in the bundle and decodes.
        ASSERT_NE(user->image(), nullptr);
        EXPECT_GT(user->image()->size().width, 0);
    }
    EXPECT_EQ(firstNames.size(), 27u);
    EXPECT_EQ(statuses.size(), 27u);
    // The statuses are in table order, so the first record's list starts with the table's first
    // status.
    EXPECT_EQ(data->users()[0]->statuses()[0], "Problem 3 is done, stuck on the proof in 4");

    std::size_t single = 0;
    std::size_t pairs = 0;
    std::set<std::size_t> used;
    for (const auto& indices : sharedIndices(*data, titles)) {
        // Comparing the sizes to 1 and 2 adds 0 or 1. With 16 singles and 11 pairs making all 27
        // records, every record shares one or two classes.
        single += indices.size() == 1;
        pairs += indices.size() == 2;
        // Shared classes come in the order of the class list with no duplicates, and together they
        // use all five titles.
        EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
        EXPECT_EQ(std::set<std::size_t>(indices.begin(), indices.end()).size(), indices.size());
        used.insert(indices.begin(), indices.end());
    }
    EXPECT_EQ(single, 16u);
    EXPECT_EQ(pairs, 11u);
    EXPECT_EQ(used, (std::set<std::size_t>{0, 1, 2, 3, 4}));
}

TEST_F(HardcodedUserDataTest, AShorterClassListSharesFewerClasses) {
    const std::vector<std::string> five{"ART 101", "BIO 180", "CHEM 142", "ENGL 131", "MATH 124"};
    setLocalClasses(five);
    auto full = sharedIndices(*HardcodedUserData::create(), five);

    const std::vector<std::string> three{"ART 101", "BIO 180", "CHEM 142"};
    setLocalClasses(three);
    auto data = HardcodedUserData::create();
    for (std::size_t row = 0; row < data->users().size(); ++row) {
        std::vector<std::string> expected;
        // Only indices below three keep their title. A record that shared positions 1 and 4 of the
        // five now shares only "BIO 180".
        for (auto index : full[row]) {
            if (index < three.size())
                expected.push_back(three[index]);
        }
        EXPECT_EQ(data->users()[row]->sharedClasses(), expected) << data->users()[row]->name();
    }

    // With the class list removed, every record shares nothing.
    LocalClassList().remove();
    auto withoutClasses = HardcodedUserData::create();
    for (const auto& user : withoutClasses->users())
        EXPECT_TRUE(user->sharedClasses().empty()) << user->name();
}

// The places are the campus's, and the positions fill every distance band of the find screen.
TEST_F(HardcodedUserDataTest, CampusPlacesAndEveryDistanceBand) {
    // places.json in the bundle holds a "places" array whose entries have a "name". Each record's
    // location must be one of those names.
    auto file = foundation::Bundle::main().dataForResource("places/places", "json");
    ASSERT_TRUE(file.has_value());
    const auto places = nlohmann::json::parse(file->begin(), file->end());
    std::set<std::string> campusPlaces;
    for (const auto& place : places.at("places"))
        campusPlaces.insert(place.at("name").get<std::string>());

    std::map<int, int> perBand;
    auto data = HardcodedUserData::create();
    for (const auto& user : data->users()) {
        EXPECT_TRUE(campusPlaces.count(user->locationName())) << user->locationName();
        double distance = user->distance();
        // The bands are below 402, from 402 to just under 865, from 865 to just under 1609, and
        // 1609 and above. A distance of 900 lands in band 2, and all four bands must be used.
        perBand[distance < 402 ? 0 : distance < 865 ? 1 : distance < 1609 ? 2 : 3] += 1;
    }
    EXPECT_EQ(perBand.size(), 4u);
}

} // namespace
