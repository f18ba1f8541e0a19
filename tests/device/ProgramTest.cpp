/*
 * Runs device::Program end to end. Each run builds arguments that point at a device folder and a
 * store file in a fresh temporary folder. It calls the program with a replaceable application
 * entry and captures output and errors in string streams. Scripts are written to files and passed
 * with --script. Shell tests instead pass a pipe or /dev/null as the input descriptor. The tests
 * expect exit status 0 when every line holds, 1 for a failing line and 2 for a usage or
 * malformed-script error caught before anything runs. Option tests cover the window choice, the
 * data folder, the camera, the recorder and owner-only permissions.
 */
#include "device/Program.h"
#include "SampleApp.h"
#include "device/CommandLine.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "graphics/Image.h"
#include "location/PositionSource.h"
#include "recorder/Recorder.h"
#include "support/AppTemporaryFolder.h"
#include "ui/Application.h"
#include "ui/InterfaceLoader.h"
#include "ui/PhotoSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Interface files sit in an "interface" folder next to this source file, found through __FILE__.
const std::filesystem::path InterfaceFolder = std::filesystem::path(__FILE__).parent_path() / "interface";

// The sample application's entry point. It logs what the phone tells it at launch, so scripts can
// check that commands before `launch` prepared the phone.
int sampleEntry(int argc, char** argv) {
    registerSampleApp();
    // The position is read before applicationMain, so the log shows what a location command or
    // option set before launch. std::to_string prints six decimals, so 45.25 appears as 45.250000.
    auto position = location::PositionSource::shared()->currentPosition();
    foundation::Log::write(
        "launch: greeting=" + foundation::UserDefaults::standard().objectForKey("greeting").dump() +
        " position=" +
        (position ? std::to_string(position->latitude) + "," + std::to_string(position->longitude)
                  : std::string("none")));
    return ui::applicationMain(argc, argv, "SampleAppDelegate");
}

// One run of the program on a phone, a store and scripts in a fresh folder.
class ProgramTest : public ::testing::Test {
protected:
    // The search folder is added for each test and removed in TearDown, so InterfaceLoader's
    // shared list does not keep it.
    void SetUp() override { ui::InterfaceLoader::addSearchFolder(InterfaceFolder); }
    void TearDown() override { ui::InterfaceLoader::removeSearchFolder(InterfaceFolder); }

    std::filesystem::path writeScript(const std::string& text, const std::string& name = "test.script") {
        auto path = folder / name;
        std::ofstream(path) << text;
        return path;
    }

    // Every run gets the same device folder and store file, so runs within one test share device
    // state and stored records.
    int run(std::vector<std::string> arguments, int input = -1) {
        std::vector<std::string> all = {"tavrin", "--device", (folder / "device").string(), "--backend",
                                        (folder / "store.sqlite").string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // argv points into the strings held in all, which outlive the call, and it ends with a
        // null pointer after the last argument.
        std::vector<char*> argv;
        for (auto& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // Both streams are cleared, so each run's checks see only that run's output.
        out.str("");
        errors.str("");
        int status = device::Program::run(static_cast<int>(all.size()), argv.data(), entry,
                                          device::Program::Streams{input, out, errors});
        EXPECT_FALSE(ui::Application::shared()) << "the application is torn down when the program ends";
        return status;
    }

    int runScript(const std::string& text) { return run({"--script", writeScript(text).string()}); }

    // Tests replace entry before calling run to start a different application.
    device::Program::ApplicationEntry entry = sampleEntry;
    AppTemporaryFolder folder;
    std::ostringstream out;
    std::ostringstream errors;
};

TEST_F(ProgramTest, AScriptWhoseExpectationsHoldExitsZero) {
    EXPECT_EQ(runScript("# notes\n"
                        "launch\n"
                        "expect Notes\n"
                        "expect-not Last note\n"
                        "tap New note\n"
                        "type \"Lab\\n\"\n"
                        "expect 1 note\n"
                        "tap #noteField\n"
                        "type Exam\n"
                        "return\n"
                        "expect 2 notes\n"
                        "tap Details\n"
                        "expect Last note: Exam\n"
                        "back\n"
                        "tab About\n"
                        "expect-not #noteField\n"
                        "tab Notes\n"
                        "tap Clear all\n"
                        "expect-alert Clear all notes?\n"
                        "alert-tap Yes\n"
                        "expect No notes\n"
                        "quit\n"),
              0)
        << errors.str();
    // No "line " in errors means no script line reported a failure.
    EXPECT_EQ(errors.str().find("line "), std::string::npos);
}

TEST_F(ProgramTest, TheFirstFailureEndsTheScriptWithItsLineWhatWasExpectedAndWhatWasSeen) {
    struct Case {
        std::string failing;
        std::string said;
    };
    const Case cases[] = {
        {"expect Homework", "Expected to see \"Homework\""},
        {"expect-not Notes", "Expected not to see \"Notes\""},
        {"tap Submit", "No visible element \"Submit\""},
        {"expect-alert Saved", "no alert is shown"},
        {"alert-tap OK", "No alert is shown"},
        {"back", "No back button"},
        {"return", "Nothing is being edited"},
        {"expect-log nothing like this", "Expected a log line containing"},
        {"pick-photo cat.png", "No image picker"},
        {"photo missing.png", "No picture file"},
        {"photo test.script", "is not a picture"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.failing);
        EXPECT_EQ(runScript("launch\nexpect Notes\n\n" + testCase.failing + "\ntap Clear all\n"), 1);
        auto said = errors.str();
        EXPECT_EQ(said.rfind("line 4: ", 0), 0u) << said;
        EXPECT_NE(said.find(testCase.said), std::string::npos) << said;
        // What the screen showed comes with it (except for the log).
        if (testCase.failing.rfind("expect-log", 0) != 0 && testCase.failing.rfind("photo", 0) != 0) {
            EXPECT_NE(said.find("title: Notes"), std::string::npos) << said;
        }
        EXPECT_EQ(said.find("Clear all notes?"), std::string::npos) << "nothing after the failure runs";
    }
}

TEST_F(ProgramTest, AMalformedScriptExitsTwoBeforeAnythingRuns) {
    const std::string cases[] = {"fly away",
                                 "tap",
                                 "tap-row one",
                                 "wait -1",
                                 "swipe sideways",
                                 "location 91 0",
                                 "defaults key {not json",
                                 "type \"open",
                                 "shot picture.jpg"};
    for (const auto& line : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(runScript("launch\nexpect-log never\n" + line + "\n"), 2);
        EXPECT_EQ(errors.str().rfind("line 3: ", 0), 0u) << errors.str();
        EXPECT_EQ(errors.str().find("Expected"), std::string::npos) << "the script did not run";
    }
    // A script file that cannot be read is a usage error too.
    EXPECT_EQ(run({"--script", (folder / "absent.script").string()}), 2);
    EXPECT_NE(errors.str().find("cannot read the script"), std::string::npos);
}

TEST_F(ProgramTest, CommandsBeforeLaunchPrepareThePhone) {
    // The greeting is dumped compactly, with no space after the colon, and the position carries
    // six decimals.
    EXPECT_EQ(runScript("defaults greeting {\"text\": \"hi\"}\n"
                        "location 45.25 19.84\n"
                        "launch\n"
                        "expect-log greeting={\"text\":\"hi\"}\n"
                        "expect-log position=45.250000,19.840000\n"),
              0)
        << errors.str();
    // The default was written to the device's own file.
    std::ifstream defaults(folder / "device" / "defaults.json");
    std::string text((std::istreambuf_iterator<char>(defaults)), {});
    EXPECT_NE(text.find("greeting"), std::string::npos);
}

TEST_F(ProgramTest, QuitEndsTheApplicationAndLaunchStartsItAfresh) {
    // After quit, a new launch starts with no notes and sees the position set in between, and a
    // launch while running restarts the same way.
    EXPECT_EQ(runScript("launch\n"
                        "tap New note\n"
                        "type \"Lab\\n\"\n"
                        "expect 1 note\n"
                        "quit\n"
                        "location 1 2\n"
                        "launch\n"
                        "expect No notes\n"
                        "expect-log position=1.000000,2.000000\n"
                        // A launch while running starts it again as well.
                        "tap New note\n"
                        "type \"Lab\\n\"\n"
                        "launch\n"
                        "expect No notes\n"),
              0)
        << errors.str();
    // A command after quit fails with a hint that the application is not launched.
    EXPECT_EQ(runScript("launch\nquit\nexpect Notes\n"), 1);
    EXPECT_NE(errors.str().find("is the application launched?"), std::string::npos) << errors.str();
}

TEST_F(ProgramTest, AnApplicationThatCannotStartFailsTheLaunchLine) {
    entry = [](int argc, char** argv) {
        return ui::applicationMain(argc, argv, "NoSuchDelegate");
    };
    EXPECT_EQ(runScript("location 1 1\nlaunch\nexpect Notes\n"), 1);
    EXPECT_EQ(errors.str().rfind("line 2: the application failed: ", 0), 0u) << errors.str();
}

TEST_F(ProgramTest, ScreenShotPhotoAndWaitDoWhatTheySay) {
    // A small PNG of the screen itself serves as the photo to copy.
    EXPECT_EQ(runScript("launch\nshot " + (folder / "first.png").string() + "\n"), 0) << errors.str();
    EXPECT_EQ(runScript("photo first.png\n"
                        "launch\n"
                        "screen\n"
                        "wait 2.5\n"
                        "shot " +
                        (folder / "second.png").string() + "\n"),
              0)
        << errors.str();
    EXPECT_TRUE(std::filesystem::exists(folder / "device" / "Photos" / "first.png"));
    EXPECT_NE(out.str().find("title: Notes\n"), std::string::npos) << out.str();
    auto shot = graphics::Image::fromFile(folder / "second.png");
    ASSERT_TRUE(shot);
    // The screenshot is 750 pixels wide.
    EXPECT_EQ(shot->pixelWidth(), 750);
    // A screenshot into a folder that does not exist fails its line with exit status 1.
    EXPECT_EQ(runScript("launch\nshot " + (folder / "no" / "such" / "folder.png").string() + "\n"), 1);
    EXPECT_NE(errors.str().find("Cannot save a screenshot"), std::string::npos) << errors.str();
}

TEST_F(ProgramTest, TheShellAnswersPipedCommandsAndEndsWithItsInput) {
    // All commands are written and the write end is closed before run, so the shell reads to end
    // of input; the last command has no line end.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::string commands = "tap New note\n"
                           "type Lab\n"
                           "return\n"
                           "expect 5 notes\n"
                           "fly\n"
                           "screen\n"
                           "tap Details";
    ASSERT_EQ(::write(pipe[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    ::close(pipe[1]);
    // Failing commands do not change the shell's exit status.
    EXPECT_EQ(run({"--no-window"}, pipe[0]), 0) << errors.str();
    ::close(pipe[0]);
    auto said = out.str();
    // The screen at start, each command echoed and followed by the screen; failures say why and the
    // shell goes on; the last line needs no line end.
    EXPECT_EQ(said.rfind("--\ntitle: Notes\n", 0), 0u) << said;
    // Each command is echoed after "tavrin> ", and its screen follows "--".
    EXPECT_NE(said.find("tavrin> return\n--\ntitle: Notes\n"), std::string::npos) << said;
    EXPECT_NE(said.find("label: 1 note\n"), std::string::npos) << said;
    // expect and unknown commands print their failure, and the shell goes on to the next line.
    EXPECT_NE(said.find("tavrin> expect 5 notes\nExpected to see \"5 notes\""), std::string::npos) << said;
    EXPECT_NE(said.find("tavrin> fly\nunknown command \"fly\""), std::string::npos) << said;
    EXPECT_NE(said.find("tavrin> tap Details\n--\nback: Notes\ntitle: Details\nlabel: Last note: Lab\n"),
              std::string::npos)
        << said;
}

TEST_F(ProgramTest, TheShellLeavesOnQuitAndStartsAgainOnLaunch) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // launch clears the note added before it, and quit stops the shell before "tap Details".
    std::string commands = "tap New note\ntype \"Lab\\n\"\nlaunch\nscreen\nquit\ntap Details\n";
    ASSERT_EQ(::write(pipe[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    ::close(pipe[1]);
    EXPECT_EQ(run({"--no-window"}, pipe[0]), 0) << errors.str();
    ::close(pipe[0]);
    auto said = out.str();
    EXPECT_NE(said.find("tavrin> launch\n--\ntitle: Notes\n"), std::string::npos) << said;
    // screen prints the screen straight after its echo, without the "--" line.
    EXPECT_NE(said.find("tavrin> screen\ntitle: Notes\nbar button: Details\nfield: (New note)\nbutton: Add\n"
                        "label: No notes\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("tavrin> tap Details"), std::string::npos) << "nothing runs after quit";
}

TEST_F(ProgramTest, WithNothingToReadTheShellEndsAtOnce) {
    // /dev/null gives end of input at once, yet the first screen is still printed.
    int empty = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(empty, 0);
    EXPECT_EQ(run({"--no-window"}, empty), 0);
    ::close(empty);
    EXPECT_EQ(out.str().rfind("--\ntitle: Notes\n", 0), 0u) << out.str();
}

TEST_F(ProgramTest, TheWindowRunsTheApplicationUntilItIsClosed) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1) << SDL_GetError();
    // The "launch: " line written by sampleEntry shows the application ran.
    foundation::LogCapture log;
    EXPECT_EQ(run({"--window"}), 0) << errors.str();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_TRUE(log.contains("launch: ")) << "the application ran";
    EXPECT_EQ(out.str(), "") << "no shell with a window";
}

TEST_F(ProgramTest, UsageErrorsExitTwoAndHelpExitsZero) {
    EXPECT_EQ(run({"--bogus"}), 2);
    EXPECT_NE(errors.str().find("--bogus"), std::string::npos) << errors.str();
    EXPECT_EQ(run({"--location", "north"}), 2);
    EXPECT_NE(errors.str().find("LAT,LON"), std::string::npos) << errors.str();
    // A latitude of 95 is refused the same way as "location 91 0" in a script.
    EXPECT_EQ(run({"--location", "95,10"}), 2);
    // Conflicting window options, and --window together with --script, are usage errors.
    EXPECT_EQ(run({"--window", "--no-window"}), 2);
    EXPECT_EQ(run({"--window", "--script", "x.script"}), 2);
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("--deny-location"), std::string::npos) << out.str();
}

TEST_F(ProgramTest, LocationOptionsSetThePhonesPositionBeforeLaunch) {
    // expect-log matches part of a line: position=-33.900000 contains -33.9.
    EXPECT_EQ(run({"--location", "-33.9,18.4", "--script",
                   writeScript("launch\nexpect-log position=-33.9").string()}),
              0)
        << errors.str();
    EXPECT_EQ(run({"--deny-location", "--script", writeScript("launch\nexpect-log position=none").string()}),
              0)
        << errors.str();
}

TEST_F(ProgramTest, WithCameraThePhoneTakesThatPictureAndWithoutItHasNoCamera) {
    // PhotoSource::shared() may be null, so the entry checks it before asking for the camera.
    entry = [](int argc, char** argv) {
        auto source = ui::PhotoSource::shared();
        auto shot = source && source->isCameraAvailable() ? source->capturePhoto() : nullptr;
        foundation::Log::write("camera: " + (shot ? std::to_string(shot->pixelWidth()) + "x" +
                                                        std::to_string(shot->pixelHeight())
                                                  : std::string("none")));
        return sampleEntry(argc, argv);
    };
    // A 12 by 7 PNG that --camera hands to capturePhoto.
    auto png = graphics::Image::filled(12, 7, graphics::Color::accent())->pngData();
    std::ofstream(folder / "snap.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_EQ(run({"--camera", (folder / "snap.png").string(), "--script",
                   writeScript("launch\nexpect-log camera: 12x7\n").string()}),
              0)
        << errors.str();
    EXPECT_EQ(run({"--script", writeScript("launch\nexpect-log camera: none\n").string()}), 0)
        << errors.str();

    // A camera file that is missing or no picture is refused before anything runs.
    std::ofstream(folder / "notes.txt") << "not a picture";
    // A missing file, a text file and a folder are each refused with exit status 2, and the error
    // names --camera.
    for (const auto& file : {folder / "absent.png", folder / "notes.txt", folder.path()}) {
        EXPECT_EQ(run({"--camera", file.string(), "--script", writeScript("launch\n").string()}), 2) << file;
        EXPECT_NE(errors.str().find("--camera"), std::string::npos) << errors.str();
    }
}

TEST_F(ProgramTest, WithRecordTheRecorderGetsTheCommandsAndScreensBetweenTwoShakes) {
    entry = [](int argc, char** argv) {
        // The entry sets up the recorder and turns on shake-to-record; the recorder writes files
        // only when --record is given.
        recorder::Recorder::setupWithAppToken("A1b2C3d4E5f6G7h8J");
        recorder::Recorder::setShakeToRecord(true);
        return sampleEntry(argc, argv);
    };
    const std::string script = "launch\nshake\ntap New note\ntype secret\nshake\ntap Details\n";
    EXPECT_EQ(run({"--script", writeScript(script).string()}), 0) << errors.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "recordings")) << "no recorder without --record";

    EXPECT_EQ(run({"--record", (folder / "recordings").string(), "--script", writeScript(script).string()}),
              0)
        << errors.str();
    // After the run, the shared recorder is gone.
    EXPECT_FALSE(recorder::Recorder::shared()) << "the recorder goes with the program";
    auto recording = folder / "recordings" / "recording-001";
    std::ifstream events(recording / "events.log");
    std::string text((std::istreambuf_iterator<char>(events)), {});
    EXPECT_NE(text.find("tap New note"), std::string::npos) << text;
    // Typed text appears only as "(typed text)".
    EXPECT_NE(text.find("type (typed text)"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << "typed text stays out of the recording";
    // The second shake ended the recording, so the later tap is absent.
    EXPECT_EQ(text.find("Details"), std::string::npos) << "the second shake ended the recording";
    EXPECT_TRUE(std::filesystem::exists(recording / "screen-0001.png"));
}

TEST_F(ProgramTest, EveryFolderAndFileTheProgramMakesIsReadableByItsOwnerOnly) {
    entry = [](int argc, char** argv) {
        recorder::Recorder::setupWithAppToken("A1b2C3d4E5f6G7h8J");
        recorder::Recorder::setShakeToRecord(true);
        return sampleEntry(argc, argv);
    };
    ASSERT_EQ(runScript("launch\nshot " + (folder / "picture.png").string() + "\n"), 0) << errors.str();
    // The test itself set this file to 0644, so the walk below leaves it out.
    std::filesystem::permissions(folder / "picture.png", std::filesystem::perms(0644));
    auto script = writeScript("photo picture.png\n"
                              "defaults greeting \"hello\"\n"
                              "launch\nshake\ntap New note\nshake\n"
                              "shot " +
                              (folder / "screen.png").string() + "\n");
    ASSERT_EQ(run({"--record", (folder / "recordings" / "mine").string(), "--script", script.string()}), 0)
        << errors.str();

    std::vector<std::filesystem::path> made;
    // Gathers every path under the folder except the top-level picture.png.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        auto name = entry.path().filename();
        if (name != "picture.png" || entry.path().parent_path() != folder.path())
            made.push_back(entry.path());
    }
    // Confirms the walk reached the copied photo, the screenshot and the recording's screen image.
    for (const auto& expected : {folder / "device" / "Photos" / "picture.png", folder / "screen.png",
                                 folder / "recordings" / "mine" / "recording-001" / "screen-0001.png"})
        EXPECT_NE(std::find(made.begin(), made.end(), expected), made.end()) << expected;
    for (const auto& path : made) {
        // Scripts are written by the test itself, so their permissions are not the program's.
        if (path.extension() == ".script")
            continue;
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
        // Folders must be 0700 and files 0600.
        EXPECT_EQ(status.st_mode & 0777, S_ISDIR(status.st_mode) ? 0700u : 0600u) << path;
    }
}

TEST(ProgramOptionsTest, TheWindowOpensWhereThereIsADisplayUnlessAScriptOrNoWindowSaysOtherwise) {
    using Choice = device::ProgramOptions::WindowChoice;
    struct Case {
        Choice choice;
        bool script;
        bool display;
        bool window;
    };
    // Automatic follows the display, Window opens even without one, NoWindow wins over a display,
    // and a script turns Automatic off.
    const Case cases[] = {
        {Choice::Automatic, false, true, true}, {Choice::Automatic, false, false, false},
        {Choice::Window, false, false, true},   {Choice::NoWindow, false, true, false},
        {Choice::Automatic, true, true, false},
    };
    for (const auto& testCase : cases) {
        device::ProgramOptions options;
        options.window = testCase.choice;
        if (testCase.script)
            options.scriptFile = "x.script";
        EXPECT_EQ(options.wantsWindow(testCase.display), testCase.window);
    }
}

TEST(ProgramOptionsTest, TheDefaultsLiveInTheUsersDataFolder) {
    // The variable is saved and restored afterwards. An absolute path gets "tavrin" appended,
    // while a relative one is ignored, as the XDG base directory rules require, and the folder
    // falls back under .local/share.
    const char* saved = std::getenv("XDG_DATA_HOME");
    std::string previous = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", "/tmp/data-home", 1);
    EXPECT_EQ(device::CommandLine::dataFolder(), std::filesystem::path("/tmp/data-home/tavrin"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(device::CommandLine::dataFolder().filename(), "tavrin");
    EXPECT_NE(device::CommandLine::dataFolder().string().find(".local/share"), std::string::npos);
    if (saved)
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
