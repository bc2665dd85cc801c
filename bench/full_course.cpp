/*
 * Generates a complete course as text files, every field computed from loop counters so that each
 * run writes the same data, and points the program's globals at it. A FullCourse writes its files
 * while it is constructed; UseCourse must then set the folders before LoadEverything reads them.
 * The globals keep only the folder's path, so the FullCourse has to outlive the loading.
 * WriteFullCourseInto and CopyFolder need no FullCourse and also serve to fill an existing
 * installation.
 */
#include "full_course.h"

#include "base/globals.h"
#include "course/catalogue.h"
#include "course/content.h"
#include "course/course.h"
#include "course/dialogues.h"
#include "course/sentence_judging.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Pads to at least two digits: 5 gives "05" and 30 gives "30". Nothing is cut, so 100 would take
// three characters and shift the fixed-width codes built from it.
std::string Two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Makes the parent folder first, since a relative name such as "Lang_r/0/gra.txt" has subfolders.
// The lines stay byte strings throughout: they hold single-byte Polish letters such as \xB3, which
// a conversion from UTF-8 would spoil.
void Write(const QDir& dir, const std::string& relative, const std::vector<std::string>& lines) {
    const QString path = dir.filePath(QString::fromStdString(relative));
    QDir().mkpath(QFileInfo(path).path());
    WriteFileAtomic(path.toStdString(), JoinLinesCrLf(lines));
}

} // namespace

FullCourse::FullCourse() {
    WriteFullCourseInto(m_dir.path().toStdString());
}

void WriteFullCourseInto(const std::string& folder) {
    const QDir dir(QString::fromStdString(folder));
    std::vector<std::string> lines;
    for (int g = 1; g <= 30; ++g)
        lines.push_back(std::to_string(g) + "=x=Dzia\xB3 numer " + std::to_string(g) + "=GR" +
                        Two(g) + "=");
    Write(dir, "Lang_r/0/gra.txt", lines);

    lines.clear();
    // The last key, nazwa_10000, is the one the display-name benchmark asks for.
    for (int n = 1; n <= 10000; ++n)
        lines.push_back("nazwa_" + std::to_string(n) + "=Nazwa wy\x9Cwietlana numer " +
                        std::to_string(n));
    Write(dir, "Lang_r/0/nazwy_r.txt", lines);

    lines.clear();
    for (int n = 1; n <= 70; ++n)
        lines.push_back(" form" + std::to_string(n) + " = equivalent" + std::to_string(n) + " =");
    Write(dir, "ss_r.t", lines);

    lines = {"/ numer=poziom=grupa=nazwa="};
    // Levels run 1 to 4 and groups 1 to 30: text 200 gets level 1 + 200 % 4 = 1 and group 1 + 200
    // % 30 = 21.
    for (int t = 1; t <= 200; ++t)
        lines.push_back(std::to_string(t) + "=" + std::to_string(1 + t % 4) + "=" +
                        std::to_string(1 + t % 30) + "=Tekst numer " + std::to_string(t) +
                        " o czym\x9C ciekawym=");
    Write(dir, "rozumienie_a.txt", lines);

    // 450 packages (5 levels x 90 codes): the first 450 sentences open them, the rest
    // spread over them, so every sentence searches the whole package table.
    lines.clear();
    // The code's digits are the level, two for the package and two for the group. For k = 449 they
    // are 4, 89 and 30; k = 450 starts again at package 0. As 2600 is 5 x 450 + 350, the first 350
    // packages get six sentences and the others five.
    for (int k = 0; k < 2600; ++k) {
        const int package = k % 450;
        lines.push_back(
            std::to_string(package / 90) + Two(package % 90) + Two(1 + package % 30) +
            "xxxxxxxxxxx" +
            "Where is the station, please?=Where's the station?=  =Which way to the station?=zd" +
            std::to_string(k) + ".wav=x=Gdzie jest dworzec?=");
    }
    Write(dir, "zda_rozum.txt", lines);

    lines = {"* katalog"};
    for (int e = 0; e < 100; ++e) {
        std::string keys;
        // Twenty keys in a row for each exercise, wrapping at the 600 items: exercise 29 ends with
        // p599 and exercise 30 starts again at p0.
        for (int i = 0; i < 20; ++i)
            keys += "p" + std::to_string((e * 20 + i) % 600) + "=";
        lines.insert(lines.end(), {"R" + Two(e % 100) + "Xxx" + Two(1 + e % 4) + Two(1 + e % 30),
                                   "opis", "uwagi", keys, "-----"});
    }
    Write(dir, "kurs_cwicz.zlm", lines);

    lines = {"// klucz=nagranie=polski=obcy=dobry=zly1=zly2="};
    for (int i = 0; i < 600; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back("p" + n + "=nagr" + n +
                        "=Kot \xBF"
                        "je ryb\xEA.=The cat is eating a fish.=kot" +
                        n + "=pies" + n + "=ryba" + n + "=");
    }
    Write(dir, "rozum_pig.txt", lines);

    lines = {"/ cwiczenia"};
    // Three lines an exercise. Eight in a row share the number after "x#": 0 to 7 give 1, and 296
    // to 299 give 38, which therefore has only four.
    for (int e = 0; e < 300; ++e)
        lines.insert(lines.end(), {"x#" + std::to_string(1 + e / 8) +
                                       "#tlo_mc#<B>Instr</B> two#Przeczytaj tekst i wybierz "
                                       "odpowied\x9F.#Read the text.#y#5#20#40#",
                                   "MC#Pytanie numer " + std::to_string(e) +
                                       "?#odpowied\x9F a#odpowied\x9F b#odpowied\x9F c#",
                                   "10=20=3=1=0=0=0=0=0=0="});
    Write(dir, "St_a.txt", lines);

    lines = {"/ otwarte"};
    for (int e = 1; e <= 250; ++e)
        lines.push_back(std::to_string(e) + "=" + std::to_string(1 + e % 30) + "=" +
                        std::to_string(1 + e % 4) + "=obrazek" + std::to_string(e) +
                        ".jpg=Napisz kilka zda\xF1 o swoim dniu. <BR> U\xBF"
                        "yj czasu przesz\xB3"
                        "ego.=");
    Write(dir, "otwarte.txt", lines);

    lines.clear();
    for (int d = 1; d <= 70; ++d) {
        lines.push_back("d_" + std::to_string(d) + "=dia_" + std::to_string(d) + "=x=y=" +
                        std::to_string(1 + d % 30) + "=" + std::to_string(1 + d % 4) + "=TNTNT=1=");
        // The text is split after \xBF because the "e" that follows is a hex digit and would be
        // read as part of the escape.
        for (int l = 1; l <= 25; ++l)
            lines.push_back("d" + std::to_string(d) + "_" + std::to_string(l) + "=" +
                            std::to_string(1 + l % 2) +
                            "=A: Could you tell me the way to the station, please?=Czy mo\xBF"
                            "e mi pan powiedzie\xE6, jak doj\x9C\xE6 na dworzec?=");
        lines.push_back("*");
    }
    Write(dir, "dialogi.txt", lines);
}

// The reset comes first so that the values set after it stand. The edition letter matches the "_a"
// in names such as St_a.txt.
void UseCourse(const FullCourse& course) {
    ResetGlobals();
    G.ProgramDir = course.dir();
    G.MediaDir = G.ProgramDir + "cd\\";
    G.EditionLetter = "a";
    ClearPathCache();
}

void LoadEverything() {
    LoadNames();
    LoadGroups();
    LoadEquivalences(G.ProgramDir);
    LoadTexts();
    LoadSentences();
    LoadPictureCatalogue();
    LoadPictureItems();
    LoadTextExercises();
    LoadOpenExercises();
    LoadDialogues();
}

// The part of each path after `from` keeps its leading slash, so `from` must not end with one:
// "/a/b/c.txt" copied from "/a" goes to `to` + "/b/c.txt". QFile::copy refuses to overwrite, so a
// file already in the target gives false, and the files copied before it stay.
bool CopyFolder(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) return false;
    }
    return true;
}
