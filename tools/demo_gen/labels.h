#pragma once
// Wording drawn into pictures, one file per interface language: "key=text" lines in UTF-8,
// blank lines and lines starting with "#" ignored. A text may hold "|" for a line break.

#include <QHash>
#include <QString>

namespace demo {

class Labels {
public:
    // Reads the file; throws SourceError naming the file and line for a line without "=",
    // a repeated key or a character that Windows-1250 lacks (the same wording goes into
    // text files too).
    static Labels Load(const QString& path, const QString& shownName);

    // The text of a key; throws SourceError naming the file when the key is missing.
    QString Get(const QString& key) const;
    bool Has(const QString& key) const { return m_texts.contains(key); }

private:
    QString m_shownName;
    QHash<QString, QString> m_texts;
};

} // namespace demo
