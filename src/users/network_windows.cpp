/*
 * Drives the three modal windows of network mode. A constructor builds the controls and registers
 * the window in Windows, FormShow resets what the last showing left, and FormClose drops the
 * background and any typed passwords, so one object can be shown many times. The login window
 * hands its texts to RunNetworkLogin and reports through the modal result and three flags, the
 * password window checks its four texts before it asks ClassroomClient for the change, and the
 * closing question reports through Tag. Flags and Tag are set before the window closes.
 */
#include "users/network_windows.h"

#include "base/fonts.h"
#include "base/globals.h"
#include "base/text_helpers.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/builtin_pictures.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "platform/codepage.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/network_login_sequence.h"
#include "windows/shell_windows.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <exception>
#include <functional>

namespace {

// The backgrounds are the same in every interface language: always folder 0.
const char* const kPicturesDir = "Lang_r\\0\\Gfx_r\\";

// These literals are UTF-8 bytes, so they pass through utf8() before they are shown.
const char* const kForgotten = "Jeśli zapomniałeś swojej nazwy użytkownika lub hasło, to zwróć "
                               "się do administratora lub nauczyciela.";
const char* const kNoNewPassword = "Nie podano nowego hasła!";
const char* const kNoRepetition = "Nie podano nie powtorzono nowego hasła!";
const char* const kRepetitionDiffers = "Źle powtórzono nowe hasło!";

const QColor kLinkColour(0x1f, 0x2a, 0x5a);
const QColor kMarkColour(0xf2, 0xa9, 0x00);

// The edits sit inside the fields the backgrounds draw (202x26 at x 161, rounded), on their
// white inside clear of the rounded corners, without a frame of their own, so that the
// drawn border shows round them.
constexpr int kFieldLeft = 164;
// The drawn field spans x 161 to 363 and the edit 164 to 360, which leaves 3 pixels of the
// background at each side.
constexpr int kFieldWidth = 196;
// 20 of the drawn 26 pixels, so a centred edit leaves 3 above and 3 below.
constexpr int kFieldHeight = 20;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A plain message box; "\r" breaks a line in the program's messages.
void showPlain(QString text) {
    // The pair goes first: "a\r\nb" becomes one break, while replacing the single "\r" first would
    // turn it into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    ShowPlainMessage(text);
}

// A text of blanks alone counts as not typed. Only the test trims; the edit keeps its text.
bool blank(const QLineEdit* edit) {
    return Trim(ToCp1250(edit->text())).empty();
}

// The parent owns the edit. Only the top varies, as the fields of a window stand in one column, 34
// pixels apart (55 and 89 in the login window).
QLineEdit* newField(QWidget* parent, int top, bool password) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
    edit->setFrame(false);
    edit->setTextMargins(3, 0, 3, 0);
    edit->setFont(FontOf(QStringLiteral("Arial"), 10));
    if (password) {
        edit->setEchoMode(QLineEdit::Password);
        // One "*" for every character typed.
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    return edit;
}

void handCursor(const std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls)
        control->setCursor(Qt::PointingHandCursor);
}

// Hands back the painter it was given, which must already be open on its picture.
QPainter& prepared(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    return p;
}

// A "?" in an amber disc, readable on the dark title band of the background.
QImage helpPicture() {
    QImage image = TransparentPicture(22, 22);
    QPainter p(&image);
    prepared(p);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(kMarkColour);
    // The disc spans 1 to 21 of the 22 pixels; the 1.5 wide pen reaches 0.75 beyond it, so the
    // outline is not cut off at the edge.
    p.drawEllipse(QRectF(1, 1, 20, 20));
    QFont font = FontOf(QStringLiteral("Arial"), 11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kLinkColour);
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

// An icon at the left and an underlined text beside it, as a link.
QImage linkPicture(const QString& text, const std::function<void(QPainter&)>& icon) {
    QFont font = FontOf(QStringLiteral("Arial"), 10);
    font.setBold(true);
    font.setUnderline(true);
    // 26 pixels for the icon, then the text and 2 spare: a text 80 pixels wide gives a picture 108
    // wide. The text is measured in the font it is drawn with below, otherwise its end could be
    // cut off.
    const int width = 26 + QFontMetrics(font).horizontalAdvance(text) + 2;
    QImage image = TransparentPicture(width, 22);
    QPainter p(&image);
    prepared(p);
    // The icon sets its own pen and brush, so the text's font and pen are set after it. It has to
    // stay within the first 26 pixels, where the text begins.
    icon(p);
    p.setFont(font);
    p.setPen(kLinkColour);
    p.drawText(QRect(26, 0, width - 26, 22), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

QImage passwordPicture() {
    return linkPicture(QString::fromUtf8("Zmień hasło"), [](QPainter& p) {
        // A key: a ring, a shaft and two teeth.
        p.setPen(QPen(kLinkColour, 1.5));
        p.setBrush(kMarkColour);
        p.drawEllipse(QRectF(1.5, 5.5, 10, 10));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4.5, 8.5, 4, 4));
        p.setPen(QPen(kLinkColour, 2.5, Qt::SolidLine, Qt::FlatCap));
        // The shaft starts at 11.5, the right edge of the ring (1.5 + 10), at the height of the
        // ring's centre (5.5 + 5 = 10.5).
        p.drawLine(QPointF(11.5, 10.5), QPointF(21, 10.5));
        p.setPen(QPen(kLinkColour, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(17, 10.5), QPointF(17, 15));
        p.drawLine(QPointF(20, 10.5), QPointF(20, 14));
    });
}

QImage localPicture() {
    return linkPicture(QString::fromUtf8("Praca lokalna"), [](QPainter& p) {
        // A computer: a screen on a stand.
        p.setPen(QPen(kLinkColour, 1.5));
        p.setBrush(QColor(0xcf, 0xe3, 0xf5));
        p.drawRoundedRect(QRectF(1.5, 3.5, 19, 13), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kLinkColour);
        // The stand fills the gap between the screen's lower edge (3.5 + 13 = 16.5) and the foot
        // at 19; all three are centred on x 11.
        p.drawRect(QRectF(9, 16.5, 4, 2.5));
        p.drawRoundedRect(QRectF(5, 19, 12, 2), 1, 1);
    });
}

// The clickable picture of a window: a TImage of the drawn picture's size.
TImage* newClickablePicture(QWidget* parent, const QImage& picture, int left, int top) {
    auto* image = new TImage(parent);
    image->SetPicture(picture);
    image->setGeometry(left, top, picture.width(), picture.height());
    return image;
}

// Shows each message of the login sequence where it belongs.
void showLoginMessage(const TNetLoginMessage& message) {
    // The two boxes take different texts: ShowMessage gets Windows-1250 bytes, the plain box a
    // QString whose "\r" showPlain turns into line breaks.
    if (message.InMessageWindow) {
        ShowMessage(ToCp1250(message.Text));
    } else {
        showPlain(message.Text);
    }
}

} // namespace

// ---- TNetLoginForm ----------------------------------------------------------------------------

TNetLoginForm::TNetLoginForm(QWidget* parent) : TForm(380, 200, parent) {
    // Other code reaches the window through this pointer, as img_zmienhasloClick does with the
    // password window.
    Windows.NetLoginForm = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    // The background is created first because later children of the same parent stand above it;
    // created last, it would cover the edits and buttons.
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 380, 200);
    edit_user = newField(this, 55, false);
    edit_password = newField(this, 89, true);
    btn_ok = NewImageButton(this, 0, 276, 149);
    btn_anuluj = NewImageButton(this, 1, 326, 149);
    img_pomoc = newClickablePicture(this, helpPicture(), 350, 4);
    img_zmienhaslo = newClickablePicture(this, passwordPicture(), 20, 128);
    img_lokalna = newClickablePicture(this, localPicture(), 20, 158);
    // Both edits start empty, so there is nothing to log in with; edit_Change shows the button
    // once both are filled.
    btn_ok->hide();
    handCursor(
        {edit_user, edit_password, btn_ok, btn_anuluj, img_pomoc, img_zmienhaslo, img_lokalna});

    btn_ok->OnClick = [this] { btn_okClick(); };
    btn_anuluj->OnClick = [this] { btn_anulujClick(); };
    // The window's words are drawn in its pictures, the two links in Polish only.
    SetSpokenName(btn_ok, "OK", "OK");
    SetSpokenName(btn_anuluj, "Anuluj", "Cancel");
    SetSpokenName(img_pomoc, "Pomoc", "Help");
    img_zmienhaslo->setAccessibleName(QString::fromUtf8("Zmień hasło"));
    img_lokalna->setAccessibleName(QString::fromUtf8("Praca lokalna"));
    edit_user->setAccessibleName(InInterfaceLanguage("Użytkownik", "User"));
    edit_password->setAccessibleName(InInterfaceLanguage("Hasło", "Password"));
    img_pomoc->OnClick = [this] { img_pomocClick(); };
    img_zmienhaslo->OnClick = [this] { img_zmienhasloClick(); };
    img_lokalna->OnClick = [this] { img_lokalnaClick(); };
    connect(edit_user, &QLineEdit::textChanged, this, [this] { edit_Change(); });
    connect(edit_password, &QLineEdit::textChanged, this, [this] { edit_Change(); });
}

TNetLoginForm::~TNetLoginForm() {
    // The pointer is cleared only while it still names this window, so that another one registered
    // since keeps its place.
    if (Windows.NetLoginForm == this) Windows.NetLoginForm = nullptr;
}

void TNetLoginForm::edit_Change() {
    // Runs on every change of either edit. The button's visibility is also what FormShortCut
    // tests, so Enter and the button obey the same condition.
    btn_ok->setVisible(!blank(edit_user) && !blank(edit_password));
}

void TNetLoginForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // The flags of an earlier showing would otherwise pass for this one's result, and FormClose
    // decides by them.
    LoggedIn = false;
    EndProgram = false;
    LocalChosen = false;
    edit_user->clear();
    edit_password->clear();
    // Called directly as well, since clearing an edit that is already empty sends no textChanged.
    edit_Change();
    // Read at each showing, so a change of the setting takes effect the next time the window
    // opens.
    img_lokalna->setVisible(Classroom.LocalAllowed);
    Image1->LoadFromFile(G.ProgramDir + kPicturesDir + "net_logowanie.bmp");
    edit_user->setFocus();
}

void TNetLoginForm::FormClose() {
    // The user name stays until the next FormShow; the password does not outlast the window.
    edit_password->clear();
    Image1->Clear();
    // Closed by other means than its buttons: nobody logged in and no local work chosen,
    // which ends the program as btn_anuluj does.
    if (!LoggedIn && !LocalChosen) EndProgram = true;
    // After a successful login the mrOk set by btn_okClick has to stand.
    if (!LoggedIn) ModalResult = mrCancel;
}

void TNetLoginForm::btn_okClick() {
    bool loggedIn = false;
    try {
        // Messages appear through showLoginMessage while the sequence runs, so a false result
        // needs no further message here: the window stays open with the texts as typed.
        loggedIn = RunNetworkLogin(ToCp1250(edit_user->text()), ToCp1250(edit_password->text()),
                                   showLoginMessage);
    } catch (const std::exception& e) {
        // Nothing may reach the event loop; the learner stays here and may try again.
        ShowMessage(ToCp1250(LoginFailureText(QString::fromLocal8Bit(e.what()))));
        return;
    }
    if (!loggedIn) return;
    // Set before closing, because FormClose takes a window without it for a cancelled one.
    LoggedIn = true;
    SetModalResultAndClose(mrOk);
}

void TNetLoginForm::btn_anulujClick() {
    EndProgram = true;
    SetModalResultAndClose(mrCancel);
}

void TNetLoginForm::img_pomocClick() {
    ShowMessage(ToCp1250(utf8(kForgotten)));
}

void TNetLoginForm::img_zmienhasloClick() {
    // Opens over the login window, which stays open and keeps its texts. Without a registered
    // password window the click does nothing.
    if (Windows.ZmienPassForm) Windows.ZmienPassForm->ShowModal();
}

void TNetLoginForm::img_lokalnaClick() {
    // Set before closing, so that FormClose does not turn the choice of local work into the end of
    // the program.
    LocalChosen = true;
    SetModalResultAndClose(mrCancel);
}

bool TNetLoginForm::FormShortCut(QKeyEvent* key) {
    // With a field still blank the key is not taken and goes on to its usual handling.
    if (IsEnterKey(key) && btn_ok->isVisible()) {
        btn_okClick();
        return true;
    }
    return false;
}

// ---- TZmienPassForm ---------------------------------------------------------------------------

TZmienPassForm::TZmienPassForm(QWidget* parent) : TForm(380, 250, parent) {
    Windows.ZmienPassForm = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 380, 250);
    edit_user = newField(this, 49, false);
    edit_password = newField(this, 83, true);
    edit_new_password1 = newField(this, 117, true);
    edit_new_password2 = newField(this, 151, true);
    button1 = NewImageButton(this, 0, 276, 199);
    button2 = NewImageButton(this, 1, 326, 199);
    handCursor(
        {edit_user, edit_password, edit_new_password1, edit_new_password2, button1, button2});

    button1->OnClick = [this] { button1Click(); };
    button2->OnClick = [this] { Close(); };
    SetSpokenName(button1, "OK", "OK");
    SetSpokenName(button2, "Anuluj", "Cancel");
    edit_user->setAccessibleName(InInterfaceLanguage("Użytkownik", "User"));
    edit_password->setAccessibleName(InInterfaceLanguage("Hasło", "Password"));
    edit_new_password1->setAccessibleName(InInterfaceLanguage("Nowe hasło", "New password"));
    edit_new_password2->setAccessibleName(InInterfaceLanguage("Powtórz hasło", "Repeat password"));
}

TZmienPassForm::~TZmienPassForm() {
    if (Windows.ZmienPassForm == this) Windows.ZmienPassForm = nullptr;
}

void TZmienPassForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // All four are emptied, the user name too; nothing is carried over from the login window.
    for (QLineEdit* edit : {edit_user, edit_password, edit_new_password1, edit_new_password2})
        edit->clear();
    Image1->LoadFromFile(G.ProgramDir + kPicturesDir + "net_zmiana.bmp");
    edit_user->setFocus();
}

void TZmienPassForm::FormClose() {
    for (QLineEdit* edit : {edit_password, edit_new_password1, edit_new_password2})
        edit->clear();
    Image1->Clear();
}

void TZmienPassForm::button1Click() {
    // Checked from top to bottom: the first blank field is reported and the rest wait for the next
    // click, so each click shows one message at most. The window stays open with its texts.
    const struct {
        const QLineEdit* edit;
        const char* message;
    } required[] = {{edit_user, kNoUserName},
                    {edit_password, kNoPassword},
                    {edit_new_password1, kNoNewPassword},
                    {edit_new_password2, kNoRepetition}};
    for (const auto& field : required)
        if (blank(field.edit)) {
            showPlain(utf8(field.message));
            return;
        }
    // Compared exactly, letter case and blanks included: "abc" and "abc " differ although both
    // pass the test for blank fields.
    if (edit_new_password1->text() != edit_new_password2->text()) {
        showPlain(utf8(kRepetitionDiffers));
        return;
    }
    // The texts go out as typed, blanks and all.
    const TCommandOutcome outcome =
        ClassroomClient.ChangePassword(ToCp1250(edit_user->text()), ToCp1250(edit_password->text()),
                                       ToCp1250(edit_new_password1->text()));
    // An outcome without a message shows nothing; the window closes in either case, and FormClose
    // then empties the password edits.
    if (!outcome.Message.isEmpty()) showPlain(outcome.Message);
    Close();
}

// ---- TNetKoniecForm ---------------------------------------------------------------------------

TNetKoniecForm::TNetKoniecForm(QWidget* parent) : TForm(380, 140, parent) {
    Windows.NetKoniecForm = this;
    setWindowTitle(FromCp1250(G.WindowCaption));
    Image1 = new TImage(this);
    Image1->setGeometry(0, 0, 380, 140);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setGeometry(20, 50, 340, 24);
    ComboBox1->setFont(FontOf(QStringLiteral("Arial"), 10));
    // With no free typing the choice is one of the listed entries, on which the numbering in
    // B_OKClick relies.
    ComboBox1->setEditable(false);
    B_OK = NewImageButton(this, 0, 276, 89);
    B_Zamknij = NewImageButton(this, 1, 326, 89);
    B_Zamknij->setToolTip(QStringLiteral("Koniec"));
    SetSpokenName(B_OK, "OK", "OK");
    ComboBox1->setAccessibleName(
        InInterfaceLanguage("Koniec pracy w sieci", "Leaving the network"));
    handCursor({ComboBox1, B_OK, B_Zamknij});

    B_OK->OnClick = [this] { B_OKClick(); };
    B_Zamknij->OnClick = [this] { B_ZamknijClick(); };
}

TNetKoniecForm::~TNetKoniecForm() {
    if (Windows.NetKoniecForm == this) Windows.NetKoniecForm = nullptr;
}

void TNetKoniecForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // Closing without a choice leaves this 0, which means back to the program.
    Tag = 0;
    // Without this each further showing would add the two entries again. They are rebuilt every
    // time because the second names the user logged in at the moment.
    ComboBox1->clear();
    ComboBox1->addItem(QStringLiteral("Zamknij program"));
    ComboBox1->addItem(QStringLiteral("Wyloguj: ") + FromCp1250(Classroom.UserName));
    ComboBox1->setCurrentIndex(0);
    Image1->LoadFromFile(G.ProgramDir + kPicturesDir + "net_koniec.bmp");
    ComboBox1->setFocus();
}

void TNetKoniecForm::FormClose() {
    Image1->Clear();
}

void TNetKoniecForm::B_OKClick() {
    // The entries' order in FormShow fixes the meaning: index 0, ending the program, gives 1, and
    // index 1, logging out, gives 2. Reordering the entries would swap the answers.
    Tag = ComboBox1->currentIndex() + 1;
    SetModalResultAndClose(mrOk);
}

void TNetKoniecForm::B_ZamknijClick() {
    Tag = 0;
    SetModalResultAndClose(mrCancel);
}

bool TNetKoniecForm::FormShortCut(QKeyEvent* key) {
    // Escape takes the same path as the close button, so Tag is 0 and the result mrCancel.
    if (key->key() == Qt::Key_Escape) {
        B_ZamknijClick();
        return true;
    }
    return false;
}
