#include "platform/paths.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace {

// Lower-cased name -> names as they stand on disk, per folder.
using Listing = QHash<QString, QString>;
QHash<QString, Listing> g_listings;
long long g_listingsRead = 0;

const Listing& listingOf(const QString& folder) {
    auto it = g_listings.find(folder);
    if (it != g_listings.end()) return *it;
    Listing listing;
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        listing.insert(name.toCaseFolded(), name);
    ++g_listingsRead;
    return *g_listings.insert(folder, listing);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The ways a name may be read. Course data names files in Windows-1250, while the folders
// the course is installed in carry the system's UTF-8 names (a learner's home folder may
// well be "/home/łukasz"). A name that is valid UTF-8 beyond ASCII is read both ways, the
// UTF-8 reading first.
QStringList readingsOf(const QByteArray& name) {
    const QString cp1250 =
        FromCp1250(std::string_view(name.constData(), static_cast<size_t>(name.size())));
    if (isAscii(name)) return {cp1250};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(name);
    if (utf8.hasError()) return {cp1250};
    return {asUtf8, cp1250};
}

} // namespace

QString ResolvePath(const std::string& path) {
    QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    bytes.replace('\\', '/');
    const bool absolute = bytes.startsWith('/');
    QString current = absolute ? QStringLiteral("/") : QDir::currentPath();
    for (const QByteArray& part : bytes.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            current = QFileInfo(current).path();
            continue;
        }
        const QStringList readings = readingsOf(part);
        QString found;
        for (const QString& name : readings) {
            if (QFileInfo::exists(joined(current, name))) {
                found = name;
                break;
            }
        }
        if (found.isEmpty()) {
            const Listing& listing = listingOf(current);
            for (const QString& name : readings) {
                auto match = listing.find(name.toCaseFolded());
                if (match != listing.end()) {
                    found = *match;
                    break;
                }
            }
        }
        current = joined(current, found.isEmpty() ? readings.first() : found);
    }
    return current;
}

bool PathExists(const std::string& path) {
    return QFileInfo::exists(ResolvePath(path));
}

bool FolderExists(const std::string& path) {
    return QFileInfo(ResolvePath(path)).isDir();
}

bool MakeFolder(const std::string& path) {
    const QString local = ResolvePath(path);
    if (QFileInfo(local).isDir()) return true;
    const bool made = QDir().mkpath(local);
    // Every level that mkpath may have created gets a fresh listing.
    for (QString folder = local; folder.size() > 1; folder = QFileInfo(folder).path())
        InvalidateFolderOf(folder);
    return made;
}

void InvalidateFolderOf(const QString& localPath) {
    g_listings.remove(QFileInfo(localPath).path());
}

void ClearPathCache() {
    g_listings.clear();
}

long long FolderListingsRead() {
    return g_listingsRead;
}
