/*
 * Tests the static Recorder calls, which do nothing when no recorder class is registered, and
 * FileRecorder. FileRecorder writes each recording, started and ended by a shake, into its own
 * numbered folder of screens and an events.log. Each test installs a manual run loop as main, so
 * timestamps move only through loop->advance. Each test also gets a temporary folder named by
 * process id and test name. TearDown uninstalls the recorder and clears the loop and the folder,
 * so every test starts with nothing registered.
 */
#include "recorder/Recorder.h"
#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "recorder/FileRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using recorder::FileRecorder;
using recorder::Recorder;

namespace {

// A token of the accepted form. The last token test shows that one character fewer, one more, or a
// trailing dash is refused.
const std::string goodToken = "A1b2C3d4E5f6G7h8J";

// The file is read in binary mode, so screen bytes compare exactly with the vectors that were
// recorded.
std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream stream(contentsOf(file));
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a manual loop, time only passes when advance is called, so every time written in
        // events.log can be predicted exactly.
        loop = foundation::RunLoop::makeManual(100);
        foundation::RunLoop::installMain(loop);
        folder = std::filesystem::temp_directory_path() /
                 ("recorder-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed first, so a folder left by an earlier run cannot make the exists
        // checks pass or fail wrongly.
        std::filesystem::remove_all(folder);
    }

    void TearDown() override {
        FileRecorder::uninstall();
        foundation::RunLoop::installMain(nullptr);
        std::filesystem::remove_all(folder);
    }

    // The three calls of the application's start-up.
    static void startUpCalls() {
        Recorder::setupWithAppToken(goodToken);
        Recorder::setShakeToRecord(true);
        Recorder::setFeedbackButtonHidden(true);
    }

    std::shared_ptr<foundation::RunLoop> loop;
    std::filesystem::path folder;
};

} // namespace

// Without a registered recorder class, all calls return quietly: shared and activeSink stay null,
// nothing is logged and no folder is made.
TEST_F(RecorderTest, WithoutARecorderClassEveryCallDoesNothing) {
    ASSERT_FALSE(foundation::ClassRegistry::shared().contains(Recorder::className));
    foundation::LogCapture log;
    startUpCalls();
    Recorder::deviceDidShake();
    Recorder::recordEvent("tap \"Log In\"");
    Recorder::recordScreen({1, 2, 3});
    EXPECT_EQ(Recorder::shared(), nullptr);
    EXPECT_EQ(Recorder::activeSink(), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// install registers the FileRecorder, so Recorder::shared hands back that same object and the
// start-up calls reach it.
TEST_F(RecorderTest, AShakeStartsARecordingOfScreensAndEventsAndTheNextEndsIt) {
    auto installed = FileRecorder::install(folder);
    EXPECT_EQ(Recorder::shared(), installed) << "the registry hands out the one recorder";
    startUpCalls();
    EXPECT_TRUE(installed->isSetUp());
    EXPECT_TRUE(installed->shakeToRecord());
    EXPECT_TRUE(installed->feedbackButtonHidden());

    // Nothing is kept before the shake.
    Recorder::recordEvent("tap \"Sign Up\"");
    EXPECT_EQ(Recorder::activeSink(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder));

    Recorder::deviceDidShake();
    ASSERT_NE(Recorder::activeSink(), nullptr);
    const std::vector<std::uint8_t> loginScreen = {0x89, 'P', 'N', 'G', 1};
    const std::vector<std::uint8_t> homeScreen = {0x89, 'P', 'N', 'G', 2};
    Recorder::recordScreen(loginScreen);
    loop->advance(1.5);
    Recorder::recordEvent("tap \"Log In\"");
    Recorder::recordScreen(loginScreen); // unchanged: not written again
    loop->advance(0.25);
    Recorder::recordEvent("type \"first line\nsecond line\"");
    Recorder::recordScreen(homeScreen);
    loop->advance(2);
    Recorder::deviceDidShake();
    EXPECT_EQ(Recorder::activeSink(), nullptr);
    Recorder::recordEvent("tap \"Messages\"");

    // Times are measured from the shake. The first screen is written at 0.000; advance(1.5) puts
    // the tap at 1.500. The repeated login screen has identical bytes, so it is not written.
    // advance(0.25) gives 1.750 for the typed text and the new home screen, screen-0002.
    // advance(2) gives the stop at 3.750. The newline inside the typed text is written as
    // backslash and n, so each event stays on one line.
    auto recording = folder / "recording-001";
    ASSERT_EQ(installed->recordingFolder(), recording);
    EXPECT_EQ(linesOf(recording / "events.log"), (std::vector<std::string>{
                                                     "0.000 recording started",
                                                     "0.000 screen screen-0001.png",
                                                     "1.500 tap \"Log In\"",
                                                     "1.750 type \"first line\\nsecond line\"",
                                                     "1.750 screen screen-0002.png",
                                                     "3.750 recording stopped",
                                                 }));
    EXPECT_EQ(contentsOf(recording / "screen-0001.png"), std::string(loginScreen.begin(), loginScreen.end()));
    EXPECT_EQ(contentsOf(recording / "screen-0002.png"), std::string(homeScreen.begin(), homeScreen.end()));
    EXPECT_FALSE(std::filesystem::exists(recording / "screen-0003.png"));

    // The next shake makes a new recording beside the first.
    Recorder::deviceDidShake();
    Recorder::recordScreen(homeScreen);
    Recorder::deviceDidShake();
    EXPECT_EQ(installed->recordingFolder(), folder / "recording-002");
    EXPECT_TRUE(std::filesystem::exists(folder / "recording-002" / "screen-0001.png"));
}

// Each of the three conditions blocks a shake on its own: not set up, a token of the wrong form,
// or shake-to-record off. The wrong token produces exactly one log line, and that line does not
// contain the token.
TEST_F(RecorderTest, AShakeDoesNothingUnlessSetUpWithAGoodTokenAndShakeToRecordOn) {
    auto installed = FileRecorder::install(folder);

    Recorder::setShakeToRecord(true);
    Recorder::deviceDidShake();
    EXPECT_FALSE(installed->isRecording()) << "not set up";

    foundation::LogCapture log;
    const std::string badToken = "short-token";
    Recorder::setupWithAppToken(badToken);
    Recorder::deviceDidShake();
    EXPECT_FALSE(installed->isRecording()) << "set up with a token of the wrong form";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].find(badToken), std::string::npos) << "the token is never logged";

    Recorder::setupWithAppToken(goodToken);
    Recorder::setShakeToRecord(false);
    Recorder::deviceDidShake();
    EXPECT_FALSE(installed->isRecording()) << "shake to record is off";
    EXPECT_FALSE(std::filesystem::exists(folder));

    for (const char* token : {"A1b2C3d4E5f6G7h8", "A1b2C3d4E5f6G7h8J9", "A1b2C3d4E5f6G7h8-", ""})
        EXPECT_FALSE(FileRecorder::isValidAppToken(token)) << token;
    EXPECT_TRUE(FileRecorder::isValidAppToken(goodToken));
}

// A plain file sits where the recordings folder should be, so making the recording folder fails.
// The shake then leaves no recording running, and a later event has nowhere to go and is dropped.
TEST_F(RecorderTest, AFolderThatCannotBeWrittenStopsTheRecordingWithALogLine) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "not-a-folder") << "x";
    auto installed = FileRecorder::install(folder / "not-a-folder");
    startUpCalls();
    foundation::LogCapture log;
    Recorder::deviceDidShake();
    EXPECT_FALSE(installed->isRecording());
    EXPECT_TRUE(log.contains("Recorder: cannot make a recording folder"));
    Recorder::recordEvent("tap \"Log In\""); // nothing to write to, and no crash
}
