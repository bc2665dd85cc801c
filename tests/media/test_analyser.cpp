/*
 * Drives the voice analyser window through opening, recording, playing, dragging and closing, with
 * fake sound hardware behind it. Each test hands its steps to whileOpen, which runs them from a
 * timer while the window is modal and closes it afterwards. The steps act through mouse and key
 * events or direct handler calls, then check the controls and the shared player. Tests that expect
 * a message create a LearnerMessages first, which closes the message and keeps its text.
 */
#include "controls/image.h"
#include "controls/small_controls.h"
#include "controls/transparent_button.h"
#include "media/media_controls.h"
#include "media/media_pictures.h"
#include "media/voice_analyser_window.h"
#include "media/waveform_view.h"
#include "media_screen_fixture.h"
#include "support/accessible_walk.h"
#include "support/printers.h"

#include <QMouseEvent>
#include <QTest>
#include <functional>

namespace {

class Analyser : public MediaScreenTest {
protected:
    // The base set-up must come first: it provides the course folder, the globals, the button
    // pictures and the shared player before the form is built. The model is 1500 ms long, which is
    // 33075 samples or 66150 bytes.
    void SetUp() override {
        MediaScreenTest::SetUp();
        course.writePicture("Lang_r/0/Gfx_r/mowa.bmp", 523, 379, QColor(0xF4, 0xF1, 0xEA));
        model = toneFile("cd/bsgram/a01_01.wav", 1500);
        form = std::make_unique<TWavWievForm>();
    }
    // The form goes before the base takes away the holder and player it was built alongside.
    void TearDown() override {
        form.reset();
        MediaScreenTest::TearDown();
    }
    // Opens the analyser on the model and runs the steps while it is shown, then closes it.
    void whileOpen(const std::string& file, const std::function<void()>& steps) {
        bool ran = false;
        auto* poll = new QTimer();
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            // Waits until the form itself is the active modal widget, so a message standing over
            // it during opening holds the steps back until it is closed.
            if (!form->isVisible() || QApplication::activeModalWidget() != form.get()) return;
            // The timer stops before the steps because they may process events themselves, and
            // another tick would then start them a second time. It has no parent, so it also has
            // to arrange its own deletion.
            poll->stop();
            poll->deleteLater();
            steps();
            ran = true;
            form->Close();
        });
        poll->start(5);
        form->Open(file);
        // Checked straight after Open returns, which relies on Open blocking until the form is
        // closed.
        EXPECT_TRUE(ran);
    }
    void record(int ms) {
        // The length is set before the press because the fake capture supplies a tone of this
        // length; the time between press and release plays no part.
        capture->LengthMs = ms;
        QTest::mousePress(form->btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(form->btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
    }
    static bool hasBlue(const QImage& picture) {
        // Only pure blue counts, so a blended or differently shaded pixel is not taken for a
        // waveform.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == qRgb(0, 0, 255)) return true;
        return false;
    }
    std::string model;
    std::unique_ptr<TWavWievForm> form;
};

} // namespace

TEST_F(Analyser, OpensOnTheModelWithTheLearnersPartHidden) {
    // The learner's recording goes where the program writes: here the course folder.
    EXPECT_EQ(form->RecordingFile(), course.dir() + "temp1.wav");
    whileOpen(model, [&] {
        EXPECT_EQ(form->size(), QSize(523, 379));
        EXPECT_EQ(form->Wiev1->geometry(), QRect(12, 60, 420, 128));
        // Both views end at x = 12 + 420 = 432, so the limit of 446 checked below for the buttons
        // leaves 14 pixels between them.
        EXPECT_EQ(form->Wiev2->geometry(), QRect(12, 224, 420, 128));
        EXPECT_EQ(form->lbl_drag->geometry(), QRect(0, 0, 205, 37));
        EXPECT_TRUE(form->Wiev1->isVisible());
        EXPECT_TRUE(hasBlue(form->Wiev1->Picture())) << "the model's waveform is drawn";
        EXPECT_EQ(form->Wiev1->Szer_Wykresu, 600);
        EXPECT_EQ(form->Wiev1->YScale, 50);
        EXPECT_FALSE(form->Wiev1->Krzywa());
        EXPECT_FALSE(form->Wiev2->Krzywa());
        EXPECT_FALSE(form->Wiev2->isVisible());
        EXPECT_FALSE(form->btn_odtworz->isVisible());
        EXPECT_FALSE(form->FOM_Cb2->isVisible());
        EXPECT_TRUE(form->FOM_Cb1->isVisible());
        EXPECT_FALSE(form->FOM_Cb1->Aktywny());
        EXPECT_EQ(form->FOM_Cb1->toolTip(), "Tekst 129");
        EXPECT_EQ(form->btn_oryginal->toolTip(), "Tekst 130");
        EXPECT_EQ(form->btn_odtworz->toolTip(), "Tekst 131");
        EXPECT_EQ(form->btn_nagraj->toolTip(), "Tekst 132");
        EXPECT_EQ(form->btn_oryginal->BitmapNormal(), 53);
        EXPECT_EQ(form->btn_odtworz->BitmapNormal(), 54);
        EXPECT_EQ(form->btn_exit->BitmapNormal(), 43);
        EXPECT_FALSE(form->Img_tlo->Picture().isNull());
        EXPECT_EQ(form->btn_nagraj->Picture(), MicrophonePicture(1));
        for (QWidget* button : std::initializer_list<QWidget*>{form->btn_oryginal, form->btn_nagraj,
                                                               form->btn_odtworz, form->btn_exit})
            EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        // Every control lies within the window and the buttons right of the views.
        for (QWidget* button :
             std::initializer_list<QWidget*>{form->btn_oryginal, form->btn_nagraj,
                                             form->btn_odtworz, form->FOM_Cb1, form->FOM_Cb2})
            EXPECT_GE(button->x(), 446);
    });
    // This has to stand outside the steps, since whileOpen closes the form only after they have
    // finished.
    EXPECT_TRUE(form->Img_tlo->Picture().isNull()) << "the background is released on closing";
}

TEST_F(Analyser, ARecordingOf150MsIsRefusedAndOneOf200MsIsShownAndPlayed) {
    // It must exist before the recording is made: its timer closes the refusal message, and the
    // checks after record(150) already read the text it kept.
    LearnerMessages messages;
    whileOpen(model, [&] {
        // The two lengths bracket the shortest accepted recording: 150 ms falls below it and 200
        // ms does not. The refused attempt comes first, so the learner's view is still hidden from
        // the opening.
        record(150);
        EXPECT_EQ(messages.texts, QStringList{"Tekst 81"});
        EXPECT_FALSE(form->Recorded());
        EXPECT_FALSE(form->Wiev2->isVisible());
        EXPECT_FALSE(form->btn_odtworz->isVisible());

        // Emptied so that the next check sees only messages from the second recording.
        messages.texts.clear();
        record(200);
        EXPECT_TRUE(messages.texts.isEmpty());
        EXPECT_TRUE(form->Recorded());
        EXPECT_TRUE(form->btn_odtworz->isVisible());
        EXPECT_TRUE(form->FOM_Cb2->isVisible());
        EXPECT_TRUE(form->Wiev2->isVisible());
        EXPECT_TRUE(hasBlue(form->Wiev2->Picture()));
        EXPECT_EQ(shared().FileName, form->RecordingFile());
        // No play button was pressed: an accepted recording starts playing by itself on the shared
        // player.
        EXPECT_EQ(shared().Mode(), TMPMode::Playing);
        EXPECT_EQ(shared().Length(), 200);
        EXPECT_TRUE(course.exists("temp1.Wav"));
    });
}

TEST_F(Analyser, TheMicrophoneShowsItsThreeLooks) {
    whileOpen(model, [&] {
        capture->LengthMs = 500;
        // Press and release are sent separately, with checks between them, because recording lasts
        // only while the button is held. Picture 3 belongs to recording, 1 to rest and 2 to the
        // pointer being over the button.
        QTest::mousePress(form->btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(form->btn_nagraj->Picture(), MicrophonePicture(3));
        EXPECT_TRUE(NamedFileRecorder().Recording());
        QTest::mouseRelease(form->btn_nagraj, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(form->btn_nagraj->Picture(), MicrophonePicture(1));
        EXPECT_FALSE(NamedFileRecorder().Recording());
        // Enter and leave are sent by hand, so the result does not depend on where the real
        // pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(form->btn_nagraj, &enter);
        EXPECT_EQ(form->btn_nagraj->Picture(), MicrophonePicture(2));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form->btn_nagraj, &leave);
        EXPECT_EQ(form->btn_nagraj->Picture(), MicrophonePicture(1));
    });
}

TEST_F(Analyser, EachCheckBoxSwitchesTheCurveOfItsOwnView) {
    whileOpen(model, [&] {
        record(600);
        // A failed ASSERT leaves only this lambda; whileOpen goes on and still closes the form.
        ASSERT_TRUE(form->Recorded());
        QTest::mouseClick(form->FOM_Cb2, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(form->FOM_Cb2->Aktywny());
        EXPECT_TRUE(form->Wiev2->Krzywa());
        EXPECT_FALSE(form->Wiev1->Krzywa());
        EXPECT_FALSE(form->FOM_Cb1->Aktywny());
        QTest::mouseClick(form->FOM_Cb1, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(form->Wiev1->Krzywa());
        // Switching the second curve off while the first is on shows that the views share no
        // setting in either direction.
        QTest::mouseClick(form->FOM_Cb2, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(form->Wiev2->Krzywa());
        EXPECT_TRUE(form->Wiev1->Krzywa());
    });
}

TEST_F(Analyser, OpeningAgainHidesTheLearnersViewUntilANewRecording) {
    whileOpen(model, [&] {
        record(500);
        ASSERT_TRUE(form->Wiev2->isVisible());
    });
    // The same form object is opened again, so whatever the first recording left in it must have
    // been reset by now.
    whileOpen(model, [&] {
        EXPECT_FALSE(form->Recorded());
        EXPECT_FALSE(form->Wiev2->isVisible());
        EXPECT_FALSE(form->btn_odtworz->isVisible());
        EXPECT_FALSE(form->FOM_Cb2->isVisible());
        // The handler is called directly because the button is hidden, which tests the handler's
        // own guard.
        form->btn_odtworzClick();
        EXPECT_FALSE(form->Wiev2->isVisible()) << "nothing to play before a new recording";
    });
}

TEST_F(Analyser, TheButtonsPlayTheModelAndTheRecordingOnTheSharedPlayer) {
    whileOpen(model, [&] {
        QTest::mouseClick(form->btn_oryginal, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(shared().FileName, model);
        EXPECT_EQ(shared().Mode(), TMPMode::Playing);
        record(400);
        // Accepting a recording already starts its playback, so the player is stopped first;
        // otherwise the checks below would pass even if the click did nothing.
        shared().Stop();
        QTest::mouseClick(form->btn_odtworz, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(shared().FileName, form->RecordingFile());
        EXPECT_EQ(shared().Mode(), TMPMode::Playing);
    });
    EXPECT_FALSE(shared().IsOpen()) << "closing the window stops and closes the shared player";
}

TEST_F(Analyser, F1OpensTheAnalysersHelpPage) {
    std::string page;
    // The page name is caught by this callback, so the test needs no help window; it is set before
    // the form opens and the key is pressed.
    form->OpenHelp = [&](const std::string& p) { page = p; };
    whileOpen(model, [&] { QTest::keyClick(form.get(), Qt::Key_F1); });
    EXPECT_EQ(page, "Htm_r\\h_ana.html");
}

TEST_F(Analyser, WithoutAMicrophoneTheLearnerIsToldAndNothingOlderIsShown) {
    // An older recording lies in the folder: it must not pass for this one.
    course.writeBytes("temp1.wav", WavBytes(1, 16, 2, 44100, std::string(44100, '\0')));
    // The older file holds 44100 bytes, one second at 22050 Hz, well above the 200 ms accepted
    // elsewhere. Its length alone would therefore not keep it from being shown.
    capture->NoDevice = true;
    LearnerMessages messages;
    whileOpen(model, [&] {
        record(0);
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(kNoInputDeviceMessage)});
        EXPECT_FALSE(form->Recorded());
        EXPECT_FALSE(form->Wiev2->isVisible());
        EXPECT_FALSE(form->btn_odtworz->isVisible());
    });
}

TEST_F(Analyser, AModelThatCannotBeReadLeavesTheUpperViewEmpty) {
    // Three 16-bit channels make blocks of 6 bytes, so the 600 bytes are 100 whole blocks and the
    // channel count is what gets refused.
    course.writeBytes("cd/bsgram/bad.wav", WavBytes(3, 16, 6, 600, std::string(600, '\0')));
    LearnerMessages messages;
    // Opening on a good model first leaves a waveform in the upper view, so the second opening
    // must clear it and not merely fail to draw.
    whileOpen(model, [] {});
    whileOpen(course.dir() + "cd/bsgram/bad.wav",
              [&] { EXPECT_FALSE(hasBlue(form->Wiev1->Picture())); });
    // An ASSERT because the next line indexes the list. Exactly one message also means that the
    // good model opened without any.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(
        QString::fromUtf8("Próbka posiada niedozwoloną liczbę kanałów!")));
}

TEST_F(Analyser, DraggingTheTitleStripMovesTheWindow) {
    whileOpen(model, [&] {
        const QPoint start = form->pos();
        QWidget* strip = form->lbl_drag;
        auto send = [&](QEvent::Type type, QPoint local, Qt::MouseButton button,
                        Qt::MouseButtons buttons) {
            // The global position is worked out anew at each call, since the strip moves along
            // with the window.
            QMouseEvent event(type, QPointF(local), QPointF(strip->mapToGlobal(local)), button,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(strip, &event);
        };
        send(QEvent::MouseButtonPress, QPoint(20, 10), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(5, 40), Qt::NoButton, Qt::LeftButton);
        // The pointer goes from (20, 10) to (5, 40) within the strip, a step of (-15, 30), and the
        // window must follow by the same amount.
        EXPECT_EQ(form->pos(), start + QPoint(-15, 30));
        // The window has moved by now, so local (20, 10) is the same screen point as the move
        // before it, and the release adds no further movement.
        send(QEvent::MouseButtonRelease, QPoint(20, 10), Qt::LeftButton, Qt::NoButton);
    });
}

TEST_F(Analyser, AScreenReaderReadsTheWaveformsAndTheControlsBeforeAndAfterARecording) {
    whileOpen(model, [&] {
        // The walk is a snapshot of the window at this moment, so it is taken again after the
        // recording has brought up the lower view and its controls.
        auto walk = accessible_walk::Walk(form.get());
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : {"Wykres nagrania wzorcowego", "Tekst 129", "Tekst 130",
                                 "Tekst 132", "Pasek okna: przeciągnij, by przesunąć okno"})
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
        EXPECT_FALSE(walk.Named.contains("Wykres twojego nagrania")) << "hidden until recorded";
        QAccessibleInterface* wave = QAccessible::queryAccessibleInterface(form->Wiev1);
        EXPECT_FALSE(accessible_walk::IsDecoration(wave)) << "the picture is the recording";

        // 200 ms is long enough to be accepted, which is what makes the learner's waveform and its
        // play button appear.
        record(200);
        walk = accessible_walk::Walk(form.get());
        EXPECT_TRUE(walk.Unnamed.isEmpty()) << accessible_walk::Report(walk);
        for (const char* name : {"Wykres twojego nagrania", "Tekst 131"})
            EXPECT_TRUE(walk.Named.contains(QString::fromUtf8(name)))
                << name << "\n"
                << accessible_walk::Report(walk);
    });
}
