/*
 * Shows a text over the calling screen and lets the user drag the window or dismiss it. The label
 * turns mouse events into callbacks, which the constructor ties to the Label1 methods; these share
 * Dragging and DragStart to move the window. FormShow prepares the picture and the drag state for
 * each showing, and FormClose clears the picture. The close button, the keys and the loss of focus
 * all end in Close.
 */
#include "exercises/answer_window.h"

#include "base/globals.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "windows/help_hooks.h"

#include <QKeyEvent>
#include <QMouseEvent>

// The position is relative to the label, not to the window or the screen. The check is needed
// because calling an empty std::function throws.
void TForm6::TDragLabel::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(event->position().toPoint());
}

void TForm6::TDragLabel::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(event->position().toPoint());
}

void TForm6::TDragLabel::mouseReleaseEvent(QMouseEvent*) {
    if (OnMouseUp) OnMouseUp();
}

TForm6::TForm6(QWidget* parent) : TForm(540, 160, parent) {
    Windows.Form6 = this;
    setWindowTitle(QString::fromUtf8("Twoja odpowiedź"));
    KeyPreview = true;
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    // Created before the other children, so they stack above the picture.
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 540, 160);

    Label1 = new TDragLabel(this);
    Label1->setGeometry(62, 4, 233, 29);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->OnMouseDown = [this](QPoint at) { Label1MouseDown(at); };
    Label1->OnMouseMove = [this](QPoint at) { Label1MouseMove(at); };
    Label1->OnMouseUp = [this] { Label1MouseUp(); };

    L_Odp = new QLabel(this);
    L_Odp->setGeometry(12, 58, 475, 81);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    L_Odp->setFont(font);
    L_Odp->setWordWrap(true);
    // Keeps characters such as "<" literal; by default QLabel may take the text for rich text.
    L_Odp->setTextFormat(Qt::PlainText);
    L_Odp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_Odp->setAttribute(Qt::WA_TranslucentBackground);
    L_Odp->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    // At the right end of the title strip.
    btn_ok = NewImageButton(this, kClosePicture, 510, 6);
    btn_ok->setCursor(Qt::PointingHandCursor);
    btn_ok->OnClick = [this] { Close(); };
    SetSpokenName(btn_ok, 90); // the interface text of the close hint
    // The title is drawn in the background picture.
    SetSpokenName(Image1, "Twoja odpowiedź", "Your answer");
}

TForm6::~TForm6() {
    // Clears the global pointer only while it still names this window, so a newer instance stays
    // registered.
    if (Windows.Form6 == this) Windows.Form6 = nullptr;
}

void TForm6::FormShow() {
    CenterOnScreen();
    // A window closed in the middle of a drag may never get the mouse release, so the state is
    // reset at each showing.
    Dragging = false;
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\twoja_odp_2.bmp");
    btn_ok->FitToPicture();
}

void TForm6::FormClose() {
    Image1->Clear();
}

void TForm6::Label1MouseDown(QPoint at) {
    DragStart = at;
    Dragging = true;
}

// Pressed at (10, 5) with the pointer now at (14, 8), a window at (100, 100) moves to (104, 103).
// The pointer is then at (10, 5) in the label again, so DragStart stays valid for the whole drag.
void TForm6::Label1MouseMove(QPoint at) {
    if (!Dragging) return;
    // The label moves with the window, so the pointer's offset is taken afresh each time.
    move(x() + at.x() - DragStart.x(), y() + at.y() - DragStart.y());
}

void TForm6::Label1MouseUp() {
    Dragging = false;
}

bool TForm6::FormShortCut(QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + "Htm_r\\h_pomoc.html");
        return true;
    }
    return false;
}

bool TForm6::FormKeyDown(QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape || IsEnterKey(key)) {
        Close();
        return true;
    }
    return false;
}

bool TForm6::event(QEvent* event) {
    // Clicking anywhere else closes the window.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) Close();
    return TForm::event(event);
}
