#include "platform/paths.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// Lower-cased name -> names as they stand on disk, per folder.
using Listing = QHash<QString, QString>;
QHash<QString, Listing> g_listings;
long long g_listingsRead = 0;

const Listing& listingOf(const QString& folder) {
    auto it = g_listings.find(folder);
    if (it != g_listings.end()) return *it;
    Listing listing;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) listing.insert(name.toCaseFolded(), name);
    ++g_listingsRead;
    return *g_listings.insert(folder, listing);
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

} // namespace

QString ResolvePath(const std::string& path) {
    QString text = FromCp1250(path);
    text.replace('\\', '/');
    const bool absolute = text.startsWith('/');
    QString current = absolute ? QStringLiteral("/") : QDir::currentPath();
    const QStringList parts = text.split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            current = QFileInfo(current).path();
            continue;
        }
        const QString exact = joined(current, part);
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const Listing& listing = listingOf(current);
        auto match = listing.find(part.toCaseFolded());
        current = joined(current, match != listing.end() ? *match : part);
    }
    return current;
}

bool PathExists(const std::string& path) { return QFileInfo::exists(ResolvePath(path)); }

bool FolderExists(const std::string& path) { return QFileInfo(ResolvePath(path)).isDir(); }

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

void ClearPathCache() { g_listings.clear(); }

long long FolderListingsRead() { return g_listingsRead; }
