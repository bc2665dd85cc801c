#include "windows/printing.h"

#include "base/globals.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// The picture names the page refers to, each once. Blocks inside tables and frames are part
// of the document's list of blocks, so one pass sees every <img>.
QStringList pictureNamesOf(const QTextDocument& document) {
    QStringList names;
    QSet<QString> seen;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (name.isEmpty() || seen.contains(name)) continue;
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

// Removes the pictures of these names from the page, so a missing picture leaves no
// placeholder icon in the printout.
void removePictures(QTextDocument& document, const QSet<QString>& missing) {
    // Collected first: deleting while walking the fragments would invalidate the iterators.
    QList<int> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || !missing.contains(format.toImageFormat().name()))
                continue;
            // Each picture is one object character; a fragment may hold several in a row.
            for (int i = 0; i < fragment.length(); ++i)
                positions << fragment.position() + i;
        }
    }
    QTextCursor cursor(&document);
    for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
        cursor.setPosition(*it);
        cursor.setPosition(*it + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

// The key under which the document looks a picture up: the text layer turns the name of an
// <img> into a URL this way before asking the document for it.
QUrl resourceKeyOf(const QString& name) {
    return QUrl(name);
}

// Why a file could not be written, in the system's words: trying to open it for appending
// reports the same fault the PDF writer met (a missing folder, no permission) without
// touching a file that exists.
QString writeFaultOf(const QString& fileName) {
    QFile probe(fileName);
    const bool existed = probe.exists();
    if (!probe.open(QIODevice::Append)) return probe.errorString();
    probe.close();
    if (!existed) probe.remove();
    return QStringLiteral("nothing was written");
}

} // namespace

std::string CourseStyleSheetPath() {
    return G.ProgramDir + "htm_r\\style.css";
}

QString ProposedPdfFileName() {
    return QDir(QDir::homePath()).filePath(QStringLiteral("vandorel-print.pdf"));
}

std::unique_ptr<QTextDocument> BuildPrintDocument(const QString& html,
                                                  const std::string& styleSheetPath) {
    auto document = std::make_unique<QTextDocument>();
    // The default style sheet is applied while the HTML is parsed.
    if (const auto css = ReadFileBytes(styleSheetPath))
        document->setDefaultStyleSheet(FromCp1250(*css));
    // The style sheet's body rule (font, colour, margins) reaches the text only through a body
    // element, which the pages the program builds may leave out.
    if (html.contains(QLatin1String("<body"), Qt::CaseInsensitive))
        document->setHtml(html);
    else
        document->setHtml(QStringLiteral("<body>") + html + QStringLiteral("</body>"));

    // Names that differ only in letter case or separators share one loaded picture, which the
    // PDF then holds once.
    QHash<QString, QImage> loaded;
    QSet<QString> missing;
    for (const QString& name : pictureNamesOf(*document)) {
        const QString file = ResolvePath(name.toUtf8().toStdString());
        auto known = loaded.find(file);
        if (known == loaded.end()) known = loaded.insert(file, QImage(file));
        if (known->isNull()) {
            missing.insert(name);
            continue;
        }
        document->addResource(QTextDocument::ImageResource, resourceKeyOf(name), *known);
    }
    if (!missing.isEmpty()) removePictures(*document, missing);
    return document;
}

void PrepareDefaultPrinter(QPrinter& printer) {
    // The job's name; the X11 dialog also proposes it as the PDF file's name.
    printer.setDocName(QStringLiteral("vandorel-print"));
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        printer.setOutputFileName(QString());
        printer.setPrinterName(defaultPrinter.printerName());
        return;
    }
    // No printer: the dialog opens on its PDF entry with a file name the learner can keep.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ProposedPdfFileName());
}

PrintOutcome PrintDocument(QTextDocument& document, QPrinter& printer) {
    const QString fileName = printer.outputFileName();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat || !fileName.isEmpty();
    if (toFile && fileName.isEmpty())
        return {false, QStringLiteral("No file name was given for the PDF file.")};
    if (toFile && QFileInfo(fileName).isDir())
        return {
            false,
            QStringLiteral("The PDF file %1 is a folder.").arg(QDir::toNativeSeparators(fileName))};

    document.print(&printer);

    if (toFile) {
        const QFileInfo written(fileName);
        if (printer.printerState() == QPrinter::Error || !written.exists() || written.size() == 0)
            return {false, QStringLiteral("The PDF file %1 could not be written: %2.")
                               .arg(QDir::toNativeSeparators(fileName), writeFaultOf(fileName))};
        return {true, {}};
    }
    if (printer.printerState() == QPrinter::Error)
        return {
            false,
            QStringLiteral("The printer %1 did not take the document.").arg(printer.printerName())};
    return {true, {}};
}

PrintOutcome PrintHtmlPage(const QString& html, const std::string& styleSheetPath,
                           QWidget* parent) {
    const std::unique_ptr<QTextDocument> document = BuildPrintDocument(html, styleSheetPath);
    QPrinter printer(QPrinter::HighResolution);
    PrepareDefaultPrinter(printer);

    QPrintDialog dialog(&printer, parent);
    // The PDF entry is what a computer without printers can use, so it is always offered.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return {};
    return PrintDocument(*document, printer);
}
