#pragma once

#include "recorder/RecorderService.h"
#include "recorder/RecordingSink.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace recorder {

// The simulated phone's user-testing recorder. Once set up with a token of the right form, a shake
// (when shake-to-record is on) starts a recording and the next shake ends it. Each recording is a
// folder recording-NNN under the recorder's directory holding events.log (one line per event:
// seconds since the start on the main loop's clock, then the event) and screen-NNNN.png for every
// screen that differs from the one before.
class FileRecorder final : public RecorderService, public RecordingSink {
public:
    // 17 ASCII letters and digits.
    static bool isValidAppToken(const std::string& token);

    static std::shared_ptr<FileRecorder> create(std::filesystem::path directory);
    // Makes a recorder writing to the directory and registers it under Recorder::className.
    static std::shared_ptr<FileRecorder> install(std::filesystem::path directory);
    static void uninstall();

    ~FileRecorder() override;

    void setupWithAppToken(const std::string& token) override;
    void setShakeToRecord(bool enabled) override { m_shakeToRecord = enabled; }
    void setFeedbackButtonHidden(bool hidden) override { m_feedbackButtonHidden = hidden; }
    void deviceDidShake() override;

    bool isRecording() const override { return m_events.is_open(); }
    void recordEvent(const std::string& text) override;
    void recordScreen(const std::vector<std::uint8_t>& pngBytes) override;

    bool isSetUp() const { return m_setUp; }
    bool shakeToRecord() const { return m_shakeToRecord; }
    bool feedbackButtonHidden() const { return m_feedbackButtonHidden; }
    const std::filesystem::path& directory() const { return m_directory; }
    // The folder of the recording in progress, or of the last one.
    std::optional<std::filesystem::path> recordingFolder() const { return m_folder; }

    void startRecording();
    void stopRecording();

private:
    explicit FileRecorder(std::filesystem::path directory) : m_directory(std::move(directory)) {}

    std::filesystem::path nextRecordingFolder() const;
    void writeLine(const std::string& text);
    void fail(const std::string& what);

    std::filesystem::path m_directory;
    bool m_setUp = false;
    bool m_shakeToRecord = false;
    bool m_feedbackButtonHidden = false;

    std::optional<std::filesystem::path> m_folder;
    std::ofstream m_events;
    double m_startTime = 0;
    std::size_t m_screenCount = 0;
    std::vector<std::uint8_t> m_lastScreen;
};

} // namespace recorder
