#pragma once
// Driving Qt's print dialog as a learner would, and reading a printed PDF back with the poppler
// tools (pdftotext, pdfinfo, pdfimages, pdffonts).

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QComboBox;
class QLineEdit;
class QPrintDialog;
class QPushButton;

// The printer list's entry that writes a PDF file.
extern const QString kPdfEntry;

// Runs the action on the print dialog once it is up; a dialog still open after 20 s is
// cancelled, so a failing test ends instead of hanging.
class PrintDialogDriver : public QObject {
public:
    explicit PrintDialogDriver(std::function<void(QPrintDialog&)> action);
    bool acted = false;
    bool timedOut = false;

private:
    void poll();
    std::function<void(QPrintDialog&)> m_action;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

QComboBox* printerList(QPrintDialog& dialog);
QLineEdit* fileNameField(QPrintDialog& dialog);
// The visible button with this text ("&Print", "Cancel"); nullptr when there is none.
QPushButton* buttonOf(QPrintDialog& dialog, const QString& text);

// Picks the PDF entry, types the file's name over the proposed one and presses the button.
void chooseFileAndPress(QPrintDialog& dialog, const QString& file, const QString& buttonText);

// The output of a poppler tool; empty, with a test failure, when the tool failed.
QString runTool(const QString& program, const QStringList& arguments);
// The text of the PDF, in UTF-8.
QString pdfText(const QString& pdf);
