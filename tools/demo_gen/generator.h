#pragma once
// Writes one edition of the demo course as a complete installation: the course's text
// files converted to their code pages, every picture, recording, sound and film the program
// reads. Only what changed since the last run is made again (see BuildState).

#include <QMap>
#include <QString>

namespace demo {

struct GeneratorOptions {
    QString demoDir;   // the demo/ source folder
    QString edition;   // "en", "de" or "fr"
    QString outDir;    // the installation folder to write
    QString stateFile; // where the digests of the previous run are kept
};

struct GeneratorReport {
    int made = 0;              // files written by this run
    int kept = 0;              // files left as they were
    int removed = 0;           // files of an earlier run that are no longer made
    QMap<QString, int> byKind; // files by kind ("text", "picture", "button", "recording", ...)
};

// The letter of an edition's file names ("a", "n", "f"), or empty for an unknown edition.
QString EditionLetterOf(const QString& edition);

// The edition's number as vand_r.txt gives it (1, 2, 3), or 0 for an unknown edition.
int EditionNumberOf(const QString& edition);

class Generator {
public:
    explicit Generator(GeneratorOptions options);
    // Throws SourceError for a fault in the sources and ToolError when a program fails.
    GeneratorReport Run();

private:
    GeneratorOptions m_options;
};

} // namespace demo
