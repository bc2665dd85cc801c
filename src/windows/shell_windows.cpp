/*
 * Builds the black background, the message window and the exit question, and gives the program
 * three calls that show a text and wait for it to be closed. A window enters itself in Windows
 * when constructed and withdraws when destroyed; ShowMessage finds the message window there, so a
 * TForm20 must exist before it is called. ShowPlainMessage and ShowPlainWarning use Qt's own box
 * instead and also write to stderr. The two picture windows load their bitmap at each showing and
 * release it at closing.
 */
#include "windows/shell_windows.h"

#include "base/globals.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "windows/x11_background.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <cstdio>

TPodkladForm::TPodkladForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {
    Windows.PodkladForm = this;
    // Asked once and kept, because the attributes set here, paintEngine() and ShowBehindAll() must
    // all follow the same choice.
    m_blackFromX = XServerCanFillBlack();
    if (m_blackFromX) {
        // Nothing is painted: the window has no paint engine and so no backing store.
        setAttribute(Qt::WA_PaintOnScreen);
        // Keeps Qt from erasing the background itself; the black then comes from the X server
        // alone.
        setAttribute(Qt::WA_NoSystemBackground);
    } else {
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);
    }
    // A disabled window takes no mouse or keyboard input, so a click on the black does nothing.
    setEnabled(false);
}

QPaintEngine* TPodkladForm::paintEngine() const {
    // WA_PaintOnScreen needs a null engine here to tell Qt that the widget is not painted through
    // it.
    return m_blackFromX ? nullptr : QWidget::paintEngine();
}

TPodkladForm::~TPodkladForm() {
    // The comparison matters when a second window has registered since: destroying the older one
    // must not wipe out the newer pointer.
    if (Windows.PodkladForm == this) Windows.PodkladForm = nullptr;
}

void TPodkladForm::ShowBehindAll() {
    // Cover the whole screen even without a window manager to maximise it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
    showMaximized();
    // Lowered after the showing, since showing a window may bring it to the front.
    lower();
    if (m_blackFromX) FillBlackByXServer(winId());
}

TForm20::TForm20(QWidget* parent) : TForm(440, 120, parent) {
    Windows.Form20 = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 440, 120);
    Image1->Stretch = true;
    Label1 = new QLabel(this);
    Label1->setGeometry(16, 39, 401, 78);
    Label1->setWordWrap(true);
    // Plain text, so that a message with angle brackets is shown as written and not read as HTML.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    Label1->setFont(font);
    B_OK = NewImageButton(this, 43, 413, 2);
    B_OK->setToolTip(QString::fromUtf8("Wyjście"));
    B_OK->OnClick = [this] { Close(); };
}

TForm20::~TForm20() {
    if (Windows.Form20 == this) Windows.Form20 = nullptr;
}

void TForm20::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // The path is put together at each showing, so the picture follows the language folder then in
    // force.
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\info.bmp");
}

void TForm20::FormClose() {
    Image1->Clear();
}

bool TForm20::FormShortCut(QKeyEvent* key) {
    // Enter counts only while B_OK is visible; Esc closes the window either way.
    const bool enter = IsEnterKey(key) && B_OK->isVisible();
    if (key->key() == Qt::Key_Escape || enter) {
        Close();
        return true;
    }
    return false;
}

TForm24::TForm24(QWidget* parent) : TForm(300, 100, parent) {
    Windows.Form24 = this;
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 300, 100);
    // The question is drawn in the background picture: a screen reader reads it from there.
    SetSpokenName(Image1, "Czy na pewno chcesz zakończyć?", "Do you really want to quit?");
    B_OK = NewImageButton(this, 0, 118, 45);
    B_Zamknij = NewImageButton(this, 1, 177, 45);
    SetSpokenName(B_OK, "Tak", "Yes");
    SetSpokenName(B_Zamknij, "Nie", "No");
    // The answer is stored before Close(), so it is in place by the time the modal showing ends.
    B_OK->OnClick = [this] {
        ExitAnswer = true;
        Close();
    };
    B_Zamknij->OnClick = [this] {
        ExitAnswer = false;
        Close();
    };
}

TForm24::~TForm24() {
    if (Windows.Form24 == this) Windows.Form24 = nullptr;
}

void TForm24::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\koniec.bmp");
}

void TForm24::FormClose() {
    Image1->Clear();
}

bool TForm24::FormShortCut(QKeyEvent* key) {
    // Enter answers yes, as B_OK does; Esc answers no.
    if (IsEnterKey(key)) {
        ExitAnswer = true;
    } else if (key->key() == Qt::Key_Escape) {
        ExitAnswer = false;
    } else {
        // Other keys are left unhandled: the window stays open and ExitAnswer keeps its value.
        return false;
    }
    Close();
    return true;
}

void ShowMessage(const std::string& text) {
    // A carriage return in a message starts a new line.
    QString shown = FromCp1250(text);
    // The pair is replaced first: "a\r\nb" becomes "a\nb". Replacing single carriage returns first
    // would give "a\n\nb", with an empty line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    Windows.Form20->Label1->setText(shown);
    Windows.Form20->ShowModal();
}

void ShowPlainMessage(const QString& text) {
    // A carriage return in a message starts a new line, as in the message window.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    std::fprintf(stderr, "vandorel: %s\n", shown.toUtf8().constData());
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kApplicationTitle), shown,
                    QMessageBox::Ok);
    box.exec();
}

void ShowPlainWarning(const QString& text) {
    std::fprintf(stderr, "vandorel: %s\n", text.toUtf8().constData());
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Ok);
    box.exec();
}
