#include "demo_gen/course_sources.h"

#include "demo_gen/scenes.h"
#include "demo_gen/source_text.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace demo {

namespace {

// The real path is used only for opening, the shown name only for messages. A file that can't be
// opened for whatever reason counts as missing.
QStringList readLines(const QString& path, const QString& shown, bool optional = false) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An empty list makes the caller's loop run zero times, so an absent optional file simply
        // yields no entries.
        if (optional) return {};
        throw SourceError(shown, 0, QStringLiteral("the course file is missing"));
    }
    return SourceLines(file.readAll(), shown);
}

// A course file's name may be written in any letter case in the data; in the sources it
// is the name the program documents.
QString findFile(const QString& dir, const QString& name) {
    const QDir folder(dir);
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    // With no match the plain path is returned unchecked; opening it then fails in readLines,
    // which reports the missing file in one place.
    return folder.filePath(name);
}

} // namespace

// Every field must be closed by the separator: "a=b=" gives a and b, but "a=b" gives only a, and a
// text without a separator gives nothing. Empty fields between separators count. Since split
// returns at least one part, removing the last is valid even for an empty text.
QStringList TerminatedFields(const QString& text, QChar separator) {
    QStringList fields = text.split(separator);
    fields.removeLast(); // the text after the last separator is not a field
    return fields;
}

// The letter selects the text, exercise and sentence files; the picture items, dialogues and open
// exercises have fixed names. Only the optional last file may be absent.
CourseSources ReadCourseSources(const QString& courseDir, const QString& shownDir,
                                const QString& letter) {
    CourseSources c;
    auto shown = [&](const QString& name) { return shownDir + "/" + name; };

    // Texts: Number=Level=Group=Name=
    {
        const QString name = "rozumienie_" + letter + ".txt";
        const QStringList lines = readLines(findFile(courseDir, name), shown(name));
        for (int i = 0; i < lines.size(); ++i) {
            // The slash must be the very first character. A blank line isn't skipped here: it has
            // no fields and fails the check below.
            if (lines[i].startsWith('/')) continue;
            const QStringList f = TerminatedFields(lines[i], '=');
            if (f.size() < 4)
                throw SourceError(shown(name), i + 1,
                                  QStringLiteral("a text needs four fields ended by \"=\""));
            TextEntry t;
            t.file = shown(name);
            t.line = i + 1;
            t.number = f[0].trimmed();
            c.texts << t;
        }
    }
    // Text exercises: records of three lines (header, body, parameters).
    {
        const QString name = "St_" + letter + ".txt";
        const QStringList lines = readLines(findFile(courseDir, name), shown(name));
        int i = 0;
        while (i < lines.size()) {
            const QString trimmed = lines[i].trimmed();
            // Comments and blank lines are skipped only between records. Inside a record the next
            // two lines are taken as body and parameters whatever they contain.
            if (lines[i].startsWith('/') || trimmed.isEmpty()) {
                ++i;
                continue;
            }
            // All three lines must exist: in a list of 5 lines a header at index 2 is accepted,
            // one at index 3 is refused.
            if (i + 2 >= lines.size())
                throw SourceError(
                    shown(name), i + 1,
                    QStringLiteral("an exercise needs a header, a body and a parameter line"));
            // This is a plain split, which keeps the part after the last "#"; six closed fields
            // therefore make seven parts, hence the 7 below.
            const QStringList header = lines[i].trimmed().split('#');
            if (header.size() < 7)
                throw SourceError(
                    shown(name), i + 1,
                    QStringLiteral("the header needs at least six fields ended by \"#\""));
            TextExerciseEntry e;
            e.file = shown(name);
            e.line = i + 1;
            e.textNumber = header[1];
            e.picture = header[2];
            e.code = lines[i + 1].trimmed().section('#', 0, 0);
            // Everything after the first "#" is kept untrimmed, including any further "#":
            // "DD#a#b" gives code "DD" and content "a#b". Without a "#", indexOf returns -1 and
            // the whole line becomes the content.
            e.content = lines[i + 1].mid(lines[i + 1].indexOf('#') + 1);
            // The program refuses a parameter that is no number; here it is only left out.
            const QStringList parameters = TerminatedFields(lines[i + 2].trimmed(), '=');
            // The list always gets ten values, so an index means the same parameter in every
            // exercise. "5=x=7=" becomes 5, -1, 7 and seven times -1; a written -1 can't be told
            // from an absent one.
            for (int k = 0; k < 10; ++k) {
                bool number = false;
                const int value =
                    k < parameters.size() ? parameters[k].trimmed().toInt(&number) : -1;
                e.parameters << (number ? value : -1);
            }
            c.exercises << e;
            i += 3;
        }
    }
    // Sentences: 16 fixed characters, then Variant1..4=Recording=x=Translation=
    {
        const QString name = "zd" + letter + "_rozum.txt";
        const QStringList lines = readLines(findFile(courseDir, name), shown(name));
        for (int i = 0; i < lines.size(); ++i) {
            // The 16 fixed characters are only stepped over, but at least one more must follow. No
            // line is skipped in this file, so a comment or blank line would be read as a sentence
            // or refused.
            if (lines[i].size() < 17)
                throw SourceError(
                    shown(name), i + 1,
                    QStringLiteral("a sentence line starts with 16 fixed characters"));
            const QStringList f = TerminatedFields(lines[i].mid(16), '=');
            if (f.size() < 5 || f[4].trimmed().isEmpty())
                throw SourceError(shown(name), i + 1,
                                  QStringLiteral("the sentence has no recording (field 5)"));
            SentenceEntry s;
            s.file = shown(name);
            s.line = i + 1;
            // Only the first variant is kept as the text; the recording is the fifth field, after
            // the four variants.
            s.text = f[0];
            s.recording = f[4].trimmed();
            c.sentences << s;
        }
    }
    // Picture-comprehension items: key=recording=Polish=foreign=right=wrong=wrong=
    {
        const QString name = "rozum_pig.txt";
        const QStringList lines = readLines(findFile(courseDir, name), shown(name));
        for (int i = 0; i < lines.size(); ++i) {
            // Two slashes mark a comment here, whereas one is enough in the text, exercise and
            // open exercise files.
            if (lines[i].startsWith(QStringLiteral("//"))) continue;
            const QStringList f = TerminatedFields(lines[i], '=');
            if (f.size() < 7)
                throw SourceError(shown(name), i + 1,
                                  QStringLiteral("an item needs seven fields ended by \"=\""));
            PictureItemEntry item;
            item.file = shown(name);
            item.line = i + 1;
            item.recording = f[1].trimmed();
            item.foreignText = f[3].trimmed();
            // The order carries meaning: the right picture comes first, then the two wrong ones.
            item.pictures = QStringList{f[4].trimmed(), f[5].trimmed(), f[6].trimmed()};
            c.pictureItems << item;
        }
    }
    // Dialogues: a header, line records, "*".
    {
        const QString name = "dialogi.txt";
        const QStringList lines = readLines(findFile(courseDir, name), shown(name));
        int i = 0;
        while (i < lines.size()) {
            // Right after a "*" line the next line must be a header again; blank lines and
            // comments are not skipped between dialogues.
            const QStringList header = TerminatedFields(lines[i], '=');
            if (header.size() < 8)
                throw SourceError(
                    shown(name), i + 1,
                    QStringLiteral("a dialogue header needs eight fields ended by \"=\""));
            DialogueEntry d;
            d.file = shown(name);
            d.line = i + 1;
            d.pictureCode = header[0].trimmed();
            ++i;
            // A line record is read before the "*" is looked for, so a dialogue has at least one
            // line: a "*" directly below the header has no fields and is refused.
            while (true) {
                // Here i equals the number of lines, which counted from 1 is the last line of the
                // file, so the message points there.
                if (i >= lines.size())
                    throw SourceError(
                        shown(name), i,
                        QStringLiteral("the dialogue does not end with a \"*\" line"));
                const QStringList f = TerminatedFields(lines[i], '=');
                if (f.size() < 4)
                    throw SourceError(
                        shown(name), i + 1,
                        QStringLiteral("a dialogue line needs four fields ended by \"=\""));
                DialogueLineEntry l;
                l.file = shown(name);
                l.line = i + 1;
                l.recording = f[0].trimmed();
                bool ok = false;
                l.speaker = f[1].trimmed().toInt(&ok);
                if (!ok || l.speaker < 1 || l.speaker > 5)
                    throw SourceError(shown(name), i + 1,
                                      QStringLiteral("the speaker must be a number from 1 to 5"));
                const QString spoken = f[2].trimmed();
                // Only the first colon separates the label: "A: It is 5:30" gives "It is 5:30".
                const qsizetype colon = spoken.indexOf(':');
                if (colon < 0)
                    throw SourceError(
                        shown(name), i + 1,
                        QStringLiteral("the text must start with a speaker label and a colon"));
                l.text = spoken.mid(colon + 1).trimmed();
                d.lines << l;
                ++i;
                // If the file ends here instead, the loop goes round once more and the check at
                // its top reports the missing "*".
                if (i < lines.size() && lines[i].trimmed() == QStringLiteral("*")) {
                    ++i;
                    break;
                }
            }
            c.dialogues << d;
        }
    }
    // Open exercises (optional file): Id=Group=Level=Picture=Task=
    {
        const QString name = "otwarte.txt";
        const QStringList lines = readLines(findFile(courseDir, name), shown(name), true);
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith('/')) continue;
            const QStringList f = TerminatedFields(lines[i], '=');
            if (f.size() < 5)
                throw SourceError(
                    shown(name), i + 1,
                    QStringLiteral("an open exercise needs five fields ended by \"=\""));
            OpenExerciseEntry o;
            o.file = shown(name);
            o.line = i + 1;
            o.picture = f[3].trimmed();
            c.openExercises << o;
        }
    }
    return c;
}

// A missing role stops the run with a message rather than falling back to another voice.
Voice MediaDescription::VoiceOf(const QString& role) const {
    const auto it = voices.find(role);
    if (it == voices.end())
        throw SourceError(shownName, 0, QStringLiteral("no voice is given for \"%1\"").arg(role));
    return it.value();
}

MediaDescription ReadMediaDescription(const QString& path, const QString& shown) {
    MediaDescription m;
    m.shownName = shown;
    const QStringList lines = readLines(path, shown);
    // The anchors make the whole word match, so "speaker6" is refused. The digits cover the same
    // range, 1 to 5, that dialogue lines accept as speakers.
    static const QRegularExpression roleRe("^(narrator|sentences|pictures|speaker[1-5])$");
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Runs of spaces count as one, and since the trimmed line isn't empty there is always a
        // words[0].
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words[0] == "voice") {
            if (words.size() < 3 || words.size() > 4 || !roleRe.match(words[1]).hasMatch())
                throw SourceError(
                    shown, i + 1,
                    QStringLiteral("expected: voice <role> <voice> [words per minute]"));
            Voice v;
            v.name = words[2];
            // With only three words the speed keeps the value that a new Voice starts with.
            if (words.size() == 4) {
                bool ok = false;
                v.speed = words[3].toInt(&ok);
                if (!ok || v.speed < 80 || v.speed > 300)
                    throw SourceError(
                        shown, i + 1,
                        QStringLiteral("the speed must be 80 to 300 words per minute"));
            }
            m.voices.insert(words[1], v);
        } else if (words[0] == "passage" || words[0] == "film") {
            const bool film = words[0] == "film";
            // The word count is exact, so a scene name can't contain a space.
            if (words.size() != (film ? 3 : 2))
                throw SourceError(shown, i + 1,
                                  film ? QStringLiteral("expected: film <text number> <scene>")
                                       : QStringLiteral("expected: passage <text number>"));
            Narration n;
            n.file = shown;
            n.line = i + 1;
            n.textNumber = words[1];
            if (film) {
                n.scene = words[2];
                // Checked while the line number is at hand, so a misspelt scene is reported where
                // it stands, with the valid names.
                if (!SceneExists(n.scene))
                    throw SourceError(shown, i + 1,
                                      QStringLiteral("no scene is called \"%1\"; scenes: %2")
                                          .arg(n.scene, SceneNames().join(", ")));
            }
            ++i;
            // Inside a block each non-blank line is one sentence, even if it starts with "#" or
            // "voice"; only "end" alone on a line closes it. The index stops on that line, and the
            // outer loop then steps past it.
            while (i < lines.size() && lines[i].trimmed() != QStringLiteral("end")) {
                if (!lines[i].trimmed().isEmpty()) n.sentences << lines[i].trimmed();
                ++i;
            }
            // The search has run off the end of the file by now, so the error names the block's
            // opening line instead.
            if (i >= lines.size())
                throw SourceError(shown, n.line, QStringLiteral("the block has no \"end\" line"));
            if (n.sentences.isEmpty())
                throw SourceError(shown, n.line, QStringLiteral("the block has no text"));
            (film ? m.films : m.passages) << n;
        } else {
            throw SourceError(shown, i + 1,
                              QStringLiteral("unknown line; expected voice, passage or film"));
        }
    }
    return m;
}

} // namespace demo
