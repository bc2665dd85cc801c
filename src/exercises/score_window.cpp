/*
 * Shows four result figures over a picture and reports through Tag how it was closed. The caller
 * writes the numbers into the labels and then shows the window; FormShow loads the picture and
 * resets Tag, and FormClose drops the picture again. After closing, Tag is 1 when the close button
 * was used and 0 when the back button, Escape or Enter was.
 */
#include "exercises/score_window.h"

#include "base/globals.h"
#include "base/interface_texts.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "windows/help_hooks.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TForm25::TForm25(QWidget* parent) : TForm(300, 220, parent) {
    Windows.Form25 = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    KeyPreview = true;

    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 300, 220);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    // Builds one figure's label; only the height differs, to match the lines of the picture
    // behind. The font is captured by reference, which holds because the lambda is used only
    // inside the constructor.
    const auto statLine = [this, &font](int top) {
        auto* label = new QLabel(this);
        label->setGeometry(92, top, 200, 18);
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        return label;
    };
    l_Stat1 = statLine(56);
    L_Stat2 = statLine(99);
    L_Stat3 = statLine(137);
    L_stat4 = statLine(177);

    B_OK = NewImageButton(this, kClosePicture, 273, 2);
    B_OK->setCursor(Qt::PointingHandCursor);
    B_OK->OnClick = [this] { L_KoniecClick(); };
    K_wroc = NewImageButton(this, kBackPicture, 203, 4);
    K_wroc->setCursor(Qt::PointingHandCursor);
    K_wroc->OnClick = [this] { K_wroc_oldClick(); };
    btn_help = NewImageButton(this, kHelpPicture, 2, 193);
    btn_help->setCursor(Qt::PointingHandCursor);
    btn_help->OnClick = [this] { btn_helpClick(); };

    K_next_cw = new QPushButton(QStringLiteral("uruchom"), this);
    K_next_cw->hide();
    K_wroc_old = new QPushButton(QString::fromUtf8("wróc do CW"), this);
    K_wroc_old->hide();

    SetSpokenName(B_OK, 90); // the interface text of the close hint
    SetSpokenName(K_wroc, "Wróć do ćwiczenia", "Back to the exercise");
    SetSpokenName(btn_help, "Pomoc", "Help");
    SetSpokenName(Image1, "Twój wynik", "Your score");
}

TForm25::~TForm25() {
    // Leaves the entry alone if another score window has taken it over.
    if (Windows.Form25 == this) Windows.Form25 = nullptr;
}

void TForm25::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // Reset at each show, so a 1 from the last close does not carry over; a value set by the
    // caller beforehand is lost as well.
    Tag = 0;
    // Loaded from the language's folder at each show, so the captions drawn in it follow the
    // current language.
    Image1->LoadFromFile(G.ProgramDir + G.LangDir + "gfx_r\\statystyka.bmp");
    // The numbers' captions are drawn in the picture; a screen reader says them with the numbers.
    const std::pair<QLabel*, QString> captions[] = {
        {l_Stat1, InInterfaceLanguage("Dobrze", "Right")},
        {L_Stat2, InInterfaceLanguage("Źle", "Wrong")},
        {L_Stat3, InInterfaceLanguage("Wynik %", "Score %")},
        {L_stat4, InInterfaceLanguage("Razem", "Total")},
    };
    for (const auto& [label, caption] : captions)
        label->setAccessibleDescription(caption);
    for (TTransparentButton* button : {B_OK, K_wroc, btn_help})
        button->FitToPicture();
}

void TForm25::FormClose() {
    Image1->Clear();
}

void TForm25::L_KoniecClick() {
    // Set before Close, so that the value is in place for whatever runs as the window closes.
    Tag = 1;
    Close();
}

void TForm25::K_wroc_oldClick() {
    Tag = 0;
    Close();
}

void TForm25::btn_helpClick() {
    ShowInformation("HH_" + InterfaceText(7));
}

bool TForm25::FormShortCut(QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + "Htm_r\\h_comp.html#e3");
        return true;
    }
    return false;
}

bool TForm25::FormKeyDown(QKeyEvent* key) {
    // Closes with Tag as it is: 0 unless B_OK set it.
    if (key->key() == Qt::Key_Escape || IsEnterKey(key)) {
        // Returning true reports the key as handled; other keys return false.
        Close();
        return true;
    }
    return false;
}
