/*
 * Captures the learner's voice and writes it out as a 16-bit mono WAV file. A start builds a fresh
 * capture object and keeps it only if the device really started; a stop takes the samples and
 * their rate from it, drops it and then writes the file. The device may deliver another rate,
 * channel count or sample type than asked for: channels and type are converted at the stop, while
 * the rate is passed on unchanged into the file. Both recorders share this path and differ in file
 * name, repeated starts and how failures are reported.
 */
#include "media/recorder.h"

#include "base/globals.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "media/media_messages.h"
#include "media/media_player.h"
#include "media/wav_file.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <algorithm>
#include <cstdio>
#include <cstring>

const char* const kNoInputDeviceMessage =
    "Nie znaleziono mikrofonu (urządzenia nagrywającego): nagrywanie nie jest możliwe.";

namespace {

TAudioCaptureFactory& captureFactory() {
    static TAudioCaptureFactory factory;
    return factory;
}

// The sample rate asked of the device; a device that cannot give it is taken in its own
// format and converted.
constexpr int kPreferredRate = 22050;

class QtAudioCapture : public TAudioCapture {
public:
    StartResult Start(QString& reason) override {
        const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
        if (inputs.isEmpty()) {
            reason = QString::fromUtf8(kNoInputDeviceMessage);
            return StartResult::NoDevice;
        }
        QAudioDevice device;
        const QByteArray wanted = qgetenv("VANDOREL_AUDIO_INPUT");
        for (const QAudioDevice& input : inputs)
            if (!wanted.isEmpty() && input.id() == wanted) device = input;
        // An id that matches no input leaves the device null, so an unset or outdated setting
        // falls through to the default input and then to the first in the list, which is known not
        // to be empty here.
        if (device.isNull()) device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) device = inputs.first();

        QAudioFormat format;
        format.setSampleRate(kPreferredRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // From here on the format actually used counts, not the one asked for: m_format keeps it
        // so that Stop can decode the bytes and SampleRate can report the true rate.
        if (!device.isFormatSupported(format)) format = device.preferredFormat();
        m_format = format;
        m_bytes.clear();
        m_source = std::make_unique<QAudioSource>(device, format);
        // A short buffer: what is still buffered when the learner lets go is lost.
        m_source->setBufferSize(format.bytesForDuration(100000));
        // Called without an argument, start() returns a device that the source owns. It is never
        // deleted here, and m_io must be cleared whenever m_source is reset.
        m_io = m_source->start();
        if (!m_io || m_source->error() != QAudio::NoError) {
            reason = QStringLiteral("Nie można rozpocząć nagrywania z urządzenia %1 (błąd %2).")
                         .arg(device.description())
                         .arg(static_cast<int>(m_source->error()));
            m_source.reset();
            m_io = nullptr;
            return StartResult::Failed;
        }
        // The connection ends with the device, which dies with m_source, so the captured this is
        // not used after the capture object is gone.
        QObject::connect(m_io, &QIODevice::readyRead, [this] { m_bytes += m_io->readAll(); });
        return StartResult::Started;
    }

    std::vector<int16_t> Stop() override {
        if (!m_source) return {};
        // Takes the bytes for which readyRead has not yet fired; this has to happen before the
        // source is stopped and destroyed, because m_io goes with it.
        if (m_io) m_bytes += m_io->readAll();
        m_source->stop();
        m_source.reset();
        m_io = nullptr;
        std::vector<int16_t> samples = toMono16(m_bytes, m_format);
        m_bytes.clear();
        return samples;
    }

    int SampleRate() const override {
        return m_format.sampleRate() > 0 ? m_format.sampleRate() : kPreferredRate;
    }

private:
    // The device's samples as 16-bit samples of one channel (the channels averaged).
    static std::vector<int16_t> toMono16(const QByteArray& bytes, const QAudioFormat& format) {
        const int channels = std::max(1, format.channelCount());
        const int sampleBytes = format.bytesPerSample();
        if (sampleBytes <= 0) return {};
        // A frame is one sample for each channel, and the division drops an incomplete one at the
        // end: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames.
        const qsizetype frames = bytes.size() / (sampleBytes * channels);
        std::vector<int16_t> out(static_cast<size_t>(frames));
        const char* data = bytes.constData();
        for (qsizetype f = 0; f < frames; ++f) {
            double sum = 0;
            for (int c = 0; c < channels; ++c) {
                const char* at = data + (f * channels + c) * sampleBytes;
                sum += normalized(at, format.sampleFormat());
            }
            // Averaging keeps the sum of several channels within range. Stereo samples 16384 and
            // -8192 become 0.5 and -0.25, their mean is 0.125, and the result is 4096. The clamp
            // is needed for full scale: 1.0 would give 32768, one more than int16_t holds.
            const double mean = sum / channels;
            out[static_cast<size_t>(f)] =
                static_cast<int16_t>(std::clamp(mean * 32768.0, -32768.0, 32767.0));
        }
        return out;
    }
    // Brings a sample to the range from -1.0 to just under 1.0; floats are passed on as they are.
    // Unsigned bytes have their silence at 128, so 0 becomes -1.0 and 128 becomes 0. The wider
    // types are copied with memcpy because the address need not be aligned for them. An unknown
    // format yields silence.
    static double normalized(const char* at, QAudioFormat::SampleFormat format) {
        switch (format) {
        case QAudioFormat::UInt8:
            return (static_cast<uint8_t>(*at) - 128) / 128.0;
        case QAudioFormat::Int16: {
            int16_t v;
            std::memcpy(&v, at, 2);
            return v / 32768.0;
        }
        case QAudioFormat::Int32: {
            int32_t v;
            std::memcpy(&v, at, 4);
            return v / 2147483648.0;
        }
        case QAudioFormat::Float: {
            float v;
            std::memcpy(&v, at, 4);
            return v;
        }
        default:
            return 0;
        }
    }

    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_io = nullptr;
    QAudioFormat m_format;
    QByteArray m_bytes;
};

} // namespace

void SetAudioCaptureFactory(TAudioCaptureFactory factory) {
    captureFactory() = std::move(factory);
}

std::unique_ptr<TAudioCapture> MakeQtAudioCapture() {
    return std::make_unique<QtAudioCapture>();
}

std::unique_ptr<TAudioCapture> MakeAudioCapture() {
    if (captureFactory()) return captureFactory()();
    return MakeQtAudioCapture();
}

// Without the report flag a failure goes only to stderr, unless always is set. With the flag, the
// command's name is appended to the text shown.
void TVoiceRecorder::report(const QString& text, const char* command, bool always) {
    if (!m_reportEveryCommand && !always) {
        std::fprintf(stderr, "vandorel: recording, %s: %s\n", command, qPrintable(text));
        return;
    }
    const QString shown = m_reportEveryCommand ? text + " " + QString::fromLatin1(command) : text;
    if (ShowFailure) {
        ShowFailure(shown);
    } else {
        MediaMessageBox(shown);
    }
}

void TVoiceRecorder::start() {
    // A start while recording drops the running capture and begins again.
    m_capture.reset();
    m_recording = false;
    // Held locally until the device has started: on failure it is destroyed on return, and the
    // recorder stays idle and can be started again.
    auto capture = MakeAudioCapture();
    QString reason;
    switch (capture->Start(reason)) {
    case TAudioCapture::StartResult::Started:
        m_capture = std::move(capture);
        m_recording = true;
        return;
    case TAudioCapture::StartResult::NoDevice:
        // Without a microphone the learner is told, whichever recorder it is.
        report(reason, "Open", true);
        return;
    case TAudioCapture::StartResult::Failed:
        report(reason, "Record");
        return;
    }
}

bool TVoiceRecorder::stopAndSave(const std::string& fileName) {
    // A stop while idle returns before the shared player is touched, so it neither interrupts a
    // sound nor writes a file.
    if (!m_recording || !m_capture) {
        m_recording = false;
        return false;
    }
    if (Windows.MediaPlayer1) Windows.MediaPlayer1->Close();
    // Stop and SampleRate both need the capture, so it is released only afterwards. The recorder
    // is idle again before the write, so a failed save loses the recording but does not block the
    // next start.
    const std::vector<int16_t> samples = m_capture->Stop();
    const int rate = m_capture->SampleRate();
    m_capture.reset();
    m_recording = false;
    try {
        WriteFileAtomic(fileName, MakeWavFile(samples, rate));
    } catch (const FileError& error) {
        report(QStringLiteral("Nie można zapisać nagrania do pliku %1: %2")
                   .arg(ResolvePath(fileName), QString::fromUtf8(error.what())),
               "Save");
        return false;
    }
    // Two bytes a sample: 22050 samples at 22050 Hz are 44100 bytes at 44100 bytes a second, that
    // is 1000 ms. A failed save leaves the previous length in place.
    m_lastLengthMs =
        static_cast<int>(WavLengthMs(samples.size() * 2, static_cast<uint32_t>(rate) * 2));
    return true;
}

void TFixedFileRecorder::StartRecording() {
    if (Recording()) return;
    start();
}

bool TFixedFileRecorder::StopAndSave() {
    return stopAndSave(WritableDir() + "tmp1.Wav");
}

void TNamedFileRecorder::StartRecording() {
    start();
}

bool TNamedFileRecorder::StopAndSave(const std::string& baseName) {
    return stopAndSave(baseName + ".Wav");
}

TFixedFileRecorder& FixedFileRecorder() {
    static TFixedFileRecorder recorder;
    return recorder;
}

TNamedFileRecorder& NamedFileRecorder() {
    static TNamedFileRecorder recorder;
    return recorder;
}
