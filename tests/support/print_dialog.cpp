/*
 * A short timer looks for the print dialog, because a modal dialog runs its own event loop and the
 * code that opened it waits until it closes. The test's action then works on the dialog's widgets,
 * with the helpers here to find them, type a file name and press a button. The last functions run
 * command-line tools and give back their output.
 */
#include "support/print_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

const QString kPdfEntry = QStringLiteral("Print to File (PDF)");

namespace {

constexpr int kDialogLimitMs = 20000;
constexpr int kToolLimitMs = 20000;

} // namespace

PrintDialogDriver::PrintDialogDriver(std::function<void(QPrintDialog&)> action)
    : m_action(std::move(action)) {
    connect(&m_timer, &QTimer::timeout, this, &PrintDialogDriver::poll);
    m_clock.start();
    m_timer.start(10);
}

void PrintDialogDriver::poll() {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible() && !acted) {
        // Set before the action runs: if the action lets events through, the timer can fire again,
        // and the action must not start twice.
        acted = true;
        m_action(*dialog);
        return;
    }
    // The clock runs from construction, and polling goes on after the action, so a dialog the
    // action left open is cancelled too.
    if (m_clock.elapsed() < kDialogLimitMs) return;
    m_timer.stop();
    // Looks through all top-level windows, since a message box over the print dialog would be the
    // active modal one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<QPrintDialog*>(window); open && open->isVisible()) {
            timedOut = true;
            open->reject();
        }
    }
}

QComboBox* printerList(QPrintDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("printers"));
}

QLineEdit* fileNameField(QPrintDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
}

QPushButton* buttonOf(QPrintDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisible() && button->text() == text) return button;
    }
    return nullptr;
}

void chooseFileAndPress(QPrintDialog& dialog, const QString& file, const QString& buttonText) {
    QComboBox* printers = printerList(dialog);
    QLineEdit* fileName = fileNameField(dialog);
    QPushButton* button = buttonOf(dialog, buttonText);
    if (!printers || !fileName || !button) {
        ADD_FAILURE() << "the print dialog lacks its printer list, file name or button";
        dialog.reject();
        return;
    }
    printers->setCurrentIndex(printers->findText(kPdfEntry));
    // With the proposed name selected, the first typed character replaces it.
    fileName->selectAll();
    QTest::keyClicks(fileName, file);
    QTest::mouseClick(button, Qt::LeftButton);
}

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // False both when the tool did not start and when it ran too long; the exit code means
    // something only after a normal exit.
    if (!tool.waitForFinished(kToolLimitMs) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

QString pdfText(const QString& pdf) {
    // The final "-" sends the text to standard output, which runTool returns.
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}
