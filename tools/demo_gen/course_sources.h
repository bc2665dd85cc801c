#pragma once
// What the generator needs to know from a course's text files (read in UTF-8, before
// conversion): which pictures, recordings and films they name, and the texts to speak.
// Only the fields that name media are read; the program's own loaders check the rest.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace demo {

struct NamedAt {
    QString file; // shown name of the source file
    int line = 0;
};

struct TextEntry : NamedAt {
    QString number;
};
struct TextExerciseEntry : NamedAt {
    QString textNumber;
    QString picture;
    QString code;
    QString content;       // the body after its "code#"
    QList<int> parameters; // P1 to P10 of the parameter line, -1 where none is given
};
struct SentenceEntry : NamedAt {
    QString text;
    QString recording;
};
struct PictureItemEntry : NamedAt {
    QString recording;
    QString foreignText;
    QStringList pictures;
};
struct DialogueLineEntry : NamedAt {
    QString recording;
    int speaker = 0;
    QString text; // the spoken text without its speaker label
};
struct DialogueEntry : NamedAt {
    QString pictureCode;
    QList<DialogueLineEntry> lines;
};
struct OpenExerciseEntry : NamedAt {
    QString picture;
};

struct CourseSources {
    QList<TextEntry> texts;
    QList<TextExerciseEntry> exercises;
    QList<SentenceEntry> sentences;
    QList<PictureItemEntry> pictureItems;
    QList<DialogueEntry> dialogues;
    QList<OpenExerciseEntry> openExercises;
};

// Reads the course files of an edition from its source folder (files laid out as
// installed). editionLetter is "a", "n" or "f". Throws SourceError naming file and line.
CourseSources ReadCourseSources(const QString& courseDir, const QString& shownDir,
                                const QString& editionLetter);

// Splits "a=b=c=" into its "="-terminated fields (a last field without "=" is dropped).
QStringList TerminatedFields(const QString& text, QChar separator);

// Recordings and film described for an edition in its media.txt:
//   voice <role> <espeak-ng voice> [words per minute]
//   passage <text number> ... end        the recording of a text (cd\Teksty_wav\N.wav)
//   film <text number> <scene> ... end   the film of a text (Teksty_mpg_r\N.mpg)
// Roles: narrator, sentences, pictures, speaker1 .. speaker5 (dialogue persons A to E).
struct Voice {
    QString name;
    int speed = 150;
};
struct Narration : NamedAt {
    QString textNumber;
    QString scene; // films only
    QStringList sentences;
};
struct MediaDescription {
    QHash<QString, Voice> voices;
    QList<Narration> passages;
    QList<Narration> films;
    // The voice of a role; throws SourceError naming the description when it is missing.
    Voice VoiceOf(const QString& role) const;
    QString shownName;
};

MediaDescription ReadMediaDescription(const QString& path, const QString& shownName);

} // namespace demo
