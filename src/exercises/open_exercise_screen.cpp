/*
 * Shows one open exercise, the task with its optional picture and an answer box, and sends the
 * answer to the class server. OpenLocal and OpenFromServer fill State and then run the same steps:
 * place the boxes, restore the draft, show the form, load the picture. refreshTask wraps the
 * task's words into m_taskLayout, from which both the painting and the spoken lines are taken, so
 * it has to run again after the box or its font changes. Typing saves the draft through State, and
 * btn_okClick drops that draft once the server has accepted the answer.
 */
#include "exercises/open_exercise_screen.h"

#include "base/display_scale.h"
#include "base/fonts.h"
#include "base/foreign_text.h"
#include "base/globals.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/list_controls.h"
#include "controls/paint_box.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "course/course.h"
#include "lessons/dispatcher.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

constexpr int kArrowLeft = 655;
// The background's frames are drawn from these rectangles, and the memo and the send label are
// placed by them. The places of the picture and the task come from TOtwarteState::GeometryOf, so a
// change here has to be matched there.
const QRect kTaskBox(20, 32, 665, 225);
const QRect kAnswerBox(20, 272, 665, 281);
const QRect kSendArea(720, 352, 61, 33);

const QColor kInk(0x1f, 0x2a, 0x5a);
const QColor kPaper(0xfb, 0xf8, 0xf1);
const QColor kFrame(0xc9, 0xbc, 0x9c);
const QColor kSend(0x2f, 0x7f, 0xc8);

const char* const kHelpPage = "Htm_r\\h_comp.html";

QFont taskFont() {
    return FontOf(QStringLiteral("Arial"), 10);
}

// A rounded panel with a soft shadow under it.
void drawPanel(QPainter& p, const QRectF& box, const QColor& fill, const QColor& frame,
               qreal radius) {
    // The shadow is three translucent copies, the widest and lowest first. Their alpha is 14, 28
    // and 42 for k = 3, 2 and 1, so it darkens towards the panel, which is painted last and covers
    // the middle.
    for (int k = 3; k >= 1; --k) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x40, 0x50, 0x70, 14 * (4 - k)));
        p.drawRoundedRect(box.translated(0, k).adjusted(-k / 2.0, 0, k / 2.0, 0), radius, radius);
    }
    p.setPen(QPen(frame, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
}

QImage drawBackground() {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(0xe6, 0xee, 0xf5));
    sky.setColorAt(1, QColor(0xcf, 0xdc, 0xe8));
    p.fillRect(image.rect(), sky);

    // The sheet of paper that holds the task and the answer.
    drawPanel(p, QRectF(8.5, 6.5, 688, 584), kPaper, QColor(0xd8, 0xd0, 0xbe), 10);
    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(15);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kInk);
    p.drawText(QRectF(22, 8, 600, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("Ćwiczenie otwarte"));

    // The frames round the task and round the answer, a few pixels outside their boxes.
    p.setPen(QPen(kFrame, 1));
    p.setBrush(QColor(0xff, 0xfd, 0xf7));
    // The half pixels put the one-pixel pen on whole pixels when antialiasing is on: the left edge
    // is 20 - 4.5 = 15.5, the centre of pixel column 15. A whole number would smear the line over
    // two columns.
    p.drawRoundedRect(QRectF(kTaskBox).adjusted(-4.5, -3.5, 4.5, 3.5), 5, 5);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(kAnswerBox).adjusted(-4.5, -3.5, 4.5, 3.5), 5, 5);

    // The send area: a button body; btn_ok carries its text.
    drawPanel(p, QRectF(kSendArea).adjusted(0.5, 0.5, -0.5, -0.5), kSend, kSend.darker(130), 6);
    return image;
}

} // namespace

QImage OpenExerciseBackground() {
    // Drawn on the first call and kept; later calls return a QImage that shares the same pixels,
    // so they cost almost nothing.
    static const QImage background = drawBackground();
    return background;
}

// ---- The picture ------------------------------------------------------------------------------

void TCentredPicture::paintEvent(QPaintEvent*) {
    const QImage& picture = Picture();
    if (picture.isNull()) return;
    QPainter painter(this);
    SmoothWhenScaled(painter);
    // A picture that fits is drawn at its own size, never enlarged, with the spare room split
    // evenly on both sides.
    if (picture.width() <= width() && picture.height() <= height()) {
        painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2,
                          picture);
        return;
    }
    // A 586 x 300 picture in a 293 x 225 box becomes 293 x 150 and is drawn 37 pixels down, half
    // of the 75 left over.
    const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
        picture);
}

// ---- The screen -------------------------------------------------------------------------------

TOtwarteForm::TOtwarteForm(QWidget* parent) : TForm(800, 600, parent) {
    // The form registers itself here; the destructor clears the entry only while it still points
    // to this form, so a newer form's registration survives the deletion of an older one.
    Windows.OtwarteForm = this;
    setObjectName(QStringLiteral("OtwarteForm"));
    KeyPreview = true;
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    img_tlo = new TImage(this);
    img_tlo->setObjectName(QStringLiteral("img_tlo"));
    img_tlo->setGeometry(0, 0, 800, 600);
    img_tlo->SetPicture(OpenExerciseBackground());

    img_picture = new TCentredPicture(this);
    img_picture->setObjectName(QStringLiteral("img_picture"));
    img_picture->setGeometry(20, 32, 293, 225);
    img_picture->hide();

    pb = new TPaintBox(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(328, 32, 309, 225);
    pb->setFont(taskFont());
    // Painting and the screen reader's items both read m_taskLayout, so what is spoken matches
    // what is drawn.
    pb->OnPaint = [this](QPainter& painter) { paintTask(painter); };
    SetSpokenName(pb, "Zadanie", "Task");
    pb->PaintedItems = [this] { return taskLines(); };

    // The arrows stand right of the task; they only show that the task goes on below.
    btn_up = NewListArrow(this, kArrowLeft, kTaskBox.top(), [] {});
    btn_up->setObjectName(QStringLiteral("btn_up"));
    btn_dn = NewListArrow(this, kArrowLeft, kTaskBox.bottom() - 23, [] {});
    btn_dn->setObjectName(QStringLiteral("btn_dn"));
    SetScrollArrowNames(btn_up, btn_dn);
    SetSpokenName(img_picture, "Obrazek do zadania", "The task's picture");

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(kAnswerBox);
    Memo1->setFont(FontOf(QStringLiteral("Arial"), 11));
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(
        QStringLiteral("QPlainTextEdit { color: black; background: white; border: none; }"));
    // Tab moves on to the next control instead of typing a tab character, so the keyboard can
    // leave the answer box.
    Memo1->setTabChangesFocus(true);
    // This signal also fires when the program itself sets the text, which is why startAnswer
    // raises m_restoring round its setPlainText.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    Memo1->setAccessibleName(InInterfaceLanguage("Twoja odpowiedź", "Your answer"));

    btn_ok = new TMLabel(this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(kSendArea);
    btn_ok->setText(QString::fromUtf8("Wyślij"));
    btn_ok->setAlignment(Qt::AlignCenter);
    QFont send(QStringLiteral("Liberation Sans"));
    send.setPixelSize(14);
    send.setBold(true);
    btn_ok->setFont(send);
    btn_ok->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    btn_ok->setCursor(Qt::PointingHandCursor);
    btn_ok->OnClick = [this] { btn_okClick(); };

    btn_exit = NewNamedImageButton(this, "btn_exit", kClosePicture, 776, 0);
    btn_exit->OnClick = [this] { btn_exitClick(); };
    SetSpokenName(btn_exit, 90); // the interface text of the close hint
}

TOtwarteForm::~TOtwarteForm() {
    if (Windows.OtwarteForm == this) Windows.OtwarteForm = nullptr;
}

// ---- Entries ----------------------------------------------------------------------------------

void TOtwarteForm::OpenLocal(int n) {
    // A refused number leaves State untouched, so the exercise opened before, its draft file and
    // its layout all stay as they were.
    if (!State.OpenLocal(n, Course._otwarte)) {
        ShowPlainMessage(QString::fromUtf8("Kurs nie ma ćwiczenia otwartego nr %1 (plik %2).")
                             .arg(n)
                             .arg(ResolvePath(OpenExercisesFileName())));
        return;
    }
    // applyLayout goes first because it clears the old picture, which loadPicture would otherwise
    // lose again. loadPicture goes last, so that its messages about a missing or unreadable file
    // come when the screen is already up.
    applyLayout();
    startAnswer();
    ShowScreen();
    loadPicture();
}

void TOtwarteForm::OpenFromServer(int number) {
    const std::string file = G.LearnerDir + "otwarte.txt";
    std::vector<std::string> lines;
    try {
        // The whole file is read before State changes; when reading fails, the previous exercise
        // remains in place.
        lines = ReadTextLines(file);
    } catch (const FileError&) {
        ShowPlainMessage(QString::fromUtf8("Nie odnaleziono pliku ćwiczenia otwartego %1 "
                                           "pobranego z serwera klasy: %2")
                             .arg(number)
                             .arg(ResolvePath(file)));
        return;
    }
    State.OpenFromServer(number, TOtwarteState::ReadServerExercise(lines));
    applyLayout();
    startAnswer();
    ShowScreen();
    loadPicture();
}

std::string TOtwarteForm::PictureFile() const {
    if (State.Picture().empty()) return std::string();
    // A server exercise has its picture beside the fetched text in the learner's folder, a local
    // one in the course's own picture folder. The choice rests on State, so it is valid only after
    // one of the Open calls has succeeded.
    if (State.FromServer()) return G.LearnerDir + State.Picture();
    return G.ProgramDir + "Otwarte_r\\" + State.Picture();
}

// The places of the picture and the task by the exercise's layout (the same rule for local and
// server-held exercises, so that no task is left in a hidden box).
void TOtwarteForm::applyLayout() {
    const TOpenGeometry g = TOtwarteState::GeometryOf(State.Layout());
    img_picture->setVisible(g.PictureShown);
    if (g.PictureShown) img_picture->setGeometry(g.Picture);
    // Without this, the previous exercise's picture would stay in the box when the new one cannot
    // be loaded.
    img_picture->Clear();
    pb->setVisible(g.TaskShown);
    if (g.TaskShown) pb->setGeometry(g.Task);
    btn_up->hide();
    // The words wrap to the width of pb, so they are laid out after its geometry is set.
    refreshTask();
}

void TOtwarteForm::loadPicture() {
    const std::string file = PictureFile();
    // An exercise without a picture is normal and gives no message, unlike a named file that is
    // missing or unreadable.
    if (file.empty()) return;
    if (!PathExists(file)) {
        ShowPlainMessage(QString::fromUtf8("Nie odnaleziono obrazka ćwiczenia otwartego: %1")
                             .arg(ResolvePath(file)));
        return;
    }
    if (!img_picture->LoadFromFile(file))
        ShowPlainMessage(QString::fromUtf8("Nie można odczytać obrazka ćwiczenia otwartego: %1")
                             .arg(ResolvePath(file)));
}

// The answer box starts from the exercise's draft, or empty.
void TOtwarteForm::startAnswer() {
    // Without a learner folder the path is empty, which turns drafts off: LoadDraft then gives
    // nothing and SaveDraft returns without writing. The path has to be set before LoadDraft,
    // which reads from it.
    State.SetDraftFile(G.LearnerDir.empty()
                           ? std::string()
                           : G.LearnerDir + TOtwarteState::DraftFileName(State.Identifier(),
                                                                         G.RunMode == kNetworkMode,
                                                                         Classroom.UserName));
    // While this is set, Memo1Change returns at once. Otherwise replacing the old text would go
    // through SaveDraft against the new exercise's file, and an empty box would even delete that
    // file.
    m_restoring = true;
    Memo1->setPlainText(State.LoadDraft().value_or(QString()));
    m_restoring = false;
    // The learner goes on writing where the draft stops.
    Memo1->moveCursor(QTextCursor::End);
}

// ---- The task ---------------------------------------------------------------------------------

void TOtwarteForm::refreshTask() {
    const QFontMetrics metrics(pb->font());
    // Words are measured with the font and the code page conversion that paintTask uses; measuring
    // them differently would make painted words overlap or run past the box.
    m_taskLayout = State.LayOutTask(pb->width(), pb->height(), [&metrics](const std::string& s) {
        return metrics.horizontalAdvance(FromCp1250(s));
    });
    // isVisibleTo asks whether pb would show once the form does. applyLayout runs before
    // ShowScreen, when plain isVisible would be false for a form not shown yet and would hide the
    // arrow.
    btn_dn->setVisible(pb->isVisibleTo(this) && m_taskLayout.DownShown);
    pb->update();
}

void TOtwarteForm::paintTask(QPainter& painter) {
    painter.setFont(pb->font());
    painter.setPen(Qt::black);
    // Word positions are the tops of lines, while drawText takes the baseline, hence the added
    // ascent.
    const int ascent = QFontMetrics(pb->font()).ascent();
    for (const TPlacedWord& word : m_taskLayout.Words)
        painter.drawText(word.X, word.Y + ascent, FromCp1250(word.Text + " "));
}

std::vector<TPaintedItem> TOtwarteForm::taskLines() const {
    // The task's words line by line, where they are painted.
    std::vector<TPaintedItem> lines;
    const int height = QFontMetrics(pb->font()).height();
    for (const TPlacedWord& word : m_taskLayout.Words) {
        const QString text = FromCp1250(word.Text) + QLatin1Char(' ');
        const QRect place(word.X, word.Y, QFontMetrics(pb->font()).horizontalAdvance(text), height);
        // Words come in reading order, so a change of Y starts a new line. A word with the same Y
        // joins the last item, whose rectangle grows to cover both.
        if (lines.empty() || lines.back().Rect.y() != word.Y) {
            lines.push_back({text, place});
        } else {
            lines.back().Text += text;
            lines.back().Rect |= place;
        }
    }
    // Each word was added with a space after it; the one at the end of the line goes here.
    for (TPaintedItem& line : lines)
        line.Text = line.Text.trimmed();
    return lines;
}

// ---- Showing and closing ----------------------------------------------------------------------

void TOtwarteForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    // The buttons measure their pictures again (the list is reloaded with the language).
    btn_exit->FitToPicture();
    // The button's width may have changed with its picture, so it is set against the right edge of
    // the 800-pixel form again.
    btn_exit->move(800 - btn_exit->width(), 0);
    btn_up->SetPicture(ButtonFrame(kArrowUpPicture));
    btn_dn->SetPicture(ButtonFrame(kArrowDownPicture));
    btn_up->move(kArrowLeft, kTaskBox.top());
    // QRect::bottom() is the last row inside the box, so 1 is added: for the task box that is 256
    // + 1, and an arrow 24 pixels high starts at 233 and ends level with the box.
    btn_dn->move(kArrowLeft, kTaskBox.bottom() + 1 - btn_dn->height());
    // Lays the task out again for the form being shown and decides anew whether the down arrow is
    // needed.
    refreshTask();
    Memo1->setFocus();
}

void TOtwarteForm::FormClose() {
    img_picture->Clear();
}

bool TOtwarteForm::FormShortCut(QKeyEvent* key) {
    // Escape closes through the same handler as the close button, so anything added to closing
    // belongs there.
    if (key->key() == Qt::Key_Escape) {
        btn_exitClick();
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        ShowHelpPage(G.ProgramDir + kHelpPage);
        return true;
    }
    return false;
}

void TOtwarteForm::btn_exitClick() {
    Close();
}

// ---- The answer -------------------------------------------------------------------------------

void TOtwarteForm::Memo1Change() {
    if (m_restoring) return;
    // Runs on every change of the text. SaveDraft returns a message for the first failure only, so
    // a disk that cannot be written does not bring up a box at each key press.
    const QString failure = State.SaveDraft(Memo1->toPlainText());
    if (!failure.isEmpty()) ShowPlainMessage(failure);
}

void TOtwarteForm::btn_okClick() {
    // The French edition's learner writes French: the answer goes in that edition's code page.
    const std::string answer = ForeignBytes(Memo1->toPlainText());
    // The learner's stored name and the answer go out as one line, with the line ends replaced by
    // a break word.
    const std::string line =
        TOtwarteState::AnswerLine(Lesson.CurrentStoredName, TOtwarteState::AnswerLines(answer));
    if (G.RunMode != kNetworkMode) {
        // Local work has no class server to send to; the draft keeps the answer.
        ShowPlainMessage(
            SendFailureText(QString::fromUtf8("brak serwera klasy — program pracuje lokalnie")));
        return;
    }
    // The form may be destroyed before the send returns. The guard is tested first thing
    // afterwards, since touching State or any other member of a deleted form would be undefined
    // behaviour.
    const QPointer<TOtwarteForm> alive(this);
    // Taken before sending, so it can be compared with the draft file in use when the reply
    // arrives.
    const std::string draft = State.DraftFile();
    const TCommandOutcome outcome = ClassroomClient.SendOpenAnswer(State.Identifier(), line);
    if (!alive) return;
    // Another exercise may have opened meanwhile: only this answer's draft goes.
    if (outcome.Ok && State.DraftFile() == draft) State.DropDraft();
    if (!outcome.Message.isEmpty()) {
        QString message = outcome.Message;
        // The message may hold carriage returns as line ends; they become the line feeds that Qt
        // breaks lines at.
        message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        ShowPlainMessage(message);
    }
}
