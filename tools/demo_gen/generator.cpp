/*
 * Builds one edition into its output folder and redoes only the work whose inputs have changed.
 * EditionRun::Go sets the order: saved state and labels are loaded, course texts converted, the
 * sources parsed and checked against each other, then pictures, buttons and sounds made. Each
 * output passes through bytesJob or fileJob, which digest a recipe of the inputs and ask the
 * shared BuildState whether the existing file is still current. The state has to be loaded before
 * the first job, and asked for stale files only after the last one, when every path still in use
 * has been reported to it.
 */
#include "demo_gen/generator.h"

#include "demo_gen/build_state.h"
#include "demo_gen/buttons.h"
#include "demo_gen/course_pictures.h"
#include "demo_gen/course_sources.h"
#include "demo_gen/labels.h"
#include "demo_gen/media_tools.h"
#include "demo_gen/scenes.h"
#include "demo_gen/source_text.h"
#include "demo_gen/style.h"
#include "demo_gen/window_pictures.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSaveFile>
#include <functional>
#include <memory>
#include <optional>

namespace demo {

// Only these exact lower-case names match, so "EN" gives an empty string, which Go turns into a
// SourceError.
QString EditionLetterOf(const QString& edition) {
    if (edition == "en") return "a";
    if (edition == "de") return "n";
    if (edition == "fr") return "f";
    return {};
}

// Go checks only the letter, so a new edition has to be added to both functions; otherwise its
// number reaches ForeignCodePage as 0.
int EditionNumberOf(const QString& edition) {
    if (edition == "en") return 1;
    if (edition == "de") return 2;
    if (edition == "fr") return 3;
    return 0;
}

namespace {

// Bump when the way recordings are made changes without a change of the tools.
constexpr int kSpeechRecipe = 1;

// The films' frame size.
constexpr int kFilmWidth = 320;
// The frame size is not part of a film's recipe by itself; changing it changes the executable,
// whose digest is.
constexpr int kFilmHeight = 240;

// Gives the SHA-1 of a file as hex text, reading it through the device instead of loading it
// whole. An unreadable file gives an empty array, not an error.
QByteArray digestOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex();
}

// The work of a single run. It keeps references to the options and the report, so both must
// outlive it, and it counts into the caller's report as it goes.
class EditionRun {
public:
    // An unknown edition leaves m_letter empty here without an error; Go is where it is refused.
    EditionRun(const GeneratorOptions& options, GeneratorReport& report)
        : m_options(options), m_report(report), m_state(options.stateFile, options.outDir),
          m_letter(EditionLetterOf(options.edition)) {
        // The digest of the running program stands for all the drawing code: after a rebuild that
        // changes the executable, every recipe containing m_drawing differs and those pictures and
        // films are made again.
        m_drawing = digestOfFile(QCoreApplication::applicationFilePath());
    }

    // Runs the whole build once. Any SourceError or ToolError leaves at once, so neither the
    // removal of stale files nor the saving of the state at the end takes place.
    void Go() {
        // Checked before anything touches the disk, so a mistyped edition does not even create the
        // output folder.
        if (m_letter.isEmpty())
            throw SourceError(m_options.edition, 0,
                              QStringLiteral("unknown edition; expected en, de or fr"));
        QDir().mkpath(m_options.outDir);
        // The jobs compare their digests with those loaded here, so this has to come before the
        // first courseTexts call.
        m_state.Load();
        const QString common = m_options.demoDir + "/common/course";
        const QString own = m_options.demoDir + "/" + m_options.edition + "/course";
        // The index is also the digit in the output path: labels 0 go with Lang_r/0 and labels 1
        // with Lang_r/1.
        m_labels[0] = Labels::Load(m_options.demoDir + "/common/pictures/pl.txt",
                                   "demo/common/pictures/pl.txt");
        m_labels[1] = Labels::Load(m_options.demoDir + "/common/pictures/en.txt",
                                   "demo/common/pictures/en.txt");

        // The common folder goes first, and claim skips a path that was already produced. If both
        // folders hold the same relative path, the common file is therefore the one written.
        courseTexts(common, "demo/common/course");
        courseTexts(own, "demo/" + m_options.edition + "/course");
        // Only the edition's own folder is parsed for media names; the common texts are converted
        // but add no pictures or recordings.
        const CourseSources sources =
            ReadCourseSources(own, "demo/" + m_options.edition + "/course", m_letter);
        const MediaDescription media =
            ReadMediaDescription(m_options.demoDir + "/" + m_options.edition + "/media.txt",
                                 "demo/" + m_options.edition + "/media.txt");
        // Every fault of the sources is found before anything is made.
        validate(sources, media);
        windowPictures();
        buttons();
        coursePictures(sources);
        sounds(sources, media);

        // A file counts as stale when no job of this run reported its path, so this must follow
        // the last job. A file that cannot be removed, for instance because it is already gone, is
        // not counted.
        for (const QString& stale : m_state.StaleFiles()) {
            if (QFile::remove(m_options.outDir + "/" + stale)) ++m_report.removed;
        }
        // Saved last, so that the digests on disk describe a run that got through all its jobs.
        m_state.Save();
    }

private:
    // ---- Checking the sources --------------------------------------------------------------

    void validate(const CourseSources& c, const MediaDescription& media) {
        // The checks stop at the first fault. The list of scene names is built once and serves
        // only the error texts.
        const QString scenes = SceneNames().join(", ");
        for (const TextExerciseEntry& e : c.exercises)
            if (!SceneExists(e.picture))
                throw SourceError(
                    e.file, e.line,
                    QStringLiteral("the picture \"%1\" is no scene the generator can draw (%2)")
                        .arg(e.picture, scenes));
        // Sorting exercises that share a background must share its columns too.
        QHash<QString, const TextExerciseEntry*> sortingByPicture;
        for (const TextExerciseEntry& e : c.exercises) {
            if (e.code != "DD") continue;
            const TextExerciseEntry* first = sortingByPicture.value(e.picture);
            if (!first) {
                // The tables are compared through describe, the same text that coursePictures puts
                // into the recipe, so exercises that pass here also ask for the same picture file
                // with the same digest.
                sortingByPicture.insert(e.picture, &e);
            } else if (describe(SortingTableOf(first->content, first->parameters)) !=
                       describe(SortingTableOf(e.content, e.parameters))) {
                throw SourceError(
                    e.file, e.line,
                    QStringLiteral(
                        "the sorting exercise's background %1.bmp is drawn with the columns of the "
                        "exercise of line %2, which lie elsewhere; give it a picture of its own")
                        .arg(e.picture)
                        .arg(first->line));
            }
        }
        // The scene name starts at the third character: "01city" gives "city". coursePictures cuts
        // the code in the same way, so the two must change together.
        for (const DialogueEntry& d : c.dialogues)
            if (!SceneExists(d.pictureCode.mid(2)))
                throw SourceError(
                    d.file, d.line,
                    QStringLiteral(
                        "the picture code \"%1\" must be two characters and a scene (%2)")
                        .arg(d.pictureCode, scenes));
        // These names carry no extension; coursePictures adds .bmp to form the file name.
        for (const PictureItemEntry& item : c.pictureItems)
            for (const QString& picture : item.pictures)
                if (!ItemPictureExists(picture))
                    throw SourceError(
                        item.file, item.line,
                        QStringLiteral("the picture \"%1\" is none the generator can draw "
                                       "(weather_*, clock_HHMM, cat_*, fruit_*_N)")
                            .arg(picture));
        for (const OpenExerciseEntry& o : c.openExercises) {
            // An open exercise may do without a picture, and coursePictures skips it in the same
            // way.
            if (o.picture.isEmpty()) continue;
            // Lower-casing lets "park.JPG" pass, which fits pictureJob, where the test for .jpg
            // ignores case too. The path keeps the spelling of the source.
            const QString ext = QFileInfo(o.picture).suffix().toLower();
            if (!SceneExists(QFileInfo(o.picture).completeBaseName()) ||
                (ext != "bmp" && ext != "jpg"))
                throw SourceError(
                    o.file, o.line,
                    QStringLiteral("the picture \"%1\" must be a scene name with .bmp or .jpg (%2)")
                        .arg(o.picture, scenes));
        }
        // Sentence recordings are named with their extension, while sounds appends .wav itself for
        // picture items and dialogue lines.
        for (const SentenceEntry& s : c.sentences)
            if (!s.recording.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
                throw SourceError(
                    s.file, s.line,
                    QStringLiteral("the recording \"%1\" must be a .wav file").arg(s.recording));
        // Every role that speaks needs a voice.
        if (!c.sentences.isEmpty()) media.VoiceOf("sentences");
        // The returned voice is dropped; the call is made for the SourceError it throws when the
        // role is missing. A role is asked for only if the course has something for it to say.
        if (!c.pictureItems.isEmpty()) media.VoiceOf("pictures");
        // Speaker 2 needs the role "speaker2"; sounds builds the role name the same way.
        for (const DialogueEntry& d : c.dialogues)
            for (const DialogueLineEntry& l : d.lines)
                media.VoiceOf(QStringLiteral("speaker%1").arg(l.speaker));
        // One narrator voice reads both the passages and the films.
        if (!media.passages.isEmpty() || !media.films.isEmpty()) media.VoiceOf("narrator");
        // Every text has its recording or its film, and every recording or film its text.
        QSet<QString> textNumbers;
        // The numbers are compared as text, so "7" and "07" are different texts.
        for (const TextEntry& t : c.texts)
            textNumbers.insert(t.number);
        // One set serves both lists, so a text may have a passage or a film but not both. Passages
        // are looked at first, so when a text has both, the error points at the film.
        QSet<QString> withMedia;
        for (const QList<Narration>* list : {&media.passages, &media.films})
            for (const Narration& n : *list) {
                if (!textNumbers.contains(n.textNumber))
                    throw SourceError(
                        n.file, n.line,
                        QStringLiteral("no text has the number %1").arg(n.textNumber));
                if (withMedia.contains(n.textNumber))
                    throw SourceError(
                        n.file, n.line,
                        QStringLiteral("the text %1 already has a recording or a film")
                            .arg(n.textNumber));
                withMedia.insert(n.textNumber);
            }
        // The loop above looks from media to texts; this one looks from texts to media and finds
        // those that nothing was described for.
        for (const TextEntry& t : c.texts)
            if (!withMedia.contains(t.number))
                throw SourceError(
                    t.file, t.line,
                    QStringLiteral("the text %1 has neither a passage nor a film in media.txt")
                        .arg(t.number));
    }

    // ---- Writing -------------------------------------------------------------------------

    bool claim(const QString& path) {
        // The first job for a path wins and later ones are dropped without being counted. Sources
        // rely on this: two exercises on the scene "park" ask for the same .jpg, and it is made
        // and counted once.
        if (m_state.WasProduced(path)) return false;
        return true;
    }

    // A file made in memory.
    void bytesJob(const QString& kind, const QString& path, const QByteArray& recipe,
                  const std::function<QByteArray()>& make) {
        if (!claim(path)) return;
        // Kind and path are digested along with the recipe, so equal recipes for two different
        // files still give different digests.
        const QByteArray digest =
            BuildState::Digest(kind.toUtf8() + '|' + path.toUtf8() + '|' + recipe);
        // Counted for kept files as well as made ones, so byKind tells how many files of a kind
        // the edition has, not how many were written.
        ++m_report.byKind[kind];
        // The make function runs only when the digest no longer matches, so an up-to-date file
        // costs no drawing.
        if (m_state.IsCurrent(path, digest)) {
            ++m_report.kept;
        } else {
            write(path, make());
            ++m_report.made;
        }
        // Reported for kept files too, otherwise Go would delete them as stale. It comes after the
        // write, so a failed write is not recorded as done.
        m_state.Produced(path, digest);
    }

    // A file made by a program into a temporary file that then replaces the old one.
    void fileJob(const QString& kind, const QString& path, const QByteArray& recipe,
                 const std::function<void(const QString& temporary)>& make) {
        if (!claim(path)) return;
        const QByteArray digest =
            BuildState::Digest(kind.toUtf8() + '|' + path.toUtf8() + '|' + recipe);
        ++m_report.byKind[kind];
        if (m_state.IsCurrent(path, digest)) {
            ++m_report.kept;
        } else {
            const QString target = m_options.outDir + "/" + path;
            QDir().mkpath(QFileInfo(target).absolutePath());
            // The extension is repeated at the end, so "ok.wav" is made as "ok.wav.part.wav". SoX
            // picks its output format from the extension, and a name ending in .part would tell it
            // nothing.
            const QString temporary = target + ".part" + QFileInfo(target).suffix().prepend('.');
            // A run that broke off may have left its temporary file behind.
            QFile::remove(temporary);
            make(temporary);
            // QFile::rename does not overwrite, so the old file has to go first. By now make has
            // returned; had it thrown, the old file would still be in place.
            QFile::remove(target);
            if (!QFile::rename(temporary, target))
                throw ToolError(QStringLiteral("cannot write %1").arg(target).toStdString());
            ++m_report.made;
        }
        m_state.Produced(path, digest);
    }

    // QSaveFile collects the bytes in a temporary file and puts it in place of the target only in
    // commit. If opening, writing or committing fails, the previous file stays as it was and a
    // ToolError is thrown.
    void write(const QString& path, const QByteArray& bytes) {
        const QString target = m_options.outDir + "/" + path;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw ToolError(QStringLiteral("cannot write %1").arg(target).toStdString());
    }

    // The parameter what must name the inputs that the draw function depends on beyond the program
    // itself, because only it, the path, the kind and m_drawing decide whether the picture is
    // drawn again.
    void pictureJob(const QString& kind, const QString& path, const QString& what,
                    const std::function<QImage()>& draw) {
        const bool jpeg = path.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive);
        // The function captures by reference, which works because bytesJob calls it, if at all,
        // before returning.
        bytesJob(kind, path, m_drawing + '|' + what.toUtf8(), [&] {
            // The limit is an area in pixels: a comprehension picture of 160 x 200 has 32000 and
            // becomes an 8-bit file, while one of 100 x 100 has 10000 and keeps full colour.
            const QImage image = draw();
            if (jpeg) return style::JpegBytes(image);
            // Large pictures go into 8-bit files; buttons, tabs and other small pictures keep
            // every colour (the buttons' transparent colour must stay exact).
            return image.width() * image.height() >= 30000 ? style::Bmp8Bytes(image)
                                                           : style::BmpBytes(image);
        });
    }

    // Created at the first call and then shared by all jobs of the run. Since toolVersions goes
    // through here, building a recipe is enough to create it, even if every sound turns out to be
    // current.
    MediaTools& tools() {
        if (!m_tools) m_tools = std::make_unique<MediaTools>();
        return *m_tools;
    }
    // Part of the recipe of every file the tools make, so a change in the version text makes those
    // files again.
    QByteArray toolVersions() { return tools().Versions().toUtf8(); }

    // ---- Course texts --------------------------------------------------------------------

    void courseTexts(const QString& dir, const QString& shownDir) {
        // A missing folder is a fault of the sources, not an empty course.
        if (!QFileInfo(dir).isDir())
            throw SourceError(shownDir, 0, QStringLiteral("the folder is missing"));
        QStringList files;
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(dir).relativeFilePath(it.next());
        // The directory iterator promises no order; sorting makes the order of jobs, and the first
        // error reported, the same on each run.
        files.sort();
        for (const QString& rel : files) {
            QFile file(dir + "/" + rel);
            if (!file.open(QIODevice::ReadOnly))
                throw SourceError(shownDir + "/" + rel, 0, QStringLiteral("cannot read the file"));
            const QByteArray source = file.readAll();
            const QString shown = shownDir + "/" + rel;
            // The foreign-language text of a course file is in the edition's own code page.
            const CourseFileKind kind = KindOfCourseFile(rel);
            const int codePage = ForeignCodePage(EditionNumberOf(m_options.edition));
            // Convert now, so a fault is reported even when the output is current.
            const std::string converted = ConvertSourceText(source, shown, kind, codePage);
            // The recipe starts from the source bytes, not the converted ones. For kinds that hold
            // foreign text the code page is added unless it is 1250, so with page 1252 the recipe
            // ends in "|foreign text in 1252" and a change of page converts the file again.
            QByteArray recipe = source;
            if (kind != CourseFileKind::Other && codePage != 1250)
                recipe += "|foreign text in " + QByteArray::number(codePage);
            bytesJob("text", rel, recipe,
                     [&] { return QByteArray(converted.data(), qsizetype(converted.size())); });
        }
    }

    // ---- Pictures of the windows ------------------------------------------------------------

    void windowPictures() {
        // Both interface languages are written for every edition, each with its own labels and its
        // own Lang_r folder.
        for (int lang = 0; lang < 2; ++lang) {
            for (const QString& name : LanguagePictureNames(m_letter, lang == 0)) {
                pictureJob("window picture",
                           QStringLiteral("Lang_r/%1/gfx_r/%2").arg(lang).arg(name),
                           name + '|' + m_letter,
                           [&] { return DrawLanguagePicture(name, m_labels[lang], m_letter); });
            }
        }
        for (const QString& name : ProgramPictureNames(m_letter))
            pictureJob("window picture", "gfx_r/" + name, name,
                       [&] { return DrawProgramPicture(name, m_letter); });
        // The frames are drawn here and encoded by a tool, so the recipe holds both the program's
        // digest and the tool versions.
        fileJob("animation", "gfx_r/kropka.avi", m_drawing + '|' + toolVersions(),
                [&](const QString& out) { tools().EncodeAvi(DotAnimationFrames(), 10, out); });
    }

    void buttons() {
        for (const ButtonPicture& b : ButtonPictures()) {
            // A language button is written twice, once for each label file; any other button once,
            // into the shared but_r folder.
            if (b.language) {
                for (int lang = 0; lang < 2; ++lang) {
                    // A button without a label key gets an empty label and is not looked up, so it
                    // needs no entry in the label files.
                    const QString label =
                        b.labelKey.isEmpty() ? QString() : m_labels[lang].Get(b.labelKey);
                    // With the label in the recipe, a changed translation redraws this button in
                    // that language only.
                    pictureJob("button",
                               QStringLiteral("Lang_r/%1/but_r/%2.bmp").arg(lang).arg(b.name),
                               b.name + '|' + label, [&] { return DrawButtonStrip(b, label); });
                }
            } else {
                pictureJob("button", "but_r/" + b.name + ".bmp", b.name,
                           [&] { return DrawButtonStrip(b, QString()); });
            }
        }
        // Tabs 1 to 8 come in two states, the current one with an "a" in its name, which makes 16
        // files. The first five are also written with the dial_ prefix from the same drawing,
        // which adds 10 more.
        for (int k = 1; k <= 8; ++k) {
            for (bool current : {false, true}) {
                const QString suffix = current ? "a" : "";
                pictureJob("tab", QStringLiteral("but_r/zakl/_%1%2.bmp").arg(k).arg(suffix),
                           QString::number(k) + suffix, [&] { return DrawTab(k, current); });
                if (k <= 5)
                    pictureJob("tab", QStringLiteral("but_r/zakl/dial_%1%2.bmp").arg(k).arg(suffix),
                               QString::number(k) + suffix, [&] { return DrawTab(k, current); });
            }
        }
    }

    // ---- Pictures of the course ---------------------------------------------------------------

    QImage sentencesBackground(int number) {
        // Twenty numbers share ten scenes. The number passed after the scene name sets the two
        // uses apart: 1 gives park with 0 * 2 + 1 = 1, and 11 gives park with 1 * 2 + 1 = 3. The
        // array must keep ten entries to match the modulo.
        const char* scenes[] = {"park",    "city", "beach", "mountains", "market",
                                "station", "cafe", "shop",  "home",      "office"};
        QImage img = style::NewImage(700, 600, style::Paper);
        QPainter p(&img);
        style::Smooth(p);
        PaintScene(p, QRectF(0, 0, 700, 600), scenes[(number - 1) % 10],
                   (number - 1) / 10 * 2 + (number % 2), 0);
        // Alpha 240 of 255 lets a trace of the scene show through. The panel ends at y = 306, so
        // the lower half of the picture stays free.
        style::Panel(p, QRectF(16, 10, 668, 296), QColor(0xFF, 0xFD, 0xF8, 240), style::PaperEdge,
                     14);
        return img;
    }

    QImage dialogueBackground(const QString& scene) {
        QImage img = style::NewImage(700, 600, style::Paper);
        QPainter p(&img);
        style::Smooth(p);
        PaintScene(p, QRectF(0, 0, 700, 600), scene, 1, 0);
        // This panel is opaque and leaves the scene visible as a rim of 8 pixels at the left,
        // right and top and 76 at the bottom.
        style::Panel(p, QRectF(8, 8, 684, 516), QColor(0xFF, 0xFD, 0xF8), style::PaperEdge, 14);
        return img;
    }

    // Turns a table into text for two uses: validate compares tables by it, and coursePictures
    // puts it into the recipe. A new field that affects the drawing has to be added here, or
    // neither would notice a change in it.
    static QString describe(const SortingTable& table) {
        return QStringLiteral("%1 rows, columns of %2 at %3,%4: %5")
            .arg(table.rows)
            .arg(table.columnWidth)
            .arg(table.left)
            .arg(table.top)
            .arg(table.titles.join('|'));
    }

    void coursePictures(const CourseSources& c) {
        for (const TextExerciseEntry& e : c.exercises) {
            // The sorting exercise shows a .bmp background with its columns, all others a .jpg.
            if (e.code == "DD") {
                // Worked out from the exercise's own content and parameters. Exercises sharing the
                // picture give the same table, which validate has checked, so it does not matter
                // which of them comes first.
                const SortingTable table = SortingTableOf(e.content, e.parameters);
                pictureJob("exercise background", "cd/teksty/" + e.picture + ".bmp",
                           e.picture + '|' + describe(table),
                           [&] { return SortingBackground(e.picture, table); });
            } else {
                pictureJob("exercise background", "cd/teksty/" + e.picture + ".jpg", e.picture,
                           [&] { return TextExerciseBackground(e.picture); });
            }
        }
        // These twenty are made for every edition, however many sentences the course has.
        for (int k = 1; k <= 20; ++k)
            pictureJob("sentence background", QStringLiteral("cd/Zdania/Zdania%1.jpg").arg(k),
                       QString::number(k), [&] { return sentencesBackground(k); });
        // Made even when the course has no dialogues, always with the city scene.
        pictureJob("dialogue background", "cd/dialogi_tlo/tmp.jpg", "tmp",
                   [&] { return dialogueBackground("city"); });
        for (const DialogueEntry& d : c.dialogues) {
            // Leaves out the two leading characters of the code, so codes that differ only there
            // share one file.
            const QString scene = d.pictureCode.mid(2);
            pictureJob("dialogue background", "cd/dialogi_tlo/dial_tlo_" + scene + ".jpg", scene,
                       [&] { return dialogueBackground(scene); });
        }
        for (int k = 1; k <= 3; ++k)
            pictureJob("comprehension picture",
                       QStringLiteral("cd/Rozumienia_gfx_r/tmp_%1.bmp").arg(k), QString::number(k),
                       [&] {
                           // At 160 x 200 pixels the placeholder is just large enough to be saved
                           // as an 8-bit file.
                           QImage img = style::NewImage(160, 200, style::Paper);
                           QPainter p(&img);
                           PaintPlaceholder(p, QRectF(0, 0, 160, 200), k);
                           return img;
                       });
        for (const PictureItemEntry& item : c.pictureItems) {
            for (const QString& picture : item.pictures) {
                pictureJob("comprehension picture", "cd/Rozumienia_gfx_r/" + picture + ".bmp",
                           picture, [&] {
                               QImage img = style::NewImage(160, 200, style::Paper);
                               QPainter p(&img);
                               PaintItemPicture(p, QRectF(0, 0, 160, 200), picture);
                               return img;
                           });
            }
        }
        for (const OpenExerciseEntry& o : c.openExercises) {
            if (o.picture.isEmpty()) continue;
            // Only the last extension is cut off to get the scene, while the path keeps it, and
            // pictureJob chooses JPEG or BMP by it.
            const QString scene = QFileInfo(o.picture).completeBaseName();
            pictureJob("open exercise picture", "Otwarte_r/" + o.picture, scene, [&] {
                QImage img = style::NewImage(290, 220, style::Paper);
                QPainter p(&img);
                PaintScene(p, QRectF(0, 0, 290, 220), scene, 0, 0);
                return img;
            });
        }
    }

    // ---- Sounds and films
    // ------------------------------------------------------------------------

    void speech(const QString& kind, const QString& path, const QString& text, const Voice& voice) {
        // The recipe leaves out m_drawing, so a rebuilt program does not speak the whole course
        // again. That is why kSpeechRecipe exists: a change in how recordings are made shows up
        // only through it.
        fileJob(kind, path,
                toolVersions() + '|' + QByteArray::number(kSpeechRecipe) + '|' +
                    voice.name.toUtf8() + '|' + QByteArray::number(voice.speed) + '|' +
                    text.toUtf8(),
                [&](const QString& out) { tools().Speak(text, voice.name, voice.speed, out); });
    }

    // The VoiceOf calls below cannot fail for a missing role, since validate has asked for the
    // same roles already.
    void sounds(const CourseSources& c, const MediaDescription& media) {
        feedbackSounds();
        for (const SentenceEntry& s : c.sentences) {
            speech("sentence recording", "cd/bsgram/" + s.recording, s.text,
                   media.VoiceOf("sentences"));
        }
        for (const PictureItemEntry& item : c.pictureItems)
            speech("comprehension recording", "rozumienia_wav_r/" + item.recording + ".wav",
                   item.foreignText, media.VoiceOf("pictures"));
        for (const DialogueEntry& d : c.dialogues)
            for (const DialogueLineEntry& l : d.lines)
                speech("dialogue recording", "cd/Dialogi/" + l.recording + ".wav", l.text,
                       media.VoiceOf(QStringLiteral("speaker%1").arg(l.speaker)));

        // A passage is spoken in one go with its sentences joined by spaces, while a film speaks
        // them one by one to learn when each begins.
        for (const Narration& n : media.passages) {
            speech("text recording", "cd/Teksty_wav/" + n.textNumber + ".wav",
                   n.sentences.join(' '), media.VoiceOf("narrator"));
        }
        for (const Narration& n : media.films)
            film(n, media.VoiceOf("narrator"));
    }

    void feedbackSounds() {
        // These options stand after the null input "-n" and before the output name, so SoX applies
        // them to the output: 22050 Hz, mono, 16 bits.
        const QStringList format{"-r", "22050", "-c", "1", "-b", "16"};
        // The executable's digest is not part of this recipe, so a change to the notes or effects
        // below takes effect only when the number after "feedback" is raised.
        const QByteArray recipe = toolVersions() + "|feedback 1";
        fileJob("sound", "Wav_r/ok.wav", recipe, [&](const QString& out) {
            const QString a = tools().TempDir() + "/ok_a.wav", b = tools().TempDir() + "/ok_b.wav";
            // Fades of 5 ms in and 20 ms out keep the tone from clicking where it starts and ends.
            tools().Sox(QStringList{"-n"} + format +
                        QStringList{a, "synth", "0.09", "sine", "784", "fade", "q", "0.005", "0.09",
                                    "0.02", "vol", "0.6"});
            tools().Sox(QStringList{"-n"} + format +
                        QStringList{b, "synth", "0.22", "sine", "1175", "fade", "q", "0.005",
                                    "0.22", "0.15", "vol", "0.6"});
            // Given several inputs and no combining option, SoX plays them one after the other:
            // 0.09 s and then 0.22 s make a rising sound of 0.31 s.
            tools().Sox({a, b, out});
        });
        // The counterpart of ok.wav: two falling notes, 0.14 + 0.26 = 0.40 s long, with the upper
        // overtones of the triangle wave softened by the low-pass filter.
        fileJob("sound", "Wav_r/no.wav", recipe, [&](const QString& out) {
            const QString a = tools().TempDir() + "/no_a.wav", b = tools().TempDir() + "/no_b.wav";
            tools().Sox(QStringList{"-n"} + format +
                        QStringList{a, "synth", "0.14", "triangle", "330", "fade", "q", "0.005",
                                    "0.14", "0.03", "vol", "0.55"});
            tools().Sox(QStringList{"-n"} + format +
                        QStringList{b, "synth", "0.26", "triangle", "220", "fade", "q", "0.005",
                                    "0.26", "0.15", "vol", "0.55"});
            tools().Sox({a, b, out, "lowpass", "2500"});
        });
        fileJob("sound", "Wav_r/r_open.wav", recipe, [&](const QString& out) {
            // The pitches of a C major chord from C5 to C6. Each note is padded at the front by
            // 0.11 s more than the one before, so they enter at 0, 0.11, 0.22 and 0.33 s and ring
            // on together.
            const char* notes[] = {"523.25", "659.25", "783.99", "1046.5"};
            QStringList parts;
            for (int i = 0; i < 4; ++i) {
                const QString part = tools().TempDir() + QStringLiteral("/open_%1.wav").arg(i);
                tools().Sox(QStringList{"-n"} + format +
                            QStringList{part, "synth", "1.1", "pluck", notes[i], "fade", "q",
                                        "0.005", "1.1", "0.7", "pad",
                                        QString::number(0.11 * i, 'f', 2), "0"});
                parts << part;
            }
            // With "-m" the inputs are mixed, not joined, so the result lasts 0.33 + 1.1 = 1.43 s.
            // Mixing lowers the level, and norm brings the peak to -3 dB.
            tools().Sox(QStringList{"-m"} + parts + QStringList{out, "norm", "-3"});
        });
    }

    void film(const Narration& n, const Voice& voice) {
        // A film depends on drawing and speech alike, so both m_drawing and kSpeechRecipe are in
        // its recipe; unlike a plain recording it is made again after a rebuild.
        QByteArray recipe = m_drawing + '|' + toolVersions() + '|' +
                            QByteArray::number(kSpeechRecipe) + '|' + voice.name.toUtf8() + '|' +
                            QByteArray::number(voice.speed) + '|' + n.scene.toUtf8();
        for (const QString& s : n.sentences)
            recipe += '|' + s.toUtf8();
        fileJob("film", "Teksty_mpg_r/" + n.textNumber + ".mpg", recipe, [&](const QString& out) {
            // Each sentence is spoken on its own and gets a shot of its own. The frames show
            // the scene only: the learner listens, so no word of the text is ever shown.
            QStringList parts;
            // Holds the second at which each sentence begins in the soundtrack, starting at 0.4
            // because of the silent lead. With sentences of 2.0 and 1.5 s the starts are 0.4 and
            // 2.4.
            QList<double> starts;
            double at = 0.4;
            const QString lead = tools().TempDir() + "/film_lead.wav";
            // SoX joins only inputs of equal sample rate and channel count, so the lead has to
            // match the files that Speak writes.
            tools().Sox({"-n", "-r", "22050", "-c", "1", "-b", "16", lead, "trim", "0", "0.4"});
            parts << lead;
            for (int i = 0; i < n.sentences.size(); ++i) {
                const QString part = tools().TempDir() + QStringLiteral("/film_%1.wav").arg(i);
                tools().Speak(n.sentences[i], voice.name, voice.speed, part);
                // The start is noted before the length is added, and the length is measured from
                // the finished recording, so picture and sound stay together whatever the voice's
                // speed.
                starts << at;
                at += MediaTools::WavSeconds(part);
                parts << part;
            }
            const QString soundtrack = tools().TempDir() + "/film_soundtrack.wav";
            // Joins lead and sentences and adds 0.6 s of silence at the end, so that the last shot
            // does not break off with the last word.
            tools().Sox(parts + QStringList{soundtrack, "pad", "0", "0.6"});
            const double seconds = MediaTools::WavSeconds(soundtrack);
            // In the example above the soundtrack lasts 0.4 + 2.0 + 1.5 + 0.6 = 4.5 s, which gives
            // 112 whole frames at 25 a second. There is at least one frame.
            const int count = qMax(1, int(seconds * 25));
            // Frames are asked for by number and turned into seconds, so frame 50 shows the scene
            // at 2.0 s. The 25 here and in the frame count must change together.
            tools().EncodeFilm(
                kFilmWidth, kFilmHeight, count,
                [&](int i) {
                    return FilmFrame(n.scene, starts, i / 25.0, kFilmWidth, kFilmHeight);
                },
                soundtrack, out);
        });
    }

    const GeneratorOptions& m_options;
    GeneratorReport& m_report;
    BuildState m_state;
    QString m_letter;
    QByteArray m_drawing;
    Labels m_labels[2];
    // Empty until tools() is first called; use tools() and not this pointer.
    std::unique_ptr<MediaTools> m_tools;
};

} // namespace

Generator::Generator(GeneratorOptions options) : m_options(std::move(options)) {}

// Each call uses a fresh EditionRun, so the saved state is read again. If Go throws, the caller
// gets the exception and no report.
GeneratorReport Generator::Run() {
    GeneratorReport report;
    EditionRun(m_options, report).Go();
    return report;
}

} // namespace demo
