/*
 * Parses a key=text wording file into a hash and rejects faulty lines while loading, so that Get
 * can fail only for a key that was never there. The display name kept by Load is what Get puts
 * into its own error.
 */
#include "demo_gen/labels.h"

#include "demo_gen/source_text.h"

#include <QFile>

namespace demo {

Labels Labels::Load(const QString& path, const QString& shownName) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(shownName, 0, QStringLiteral("cannot read the file"));
    Labels labels;
    labels.m_shownName = shownName;
    const QStringList lines = SourceLines(file.readAll(), shownName);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const qsizetype eq = line.indexOf('=');
        // Zero is refused as well as -1, because a line starting with "=" has no key.
        if (eq <= 0) throw SourceError(shownName, i + 1, QStringLiteral("expected key=text"));
        const QString key = line.left(eq).trimmed();
        const QString text = line.mid(eq + 1).trimmed();
        if (labels.m_texts.contains(key))
            throw SourceError(shownName, i + 1,
                              QStringLiteral("the key \"%1\" is given twice").arg(key));
        const qsizetype bad = FirstCharacterOutsideCp1250(text);
        if (bad >= 0)
            throw SourceError(
                shownName, i + 1,
                QStringLiteral("\"%1\" is not in Windows-1250").arg(text.mid(bad, 1)));
        // Only the first "=" splits the line, so "a=b=c" stores "b=c" under "a".
        labels.m_texts.insert(key, QString(text).replace('|', '\n'));
    }
    return labels;
}

QString Labels::Get(const QString& key) const {
    const auto it = m_texts.find(key);
    if (it == m_texts.end())
        throw SourceError(m_shownName, 0, QStringLiteral("no text for the key \"%1\"").arg(key));
    return it.value();
}

} // namespace demo
