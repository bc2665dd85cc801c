/*
 * Makes sounds and films by running espeak-ng, sox and ffmpeg as child processes. The public
 * methods build argument lists and pass them to run, which blocks until the program ends and turns
 * a failure into a ToolError. Spoken text and raw frames travel through standard input, while
 * finished media are written by the programs themselves. The constructor creates the temporary
 * folder that Speak needs, and the destructor deletes it.
 */
#include "demo_gen/media_tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace demo {

namespace {

QString firstLine(const QByteArray& text) {
    return QString::fromUtf8(text).section('\n', 0, 0).trimmed();
}

} // namespace

MediaTools::MediaTools() {
    // The process id separates running processes and the counter separates objects within one, so
    // no two live objects share a folder.
    static int counter = 0;
    m_tempDir = QDir::temp().filePath(QStringLiteral("vandorel-demo-gen-%1-%2")
                                          .arg(QCoreApplication::applicationPid())
                                          .arg(++counter));
    // Process ids are reused, so a folder of the same name may be left from a process that ended
    // without its destructor.
    QDir(m_tempDir).removeRecursively();
    QDir().mkpath(m_tempDir);
    // Each program is started here once, so a missing one shows up as a ToolError at construction.
    m_versions = firstLine(run("espeak-ng", {"--version"})) + " | " +
                 firstLine(run("sox", {"--version"})) + " | " +
                 firstLine(run("ffmpeg", {"-version"}));
}

MediaTools::~MediaTools() {
    QDir(m_tempDir).removeRecursively();
}

// Feeds the whole input, closes the channel, waits without a time limit and returns standard
// output. Standard error is used only for the failure message.
QByteArray MediaTools::run(const QString& program, const QStringList& arguments,
                           const QByteArray& input) const {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted(20000))
        throw ToolError(
            QStringLiteral("%1 could not be started (is it installed? scripts/setup installs it)")
                .arg(program)
                .toStdString());
    if (!input.isEmpty()) {
        qint64 written = 0;
        while (written < input.size()) {
            const qint64 n = process.write(input.constData() + written, input.size() - written);
            if (n < 0) break;
            written += n;
            process.waitForBytesWritten(-1);
        }
    }
    // A program that reads its input to the end, as ffmpeg does with "-i -", would otherwise never
    // finish. Data still buffered is written before the channel closes.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw ToolError(QStringLiteral("%1 %2 failed: %3")
                            .arg(program, arguments.join(' '),
                                 QString::fromUtf8(process.readAllStandardError()).trimmed())
                            .toStdString());
    return process.readAllStandardOutput();
}

void MediaTools::Speak(const QString& text, const QString& voice, int wordsPerMinute,
                       const QString& outWav) const {
    // The same name serves every call, so calls of Speak on one object must not overlap.
    const QString raw = m_tempDir + "/speech.wav";
    // Passing the text through standard input keeps a text that begins with "-" from being read as
    // an option; "-b 1" declares it as UTF-8.
    run("espeak-ng",
        {"-v", voice, "-s", QString::number(wordsPerMinute), "-b", "1", "-w", raw, "--stdin"},
        text.toUtf8() + "\n");
    // The peak is brought to -1 dB, then 0.15 s of silence is added before and 0.25 s after.
    Sox({raw, "-b", "16", "-c", "1", outWav, "norm", "-1", "pad", "0.15", "0.25"});
}

void MediaTools::Sox(const QStringList& arguments) const {
    run("sox", QStringList{"-R", "-D"} + arguments);
}

// Walks the RIFF chunks and divides the data size by the byte rate: 220500 bytes at 88200 a second
// give 2.5 s. Unreadable, short or non-RIFF files give 0.
double MediaTools::WavSeconds(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    auto le32 = [&](qsizetype at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 |
               quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
    };
    if (bytes.size() < 44 || !bytes.startsWith("RIFF")) return 0;
    quint32 byteRate = 0;
    // The first chunk follows "RIFF", the file size and "WAVE", 4 bytes each.
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(at + 4);
        if (id == "fmt ") byteRate = le32(at + 8 + 8);
        // The format chunk must come before the data, as its byte rate is needed here. The size is
        // cut to the bytes present, in case the header promises more.
        if (id == "data")
            return byteRate ? double(qMin<qint64>(size, bytes.size() - at - 8)) / byteRate : 0;
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return 0;
}

void MediaTools::EncodeFilm(int width, int height, int count,
                            const std::function<QImage(int)>& frame, const QString& soundtrack,
                            const QString& outMpg) const {
    QByteArray video;
    // All frames are held in memory at once; 100 frames of 320 by 240 take about 23 MB.
    video.reserve(qsizetype(width) * height * 3 * count);
    for (int i = 0; i < count; ++i) {
        const QImage image = frame(i).convertToFormat(QImage::Format_RGB888);
        // Rows are copied one at a time because QImage pads them to 4 bytes: 5 pixels use 15 bytes
        // but occupy 16.
        for (int y = 0; y < height; ++y)
            video.append(reinterpret_cast<const char*>(image.constScanLine(y)), width * 3);
    }
    // The order of the inputs matters to the maps: the piped frames are input 0 and the soundtrack
    // is input 1. "-nostdin" turns off key commands only.
    run("ffmpeg",
        {"-nostdin",
         "-loglevel",
         "error",
         "-y",
         "-f",
         "rawvideo",
         "-pix_fmt",
         "rgb24",
         "-s",
         QStringLiteral("%1x%2").arg(width).arg(height),
         "-r",
         "25",
         "-i",
         "-",
         "-i",
         soundtrack,
         "-map",
         "0:v",
         "-map",
         "1:a",
         "-c:v",
         "mpeg1video",
         "-b:v",
         "1200k",
         "-g",
         "12",
         "-bf",
         "0",
         "-c:a",
         "mp2",
         "-b:a",
         "128k",
         "-ar",
         "44100",
         "-ac",
         "1",
         "-threads",
         "1",
         "-fflags",
         "+bitexact",
         "-flags",
         "+bitexact",
         "-map_metadata",
         "-1",
         "-f",
         "mpeg",
         outMpg},
        video);
}

void MediaTools::EncodeAvi(const QList<QImage>& frames, int framesPerSecond,
                           const QString& outAvi) const {
    if (frames.isEmpty()) return;
    // The first frame sets the size for all, and each frame must have at least that many rows and
    // columns.
    const int w = frames[0].width(), h = frames[0].height();
    QByteArray video;
    for (const QImage& f : frames) {
        const QImage image = f.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            video.append(reinterpret_cast<const char*>(image.constScanLine(y)), w * 3);
    }
    run("ffmpeg",
        {"-nostdin",
         "-loglevel",
         "error",
         "-y",
         "-f",
         "rawvideo",
         "-pix_fmt",
         "rgb24",
         "-s",
         QStringLiteral("%1x%2").arg(w).arg(h),
         "-r",
         QString::number(framesPerSecond),
         "-i",
         "-",
         "-c:v",
         "rawvideo",
         "-pix_fmt",
         "bgr24",
         "-threads",
         "1",
         "-fflags",
         "+bitexact",
         "-flags",
         "+bitexact",
         "-map_metadata",
         "-1",
         "-f",
         "avi",
         outAvi},
        video);
}

} // namespace demo
