#pragma once
// The external programs that make the course's sounds and films: espeak-ng speaks,
// sox shapes and joins sounds, ffmpeg encodes the film and the dot animation. Every call
// is made reproducible: no dither noise, no time stamps, no encoder version strings.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace demo {

class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class MediaTools {
public:
    MediaTools();

    // One line naming the versions of the three programs; part of every media recipe, so
    // that new versions remake the media.
    const QString& Versions() const { return m_versions; }

    // Speaks the text with an espeak-ng voice into a 16-bit mono WAV, normalised, with a
    // short silence around it.
    void Speak(const QString& text, const QString& voice, int wordsPerMinute,
               const QString& outWav) const;

    // Runs sox with these arguments (repeatable mode and no dither are added).
    void Sox(const QStringList& arguments) const;

    // The length of a PCM WAV file in seconds (from its header).
    static double WavSeconds(const QString& path);

    // Encodes frames (all of one size) and a soundtrack into an MPEG-1 program stream.
    // frame(i) draws frame i of count at 25 frames a second.
    void EncodeFilm(int width, int height, int count, const std::function<QImage(int)>& frame,
                    const QString& soundtrack, const QString& outMpg) const;

    // Writes frames as an uncompressed AVI at the given rate.
    void EncodeAvi(const QList<QImage>& frames, int framesPerSecond, const QString& outAvi) const;

    // A fresh temporary folder for intermediate files; removed by the destructor.
    QString TempDir() const { return m_tempDir; }
    ~MediaTools();

private:
    QByteArray run(const QString& program, const QStringList& arguments,
                   const QByteArray& input = {}) const;
    QString m_versions;
    QString m_tempDir;
};

} // namespace demo
