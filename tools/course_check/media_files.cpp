/*
 * Examines the files a course names and remembers each result under the resolved path. Pictures
 * are decoded in full with Qt's messages diverted into a string, while for other kinds at most the
 * first 12 bytes are read. A fault text left empty on a found file means that it passed.
 */
#include "media_files.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace {

// What the picture decoders complained about while a picture was read.
std::string g_decoderWarnings;

// Qt takes a plain function with no context argument, which is why the messages gather in a global
// string.
void keepDecoderWarning(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!g_decoderWarnings.empty()) g_decoderWarnings += "; ";
    g_decoderWarnings += message.toStdString();
}

std::string headerFault(const QByteArray& head, MediaKind kind) {
    switch (kind) {
    case MediaKind::Recording:
        // Bytes 4 to 7 hold the RIFF size and are not compared; the format's name stands in bytes
        // 8 to 11.
        if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE") return {};
        return "is not a WAV recording (no RIFF WAVE header)";
    case MediaKind::Animation:
        if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "AVI ") return {};
        return "is not an AVI animation (no RIFF AVI header)";
    case MediaKind::Film:
        // An MPEG program stream starts with a pack header, a bare video stream with a
        // sequence header.
        if (head.size() >= 4 && head.startsWith(QByteArray("\x00\x00\x01", 3)) &&
            (static_cast<unsigned char>(head[3]) == 0xBA ||
             static_cast<unsigned char>(head[3]) == 0xB3))
            return {};
        return "is not an MPEG film (no pack or sequence header)";
    default:
        // Other kinds have no header to check.
        return {};
    }
}

} // namespace

const char* MediaKindName(MediaKind kind) {
    switch (kind) {
    case MediaKind::Picture:
        return "picture";
    case MediaKind::Recording:
        return "recording";
    case MediaKind::Film:
        return "film";
    case MediaKind::Animation:
        return "animation";
    default:
        return "file";
    }
}

// Missing files are remembered as well. The kind is not part of the key, so the first call for a
// path decides how it is examined.
const MediaFile& MediaFiles::look(const std::string& path, MediaKind kind) {
    const QString local = ResolvePath(path);
    auto it = m_files.find(local);
    if (it != m_files.end()) return it->second;
    MediaFile file;
    file.local = local;
    const QFileInfo info(local);
    file.found = info.exists() && info.isFile();
    if (file.found) {
        if (kind == MediaKind::Picture) {
            // Decoded whole, as the screens load it. A damaged picture may still decode, with
            // the decoder's warning: that counts as a fault too.
            g_decoderWarnings.clear();
            // The handler applies to the whole process, so it is in place only while the picture
            // is read and the former one returns straight afterwards.
            const QtMessageHandler previous = qInstallMessageHandler(keepDecoderWarning);
            QImageReader reader(local);
            const QImage picture = reader.read();
            qInstallMessageHandler(previous);
            if (picture.isNull())
                file.fault = "cannot be loaded as a picture: " + reader.errorString().toStdString();
            else if (!g_decoderWarnings.empty())
                file.fault = "is damaged: " + g_decoderWarnings;
            else
                file.size = picture.size();
        } else {
            QFile data(local);
            if (!data.open(QIODevice::ReadOnly))
                file.fault = "cannot be read";
            else if (info.size() == 0)
                file.fault = "is empty";
            else
                file.fault = headerFault(data.read(12), kind);
        }
    }
    // Map entries do not move when others are added, so the returned reference holds until clear()
    // or the end of this object.
    return m_files.emplace(local, std::move(file)).first->second;
}
