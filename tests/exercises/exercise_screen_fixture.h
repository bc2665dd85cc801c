#pragma once
// A fixture course for the text-exercise screens: the interface (texts "Tekst n", button
// pictures), the side panel, tab and background pictures in colours a test can tell apart,
// a learner folder, the holder with the shared player, the message window, the media window
// and the multiple-choice and true/false screens. The sound hardware is a fake that keeps
// time. Each test writes the exercises of its text and opens it through the dispatcher.

#include "base/globals.h"
#include "base/installation.h"
#include "base/interface_texts.h"
#include "base/navigation.h"
#include "base/windows.h"
#include "controls/holder.h"
#include "controls/image.h"
#include "course/content.h"
#include "course/course.h"
#include "exercises/multiple_choice_screen.h"
#include "exercises/true_false_screen.h"
#include "lessons/dispatcher.h"
#include "media/fake_media.h"
#include "media/media_window.h"
#include "media/playback.h"
#include "media/wav_file.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"
#include "support/fixture_course.h"
#include "support/fixture_learner.h"
#include "support/modal_watcher.h"
#include "windows/help_hooks.h"
#include "windows/shell_windows.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace exercise_test {

// The text the tests' lessons belong to, and its results key.
constexpr int kText = 7;
inline const std::string kKey = "tek_7";

// Colours of the fixture's pictures.
inline const QColor kPanelColour(10, 20, 120);
inline const QColor kTabColour(30, 140, 60);
inline const QColor kCurrentTabColour(220, 120, 20);
inline const QColor kBackgroundColour(235, 235, 225);

// An exercise record of the test text: header, body "code#content", parameters.
inline TCwiczenie Exercise(const std::string& code, const std::string& content,
                           const std::string& picture = "pic") {
    TCwiczenie e;
    e.TextField = std::to_string(kText);
    e.Picture = picture;
    e.Instruction2 = "Instruction two";
    e.Instruction0 = "Polecenie";
    e.Instruction1 = "Instruction";
    e.Header = "ST#" + e.TextField + "#" + picture + "#" + e.Instruction2 + "#" + e.Instruction0 +
               "#" + e.Instruction1 + "#";
    e.Code = code;
    e.Body = code + "#" + content;
    return e;
}

// A multiple-choice content of n questions "Question k" with the answers "right k" (marked)
// and "wrong k a", "wrong k b".
inline std::string Questions(int n) {
    std::string content;
    for (int k = 1; k <= n; ++k) {
        const std::string s = std::to_string(k);
        content += "Question " + s + "=wrong " + s + " a=T_right " + s + "=wrong " + s + " b#";
    }
    return content;
}

// Course text is Windows-1250.
inline std::string Cp1250(const char* utf8) {
    return ToCp1250(QString::fromUtf8(utf8));
}

// A true/false content with the titles "Prawda"/"Fałsz", "True"/"False", "Wahr"/"Falsch".
inline std::string TrueFalseContent(const std::vector<std::string>& statements) {
    std::string content = Cp1250("Prawda#True#Wahr#Fałsz#False#Falsch#");
    for (const std::string& s : statements)
        content += s + "#";
    return content;
}

class ExerciseScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        log = std::make_shared<TFakePlaybackLog>();
        SetPlaybackEngineFactory(FakeEngineFactory(log));

        UseFixtureLearner(course);

        course.writePicture("gfx_r/panel_prawy_teksty_a.bmp", 100, 600, kPanelColour);
        for (int k = 1; k <= 8; ++k) {
            course.writePicture("but_r/zakl/_" + std::to_string(k) + ".bmp", 100, 24, kTabColour);
            course.writePicture("but_r/zakl/_" + std::to_string(k) + "a.bmp", 100, 24,
                                kCurrentTabColour);
        }
        course.writePicture("cd/teksty/pic.jpg", 700, 600, kBackgroundColour);
        course.writeBytes("cd/Teksty_wav/" + std::to_string(kText) + ".wav",
                          MakeWavFile(std::vector<int16_t>(8000, 0), 8000));
        ClearPathCache();

        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        media = std::make_unique<TMultimediaForm>();
        Windows.MediaWindowShown = false;
        mc = std::make_unique<TC_MC_Form>();
        tf = std::make_unique<TC_TF_Form>();

        ResultsStore.Results.clear();
        RepetitionStore.clear();
        Course._cwiczenia.clear();
        Navigation.OpenHelpPage = [this](const std::string& page) { helpPages.push_back(page); };
        // No pointer over the screens: nothing depends on where it was left.
        QCursor::setPos(2000, 2000);
    }

    void TearDown() override {
        mc.reset();
        tf.reset();
        media.reset();
        form20.reset();
        holder.reset();
        Navigation.OpenHelpPage = nullptr;
        SetPlaybackEngineFactory(nullptr);
        RegisterProgressTimer(nullptr);
        Windows.MediaWindowShown = false;
        Course._cwiczenia.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        ResetGlobals();
        ClearPathCache();
    }

    // Makes the exercises the records of the test text, with a results record for each
    // (slot = its place in the table, after `before` records of other units), and opens the
    // text through the dispatcher.
    void OpenLesson(const std::vector<TCwiczenie>& exercises, int before = 0) {
        Course._cwiczenia = exercises;
        for (int i = 0; i < before; ++i) {
            TCW_Info other;
            other.Key = "tek_99";
            other.Type = 40;
            other.Slot = static_cast<int>(ResultsStore.Results.size()) + 1;
            ResultsStore.Results.push_back(other);
        }
        for (const TCwiczenie& e : exercises) {
            TCW_Info record;
            record.Key = kKey;
            record.StoredName = "Text seven";
            record.Type = TypeOfCodeForTest(e.Code);
            record.Slot = static_cast<int>(ResultsStore.Results.size()) + 1;
            ResultsStore.Results.push_back(record);
        }
        Lesson.LessonKey = kKey;
        OpenText(kText);
        Settle();
    }

    static int TypeOfCodeForTest(const std::string& code) {
        const char* codes[] = {"MC", "TF", "DD", "HH", "WP", "DF", "DV"};
        for (int i = 0; i < 7; ++i)
            if (code == codes[i]) return 40 + i;
        return 0;
    }

    // Lets the screens paint (which places what the first paint places) and returns what
    // the window shows.
    QImage Settle(QWidget* window = nullptr) {
        QApplication::processEvents();
        QWidget* w =
            window ? window : (mc->isVisible() ? static_cast<QWidget*>(mc.get()) : tf.get());
        w->grab();
        QApplication::processEvents();
        return w->grab().toImage();
    }

    // The record of the test text at position `tab` (1..) of the lesson.
    const TCW_Info& ResultOfTab(int tab) const {
        return ResultsStore.Results[static_cast<size_t>(
            Lesson.TabExerciseNumbers[static_cast<size_t>(tab - 1)] - 1)];
    }

    FixtureCourse course;
    std::shared_ptr<TFakePlaybackLog> log;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TMultimediaForm> media;
    std::unique_ptr<TC_MC_Form> mc;
    std::unique_ptr<TC_TF_Form> tf;
    std::vector<std::string> helpPages;
    ModalWatcher watcher; // closes any message, recording its text
};

// A pixel of `picture` that is opaque and differs from the same pixel of `other` (or, without
// other, any opaque pixel).
inline QPoint DistinctOpaquePixel(const QImage& picture, const QImage* other = nullptr) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() != 255) continue;
            if (other && other->pixelColor(x, y).rgb() == c.rgb()) continue;
            return {x, y};
        }
    return {-1, -1};
}

#ifdef VANDOREL_DEMO_COURSE
// The English demo course (the build's, or the one VANDOREL_DEMO_COURSE names) loaded as the
// program loads it, with the windows every text-exercise screen needs and a learner folder of
// its own. A test makes its screens in its body, so they go before these windows. Skipped
// when the demo course is not built. Screenshots go to `shots`.
class DemoCourseScreen : public ::testing::Test {
protected:
    void SetUp() override {
        const QString fromEnvironment = qEnvironmentVariable("VANDOREL_DEMO_COURSE");
        const std::string demo = (fromEnvironment.isEmpty() ? std::string(VANDOREL_DEMO_COURSE)
                                                            : fromEnvironment.toStdString()) +
                                 "/";
        if (!QFile::exists(QString::fromStdString(demo + "St_a.txt")))
            GTEST_SKIP() << "no demo course at " << demo;
        previousDir = QDir::currentPath();
        ResetGlobals();
        ResetLesson();
        ClearPathCache();
        SetPlaybackEngineFactory(FakeEngineFactory(nullptr));
        FindFolders(demo, [](const QString&) {});
        G.LearnerDir = learner.path().toStdString() + "/";
        LoadInterfaceTexts();
        LoadTextExercises();
        holder = std::make_unique<TForm5>();
        holder->LoadButtonPictures(G.ProgramDir, G.LangDir);
        form20 = std::make_unique<TForm20>();
        media = std::make_unique<TMultimediaForm>();
        shots = QStringLiteral(VANDOREL_SCREENSHOTS);
        QDir().mkpath(shots);
        // No pointer over the screens: nothing depends on where it was left.
        QCursor::setPos(2000, 2000);
    }

    void TearDown() override {
        media.reset();
        form20.reset();
        holder.reset();
        SetPlaybackEngineFactory(nullptr);
        Course._cwiczenia.clear();
        ResultsStore.Results.clear();
        RepetitionStore.clear();
        ResetLesson();
        ResetGlobals();
        if (!previousDir.isEmpty()) QDir::setCurrent(previousDir);
    }

    // Opens text n on the tab of its first exercise of the code; false when it has none.
    bool OpenTabOfCode(int text, const std::string& code) {
        Lesson.LessonKey = "tek_" + std::to_string(text);
        // Not OpenText: the text's first tab may be of a screen this test does not make.
        if (!BeginText(text)) return false;
        for (int p = 1; p <= Lesson.TabCount; ++p)
            if (ExerciseCode(Lesson.LessonTabs[static_cast<size_t>(p - 1)]) == code) {
                OpenPosition(p);
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    QTemporaryDir learner;
    QString previousDir;
    std::unique_ptr<TForm5> holder;
    std::unique_ptr<TForm20> form20;
    std::unique_ptr<TMultimediaForm> media;
    QString shots;
    ModalWatcher watcher; // closes any message, recording its text
};
#endif

} // namespace exercise_test
