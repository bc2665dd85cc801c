#pragma once
// The files a course names, looked up as the program looks them up (through the path
// resolver, so letter case does not matter) and opened far enough to know that the program
// can use them: pictures are decoded, recordings, films and the animation must carry their
// format's header. Each file is examined once however often it is named.

#include <QSize>
#include <QString>
#include <map>
#include <string>

enum class MediaKind {
    Picture,   // BMP or JPEG, decoded whole
    Recording, // RIFF WAVE
    Film,      // MPEG program or video stream
    Animation, // RIFF AVI
    Page,      // any readable file (help pages, style sheet, typing files)
};

struct MediaFile {
    bool found = false; // the name resolves to an existing file
    std::string fault;  // why the program cannot use it; empty when it can
    QSize size;         // pictures: their size
    QString local;      // the resolved local path
};

class MediaFiles {
public:
    // The file named by a (Windows-style) path.
    const MediaFile& look(const std::string& path, MediaKind kind);
    int filesLookedUp() const { return static_cast<int>(m_files.size()); }
    void clear() { m_files.clear(); }

private:
    std::map<QString, MediaFile> m_files;
};

// The name of a kind in messages: "picture", "recording", "film", "animation", "file".
const char* MediaKindName(MediaKind kind);
