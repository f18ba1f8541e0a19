/*
 * Tests the places client end to end, the places data file reader, and the place index. SetUp
 * installs a manual-clock run loop with two workers as the main loop, a fresh device position
 * source as the shared source, no data file override, a valid key, and a private temporary folder.
 * TearDown undoes each of these after draining the loop. Each request goes through ask, which only
 * records the callback into a shared Answer. The answer arrives only once the loop runs, so a test
 * moves the device first, then asks, then settles.
 */
#include "places/PlacesClient.h"
#include "device/DevicePositionSource.h"
#include "foundation/Bundle.h"
#include "foundation/RunLoop.h"
#include "places/PlacesDataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <numeric>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

using places::PlaceLikelihood;
using places::PlacesClient;
using places::PlacesError;

namespace {

// Four upper-case prefix letters followed by 35 characters make the 39-character form the key
// cases below accept.
const std::string goodKey = "PLAC" + std::string("abcdefghijklmnopqrstuvwxyz-01234567");

// Held by shared_ptr so the callback can fill it after ask has returned. arrived tells "not called
// yet" apart from an empty answer.
struct Answer {
    bool arrived = false;
    bool onMainThread = false;
    std::vector<PlaceLikelihood> likelihoods;
    std::optional<PlacesError> error;
};

class PlacesClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two workers, so that a test can hold them all.
        loop = std::make_shared<foundation::RunLoop>(std::make_unique<foundation::ManualClock>(), 2);
        // Installed before any client is created, so callbacks and searches are queued on this
        // loop.
        foundation::RunLoop::installMain(loop);
        device = device::DevicePositionSource::create();
        location::PositionSource::setShared(device);
        // Clears any data file an earlier test named, so tests that look up bundled place names
        // run against the same setting.
        PlacesClient::setDataFile({});
        PlacesClient::provideAPIKey(goodKey);
        // The process id and the test name keep parallel runs and successive tests from sharing
        // files; TearDown removes the folder.
        folder = std::filesystem::temp_directory_path() /
                 ("places-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        // Drains queued work first, while the key, data file, position source and main loop it may
        // touch are still in place.
        loop->runUntilIdle();
        PlacesClient::resetAPIKey();
        PlacesClient::setDataFile({});
        location::PositionSource::setShared(nullptr);
        foundation::RunLoop::installMain(nullptr);
        std::filesystem::remove_all(folder);
    }

    // The callback keeps its own copy of the shared_ptr and notes whether it ran on the main
    // thread. Nothing here runs the loop, so arrived is still false on return, which two tests
    // check.
    std::shared_ptr<Answer> ask(PlacesClient& client) {
        auto answer = std::make_shared<Answer>();
        client.currentPlace([answer](const std::vector<PlaceLikelihood>& likelihoods,
                                     const std::optional<PlacesError>& error) {
            answer->arrived = true;
            answer->onMainThread = foundation::RunLoop::main().isMainThread();
            answer->likelihoods = likelihoods;
            answer->error = error;
        });
        return answer;
    }

    std::shared_ptr<Answer> askAndSettle() {
        // The client is local, but runUntilIdle delivers the answer before the client goes out of
        // scope.
        auto client = PlacesClient::create();
        auto answer = ask(*client);
        loop->runUntilIdle();
        return answer;
    }

    // Reads the bundled data directly so tests take coordinates from it rather than repeating
    // them. std::get throws if read returned a PlacesError. After ADD_FAILURE a default Place is
    // returned so the test can go on.
    static places::Place bundledPlace(const std::string& name) {
        auto file = foundation::Bundle::main().pathForResource("places/places", "json");
        EXPECT_TRUE(file.has_value());
        auto data = places::PlacesDataFile::read(file.value_or(""));
        const auto& index = std::get<std::shared_ptr<const places::PlaceIndex>>(data);
        for (const auto& place : index->places()) {
            if (place.name() == name)
                return place;
        }
        ADD_FAILURE() << "no place named " << name;
        return {};
    }

    void moveTo(const location::Position& position) {
        // Sets only the position; authorization is left as it is.
        device->setLocation(position.latitude, position.longitude);
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& contents) {
        auto path = folder / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the path is returned. An existing file is overwritten.
        std::ofstream(path) << contents;
        return path;
    }

    std::shared_ptr<foundation::RunLoop> loop;
    std::shared_ptr<device::DevicePositionSource> device;
    std::filesystem::path folder;
};

// Keeps the answer's order, so comparisons also check ranking.
std::vector<std::string> namesOf(const std::vector<PlaceLikelihood>& likelihoods) {
    std::vector<std::string> names;
    for (const auto& likelihood : likelihoods)
        names.push_back(likelihood.place().name());
    return names;
}

} // namespace

TEST_F(PlacesClientTest, AtACafeOnCampusTheCafeComesFirstThenTheUniversity) {
    moveTo(bundledPlace("Bean Counter Café").coordinate());
    auto answer = askAndSettle();
    ASSERT_TRUE(answer->arrived);
    ASSERT_FALSE(answer->error) << answer->error->localizedDescription();
    // Between 2 and 10 likelihoods are expected at this spot.
    ASSERT_GE(answer->likelihoods.size(), 2u);
    EXPECT_LE(answer->likelihoods.size(), 10u);

    const auto& first = answer->likelihoods[0].place();
    EXPECT_EQ(first.name(), "Bean Counter Café");
    EXPECT_TRUE(first.hasType("cafe"));
    EXPECT_TRUE(first.hasType("establishment"));

    auto names = namesOf(answer->likelihoods);
    // The index into names equals the index into likelihoods, because namesOf keeps order.
    auto university = std::find(names.begin(), names.end(), "Kelmar University");
    ASSERT_NE(university, names.end());
    EXPECT_TRUE(answer->likelihoods[university - names.begin()].place().hasType("university"));

    double total = 0;
    // Checks in one pass that likelihoods never rise from one entry to the next and that they sum
    // to 1 within 1e-9.
    for (std::size_t i = 0; i < answer->likelihoods.size(); ++i) {
        total += answer->likelihoods[i].likelihood();
        if (i > 0) {
            EXPECT_GE(answer->likelihoods[i - 1].likelihood(), answer->likelihoods[i].likelihood())
                << names[i];
        }
    }
    EXPECT_NEAR(total, 1, 1e-9);
}

TEST_F(PlacesClientTest, AtTheCampusCentreTheUniversityComesFirst) {
    // This is the coordinate the bundled data gives the university, as the bundled-data test
    // checks.
    moveTo({47.6532, -122.3074});
    auto answer = askAndSettle();
    ASSERT_FALSE(answer->error);
    ASSERT_FALSE(answer->likelihoods.empty());
    EXPECT_EQ(answer->likelihoods[0].place().name(), "Kelmar University");
    // The next establishment is the one a student there would be named at.
    auto names = namesOf(answer->likelihoods);
    EXPECT_NE(std::find(names.begin(), names.end(), "Kelmar Student Union"), names.end());
}

TEST_F(PlacesClientTest, FarFromEveryPlaceTheAnswerIsEmptyNotAnError) {
    // No bundled place lies near (0, 0): the result is empty with no error.
    moveTo({0, 0});
    auto answer = askAndSettle();
    ASSERT_TRUE(answer->arrived);
    EXPECT_FALSE(answer->error);
    EXPECT_TRUE(answer->likelihoods.empty());
}

TEST_F(PlacesClientTest, TheAnswerComesLaterOnTheMainThreadAndTheSearchRunsOnAWorker) {
    // Hold every worker, ask, and only then write the data file: a search made inside the call would
    // find no file; one made on a worker finds it.
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    // One blocking task per worker, matching the two made in SetUp. Each waits on the same shared
    // future, so nothing else can run on a worker until release.
    for (int i = 0; i < 2; ++i)
        loop->runInBackground([gate] { gate.wait(); });
    // Named before the file exists. The search therefore succeeds only if it reads the file after
    // writeFile below.
    PlacesClient::setDataFile(folder / "later.json");
    moveTo({10, 10});
    auto client = PlacesClient::create();
    auto answer = ask(*client);
    // The search is queued behind the blocked workers, so no answer can have come yet.
    EXPECT_FALSE(answer->arrived);

    writeFile(
        "later.json",
        R"({"places": [{"name": "Late Café", "types": ["cafe", "establishment"], "latitude": 10, "longitude": 10}]})");
    // Unblocks both workers. runUntilIdle then runs the search, which now finds the file, and
    // delivers the answer on the main thread.
    release.set_value();
    loop->runUntilIdle();
    ASSERT_TRUE(answer->arrived);
    EXPECT_TRUE(answer->onMainThread);
    ASSERT_FALSE(answer->error) << answer->error->localizedDescription();
    EXPECT_EQ(namesOf(answer->likelihoods), std::vector<std::string>{"Late Café"});
}

TEST_F(PlacesClientTest, AClientMadeBeforeTheKeyRefusesEveryRequest) {
    // Without a key, the client created next is refused on every request. Providing the key
    // afterwards does not change that client.
    PlacesClient::resetAPIKey();
    moveTo({47.6532, -122.3074});
    auto early = PlacesClient::create();
    PlacesClient::provideAPIKey(goodKey);
    // Two rounds show the refusal persists and still comes asynchronously each time.
    for (int i = 0; i < 2; ++i) {
        auto answer = ask(*early);
        EXPECT_FALSE(answer->arrived) << "never answered inside the call";
        loop->runUntilIdle();
        ASSERT_TRUE(answer->arrived);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->code(), PlacesError::Code::KeyMissing);
        EXPECT_FALSE(answer->error->localizedDescription().empty());
        EXPECT_TRUE(answer->likelihoods.empty());
    }
    // A client made after the key answers.
    EXPECT_FALSE(askAndSettle()->error);
}

TEST_F(PlacesClientTest, KeysOfTheWrongFormAreRefused) {
    struct Case {
        std::string key;
        bool valid;
    };
    const std::string tail35 = "abcdefghijklmnopqrstuvwxyz-01234567";
    // Valid keys are "PLAC" plus exactly 35 letters, digits or hyphens. Length is counted in
    // bytes, so "é" (two bytes in UTF-8) over 37 ASCII characters gives 39 bytes and is refused
    // for its character.
    const Case cases[] = {
        {"PLAC" + tail35, true},
        {"PLAC" + std::string(35, '-'), true},
        {"PLAC" + std::string(35, 'Z'), true},
        {"", false},
        {"PLAC", false},
        {"PLAC" + tail35.substr(1), false},       // 38 characters
        {"PLAC" + tail35 + "8", false},           // 40 characters
        {"plac" + tail35, false},                 // the prefix is upper case
        {"PLAX" + tail35, false},                 // another service's prefix
        {"PLAC" + tail35.substr(1) + "_", false}, // not a letter, digit or hyphen
        {"PLAC" + tail35.substr(2) + "é", false}, // two bytes of UTF-8 make 39 bytes
        {" PLAC" + tail35.substr(1), false},
    };
    moveTo({47.6532, -122.3074});
    // Each case provides its key in turn. An invalid key is not ignored in favour of the previous
    // good one: the request after it fails with KeyInvalid.
    for (const auto& testCase : cases) {
        SCOPED_TRACE("key \"" + testCase.key + "\"");
        EXPECT_EQ(PlacesClient::isValidAPIKey(testCase.key), testCase.valid);
        EXPECT_EQ(PlacesClient::provideAPIKey(testCase.key), testCase.valid);
        auto answer = askAndSettle();
        ASSERT_TRUE(answer->arrived);
        if (testCase.valid) {
            EXPECT_FALSE(answer->error);
        } else {
            ASSERT_TRUE(answer->error);
            EXPECT_EQ(answer->error->code(), PlacesError::Code::KeyInvalid);
            // The key is a secret: the error never repeats it.
            if (!testCase.key.empty()) {
                EXPECT_EQ(answer->error->localizedDescription().find(testCase.key), std::string::npos);
            }
        }
    }
}

TEST_F(PlacesClientTest, WithoutAPositionOrPermissionTheRequestFails) {
    // The fresh device has no position yet, which gives LocationUnknown.
    auto answer = askAndSettle();
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code(), PlacesError::Code::LocationUnknown);

    moveTo({47.6532, -122.3074});
    // With a position but refused authorization, the code is LocationDenied instead. The device is
    // recreated in every SetUp, so the refusal does not leak into other tests.
    device->setAuthorizationRefused(true);
    answer = askAndSettle();
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code(), PlacesError::Code::LocationDenied);
}

TEST_F(PlacesClientTest, TheSettingsCanNameAnotherDataFile) {
    // Place c is about a degree away and must not appear. At the query point, North Hall's centre
    // is about 11 m off (0.0001° of latitude), within its 30 m radius. Corner Café's centre is
    // about 22 m off, with a 10 m radius.
    auto file = writeFile("town.json", R"({"places": [
        {"id": "a", "name": "North Hall", "types": ["university", "establishment"], "latitude": 1.0, "longitude": 1.0, "radius": 30},
        {"id": "b", "name": "Corner Café", "types": ["cafe", "establishment"], "latitude": 1.0003, "longitude": 1.0, "radius": 10},
        {"id": "c", "name": "Elsewhere", "types": ["cafe"], "latitude": 2.0, "longitude": 2.0}
    ]})");
    PlacesClient::setDataFile(file);
    EXPECT_EQ(PlacesClient::dataFile(), file);
    moveTo({1.0001, 1.0});
    auto answer = askAndSettle();
    ASSERT_FALSE(answer->error) << answer->error->localizedDescription();
    // Both nearby places appear, North Hall first.
    EXPECT_EQ(namesOf(answer->likelihoods), (std::vector<std::string>{"North Hall", "Corner Café"}));
}

TEST_F(PlacesClientTest, ABrokenDataFileGivesAClearErrorAndAMendedOneIsReadAgain) {
    auto file = writeFile("broken.json",
                          R"({"places": [{"name": "Half a place", "types": ["cafe"], "latitude": 1.0}]})");
    PlacesClient::setDataFile(file);
    moveTo({1.0, 1.0});
    auto answer = askAndSettle();
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->code(), PlacesError::Code::DataUnavailable);
    // The message names the file by its base name, not its full path, and numbers places from 1.
    EXPECT_EQ(answer->error->localizedDescription(),
              "The places data file broken.json is malformed: place 1 (\"Half a place\") has no number "
              "\"longitude\".");

    // Same path with mended contents: the failed read is not remembered, so the next request reads
    // the file again.
    writeFile(
        "broken.json",
        R"({"places": [{"name": "Whole place", "types": ["cafe"], "latitude": 1.0, "longitude": 1.0, "radius": 5}]})");
    answer = askAndSettle();
    ASSERT_FALSE(answer->error) << answer->error->localizedDescription();
    EXPECT_EQ(namesOf(answer->likelihoods), std::vector<std::string>{"Whole place"});

    auto huge = writeFile("huge.json", "{}");
    // Grows the file one byte past the limit. The size check reports it as too large rather than
    // as bad JSON.
    std::filesystem::resize_file(huge, places::PlacesDataFile::maximumBytes + 1);
    PlacesClient::setDataFile(huge);
    answer = askAndSettle();
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->localizedDescription(), "The places data file huge.json is too large.");

    // A path that does not exist gives "cannot be read".
    PlacesClient::setDataFile(folder / "missing.json");
    answer = askAndSettle();
    ASSERT_TRUE(answer->error);
    EXPECT_EQ(answer->error->localizedDescription(), "The places data file missing.json cannot be read.");
}

// parse takes the text and the name to show. Each case holds one fault and must produce the shared
// prefix, the problem and a full stop. An empty name counts as no name, and an empty list of types
// as no list. A place's name is quoted only once it is known.
TEST(PlacesDataFileTest, MalformedDataIsNamedByItsFirstFault) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"", "is not valid JSON"},
        {"{\"places\": [", "is not valid JSON"},
        {"[]", "is malformed: does not hold an object"},
        {"{}", "is malformed: has no list of \"places\""},
        {R"({"places": {}})", "is malformed: has no list of \"places\""},
        {R"({"places": [7]})", "is malformed: place 1 is not an object"},
        {R"({"places": [{"types": ["cafe"], "latitude": 0, "longitude": 0}]})",
         "is malformed: place 1 has no \"name\""},
        {R"({"places": [{"name": "", "types": ["cafe"], "latitude": 0, "longitude": 0}]})",
         "is malformed: place 1 has no \"name\""},
        {R"({"places": [{"name": "A", "types": [], "latitude": 0, "longitude": 0}]})",
         "is malformed: place 1 (\"A\") has no list of \"types\""},
        {R"({"places": [{"name": "A", "types": ["cafe", 3], "latitude": 0, "longitude": 0}]})",
         "is malformed: place 1 (\"A\") has a type that is not a name"},
        {R"({"places": [{"name": "A", "types": ["cafe"], "latitude": "north", "longitude": 0}]})",
         "is malformed: place 1 (\"A\") has no number \"latitude\""},
        {R"({"places": [{"name": "A", "types": ["cafe"], "latitude": 91, "longitude": 0}]})",
         "is malformed: place 1 (\"A\") has \"latitude\" out of range"},
        {R"({"places": [{"name": "A", "types": ["cafe"], "latitude": 0, "longitude": -180.5}]})",
         "is malformed: place 1 (\"A\") has \"longitude\" out of range"},
        {R"({"places": [{"name": "A", "types": ["cafe"], "latitude": 0, "longitude": 0, "radius": -1}]})",
         "is malformed: place 1 (\"A\") has \"radius\" out of range"},
        {R"({"places": [{"name": "A", "types": ["cafe"], "latitude": 0, "longitude": 0, "id": 4}]})",
         "is malformed: place 1 (\"A\") has an \"id\" that is not a text"},
        {R"({"places": [{"name": "A", "types": ["cafe"], "latitude": 0, "longitude": 0, "id": "x"},
                        {"name": "B", "types": ["cafe"], "latitude": 0, "longitude": 0, "id": "x"}]})",
         "is malformed: place 2 (\"B\") repeats the id \"x\""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        auto result = places::PlacesDataFile::parse(testCase.text, "test.json");
        auto* error = std::get_if<PlacesError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->code(), PlacesError::Code::DataUnavailable);
        EXPECT_EQ(error->localizedDescription(),
                  std::string("The places data file test.json ") + testCase.problem + ".");
    }
}

TEST(PlacesDataFileTest, DataNestingDeeperThanSixtyFourIsRefusedAsSuch) {
    // For n, builds "places" holding n opening brackets followed by n closing ones, so the arrays
    // nest n deep.
    auto placesInsideArrays = [](std::size_t arrays) {
        return "{\"places\": " + std::string(arrays, '[') + std::string(arrays, ']') + "}";
    };
    struct Case {
        std::size_t arrays;
        std::string problem;
    };
    // With 64 arrays the text is parsed and then rejected because place 1 is an array. One more
    // array trips the depth limit. A million arrays gives that same message rather than some other
    // failure.
    const Case cases[] = {{64, "is malformed: place 1 is not an object"}, // read, then found wrong
                          {65, "nests values deeper than 64"},
                          {1'000'000, "nests values deeper than 64"}};
    for (auto& [arrays, problem] : cases) {
        SCOPED_TRACE(arrays);
        auto result = places::PlacesDataFile::parse(placesInsideArrays(arrays), "test.json");
        auto* error = std::get_if<PlacesError>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->localizedDescription(), "The places data file test.json " + problem + ".");
    }
}

TEST(PlacesDataFileTest, TheBundledDataIsWellFormedAndCentredOnTheCampus) {
    auto file = foundation::Bundle::main().pathForResource("places/places", "json");
    ASSERT_TRUE(file);
    auto result = places::PlacesDataFile::read(*file);
    auto* index = std::get_if<std::shared_ptr<const places::PlaceIndex>>(&result);
    ASSERT_NE(index, nullptr) << std::get<PlacesError>(result).localizedDescription();
    const auto& all = (*index)->places();
    // The bundled data must hold 40 to 80 places, include the university at its known coordinate,
    // and cover each listed type.
    EXPECT_GE(all.size(), 40u);
    EXPECT_LE(all.size(), 80u);
    auto university =
        std::find_if(all.begin(), all.end(), [](const auto& p) { return p.name() == "Kelmar University"; });
    ASSERT_NE(university, all.end());
    EXPECT_EQ(university->coordinate(), (location::Position{47.6532, -122.3074}));
    for (const char* type : {"library", "cafe", "university", "lodging", "route"}) {
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [type](const auto& p) { return p.hasType(type); }))
            << type;
    }
}

TEST(PlaceIndexTest, FindsExactlyThePlacesABruteForceSearchFinds) {
    // Random places of every size, near the poles and across longitude 180 too.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    // One centre near the campus, two on either side of longitude 180, and two near the poles.
    const location::Position centres[] = {
        {47.65, -122.31}, {0.1, 179.999}, {-0.2, -179.998}, {89.99, 10}, {-89.95, 0}};
    std::vector<places::Place> all;
    for (int i = 0; i < 1500; ++i) {
        const auto& centre = centres[i % std::size(centres)];
        // Jitter is ±0.05° around the centre; latitude is clamped to the valid range.
        double latitude = std::clamp(centre.latitude + (unit(random) - 0.5) * 0.1, -90.0, 90.0);
        double longitude = centre.longitude + (unit(random) - 0.5) * 0.1;
        // Wraps longitude into [-180, 180]. For example, 179.999 + 0.03 = 180.029 becomes
        // -179.971.
        if (longitude > 180)
            longitude -= 360;
        if (longitude < -180)
            longitude += 360;
        // Every 50th place gets a radius up to 2000 m and the rest up to 100 m. The index must
        // therefore find large places whose centres lie well outside the query radius.
        double radius = i % 50 == 0 ? 2000 * unit(random) : 100 * unit(random);
        all.emplace_back("p" + std::to_string(i), "Place " + std::to_string(i),
                         std::vector<std::string>{"cafe"}, location::Position{latitude, longitude}, radius);
    }
    places::PlaceIndex index(all);
    for (int query = 0; query < 150; ++query) {
        const auto& centre = centres[query % std::size(centres)];
        location::Position at{std::clamp(centre.latitude + (unit(random) - 0.5) * 0.1, -90.0, 90.0),
                              centre.longitude + (unit(random) - 0.5) * 0.1};
        if (at.longitude > 180)
            at.longitude -= 360;
        if (at.longitude < -180)
            at.longitude += 360;
        // Query radii run from 50 to 550 m.
        double radius = 50 + 500 * unit(random);
        std::set<std::string> expected;
        for (const auto& place : all) {
            // A place counts when its circle touches or overlaps the query circle: distance to its
            // centre minus its radius is at most the query radius.
            if (location::distanceMeters(at, place.coordinate()) - place.radiusMeters() <= radius)
                expected.insert(place.placeID());
        }
        std::set<std::string> found;
        for (const auto& neighbour : index.placesNear(at, radius))
            found.insert(neighbour.place->placeID());
        // Compared as sets of ids, so order does not matter. ASSERT stops at the first mismatch
        // and prints that query.
        ASSERT_EQ(found, expected) << "at " << at.latitude << ", " << at.longitude << " within " << radius;
    }
}
