#pragma once
// Remembers, for every file the generator wrote into an installation, a digest of what the
// file was made from (its recipe), so that a later run remakes only what changed and
// removes only the files that it made itself and no longer makes. Files that the program
// writes into the installation (learners, results, recordings) are never touched.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace demo {

class BuildState {
public:
    // stateFile: where the digests are kept between runs; root: the installation folder.
    BuildState(QString stateFile, QString root);

    // Reads the digests of the previous run; a missing or unreadable file means none.
    void Load();
    // Writes the digests of this run, sorted by path, so the file itself is reproducible.
    void Save() const;

    // The digest of a recipe text.
    static QByteArray Digest(const QByteArray& recipe);

    // True when the file exists and was made by the previous run from the same recipe.
    bool IsCurrent(const QString& relativePath, const QByteArray& digest) const;
    // Notes that this run made (or kept) the file from the recipe with this digest.
    void Produced(const QString& relativePath, const QByteArray& digest);
    // Whether this run has already produced the file (two jobs must not write one file).
    bool WasProduced(const QString& relativePath) const { return m_current.contains(relativePath); }

    // Files made by the previous run that this run did not make, relative to the root.
    QStringList StaleFiles() const;

    const QString& Root() const { return m_root; }

private:
    QString m_stateFile;
    QString m_root;
    QHash<QString, QByteArray> m_previous;
    QHash<QString, QByteArray> m_current;
};

} // namespace demo
