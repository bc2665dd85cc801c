#pragma once
// What the end-to-end runs do again and again: screenshots as the X server shows the windows,
// the learner's files read back, and a unit chosen on the selection screen.

#include "e2e_driver.h"
#include "support/learner_files.h"

#include "base/windows.h"
#include "controls/transparent_button.h"
#include "lessons/unit_selection_screen.h"
#include "results/results_document.h"
#include "results/results_store.h"
#include "users/local_login.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <string>
#include <vector>

namespace e2e {

// A screenshot of the screen as the X server shows it (the window itself when there is no
// real screen behind it), kept under the build's screenshots folder; the name ends with
// VANDOREL_SCREENSHOT_SUFFIX when that is set (a run on another screen size).
inline void screenshot(QWidget* window, const QString& givenName) {
    const QString dir = QStringLiteral(VANDOREL_SCREENSHOTS);
    const QString name = givenName + qEnvironmentVariable("VANDOREL_SCREENSHOT_SUFFIX");
    QDir().mkpath(dir);
    // Let the window reach the screen and paint first.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window))
        << name.toStdString() << " is not on the screen";
    QTest::qWait(300);
    QPixmap picture;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QScreen* screen = window->screen();
        picture =
            screen->grabWindow(0, window->x(), window->y(), window->width(), window->height());
    } else {
        picture = window->grab();
    }
    picture.save(dir + "/" + name + ".png");
    // A window that is up but not yet painted grabs as one flat colour.
    const QImage image = picture.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 16) << name.toStdString() << " looks unpainted";
}

inline std::string readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline std::vector<TCW_Info> decodeResults(const std::string& bytes) {
    return DecodeResultsFile(bytes);
}

// The first two steps of a run: a new learner of this name is made on the login window.
inline void addNewLearnerLogin(Driver& driver, const QString& name) {
    driver.add(
        "the login window", [] { return shown(Windows.Form9); },
        [] { click(Windows.Form9->L_powtorki); });
    driver.add(
        "the new learner window", [] { return shown(Windows.Form10); },
        [name] {
            Windows.Form10->Edit1->setFocus();
            QTest::keyClicks(Windows.Form10->Edit1, name);
            click(Windows.Form10->B_OK);
        });
}

// Types into a line edit as the learner does: focus, then key by key.
inline void typeIntoEdit(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// On the selection screen: clicks the group (a line of the groups file, from 1) in the left
// list, then the unit whose results key is `key` in the right list.
inline void chooseUnit(int group, const std::string& key) {
    TWyborZdanForm& form = *Windows.WyborZdanForm;
    const int leftRow = group - 1 - form.LeftOffset;
    ASSERT_TRUE(leftRow >= 0 && leftRow < TWyborZdanForm::kLeftRows) << key;
    click(form.pb_dzialy2, QPoint(20, leftRow * TWyborZdanForm::kRowHeight + 9));
    int rightRow = -1;
    for (size_t i = 0; i < form.RightEntries.size(); ++i)
        if (ResultsStore.Results.at(form.RightEntries[i].Record - 1).Key == key)
            rightRow = static_cast<int>(i) - form.RightOffset;
    ASSERT_TRUE(rightRow >= 0 && rightRow < TWyborZdanForm::kRightRows) << key;
    click(form.pb_paczki, QPoint(80, rightRow * TWyborZdanForm::kRowHeight + 9));
}

} // namespace e2e
