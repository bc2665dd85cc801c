/*
 * Builds a small dialog with two check boxes and passes their state to a callback when OK is
 * pressed. Each change of a box, by mouse, key or caption, runs through boxesChanged, which shows
 * OK only while there is something to print. FormShow sets the starting state at each showing, and
 * the window pointer in Windows is valid from construction to destruction.
 */
#include "lessons/print_results_dialog.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/small_controls.h"
#include "platform/codepage.h"
#include "windows/help_hooks.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

TDrukujWynikiForm::TDrukujWynikiForm(QWidget* parent) : TForm(351, 78, parent) {
    Windows.DrukujWynikiForm = this;
    setObjectName(QStringLiteral("DrukujWynikiForm"));
    // A small dialog with a title bar, unlike the program's frameless screens.
    setWindowFlag(Qt::FramelessWindowHint, false);
    setWindowFlag(Qt::Dialog, true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    const QFont font = FontOf(QStringLiteral("MS Sans Serif"), 8);

    const auto box = [this](const char* name, int top) {
        auto* check = new QCheckBox(this);
        check->setObjectName(QString::fromLatin1(name));
        check->setGeometry(12, top, 16, 16);
        // boxesChanged uses btn_OK, which is created further down, so no box may be toggled
        // earlier in this constructor.
        connect(check, &QCheckBox::toggled, this, [this] { boxesChanged(); });
        return check;
    };
    const auto caption = [this, &font](const char* name, int top, const char* text,
                                       QCheckBox* check) {
        auto* label = new TMLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(32, top, 200, 16);
        label->setFont(font);
        label->setText(QString::fromUtf8(text));
        label->setCursor(Qt::PointingHandCursor);
        // Toggling the box instead of calling boxesChanged keeps one path for both ways of
        // choosing.
        label->OnClick = [check] { check->toggle(); };
        // The box has no text of its own: it is read with its caption.
        check->setAccessibleName(label->text());
        return label;
    };
    CheckBox1 = box("CheckBox1", 14);
    CheckBox2 = box("CheckBox2", 44);
    Label1 = caption("Label1", 14, "Drukuj wyniki dla działów", CheckBox1);
    Label2 = caption("Label2", 44, "Drukuj wyniki dla ćwiczeń", CheckBox2);

    btn_OK = new QPushButton(QStringLiteral("OK"), this);
    btn_OK->setObjectName(QStringLiteral("btn_OK"));
    btn_OK->setGeometry(262, 10, 75, 25);
    connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
    btn_anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    btn_anuluj->setObjectName(QStringLiteral("btn_anuluj"));
    btn_anuluj->setGeometry(262, 42, 75, 25);
    connect(btn_anuluj, &QPushButton::clicked, this, [this] { btn_anulujClick(); });
}

TDrukujWynikiForm::~TDrukujWynikiForm() {
    // Another dialog may have registered itself since; its pointer must stay.
    if (Windows.DrukujWynikiForm == this) Windows.DrukujWynikiForm = nullptr;
}

void TDrukujWynikiForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    // Every group is proposed; the units keep the learner's last choice.
    CheckBox1->setChecked(true);
    // Called directly because setChecked emits no toggled signal when the box was already checked,
    // and OK would then keep its old visibility.
    boxesChanged();
}

void TDrukujWynikiForm::boxesChanged() {
    // With neither box checked OK disappears, so OnPrint is not reached by a click with two false
    // values.
    btn_OK->setVisible(CheckBox1->isChecked() || CheckBox2->isChecked());
}

void TDrukujWynikiForm::btn_OKClick() {
    // Without a callback the click does nothing. The dialog is not closed here, so the learner can
    // print again with another choice.
    if (OnPrint) OnPrint(CheckBox1->isChecked(), CheckBox2->isChecked());
}

void TDrukujWynikiForm::btn_anulujClick() {
    Close();
}

bool TDrukujWynikiForm::FormShortCut(QKeyEvent* key) {
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + "Htm_r\\h_pomoc.html");
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        Close();
        return true;
    }
    return false;
}
