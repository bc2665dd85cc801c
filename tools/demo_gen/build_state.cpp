/*
 * Remembers between runs which digest each output file was made from. Load fills the previous
 * record and Produced the current one; IsCurrent consults the former, and StaleFiles lists paths
 * found only there. Save writes the current record alone, so a file that was kept must be passed
 * to Produced too, or it counts as stale.
 */
#include "demo_gen/build_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace demo {

BuildState::BuildState(QString stateFile, QString root)
    : m_stateFile(std::move(stateFile)), m_root(std::move(root)) {}

void BuildState::Load() {
    m_previous.clear();
    QFile file(m_stateFile);
    // Without a state file the record stays empty and nothing counts as current.
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips lines with no digest, including the empty piece after the last line feed.
        if (tab <= 0) continue;
        m_previous.insert(QString::fromUtf8(line.mid(tab + 1)), line.left(tab));
    }
}

void BuildState::Save() const {
    QStringList paths = m_current.keys();
    std::sort(paths.begin(), paths.end());
    QByteArray text;
    for (const QString& path : paths)
        text += m_current.value(path) + '\t' + path.toUtf8() + '\n';
    QDir().mkpath(QFileInfo(m_stateFile).absolutePath());
    // The old file is replaced only on commit, so an interrupted write leaves it whole.
    QSaveFile file(m_stateFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
        file.commit();
    }
}

QByteArray BuildState::Digest(const QByteArray& recipe) {
    return QCryptographicHash::hash(recipe, QCryptographicHash::Sha1).toHex();
}

bool BuildState::IsCurrent(const QString& relativePath, const QByteArray& digest) const {
    const auto it = m_previous.find(relativePath);
    // A matching digest is not enough: a deleted file has to be made again.
    return it != m_previous.end() && it.value() == digest &&
           QFileInfo::exists(m_root + "/" + relativePath);
}

void BuildState::Produced(const QString& relativePath, const QByteArray& digest) {
    m_current.insert(relativePath, digest);
}

QStringList BuildState::StaleFiles() const {
    QStringList stale;
    for (auto it = m_previous.begin(); it != m_previous.end(); ++it)
        if (!m_current.contains(it.key())) stale << it.key();
    std::sort(stale.begin(), stale.end());
    return stale;
}

} // namespace demo
