/*
 * Builds and runs the main menu, an 800 by 600 form, and keeps the flag that tells the rest of the
 * program that it is ending. The constructor creates the controls once; each showing then reloads
 * the language's pictures and fits the modules to the run mode. Module buttons reach their screens
 * through std::function members, which may be filled in after construction. Closing goes through
 * FormCloseQuery, which asks first and, in network mode, may change the learner and keep the menu
 * open.
 */
#include "app/main_menu.h"

#include "app/network_mode.h"
#include "base/globals.h"
#include "base/installation.h"
#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/animate.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/media_window.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "users/local_login.h"
#include "users/network_windows.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPainter>
#include <QSettings>
#include <QUrl>
#include <cstdio>

namespace {
// Set by EndApplication and cleared only by ResetApplicationEnding, so it stays true after the
// event loop has ended.
bool g_ending = false;
}

// The flag is set before the loop is told to stop, so code that runs in between already sees it.
// The call returns to its caller, whose remaining lines still run.
void EndApplication() {
    g_ending = true;
    // Ends the event loop directly: quit() would first try to close every window again.
    QCoreApplication::exit(0);
}

bool ApplicationEnding() {
    return g_ending;
}

void ResetApplicationEnding() {
    g_ending = false;
}

namespace {

// The repetition marker: a small orange disc with a white exclamation mark.
QImage repetitionMarker() {
    QImage picture(14, 14, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before anything is drawn on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 40, 0), 1));
    painter.setBrush(QColor(255, 140, 0));
    // The half-pixel inset keeps the outline inside the picture: a pen 1 wide around a circle from
    // 0.5 to 13.5 covers 0 to 14, the full width and no more.
    painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(QPointF(7, 3), QPointF(7, 8));
    painter.drawPoint(QPointF(7, 11));
    return picture;
}

} // namespace

// Windows.Form5 must exist before this form is made, because the buttons take their bitmaps from
// its image list. The folders are found first, since paths built further down start with
// G.ProgramDir.
TMainForm::TMainForm(const std::string& programDir, QWidget* parent) : TForm(800, 600, parent) {
    Windows.MainForm = this;
    FindFolders(programDir, [](const QString& warning) {
        std::fprintf(stderr, "vandorel: %s\n", warning.toUtf8().constData());
        ShowPlainWarning(warning);
    });
    ChooseDataDir();
    setWindowTitle(FromCp1250(G.WindowCaption));

    img_tlo = new TImage(this);
    img_tlo->setGeometry(0, 0, 800, 600);

    rol_subjects = captionImage(601, 560);
    rol_video = captionImage(601, 560);
    rol_sentences = captionImage(601, 560);
    rol_records = captionImage(601, 560);
    rol_conversations = captionImage(601, 560);
    rol_results = captionImage(601, 560);
    rol_powtorki = captionImage(600, 560);

    // The modules have no hints: a screen reader says the captions their pictures show.
    m_subj = moduleButton(22, 13, 493, rol_subjects, &TMainForm::OpenTexts);
    SetSpokenName(m_subj, "Teksty", "Texts");
    m_video = moduleButton(23, 105, 493, rol_video, &TMainForm::OpenFilms);
    SetSpokenName(m_video, "Filmy", "Films");
    m_sent = moduleButton(24, 189, 493, rol_sentences, &TMainForm::OpenSentences);
    SetSpokenName(m_sent, "Zdania", "Sentences");
    m_rec = moduleButton(25, 273, 493, rol_records, &TMainForm::OpenRecordings);
    SetSpokenName(m_rec, "Nagrania", "Recordings");
    m_conv = moduleButton(26, 358, 493, rol_conversations, &TMainForm::OpenConversations);
    SetSpokenName(m_conv, "Konwersacje", "Conversations");
    m_results = moduleButton(52, 443, 498, rol_results, &TMainForm::OpenResults);
    SetSpokenName(m_results, "Wyniki", "Results");
    l_powtorki = moduleButton(46, 522, 496, rol_powtorki, &TMainForm::OpenRepetitions);
    SetSpokenName(l_powtorki, "Powtórki", "Repetitions");

    img_powt = new TImage(this);
    img_powt->move(586, 496);
    img_powt->AutoSize = true;
    img_powt->SetPicture(repetitionMarker());
    SetSpokenName(img_powt, "Są powtórki na dziś", "Repetitions are due today");
    // Hidden until Timer2 first fires; ShowModulesOfMode decides whether it runs.
    img_powt->hide();

    lbl_exit = new TTransparentButton(this);
    lbl_exit->move(775, 0);
    lbl_exit->SetImageList(&Windows.Form5->MyImageList1);
    lbl_exit->SetBitmapNormal(43);
    lbl_exit->OnClick = [this] { Close(); };
    SetSpokenName(lbl_exit, 90); // the interface text of the close hint

    lbl_autorzy =
        textArea(532, 12, 229, 101, [] { ShowHelpPage(G.ProgramDir + "\\Htm_r\\h_dormo.html"); });
    lbl_serwisy = textArea(92, 580, 117, 21, [] { lbl_serwisyClick(); });
    lbl_pomoc =
        textArea(252, 580, 49, 21, [] { ShowHelpPage(G.ProgramDir + "Htm_r\\h_index.html"); });
    lbl_opcje = textArea(344, 580, 61, 21, [this] {
        if (OpenOptions)
            OpenOptions();
        else
            ShowNotAvailable();
    });
    // Their words are drawn in the background picture.
    SetSpokenName(lbl_autorzy, "O kursie i autorach", "About the course");
    SetSpokenName(lbl_serwisy, "Nasze serwisy", "Our websites");
    SetSpokenName(lbl_pomoc, "Pomoc", "Help");
    SetSpokenName(lbl_opcje, "Opcje", "Options");

    Kropka = new TAnimate(this);
    Kropka->setGeometry(536, 575, 59, 8);
    Kropka->SetFileName(G.ProgramDir + "gfx_r\\kropka.avi");
    Kropka->hide();

    // One tick toggles the marker, so a full blink takes two ticks, 1.5 seconds. The timer is only
    // set up here, not started.
    Timer2.setInterval(750);
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

// The global pointer is cleared only if it still points here, so destroying an older form does not
// wipe out a newer one's entry.
TMainForm::~TMainForm() {
    if (Windows.MainForm == this) Windows.MainForm = nullptr;
}

// Takes a pointer to the member, not a copy of the function, so the hook is looked up at the
// moment of the click. An action assigned or replaced after construction therefore works without
// rebuilding the button.
TTransparentButton* TMainForm::moduleButton(int bitmap, int left, int top, TImage* caption,
                                            std::function<void()> TMainForm::*action) {
    auto* button = new TTransparentButton(this);
    button->move(left, top);
    button->SetImageList(&Windows.Form5->MyImageList1);
    button->SetBitmapNormal(bitmap);
    // FormShow and CaptionOf rely on this list to pair a button with its caption.
    m_captions.emplace_back(button, caption);
    button->OnMouseEnter = [this, caption] { moduleEnter(caption); };
    button->OnMouseLeave = [this, caption] { moduleLeave(caption); };
    // A module whose screen is not there yet says so and leaves the learner in the menu.
    button->OnClick = [this, action] {
        if (this->*action)
            (this->*action)();
        else
            ShowNotAvailable();
    };
    return button;
}

TMLabel* TMainForm::textArea(int left, int top, int width, int height,
                             std::function<void()> action) {
    auto* area = new TMLabel(this);
    area->setGeometry(left, top, width, height);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->setCursor(Qt::PointingHandCursor);
    area->OnClick = std::move(action);
    return area;
}

TImage* TMainForm::captionImage(int left, int top) {
    auto* caption = new TImage(this);
    caption->move(left, top);
    caption->AutoSize = true;
    caption->hide();
    return caption;
}

// Gives nullptr for a button that moduleButton did not make, such as lbl_exit.
TImage* TMainForm::CaptionOf(TTransparentButton* module) const {
    for (const auto& [button, caption] : m_captions)
        if (button == module) return caption;
    return nullptr;
}

// Reads the address from the settings on each call, so a changed value is used at the next click.
// The default applies only when the key is absent.
QString TMainForm::WebSiteAddress() {
    return QSettings(QStringLiteral("Vandorel"), QStringLiteral("Vandorel"))
        .value(QStringLiteral("website"), QStringLiteral("https://vandorel.example/"))
        .toString();
}

void TMainForm::lbl_serwisyClick() {
    const QString address = WebSiteAddress();
    if (QDesktopServices::openUrl(QUrl(address))) return;
    // Without a browser (or with nothing to open web pages) the learner hears why.
    ShowMessage(ToCp1250(
        QString::fromUtf8("Nie można otworzyć strony %1: na tym komputerze nie ma przeglądarki "
                          "internetowej, która by ją pokazała.")
            .arg(address)));
}

void TMainForm::LoadLanguagePictures() {
    const std::string folder = G.ProgramDir + G.LangDir + "gfx_r\\";
    const std::pair<TImage*, const char*> pictures[] = {
        {img_tlo, "Main_rozum.bmp"},    {rol_subjects, "m_subjects.bmp"},
        {rol_video, "m_video.bmp"},     {rol_sentences, "m_sentences.bmp"},
        {rol_records, "m_records.bmp"}, {rol_conversations, "m_conversations.bmp"},
        {rol_results, "m_results.bmp"}, {rol_powtorki, "m_powtorki.bmp"},
    };
    for (const auto& [image, name] : pictures)
        if (!image->LoadFromFile(folder + name))
            throw FileError(folder + name, 0, "cannot read the picture");
}

void TMainForm::FormShow() {
    setWindowTitle(FromCp1250(G.WindowCaption));
    CenterOnScreen();
    // Loaded on each showing rather than in the constructor, so a change of G.LangDir takes effect
    // when the menu is next shown.
    LoadLanguagePictures();
    for (const auto& [button, caption] : m_captions)
        caption->hide();

    ShowModulesOfMode();
    // The sound starts once the menu is on the screen: opening it waits for the file, and
    // the menu must not wait unshown meanwhile.
    if (PlayOpeningSound)
        QTimer::singleShot(0, this, [this] {
            // Checked again because the menu may have been hidden, or the hook emptied, before the
            // event loop got here.
            if (isVisible() && PlayOpeningSound) PlayOpeningSound();
        });
}

// Network mode leaves only the texts module, m_subj, visible. It is called on showing and again
// after a log-out, since the next learner may work in the other mode.
void TMainForm::ShowModulesOfMode() {
    const bool local = G.RunMode != kNetworkMode;
    for (TTransparentButton* module : {m_video, m_sent, m_rec, m_conv, m_results, l_powtorki})
        module->setVisible(local);
    img_powt->hide();
    // RepetitionDue is asked only in local mode and only if set. The marker was just hidden, so it
    // first appears one interval, 750 ms, after the start.
    if (local && RepetitionDue && RepetitionDue()) {
        Timer2.start();
    } else {
        Timer2.stop();
    }
}

// Stopping the timer comes with hiding the marker, as a later tick would show it again.
void TMainForm::StopRepetitionMarker() {
    Timer2.stop();
    img_powt->hide();
}

void TMainForm::SetAnimation(bool on) {
    Kropka->setVisible(on);
    Kropka->SetActive(on);
}

// The caption is raised because the caption pictures share nearly the same place, and a control
// made later would otherwise cover it.
void TMainForm::moduleEnter(TImage* caption) {
    caption->show();
    caption->raise();
    Kropka->show();
    Kropka->SetActive(true);
}

void TMainForm::moduleLeave(TImage* caption) {
    caption->hide();
    Kropka->SetActive(false);
    Kropka->hide();
}

// Flips the current state, so whoever stops the timer must also hide the marker if it should not
// stay visible.
void TMainForm::Timer2Timer() {
    img_powt->setVisible(!img_powt->isVisible());
}

void TMainForm::FormActivate() {
    // Back in the main menu, the media window of the screen left behind goes away.
    if (Windows.MultimediaForm) Windows.MultimediaForm->hide();
}

// Returns true only for F1, which marks the key as handled; other keys are left to their usual
// handling.
bool TMainForm::FormShortCut(QKeyEvent* key) {
    if (key->key() != Qt::Key_F1) return false;
    ShowHelpPage(G.ProgramDir + "\\Htm_r\\h_index.html");
    return true;
}

// True lets the window close and false keeps the menu. In local mode, EndApplication is called
// only after the learner has confirmed.
bool TMainForm::FormCloseQuery() {
    Timer2.stop();
    if (G.RunMode == kNetworkMode) return networkClose();
    // Cleared first, so that a yes from an earlier showing cannot count as the answer to this one.
    Windows.Form24->ExitAnswer = false;
    Windows.Form24->ShowModal();
    if (!Windows.Form24->ExitAnswer) return false;
    EndApplication();
    return true;
}

// Tag carries the answer: 0 stays in the menu, 1 ends the program, and any other value logs the
// learner out.
bool TMainForm::networkClose() {
    TNetKoniecForm& question = *Windows.NetKoniecForm;
    question.Tag = 0;
    question.ShowModal();
    if (question.Tag == 0) return false;
    if (question.Tag == 1) {
        EndApplication();
        return true;
    }
    // A log-out: the next learner logs in to the server, or works locally; the menu stays.
    // Nothing is sent to the server and nothing is deleted.
    TNetworkLoginEnd end = RunNetworkLoginWindow();
    if (end == TNetworkLoginEnd::LocalWork) {
        Windows.Form9->EndProgram = false;
        Windows.Form9->ShowModal();
        // Leaving the local login without a learner folder counts as ending the program, since the
        // menu would have no learner to work for.
        if (Windows.Form9->EndProgram || G.LearnerDir.empty()) end = TNetworkLoginEnd::EndProgram;
    }
    if (end == TNetworkLoginEnd::EndProgram) {
        EndApplication();
        return true;
    }
    // The login may have changed G.RunMode, so the visible modules and the marker are worked out
    // anew. False then keeps the window open for the new learner.
    ShowModulesOfMode();
    return false;
}
