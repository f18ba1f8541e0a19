/*
 * Records user-testing sessions to disk, and device shakes turn recording on and off.
 * startRecording picks the next free numbered folder, opens events.log and stamps the start time.
 * recordEvent and recordScreen then append through writeLine, which puts the seconds since that
 * start in front of each line. The open events stream is the recording state: stopRecording and
 * any write failure (through fail) close it, and every recording call then does nothing.
 */
#include "recorder/FileRecorder.h"

#include "foundation/ClassRegistry.h"
#include "foundation/Log.h"
#include "foundation/OwnerOnlyFile.h"
#include "foundation/OwnerOnlyFolder.h"
#include "foundation/RunLoop.h"
#include "recorder/Recorder.h"

#include <cstdio>

namespace recorder {

namespace {

bool isTokenCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Formats one size_t into a 64-byte buffer, which is ample for the patterns used here;
// ("screen-%04zu.png", 7) gives screen-0007.png.
std::string numbered(const char* pattern, std::size_t number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, number);
    return buffer;
}

// One event per line, whatever the event's text holds.
std::string oneLine(const std::string& text) {
    // Backslash is escaped as well, so each escape reads one way only: a newline becomes a
    // backslash and n, and a real backslash becomes two.
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else if (c == '\\')
            line += "\\\\";
        else
            line += c;
    }
    return line;
}

} // namespace

bool FileRecorder::isValidAppToken(const std::string& token) {
    // The length is checked first, so a 16- or 18-character token fails before any character is
    // looked at.
    if (token.size() != 17)
        return false;
    for (char c : token) {
        if (!isTokenCharacter(c))
            return false;
    }
    return true;
}

std::shared_ptr<FileRecorder> FileRecorder::create(std::filesystem::path directory) {
    return std::shared_ptr<FileRecorder>(new FileRecorder(std::move(directory)));
}

std::shared_ptr<FileRecorder> FileRecorder::install(std::filesystem::path directory) {
    auto recorder = create(std::move(directory));
    // The registry hands out the one recorder of the process, as the class's shared instance.
    foundation::ClassRegistry::shared().registerClass(Recorder::className,
                                                      [recorder](const nlohmann::json&) { return recorder; });
    return recorder;
}

void FileRecorder::uninstall() {
    foundation::ClassRegistry::shared().unregisterClass(Recorder::className);
}

FileRecorder::~FileRecorder() {
    // Writes the closing "recording stopped" line before the stream is destroyed.
    stopRecording();
}

void FileRecorder::setupWithAppToken(const std::string& token) {
    // A later call with a bad token turns a set-up recorder off again.
    m_setUp = isValidAppToken(token);
    // The token is a secret of the deployment: say what is wrong, never what it is.
    if (!m_setUp)
        foundation::Log::write("Recorder: the app token has the wrong form; recording stays off");
}

void FileRecorder::deviceDidShake() {
    // A shake does nothing until a valid token and shake-to-record are both set; after that each
    // shake toggles recording.
    if (!m_setUp || !m_shakeToRecord)
        return;
    if (isRecording())
        stopRecording();
    else
        startRecording();
}

std::filesystem::path FileRecorder::nextRecordingFolder() const {
    // Returns the first number with no folder, e.g. recording-003 when 001 and 002 exist. The
    // width is only a minimum, so 1000 gives recording-1000. An exists() error counts as absent.
    for (std::size_t number = 1;; ++number) {
        auto folder = m_directory / numbered("recording-%03zu", number);
        std::error_code error;
        if (!std::filesystem::exists(folder, error))
            return folder;
    }
}

void FileRecorder::startRecording() {
    if (isRecording())
        return;
    // Recordings hold screenshots of the student's messages: folders and files are the owner's only.
    auto error = foundation::OwnerOnlyFolder::create(m_directory);
    // The parent's error is checked with the new folder's, after the name is chosen; a non-empty
    // result from create means failure.
    auto folder = nextRecordingFolder();
    if (error || foundation::OwnerOnlyFolder::create(folder)) {
        fail("cannot make a recording folder in " + m_directory.string());
        return;
    }
    // events.log is opened, truncated, only when prepare reports no error; otherwise the stream
    // stays closed and the check below fails.
    if (!foundation::OwnerOnlyFile::prepare(folder / "events.log"))
        m_events.open(folder / "events.log", std::ios::out | std::ios::trunc);
    if (!m_events.is_open() || !m_events) {
        fail("cannot write " + (folder / "events.log").string());
        return;
    }
    // Set before the first writeLine, whose failure message dereferences m_folder; the start time
    // set next makes "recording started" read 0.000.
    m_folder = folder;
    m_startTime = foundation::RunLoop::main().now();
    m_screenCount = 0;
    m_lastScreen.clear();
    writeLine("recording started");
}

void FileRecorder::stopRecording() {
    if (!isRecording())
        return;
    writeLine("recording stopped");
    m_events.close();
}

void FileRecorder::recordEvent(const std::string& text) {
    if (isRecording())
        writeLine(oneLine(text));
}

void FileRecorder::recordScreen(const std::vector<std::uint8_t>& pngBytes) {
    // Empty images, and images byte-identical to the last one written, are skipped, so an
    // unchanged screen adds no file.
    if (!isRecording() || pngBytes.empty() || pngBytes == m_lastScreen)
        return;
    // The counter advances before the write, so the first screen is screen-0001.png; m_lastScreen
    // changes only after a successful write.
    std::string name = numbered("screen-%04zu.png", ++m_screenCount);
    if (foundation::OwnerOnlyFile::write(*m_folder / name,
                                         {reinterpret_cast<const char*>(pngBytes.data()), pngBytes.size()})) {
        fail("cannot write " + (*m_folder / name).string());
        return;
    }
    m_lastScreen = pngBytes;
    writeLine("screen " + name);
}

void FileRecorder::writeLine(const std::string& text) {
    double elapsed = foundation::RunLoop::main().now() - m_startTime;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", elapsed);
    m_events << stamp << text << '\n';
    // Flushing each line keeps the log on disk complete, and a write error shows up at once; 2.5
    // seconds after the start gives the prefix "2.500 ".
    m_events.flush();
    if (!m_events)
        fail("cannot write the events of " + m_folder->string());
}

// A recorder that cannot write stops recording rather than losing events silently.
void FileRecorder::fail(const std::string& what) {
    // Closing the stream is what stops the recording; m_folder keeps the folder of the failed
    // recording.
    foundation::Log::write("Recorder: " + what + "; recording stopped");
    if (m_events.is_open())
        m_events.close();
}

} // namespace recorder
