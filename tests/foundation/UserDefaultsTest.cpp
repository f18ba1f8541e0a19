/*
 * Tests UserDefaults, a key/value store kept as a JSON file. Values change in memory and reach the
 * file through synchronize, through destruction, or through flushAtExit. A damaged file, or one
 * that nests too deep, is renamed aside, logged, and replaced by an empty store. A failed write
 * returns false and leaves the changes pending. Each test works in its own ScratchFolder, and the
 * test of the standard instance points it at a file per device, then resets it.
 */
#include "foundation/UserDefaults.h"
#include "foundation/Log.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using foundation::UserDefaults;

namespace {

// Returns sorted file names only, so a test can compare a folder's contents whatever order the
// directory iteration gives.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(UserDefaults, SynchronizedValuesSurviveARestart) {
    ScratchFolder folder;
    // The "device" subfolder does not exist yet. The synchronize that succeeds below must
    // therefore create the parent folders.
    fs::path file = folder / "device" / "defaults.json";
    {
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.objectForKey("Classes").is_null());
        // An initializer list of strings is stored as a JSON array.
        defaults.setObject("Classes", {"CSE 142", "MATH 126"});
        defaults.setObject("hasLaunched", true);
        defaults.setObject("gone", "soon");
        // Removed before the synchronize, so the restarted store must not see the key.
        defaults.removeObject("gone");
        EXPECT_TRUE(defaults.synchronize());
        // Counts the synchronize calls made on this instance. The restarted instance starts again
        // at 0.
        EXPECT_EQ(defaults.synchronizeCount(), 1u);
        EXPECT_FALSE(defaults.hasUnsynchronizedChanges());
    }
    UserDefaults restarted(file);
    EXPECT_EQ(restarted.objectForKey("Classes"), nlohmann::json({"CSE 142", "MATH 126"}));
    EXPECT_TRUE(restarted.boolForKey("hasLaunched"));
    EXPECT_TRUE(restarted.objectForKey("gone").is_null());
    EXPECT_EQ(restarted.synchronizeCount(), 0u);
    // Only the file itself is left: the temporary file was renamed over it.
    EXPECT_EQ(filesIn(file.parent_path()), std::vector<fs::path>{"defaults.json"});
}

TEST(UserDefaults, UnsynchronizedChangesAreWrittenAtACleanExit) {
    ScratchFolder folder;
    fs::path file = folder / "defaults.json";
    {
        UserDefaults defaults(file);
        defaults.setObject("Classes", nlohmann::json::array({"ART 10"}));
        EXPECT_FALSE(fs::exists(file)); // nothing is written before a synchronize or the exit
    }
    // The temporary UserDefaults reads what the destructor of the scoped instance wrote.
    EXPECT_EQ(UserDefaults(file).objectForKey("Classes"), nlohmann::json::array({"ART 10"}));
}

TEST(UserDefaults, DamagedFileIsSetAsideLoggedAndTheDefaultsStartEmpty) {
    ScratchFolder folder;
    // Truncated JSON. The second case, "[1, 2]", is valid JSON but not an object, and is also
    // treated as damaged.
    const std::string damaged = "{\"Classes\": [\"CSE 142\",";
    for (const std::string& contents : {damaged, std::string("[1, 2]")}) {
        // A fresh folder for each case, so filesIn sees only that case's files.
        ScratchFolder device;
        fs::path file = device.write("defaults.json", contents);
        // Made before the UserDefaults, so the message logged while the file loads is captured.
        foundation::LogCapture log;
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.objectForKey("Classes").is_null());
        EXPECT_TRUE(log.contains("damaged")) << contents;

        // The damaged bytes are kept beside the file, not overwritten by the next write.
        auto names = filesIn(device.path());
        ASSERT_EQ(names.size(), 1u);
        // rfind from position 0 works as a starts-with test. The test does not fix what follows
        // "damaged-".
        EXPECT_EQ(names[0].string().rfind("defaults.json.damaged-", 0), 0u);
        EXPECT_EQ(ScratchFolder::read(device / names[0]), contents);

        defaults.setObject("Classes", nlohmann::json::array({"BIOL 180"}));
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(UserDefaults(file).objectForKey("Classes"), nlohmann::json::array({"BIOL 180"}));
        // The write went to defaults.json, so the set-aside copy still holds the damaged bytes.
        EXPECT_EQ(ScratchFolder::read(device / names[0]), contents);
    }
}

// Values nest as deep as the store keeps them (a default lies 1 deep in the file's object); a file nesting
// deeper is damaged, set aside and said so, however deep it goes.
TEST(UserDefaults, AFileNestingDeeperThanSixtyFourIsSetAsideAsDamaged) {
    // Builds {"Classes": [[…"CSE 142"…]]}. The outer object adds one level, so 63 arrays put the
    // string 64 deep, and 64 arrays put it 65 deep.
    auto insideArrays = [](std::size_t arrays) {
        return "{\"Classes\": " + std::string(arrays, '[') + "\"CSE 142\"" + std::string(arrays, ']') + "}";
    };
    {
        ScratchFolder device;
        UserDefaults defaults(device.write("defaults.json", insideArrays(63)));
        // The loaded value must equal nlohmann's own parse of the same text.
        EXPECT_EQ(defaults.objectForKey("Classes"), nlohmann::json::parse(insideArrays(63))["Classes"]);
    }
    for (std::size_t arrays : {64, 1'000'000}) {
        // Tags any failure with the depth that caused it.
        SCOPED_TRACE(arrays);
        ScratchFolder device;
        auto contents = insideArrays(arrays);
        fs::path file = device.write("defaults.json", contents);
        foundation::LogCapture log;
        UserDefaults defaults(file);
        EXPECT_TRUE(defaults.objectForKey("Classes").is_null());
        // Matches the exact wording of the log message, including the limit of 64.
        EXPECT_TRUE(log.contains("are damaged (it nests values deeper than 64); set aside as"));
        auto names = filesIn(device.path());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(ScratchFolder::read(device / names[0]), contents);
    }
}

TEST(UserDefaults, AFailedWriteReportsFalseAndKeepsTheChangesPending) {
    ScratchFolder folder;
    // The device folder is a plain file, so nothing can be written below it (even as root).
    folder.write("device", "not a folder");
    // The path lies below a plain file, so creating its parent folder fails.
    fs::path file = folder / "device" / "defaults.json";
    foundation::LogCapture log;
    UserDefaults defaults(file);
    defaults.setObject("Classes", nlohmann::json::array({"CSE 142"}));
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(defaults.hasUnsynchronizedChanges());
    EXPECT_TRUE(log.contains("could not be written"));
    // The count rises even though the write failed.
    EXPECT_EQ(defaults.synchronizeCount(), 1u);
    // The value stays in memory after the failed write.
    EXPECT_EQ(defaults.objectForKey("Classes"), nlohmann::json::array({"CSE 142"}));
}

TEST(UserDefaults, StandardDefaultsFollowTheDevicesFile) {
    ScratchFolder folder;
    fs::path first = folder / "phone1" / "defaults.json";
    fs::path second = folder / "phone2" / "defaults.json";

    // Points the standard instance at a device's file before standard() is used.
    UserDefaults::setStandardFile(first);
    auto& standard = UserDefaults::standard();
    standard.setObject("Classes", nlohmann::json::array({"CSE 142"}));
    standard.synchronize();
    // Left unsynchronized, so the next setStandardFile call has something pending to write.
    standard.setObject("pending", 1);
    EXPECT_EQ(standard.synchronizeCount(), 1u);

    // Moving to another device writes what was pending to the first device's file.
    UserDefaults::setStandardFile(second);
    // The same object is re-pointed, not replaced, so references taken earlier stay valid.
    EXPECT_EQ(&UserDefaults::standard(), &standard);
    // Reloaded from the second file, which does not exist yet, so the store is empty and its count
    // restarts.
    EXPECT_TRUE(standard.objectForKey("Classes").is_null());
    EXPECT_EQ(standard.synchronizeCount(), 0u);
    EXPECT_EQ(UserDefaults(first).objectForKey("pending"), 1);

    standard.setObject("Classes", nlohmann::json::array({"ART 10"}));
    // Writes the standard instance's pending change to its current file, the second device's.
    UserDefaults::flushAtExit();
    EXPECT_EQ(UserDefaults(second).objectForKey("Classes"), nlohmann::json::array({"ART 10"}));
    // Resets the standard file, so no later test writes into this test's folder after it is
    // removed.
    UserDefaults::setStandardFile({});
}

TEST(UserDefaults, SettingNullRemovesTheKey) {
    // Braces, because parentheses here would declare a function. An empty path makes the store
    // live in memory only.
    UserDefaults defaults{fs::path()};
    defaults.setObject("name", "Ada");
    EXPECT_EQ(defaults.stringForKey("name"), "Ada");
    // Setting null deletes the key instead of storing a JSON null.
    defaults.setObject("name", nullptr);
    EXPECT_TRUE(defaults.objectForKey("name").is_null());
    // A missing key yields the default that was passed in.
    EXPECT_EQ(defaults.stringForKey("name", "none"), "none");
    EXPECT_TRUE(defaults.synchronize()); // in memory only: nothing to write, nothing fails
}

TEST(UserDefaults, InvalidUtf8InAStoredTextIsWrittenReplaced) {
    ScratchFolder folder;
    fs::path file = folder / "defaults.json";
    {
        UserDefaults defaults(file);
        // The text ends in a lead byte with no continuation. After the restart it reads back as
        // "caf" plus the three bytes of the replacement character.
        defaults.setObject("status", std::string("caf\xC3"));
        EXPECT_TRUE(defaults.synchronize());
        defaults.setObject("status2", std::string("\xFF"));
    } // the write at exit must not throw either
    UserDefaults restarted(file);
    EXPECT_EQ(restarted.stringForKey("status"), "caf\xEF\xBF\xBD");
    EXPECT_EQ(restarted.stringForKey("status2"), "\xEF\xBF\xBD");
}
