/*
 * Checks the class list kept under one key of a defaults file. read gives no value when the key is
 * absent or not an array, and otherwise keeps only the text entries. add sorts the whole list
 * ignoring case and refuses only an exact duplicate. removeAtIndexes keeps the order of what
 * stays, and synchronize writes the list through to the file. Each test gets a fresh temporary
 * folder, defaults file and list, so stored values never carry over from one test to the next.
 */
#include "model/LocalClassList.h"

#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "support/AppTemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using Titles = std::vector<std::string>;

class LocalClassListTest : public ::testing::Test {
protected:
    // Sets one known locale before each test, so the case-ignoring order checked below is compared
    // under the same locale on any machine.
    void SetUp() override { foundation::Text::setLocale("en_US"); }

    AppTemporaryFolder folder;
    foundation::UserDefaults defaults{folder / "defaults.json"};
    // Members are built in declaration order: the folder first, then the defaults file inside it,
    // then the list that reads those defaults.
    LocalClassList list{defaults};
};

TEST_F(LocalClassListTest, AbsentListReadsAsEmpty) {
    EXPECT_FALSE(list.read().has_value());
    EXPECT_TRUE(list.titles().empty());
}

TEST_F(LocalClassListTest, ValuesOfTheWrongTypeAreReadSafely) {
    struct Case {
        nlohmann::json stored;
        std::optional<Titles> expected;
    };
    // Only an array counts as a list. A string, a number or an object reads as absent, and an
    // empty array reads as an empty list. A mixed array keeps its strings in order and drops the
    // 7, the null and the nested array.
    std::vector<Case> cases = {
        {"CSE 142", std::nullopt},
        {42, std::nullopt},
        {nlohmann::json::object({{"CSE 142", true}}), std::nullopt},
        {nlohmann::json::array(), Titles{}},
        {nlohmann::json::array({"CSE 142", 7, nullptr, "MATH 126", nlohmann::json::array()}),
         Titles{"CSE 142", "MATH 126"}},
    };
    for (const auto& c : cases) {
        // Stores the raw value under the list's own key without going through write, so read sees
        // it exactly as stored.
        defaults.setObject(LocalClassList::key, c.stored);
        EXPECT_EQ(list.read(), c.expected) << c.stored.dump();
    }
}

TEST_F(LocalClassListTest, AddingToAnAbsentListMakesAListOfOne) {
    EXPECT_EQ(list.add("CSE 142"), (Titles{"CSE 142"}));
    // The list is stored under "Classes" as a plain JSON array of its titles.
    EXPECT_EQ(defaults.objectForKey("Classes"), nlohmann::json::array({"CSE 142"}));
}

TEST_F(LocalClassListTest, AddingSortsTheWholeListIgnoringCase) {
    list.write({"MATH 126", "art 101", "CSE 142"});
    // Adding re-sorts the existing entries as well, so the unsorted written list comes back in
    // case-ignoring order.
    EXPECT_EQ(list.add("BIOL 180"), (Titles{"art 101", "BIOL 180", "CSE 142", "MATH 126"}));
    // Alphabetic, not numeric: the longer number sorts first.
    EXPECT_EQ(list.add("CSE 1000"), (Titles{"art 101", "BIOL 180", "CSE 1000", "CSE 142", "MATH 126"}));
    EXPECT_EQ(list.titles(), (Titles{"art 101", "BIOL 180", "CSE 1000", "CSE 142", "MATH 126"}));
}

TEST_F(LocalClassListTest, OnlyExactDuplicatesAreRefused) {
    list.write({"MATH 126", "CSE 142"});
    // An exact match returns no value and leaves the stored list untouched, still in its unsorted
    // written order.
    EXPECT_EQ(list.add("CSE 142"), std::nullopt);
    // Nothing written: not even sorted.
    EXPECT_EQ(list.titles(), (Titles{"MATH 126", "CSE 142"}));

    // A title that differs only in case is added. The whole list is then sorted, so "MATH 126"
    // ends up last of three.
    auto added = list.add("cse 142");
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->size(), 3u);
    EXPECT_EQ(added->back(), "MATH 126");
}

TEST_F(LocalClassListTest, RemovingKeepsTheOrderOfTheRest) {
    list.write({"MATH 126", "CSE 142", "BIOL 180", "art 101"});
    EXPECT_EQ(list.removeAtIndexes({1, 3}), (Titles{"MATH 126", "BIOL 180"}));
    EXPECT_EQ(list.titles(), (Titles{"MATH 126", "BIOL 180"}));
    // The index 9 is past the end and is passed over without failing.
    EXPECT_EQ(list.removeAtIndexes({0, 1, 9}), Titles{});
    // Emptied, not absent.
    EXPECT_TRUE(list.read().has_value());
}

TEST_F(LocalClassListTest, SynchronizeWritesTheListThrough) {
    list.write({"CSE 142"});
    EXPECT_TRUE(list.synchronize());
    {
        // A second defaults object on the same file sees only what synchronize wrote, so finding
        // the title proves the write reached the file.
        foundation::UserDefaults reopened(folder / "defaults.json");
        EXPECT_EQ(LocalClassList(reopened).titles(), (Titles{"CSE 142"}));
    }

    // remove deletes the key itself, unlike removing every index. The absence also survives
    // reopening the file.
    list.remove();
    EXPECT_FALSE(list.read().has_value());
    EXPECT_TRUE(list.synchronize());
    foundation::UserDefaults reopened(folder / "defaults.json");
    EXPECT_FALSE(LocalClassList(reopened).read().has_value());
}

} // namespace
