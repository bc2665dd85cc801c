// Printing through the real print dialog, driven as a learner would, on the demo course's
// style sheet and pictures. What reached the PDF is read back with the poppler tools
// (pdftotext, pdfimages, pdffonts, pdfinfo).

#include "base/globals.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/fixture_course.h"
#include "support/modal_watcher.h"
#include "support/print_dialog.h"
#include "support/printers.h"
#include "windows/printing.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The build passes this folder in as a string literal; every demo file the tests use is reached
// from it.
const QString kDemoCourse = QStringLiteral(VANDOREL_DEMO_COURSE);

// Takes the number after the "Pages:" label, so a line "Pages:   3" gives 3. Without such a line
// the result is -1, which fails the caller's check for more than one page.
int pdfPages(const QString& pdf) {
    for (const QString& line : runTool(QStringLiteral("pdfinfo"), {pdf}).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// The size of each picture the PDF holds. pdfimages lists every place a picture is drawn
// (after two header lines); a picture drawn again has the same object number.
QList<QSize> pdfPictures(const QString& pdf) {
    // Keyed by object number, so a picture listed on several rows is inserted over itself and
    // counted once. Two rows with object 12 and one with object 15 give two sizes.
    QMap<QString, QSize> byObject;
    const QStringList lines =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList columns = lines[i].split(' ', Qt::SkipEmptyParts);
        // Columns count from 0: 3 and 4 are the width and height, 10 is the object number. The
        // check also drops the empty string that split leaves after the last line break.
        if (columns.size() > 10)
            byObject.insert(columns[10], QSize(columns[3].toInt(), columns[4].toInt()));
    }
    return byObject.values();
}

// How many times pictures are drawn on the PDF's pages.
int pdfPictureDrawings(const QString& pdf) {
    const QStringList lines =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    // Starting at the smaller of 2 and the list's size keeps the start from passing the end when
    // the tool prints less than its header. Unlike pdfPictures, repeated objects count each time:
    // two header lines, three rows and a blank end give 3.
    return static_cast<int>(
        std::count_if(lines.begin() + std::min<qsizetype>(2, lines.size()), lines.end(),
                      [](const QString& line) { return !line.trimmed().isEmpty(); }));
}

// The names of the fonts embedded in the PDF, one a line.
QString pdfFonts(const QString& pdf) {
    // The output is returned unparsed. Callers search it for part of a name, so a prefix or style
    // suffix around the family name does not matter.
    return runTool(QStringLiteral("pdffonts"), {pdf});
}

// Prints the page through the dialog into the PDF file, as a learner choosing that file.
PrintOutcome printToFile(const QString& html, const std::string& styleSheet, const QString& pdf) {
    ModalWatcher boxes; // a warning of the dialog about the file would be answered and kept
    // The driver must exist before PrintHtmlPage is called, because the dialog is answered during
    // that call and the lambda is what presses its button. Its flags are read once the call has
    // returned.
    PrintDialogDriver driver(
        [&](QPrintDialog& dialog) { chooseFileAndPress(dialog, pdf, QStringLiteral("&Print")); });
    const PrintOutcome outcome = PrintHtmlPage(html, styleSheet, nullptr);
    // These are EXPECT and not ASSERT because the function returns a value, and a GoogleTest
    // ASSERT can only stand in a void function. The outcome therefore reaches the caller even when
    // a check here has failed.
    EXPECT_TRUE(driver.acted) << "the print dialog was not shown";
    EXPECT_FALSE(driver.timedOut);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    return outcome;
}

// Letter case and separator differ from the Htm_r/style.css that SetUp checks for, so finding the
// file depends on the lookup of Windows paths. As a missing style sheet still prints, a failed
// lookup would show in the font checks of the style sheet test, not in the outcome.
std::string demoStyleSheet() {
    return (kDemoCourse + QStringLiteral("/htm_r\\style.css")).toStdString();
}

// A dialogue page like the one the dialogue screen prints: the lines of the demo course's first two
// dialogues, decoded from Windows-1250, each with its speaker's picture named the Windows way.
QString demoDialoguePage(int& lineCount) {
    // Counts the rows written. Each row holds exactly one picture, so the caller can compare this
    // number with the drawings in the PDF.
    lineCount = 0;
    const std::vector<std::string> lines =
        ReadTextLines((kDemoCourse + QStringLiteral("/dialogi.txt")).toStdString());
    QString html = QStringLiteral("<h1>Dialogue</h1><table>");
    for (const std::string& bytes : lines) {
        const QString line = FromCp1250(bytes);
        if (!line.startsWith(QStringLiteral("a_d1_")) && !line.startsWith(QStringLiteral("a_d2_")))
            continue;
        // The code counts on four fields: a key, the speaker, the main text and the text set in
        // italics. A line "a_d1_x=1=Hello=Witaj" becomes a row with DialogA.BMP, "Hello" and,
        // below it, "Witaj" in italics.
        const QStringList fields = line.split('=');
        ++lineCount;
        // Speaker "1" gets the first picture and any other value the second, so a page never names
        // more than two pictures, however many lines it has.
        const QString picture = fields[1] == QStringLiteral("1") ? QStringLiteral("DialogA.BMP")
                                                                 : QStringLiteral("dialogb.bmp");
        // One arg call with all four values fills the places in a single pass, so a "%1" inside a
        // dialogue's text would stay as it is. Escaping keeps "<" and "&" in the texts from being
        // read as markup.
        html +=
            QStringLiteral("<tr><td><img src=\"%1/Gfx_R\\%2\"></td><td>%3<br><i>%4</i></td></tr>")
                .arg(kDemoCourse, picture, fields[2].toHtmlEscaped(), fields[3].toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

class Printing : public ::testing::Test {
protected:
    // Globals and cached paths are cleared so that nothing from an earlier test is carried in. A
    // failed ASSERT here keeps the test body from running, so a missing demo course shows up as
    // that and not as a confusing print result.
    void SetUp() override {
        ResetGlobals();
        ClearPathCache();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFileInfo(kDemoCourse + QStringLiteral("/Htm_r/style.css")).exists());
    }
    void TearDown() override { ResetGlobals(); }
    // Only builds the path and creates nothing, so a test can take the file's existence as proof
    // of printing. The folder is new for each test and is removed with it.
    QString pdf(const QString& name) const { return folder.filePath(name); }
    QTemporaryDir folder;
};

} // namespace

TEST_F(Printing, TheDialogOpensOnTheDefaultPrinterOrElseOnAPdfFile) {
    QStringList entries;
    QString shownFirst;
    QString proposedFile;
    bool fileNameEditable = false;
    PrintDialogDriver driver([&](QPrintDialog& dialog) {
        QComboBox* printers = printerList(dialog);
        QLineEdit* fileName = fileNameField(dialog);
        // Everything is copied out while the dialog is open, since visibility and the current
        // entry mean nothing after it closes. If either control is not found, the list stays empty
        // and the later check for the PDF entry fails.
        if (printers && fileName) {
            for (int i = 0; i < printers->count(); ++i)
                entries << printers->itemText(i);
            shownFirst = printers->currentText();
            proposedFile = fileName->text();
            fileNameEditable = fileName->isVisible() && fileName->isEnabled();
        }
        // The dialog has to be closed for the print call to return; rejecting it also makes this a
        // cancelled print, with no outcome printed and no error.
        dialog.reject();
    });
    const PrintOutcome outcome =
        PrintHtmlPage(QStringLiteral("<p>Page</p>"), demoStyleSheet(), nullptr);
    ASSERT_TRUE(driver.acted);
    EXPECT_FALSE(outcome.printed);
    EXPECT_TRUE(outcome.error.isEmpty());

    EXPECT_TRUE(entries.contains(kPdfEntry)) << entries.join('|').toStdString();
    // What is expected depends on the computer running the test. With a default printer only the
    // entry shown first is checked; the proposed file name and its field are checked only where
    // there is none.
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        // A computer without printers: the PDF entry with a file in the learner's home.
        EXPECT_EQ(shownFirst, kPdfEntry);
        EXPECT_EQ(proposedFile, QDir::homePath() + QStringLiteral("/vandorel-print.pdf"));
        EXPECT_EQ(proposedFile, ProposedPdfFileName());
        EXPECT_TRUE(fileNameEditable);
    } else {
        EXPECT_EQ(shownFirst, defaultPrinter.printerName());
    }
}

TEST_F(Printing, ACancelledDialogPrintsNothing) {
    const QString target = pdf(QStringLiteral("cancelled.pdf"));
    // A file is chosen before Cancel is pressed, so the check that the target does not exist is
    // about a name the dialog really had. The empty error tells a cancel from a failed print.
    PrintDialogDriver driver([&](QPrintDialog& dialog) {
        chooseFileAndPress(dialog, target, QStringLiteral("Cancel"));
    });
    const PrintOutcome outcome =
        PrintHtmlPage(QStringLiteral("<p>Never printed</p>"), demoStyleSheet(), nullptr);
    EXPECT_TRUE(driver.acted);
    EXPECT_FALSE(driver.timedOut);
    EXPECT_FALSE(outcome.printed);
    EXPECT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(Printing, ADialoguePrintsItsWordsPolishLettersAndSpeakerPictures) {
    const QString target = pdf(QStringLiteral("dialogue.pdf"));
    int lineCount = 0;
    const PrintOutcome outcome = printToFile(demoDialoguePage(lineCount), demoStyleSheet(), target);
    ASSERT_TRUE(outcome.printed) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.isEmpty());

    const QString text = pdfText(target);
    // The first two words are plain ASCII and show that the text arrived; the others need the
    // right decoding. Read as Latin-1, for example, the Windows-1250 byte for "ą" would become
    // "¹", and "pociąg" would not be found.
    for (const QString& word :
         {QStringLiteral("Oxford"), QStringLiteral("platform"), QStringLiteral("pociąg"),
          QStringLiteral("około"), QStringLiteral("opóźnienia"), QStringLiteral("Dużą"),
          QStringLiteral("poproszę")}) {
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << " missing from:\n"
                                         << text.toStdString();
    }
    // Two speakers: two pictures of 20x20, each held once, drawn beside every line.
    const QList<QSize> pictures = pdfPictures(target);
    ASSERT_EQ(pictures.size(), 2);
    for (const QSize& size : pictures)
        EXPECT_EQ(size, QSize(20, 20));
    // With only two lines, drawings and stored pictures would both be 2 and the next check could
    // not tell them apart. More than two lines means that at least one picture is drawn again.
    EXPECT_GT(lineCount, 2);
    EXPECT_EQ(pdfPictureDrawings(target), lineCount);
}

TEST_F(Printing, TheStyleSheetShapesThePageAndAMissingOneStillPrints) {
    FixtureCourse own;
    // The single rule leaves a mark in the text itself: "loud words" comes out as "LOUD WORDS"
    // only if this sheet was found and applied. It names no font.
    own.write("htm_r/style.css", {".shout { text-transform: uppercase; }"});
    const QString page = QStringLiteral("<h1>Printing help</h1><p>Press <span class=\"key\">F1"
                                        "</span> for help, <span class=\"shout\">loud words</span>"
                                        " here.</p>");
    struct Case {
        const char* name;
        std::string styleSheet;
        QStringList shown;
        QStringList absent;
        QStringList fontsUsed;
        QStringList fontsUnused;
    };
    // Each sheet is recognised by its traces: the demo sheet by its two fonts, the fixture's by
    // capitals, the missing one by neither. As the demo sheet is printed first, the later cases
    // also show that its fonts do not linger. The text search is case-sensitive, so "loud words"
    // and "LOUD WORDS" are distinct.
    const Case cases[] = {
        {"the demo course's style sheet",
         demoStyleSheet(),
         {"Printing help", "loud words"},
         {},
         {"LiberationSans", "LiberationMono"},
         {}},
        {"a style sheet found by another letter case",
         own.dir() + "HTM_R\\Style.CSS",
         {"Printing help", "LOUD WORDS"},
         {"loud words"},
         {},
         {"LiberationSans", "LiberationMono"}},
        {"a missing style sheet",
         (kDemoCourse + "/htm_r\\missing.css").toStdString(),
         {"Printing help", "loud words"},
         {"LOUD WORDS"},
         {},
         {"LiberationSans", "LiberationMono"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate file for each case means that no print meets an existing file and no check
        // reads the PDF of the case before.
        const QString target = pdf(QStringLiteral("style%1.pdf").arg(index++));
        const PrintOutcome outcome = printToFile(page, c.styleSheet, target);
        ASSERT_TRUE(outcome.printed) << outcome.error.toStdString();
        const QString text = pdfText(target);
        for (const QString& words : c.shown)
            EXPECT_TRUE(text.contains(words)) << text.toStdString();
        for (const QString& words : c.absent)
            EXPECT_FALSE(text.contains(words)) << text.toStdString();
        const QString fonts = pdfFonts(target);
        for (const QString& font : c.fontsUsed)
            EXPECT_TRUE(fonts.contains(font)) << fonts.toStdString();
        for (const QString& font : c.fontsUnused)
            EXPECT_FALSE(fonts.contains(font)) << fonts.toStdString();
    }
}

TEST_F(Printing, ALongPageIsPrintedOnAllItsPages) {
    QString page;
    for (int i = 1; i <= 300; ++i)
        page += QStringLiteral("<p>Paragraph %1 of the long page.</p>").arg(i);
    const QString target = pdf(QStringLiteral("long.pdf"));
    const PrintOutcome outcome = printToFile(page, demoStyleSheet(), target);
    ASSERT_TRUE(outcome.printed) << outcome.error.toStdString();
    EXPECT_GT(pdfPages(target), 1);
    const QString text = pdfText(target);
    // The space after the number matters: without it "Paragraph 1" would also be found in
    // "Paragraph 10" or "Paragraph 100". The first, a middle and the last paragraph together show
    // that neither end was cut off.
    for (const QString& words : {QStringLiteral("Paragraph 1 "), QStringLiteral("Paragraph 150 "),
                                 QStringLiteral("Paragraph 300 ")})
        EXPECT_TRUE(text.contains(words)) << words.toStdString();
}

// Pictures named the way the course names them, found whatever the letter case, relative to
// the current folder (ProgramDir once the program runs) or absolute; one that does not exist is
// left out, leaving the text.
TEST_F(Printing, PicturesAreFoundByWindowsPathsAndAMissingOneIsLeftOut) {
    // Remembers the folder when it is created, so it has to stand before setCurrent. Its
    // destructor puts the folder back even when an ASSERT leaves the test early; otherwise later
    // tests would run in the demo course.
    struct CurrentFolder {
        QString saved = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(saved); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(kDemoCourse));
    // The current folder has just changed, and relative names now have to be looked up from the
    // new one.
    ClearPathCache();
    struct Case {
        const char* name;
        QStringList sources;
        int pictures;
        int drawings;
    };
    // The picture count is of distinct stored pictures, the drawing count of places. In the third
    // case two spellings lead to one file, so it is stored once and drawn twice.
    const Case cases[] = {
        {"relative, another letter case", {"GFX_R\\DIALOGC.bmp"}, 1, 1},
        {"absolute, backslashes", {kDemoCourse + "\\gfx_r\\dialogD.bmp"}, 1, 1},
        {"one picture twice", {"gfx_r\\dialogE.bmp", "Gfx_r\\dialogE.bmp"}, 1, 2},
        {"missing", {"gfx_r\\no_such_picture.bmp"}, 0, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString html = QStringLiteral("<p>Before ");
        for (const QString& source : c.sources)
            html += QStringLiteral("<img src=\"%1\"> ").arg(source);
        const auto document =
            BuildPrintDocument(html + QStringLiteral("after</p>"), demoStyleSheet());
        QPrinter printer(QPrinter::HighResolution);
        // The .pdf ending makes QPrinter switch to PDF output by itself. This test goes straight
        // to BuildPrintDocument and PrintDocument, without the dialog.
        printer.setOutputFileName(pdf(QStringLiteral("picture%1.pdf").arg(index++)));
        const PrintOutcome outcome = PrintDocument(*document, printer);
        ASSERT_TRUE(outcome.printed) << outcome.error.toStdString();
        EXPECT_EQ(pdfPictures(printer.outputFileName()).size(), c.pictures);
        EXPECT_EQ(pdfPictureDrawings(printer.outputFileName()), c.drawings);
        const QString text = pdfText(printer.outputFileName());
        EXPECT_TRUE(text.contains(QStringLiteral("Before"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("after"))) << text.toStdString();
    }
}

TEST_F(Printing, APdfThatCannotBeWrittenIsReportedWithItsReason) {
    // A folder that already has the output's name is a path that cannot be opened as a file for
    // writing.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("a folder")));
    struct Case {
        const char* name;
        QString file;
        QString reason;
    };
    const Case cases[] = {
        // The system's words, in the language the program runs in.
        {"a missing folder", pdf(QStringLiteral("no such folder/page.pdf")),
         QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"a folder's name", pdf(QStringLiteral("a folder")), QStringLiteral("is a folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = BuildPrintDocument(QStringLiteral("<p>Page</p>"), demoStyleSheet());
        QPrinter printer(QPrinter::HighResolution);
        // Set explicitly because the name "a folder" has no .pdf ending from which QPrinter could
        // choose the format.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.file);
        const PrintOutcome outcome = PrintDocument(*document, printer);
        EXPECT_FALSE(outcome.printed);
        EXPECT_TRUE(outcome.error.contains(QDir::toNativeSeparators(c.file)))
            << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(c.reason)) << outcome.error.toStdString();
        // Asks for a file and not for mere existence, because in the second case the path does
        // exist, as a folder.
        EXPECT_FALSE(QFileInfo(c.file).isFile());
    }
}
