#pragma once
// TVoiceRecorder and its two kinds, the learner's voice: two recorders with the same command
// sequence (open the input device, record until stopped, save the recording as a WAV file, close).
//
// - The fixed-file recorder (sentences screen) saves to the program folder + "tmp1.Wav",
//   ignores a second start while it records and reports every failed command in a message
//   box: the error's text, a blank and the command's name ("Open", "Record", "Save",
//   "Close").
// - The named-file recorder (dialogues screen, voice analyser) saves to the caller's base
//   name + ".Wav" and ignores failed commands.
// With no input device at all, both tell the learner so and start nothing.
//
// The recording is 16-bit PCM of one channel, written by us when it stops; its length in
// milliseconds is counted from its bytes. Saving first closes the shared player, which may
// hold the file about to be overwritten.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The input device behind the recorders: the microphone through Qt Multimedia in the
// program, a fake in screen tests.
class TAudioCapture {
public:
    virtual ~TAudioCapture() = default;
    enum class StartResult { Started, NoDevice, Failed };
    // Opens the input device and starts capturing; reason says what went wrong.
    virtual StartResult Start(QString& reason) = 0;
    // Ends capturing and returns what was captured, 16-bit samples of one channel at
    // SampleRate().
    virtual std::vector<int16_t> Stop() = 0;
    virtual int SampleRate() const = 0;
};

using TAudioCaptureFactory = std::function<std::unique_ptr<TAudioCapture>()>;
// Makes the capture of every recording started afterwards; nullptr puts back the
// microphone. Tests set a fake.
void SetAudioCaptureFactory(TAudioCaptureFactory factory);
std::unique_ptr<TAudioCapture> MakeAudioCapture();

// The microphone: the input device whose id the environment variable VANDOREL_AUDIO_INPUT
// names, else the default input, else the first one there is.
std::unique_ptr<TAudioCapture> MakeQtAudioCapture();

// What the learner is told when there is no input device.
extern const char* const kNoInputDeviceMessage;

class TVoiceRecorder {
public:
    virtual ~TVoiceRecorder() = default;
    // True from a start until the next stop.
    bool Recording() const { return m_recording; }
    // The length of the last recording saved, in milliseconds, from its bytes.
    int LastLengthMs() const { return m_lastLengthMs; }
    // Where failures are shown (a message box by default); tests catch them here.
    std::function<void(const QString&)> ShowFailure;

protected:
    explicit TVoiceRecorder(bool reportEveryCommand) : m_reportEveryCommand(reportEveryCommand) {}
    void start();
    bool stopAndSave(const std::string& fileName);

private:
    void report(const QString& text, const char* command, bool always = false);
    bool m_reportEveryCommand;
    bool m_recording = false;
    int m_lastLengthMs = 0;
    std::unique_ptr<TAudioCapture> m_capture;
};

class TFixedFileRecorder : public TVoiceRecorder {
public:
    TFixedFileRecorder() : TVoiceRecorder(true) {}
    // Starts recording; ignored while recording.
    void StartRecording();
    // Stops and saves to ProgramDir + "tmp1.Wav"; true when a recording was saved. A stop
    // while idle saves nothing.
    bool StopAndSave();
};

class TNamedFileRecorder : public TVoiceRecorder {
public:
    TNamedFileRecorder() : TVoiceRecorder(false) {}
    // Starts recording. Call it only while idle: a start while recording begins again and
    // drops what was recorded so far.
    void StartRecording();
    // Stops and saves to baseName + ".Wav"; true when a recording was saved.
    bool StopAndSave(const std::string& baseName);
};

// The program's two recorders, for the whole run.
TFixedFileRecorder& FixedFileRecorder();
TNamedFileRecorder& NamedFileRecorder();
