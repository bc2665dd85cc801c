#include "controls/form.h"

#include "controls/accessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QScreen>

TForm::TForm(int clientWidth, int clientHeight, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setFixedSize(clientWidth, clientHeight);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Keys reach the window before its controls, for short-cuts and key preview.
    qApp->installEventFilter(this);
    // Every window is a TForm, so the program and every test get the screen reader's view.
    InstallAccessibility();
}

void TForm::CenterOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void TForm::ShowScreen() {
    CenterOnScreen();
    show();
    raise();
    activateWindow();
}

int TForm::ShowModal() {
    ModalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible()) loop.exec();
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
    return ModalResult;
}

void TForm::Close() {
    close();
}

void TForm::SetModalResultAndClose(int result) {
    ModalResult = result;
    Close();
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    if (m_modalLoop) m_modalLoop->quit();
}

bool TForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    // Only keys meant for this window or one of its controls.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    // A key is delivered to the focus widget and may be offered to its parents again;
    // take it once, where it first arrives.
    // (The window's own focus child counts too: a key sent to it while another window is
    // active, as tests send them, is taken as the learner's.)
    if (target != QApplication::focusWidget() && target != focusWidget() && target != this)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (FormShortCut(key)) return true;
    if (KeyPreview && FormKeyDown(key)) return true;
    return false;
}

bool IsEnterKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
