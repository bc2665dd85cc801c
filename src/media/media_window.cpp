/*
 * Runs one window that serves as film player, compact recording player and picture viewer. Open
 * loads the file into mp1 or img, then layOut arranges one shared set of widgets for the kind; a
 * film starts at once, while a recording waits for a press. The buttons, bar and marks drive mp1,
 * and Timer1 moves the knob to match its position. Hiding the window from the program releases the
 * player, whether or not the close button was used.
 */
#include "media/media_window.h"

#include "base/windows.h"
#include "controls/accessibility.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "controls/transparent_button.h"
#include "media/media_controls.h"
#include "media/media_messages.h"
#include "media/media_pictures.h"
#include "media/video_panel.h"
#include "platform/paths.h"
#include "platform/rounding.h"

#include <QHideEvent>
#include <QKeyEvent>

namespace {

constexpr int kFilmWidth = 336;
constexpr int kFilmHeight = 344;
constexpr int kFilmBottomHeight = 36;
constexpr int kRecordingHeight = 33;
constexpr int kBarHeight = 5;
constexpr int kKnobWidth = 8;
constexpr int kTitleHeight = 18;

TTransparentButton* imageButton(QWidget* parent, int bitmap) {
    auto* button = new TTransparentButton(parent);
    // The list is looked up once, when the button is made, so Form5 has to exist by then for the
    // button to get its images.
    button->SetImageList(Windows.Form5 ? &Windows.Form5->MyImageList1 : nullptr);
    button->SetBitmapNormal(bitmap);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TMultimediaForm::TMultimediaForm(QWidget* parent) : TForm(kFilmWidth, kFilmHeight, parent) {
    Windows.MultimediaForm = this;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xE9, 0xE4, 0xD8));
    setPalette(palette);

    img_video_dol = new TImage(this);
    img_video_dol->SetPicture(MediaBottomPicture(kFilmWidth, kFilmBottomHeight));
    img_audio_dol = new TImage(this);
    img_audio_dol->SetPicture(MediaBottomPicture(200, kRecordingHeight));
    img_audio_dol_big = new TImage(this);
    img_audio_dol_big->SetPicture(MediaBottomPicture(290, kRecordingHeight));
    // These three only store frame pictures; layOut copies the fitting one into Image1, and they
    // stay hidden themselves.
    for (TImage* holder : {img_video_dol, img_audio_dol, img_audio_dol_big})
        holder->hide();

    Image1 = new TImage(this);
    img_up = new TImage(this);
    Panel1 = new TVideoPanel(this);
    img = new TImage(this);
    Label1 = new TMediaDragStrip(this);
    btn_zamknij = new TImage(this);
    btn_zamknij->SetPicture(MediaClosePicture());
    btn_zamknij->resize(18, 18);
    btn_zamknij->setCursor(Qt::PointingHandCursor);
    btn_zamknij->OnClick = [this] { btn_zamknijClick(); };

    btn_play = imageButton(this, 2);
    btn_pause = imageButton(this, 6);
    btn_stop = imageButton(this, 3);
    btn_play->OnClick = [this] { btn_playClick(); };
    btn_pause->OnClick = [this] { btn_pauseClick(); };
    btn_stop->OnClick = [this] { btn_stopClick(); };
    SetSpokenName(btn_zamknij, 90); // the interface text of the close hint
    SetSpokenName(btn_play, "Odtwórz", "Play");
    SetSpokenName(btn_pause, "Pauza", "Pause");
    SetSpokenName(btn_stop, "Zatrzymaj", "Stop");
    for (int k = 0; k < 4; ++k) {
        mark[k] = imageButton(this, 18 + k);
        mark[k]->setProperty("tag", k + 1);
        // k is captured by value because the handler outlives the loop. For k = 2 the button has
        // image 20, tag 3, the letter C and calls markClick(3).
        mark[k]->OnClick = [this, k] { markClick(k + 1); };
        const QString letter(QChar('A' + k));
        SetSpokenName(mark[k], [letter] {
            return InInterfaceLanguage("Fragment", "Part") + QLatin1Char(' ') + letter;
        });
        mark[k]->hide();
    }

    shape1 = new TMediaShape(this);
    shape1->Fill = Qt::white;
    shape1->Edge = QColor(0x55, 0x55, 0x55);
    shape1->setCursor(Qt::PointingHandCursor);
    shape1->OnMouseDown = [this](int x) { shape1MouseDown(x); };
    sHAPE2 = new TMediaShape(this);
    sHAPE2->Fill = QColor(0x1F, 0x33, 0x52);
    sHAPE2->Edge = QColor(0x1F, 0x33, 0x52);
    // The knob lets presses through to the bar under it.
    sHAPE2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bar is read with the position played; the knob only shows it again.
    MarkAsProgress(shape1, [this] {
        const int length = mp1.Length();
        // The 100.0 keeps the product out of int, which would overflow at positions above about 21
        // million ms, some six hours.
        return length > 0 ? RoundHalfEven(100.0 * mp1.Position() / length) : 0;
    });
    SetSpokenName(shape1, "Postęp odtwarzania", "Playback position");
    SetSpokenRole(sHAPE2, QAccessible::Graphic);
    SetSpokenRole(Panel1, QAccessible::Animation);
    SetSpokenName(Panel1, "Film", "Film");

    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, &TMultimediaForm::Timer1Timer);
    // This has to come last: layOut uses the widgets and stored frame pictures made above.
    layOut(mkFilm);
}

TMultimediaForm::~TMultimediaForm() {
    // Another form may have registered itself since, and its pointer must survive this one's end.
    if (Windows.MultimediaForm == this) Windows.MultimediaForm = nullptr;
}

// Shows a file in the window. A file that is missing or cannot be loaded ends the call early,
// before layOut and show, so the window is neither rearranged nor brought up for it.
void TMultimediaForm::Open(int kind, const std::string& file) {
    // Marks: none at all when the second is missing.
    m_hasMarks = false;
    for (int k = 0; k < 4; ++k) {
        // Marks of 0, 4000, -1, -1 show A and B; 0, -1, 5000, 9000 show none. m_hasMarks has to be
        // settled before layOut, which picks the recording's width by it.
        const bool shown = Marks[1] != -1 && Marks[k] != -1;
        mark[k]->setVisible(shown);
        m_hasMarks = m_hasMarks || shown;
    }
    m_playing = false;
    Timer1.stop();

    if (kind == mkFilm || kind == mkRecording) {
        if (!PathExists(file)) {
            TellLearner(kind == mkFilm ? QStringLiteral("Tutaj będzie film")
                                       : QStringLiteral("Tutaj będzie nagranie"));
            return;
        }
        mp1.Close();
        // Only a film gets a display. The earlier file is closed first, so it is not still playing
        // when the display changes.
        mp1.SetDisplay(kind == mkFilm ? Panel1->Sink() : nullptr);
        Panel1->Clear();
        mp1.FileName = file;
        // This waits in an event loop, so clicks and timers are handled before it returns, and
        // another command to mp1 can cut the wait short.
        if (!mp1.Open()) {
            if (mp1.Abandoned()) return;
            TellLearner(QStringLiteral("Nie można odtworzyć pliku ") + ResolvePath(file) +
                        QStringLiteral(".\n") + mp1.LastError());
            return;
        }
    } else if (kind == mkPicture) {
        if (!PathExists(file)) {
            TellLearner(QStringLiteral("Tutaj bedzie obrazek!"));
            return;
        }
        // The picture must be loaded before layOut, which takes the window's size from it.
        if (!img->LoadFromFile(file)) {
            TellLearner(QStringLiteral("Nie można wczytać obrazka z pliku ") + ResolvePath(file) +
                        QStringLiteral("."));
            return;
        }
    }

    // The file name overrides the kind passed in, for the layout and for the start of playing:
    // mkRecording with a name holding .avi is laid out as a film. The match is case-sensitive.
    if (file.find(".avi") != std::string::npos) {
        kind = mkFilm;
    } else if (file.find(".wav") != std::string::npos) {
        kind = mkRecording;
    }
    if (kind != mkFilm && kind != mkRecording && kind != mkPicture) {
        TellLearner(QStringLiteral("brak typu!"));
        return;
    }
    layOut(kind);

    const QPoint corner = PlacedOver ? PlacedOver->pos() : QPoint(0, 0);
    // An offset of -1 stands for the default of 10. Over a window at (200, 100), offsets of -1 and
    // 40 give (210, 140).
    move(corner + QPoint(OffsetLeft == -1 ? 10 : OffsetLeft, OffsetTop == -1 ? 10 : OffsetTop));
    Windows.MediaWindowShown = true;
    show();
    raise();
    // m_kind is the kind layOut was given, after the file name had its say.
    if (m_kind == mkFilm) {
        mp1.Play();
        m_playing = true;
        Timer1.start();
    }
}

// Places the widgets for one kind and fixes the window's size. It can be called again for another
// kind, so visibility is set both ways for the widgets that differ, except the marks: Open shows
// them and only a picture hides them here.
void TMultimediaForm::layOut(int kind) {
    m_kind = kind;
    const bool film = kind == mkFilm;
    const bool recording = kind == mkRecording;
    const bool picture = kind == mkPicture;
    int width = kFilmWidth;
    int height = kFilmHeight;
    if (film) {
        Panel1->setGeometry(1, 20, kFilmWidth - 2, kFilmHeight - kFilmBottomHeight - 20);
        btn_play->move(8, 313);
        btn_stop->move(32, 313);
        btn_pause->move(56, 313);
        shape1->setGeometry(100, 322, 200, kBarHeight);
        sHAPE2->setGeometry(100, 322, kKnobWidth, kBarHeight);
        // The marks sit on the film's lower right corner, above the bottom frame.
        for (int k = 0; k < 4; ++k)
            mark[k]->move(230 + 24 * k, 284);
        Image1->SetPicture(img_video_dol->Picture());
        // The frame starts at 344 - 36 = 308, just where the film panel ends, and the buttons at
        // 313 lie on it.
        Image1->setGeometry(0, height - kFilmBottomHeight, width, kFilmBottomHeight);
        btn_zamknij->move(width - 21, 0);
    } else if (recording) {
        // The last mark starts at 190 + 24 * 3 = 262, beyond the narrow window's 200 pixels, hence
        // the wider one.
        width = m_hasMarks ? 290 : 200;
        height = kRecordingHeight;
        btn_play->move(8, 4);
        btn_stop->move(32, 4);
        btn_pause->move(56, 4);
        for (int k = 0; k < 4; ++k)
            mark[k]->move(190 + 24 * k, 4);
        shape1->setGeometry(86, 13, 100, kBarHeight);
        sHAPE2->setGeometry(86, 13, kKnobWidth, kBarHeight);
        Image1->SetPicture((m_hasMarks ? img_audio_dol_big : img_audio_dol)->Picture());
        Image1->setGeometry(0, 0, width, kRecordingHeight);
    } else if (picture) {
        const QSize size = img->Picture().size();
        img->setGeometry(4, 24, size.width(), size.height());
        // A 320 by 240 picture gives a window of 334 by 322, with the close button below the
        // picture at (313, 270).
        width = size.width() + 14;
        height = 24 + size.height() + 58;
        for (TTransparentButton* m : mark)
            m->hide();
        btn_zamknij->move(width - 21, size.height() + 30);
    }
    setFixedSize(width, height);

    Label1->setVisible(!recording);
    btn_zamknij->setVisible(!recording);
    img_up->setVisible(!recording);
    // Painted anew at each layout, since the width differs between kinds and pictures.
    img_up->SetPicture(MediaTopPicture(width));
    img_up->setGeometry(0, 0, width, 20);
    Image1->setVisible(!picture);
    Panel1->setVisible(film);
    img->setVisible(picture);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btn_play, btn_pause, btn_stop, shape1, sHAPE2})
        w->setVisible(!picture);
    // The strip stops 23 pixels short of the right edge, leaving the film's close button, at width
    // - 21, outside the drag area.
    Label1->setGeometry(0, 0, width - 23, kTitleHeight);

    // Stacking: frames at the back, the film, then the controls on top.
    Image1->lower();
    img_up->lower();
    Panel1->raise();
    img->raise();
    Label1->raise();
    // Each raise goes above the ones before, so the knob must follow the bar or it would be
    // hidden. The marks come last because on a film they lie over the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{btn_play, btn_pause, btn_stop, shape1, sHAPE2,
                                                      btn_zamknij})
        w->raise();
    for (TTransparentButton* m : mark)
        m->raise();
}

void TMultimediaForm::btn_playClick() {
    mp1.Play();
    m_playing = true;
    Timer1.start();
}

void TMultimediaForm::btn_pauseClick() {
    mp1.Pause();
    // Pause is a toggle, so only the mode read afterwards tells whether the knob should go on
    // moving.
    m_playing = mp1.Mode() != TMPMode::Paused;
    if (m_playing) {
        Timer1.start();
    } else {
        Timer1.stop();
    }
}

void TMultimediaForm::btn_stopClick() {
    mp1.Stop();
    // Stop leaves the position where it was, so going back to the start takes a seek of its own.
    // With the timer stopped, the knob must be moved here too.
    mp1.Seek(0);
    Timer1.stop();
    sHAPE2->move(shape1->x(), sHAPE2->y());
    m_playing = false;
}

void TMultimediaForm::shape1MouseDown(int x) {
    const int length = mp1.Length();
    // The knob's left edge can travel only the bar's width less its own: 100 - 8 = 92 pixels for a
    // recording, 200 - 8 = 192 for a film.
    const int travel = shape1->width() - sHAPE2->width();
    // Without a length there is nothing to seek in.
    if (length <= 0 || travel <= 0) return;
    // Whole milliseconds per pixel: a recording of 10000 ms gives 10000 / 92 = 108, so a press at
    // x = 50 seeks to 5400. Seek limits the result to the length.
    mp1.Seek(x * (length / travel));
    mp1.Play();
    m_playing = true;
    Timer1.start();
}

void TMultimediaForm::markClick(int k) {
    // Marks are numbered from 1 here, and this keeps the index k - 1 within 0 to 3.
    if (k < 1 || k > 4) return;
    mp1.Pause();
    mp1.Seek(Marks[k - 1]);
    mp1.Play();
    m_playing = true;
    Timer1.start();
}

void TMultimediaForm::Timer1Timer() {
    const int length = mp1.Length();
    const int travel = shape1->width() - sHAPE2->width();
    int left = shape1->x();
    // Halfway through a recording the knob is moved 0.5 * 92 = 46 pixels, to 86 + 46 = 132. While
    // the length is 0 it stays at the bar's left end.
    if (length > 0) left += RoundHalfEven(static_cast<double>(mp1.Position()) / length * travel);
    sHAPE2->move(left, sHAPE2->y());
}

void TMultimediaForm::btn_zamknijClick() {
    // hide() leads to hideEvent, which calls releasePlayer again; by then the player is closed, so
    // there is nothing left to stop. MediaWindowShown is cleared here and not in hideEvent.
    releasePlayer();
    Windows.MediaWindowShown = false;
    hide();
}

void TMultimediaForm::releasePlayer() {
    if (mp1.Mode() == TMPMode::Playing) mp1.Stop();
    if (mp1.IsOpen()) mp1.Close();
    // Detached after the close, so the player keeps no pointer to the panel's sink between files.
    mp1.SetDisplay(nullptr);
    m_playing = false;
    Timer1.stop();
}

bool TMultimediaForm::FormShortCut(QKeyEvent*) {
    // Every key is taken and ignored while the window is active.
    return true;
}

void TMultimediaForm::hideEvent(QHideEvent* event) {
    TForm::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
    // the file open and playing. Only a hide made by the program lets it go.
    if (!event->spontaneous()) {
        releasePlayer();
        Panel1->Clear();
    }
}
