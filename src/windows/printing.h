#pragma once
// Printing of the pages the program builds as HTML: a typing exercise's text, a dialogue with
// its speakers' pictures, the results document. The page is laid out with the course's style
// sheet and its pictures, the learner picks a printer (or a PDF file) in the standard print
// dialog, and every page of the document is printed.
//
// The HTML is text: the caller decodes the Windows-1250 bytes of course texts before building
// it. Pictures are named in <img src="..."> the Windows way (backslashes, any letter case,
// relative to the current folder, which is ProgramDir once the program has started).

#include <QString>
#include <memory>
#include <string>

class QPrinter;
class QTextDocument;
class QWidget;

// What came of a print.
struct PrintOutcome {
    bool printed = false; // the document went to the printer or the file
    QString error;        // why nothing was written; empty when printed or cancelled
};

// The course's style sheet: ProgramDir + "htm_r\style.css".
std::string CourseStyleSheetPath();

// The PDF file proposed when the computer has no default printer: "vandorel-print.pdf" in the
// learner's home folder.
QString ProposedPdfFileName();

// Lays out the page: the style sheet named by the (Windows-style) path is read as Windows-1250
// text and becomes the document's default style sheet, so it must be set before the HTML; a
// missing style sheet leaves the page unstyled. Each picture the page refers to is resolved
// and loaded, and added to the document under the name the page gives it; a picture that
// cannot be found is left out of the printout.
std::unique_ptr<QTextDocument> BuildPrintDocument(const QString& html,
                                                  const std::string& styleSheetPath);

// Sets the printer to the system's default printer, or, when there is none, to PDF output in
// ProposedPdfFileName(), so the print dialog opens on something the learner can use.
void PrepareDefaultPrinter(QPrinter& printer);

// Prints every page of the document on the printer as it is set up. A printer that cannot be
// started or a PDF file that was not written gives the reason in the outcome's error.
PrintOutcome PrintDocument(QTextDocument& document, QPrinter& printer);

// Builds the page (BuildPrintDocument), shows the print dialog over the parent on the default
// printer (PrepareDefaultPrinter), with "Print to File (PDF)" always offered, and prints when
// the learner accepts. printed is false when the learner cancelled; error says why a print the
// learner asked for was not written, for the caller to show.
PrintOutcome PrintHtmlPage(const QString& html, const std::string& styleSheetPath, QWidget* parent);
