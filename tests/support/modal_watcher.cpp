#include "support/modal_watcher.h"

#include "windows/shell_windows.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

ModalWatcher::ModalWatcher() {
    connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
    m_timer.start(10);
}

void ModalWatcher::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        texts << box->text();
        // Press the box's first button, as the learner would.
        const auto buttons = box->buttons();
        if (!buttons.isEmpty()) {
            buttons.first()->click();
            return;
        }
    } else if (auto* message = qobject_cast<TForm20*>(modal)) {
        texts << message->Label1->text(); // the program's own message window
        message->Close();
    }
    // Other modal windows (a login, a confirmation) are the test's own business.
}
