#include "controls/form.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ProbeForm : public TForm {
public:
    ProbeForm() : TForm(300, 200) {
        edit = new QLineEdit(this);
        edit->setGeometry(10, 10, 100, 20);
    }
    QLineEdit* edit;
    QStringList log;
    bool refuseClose = false;

protected:
    void FormShow() override { log << "show"; }
    void FormClose() override { log << "close"; }
    bool FormCloseQuery() override { return !refuseClose; }
    bool FormShortCut(QKeyEvent* key) override {
        if (key->key() != Qt::Key_F1) return false;
        log << "F1";
        return true;
    }
    bool FormKeyDown(QKeyEvent* key) override {
        if (key->key() != Qt::Key_W || !(key->modifiers() & Qt::ControlModifier)) return false;
        log << "ctrl+w";
        return true;
    }
};

} // namespace

TEST(FormBase, AFixedFramelessWindowWithLifecycleHooks) {
    ProbeForm form;
    EXPECT_EQ(form.size(), QSize(300, 200));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    form.show();
    form.Close();
    form.show();
    EXPECT_EQ(form.log, (QStringList{"show", "close", "show"}));
    form.refuseClose = true;
    form.Close();
    EXPECT_TRUE(form.isVisible()) << "a refused close keeps the window";
}

TEST(FormBase, ShowModalWaitsForTheResult) {
    ProbeForm form;
    QTimer::singleShot(20, [&] {
        EXPECT_TRUE(form.isVisible());
        form.SetModalResultAndClose(mrOk);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
    QTimer::singleShot(20, [&] { form.Close(); });
    EXPECT_EQ(form.ShowModal(), mrNone) << "a plain close gives no result";
}

TEST(FormBase, ShortCutsAndKeyPreviewComeBeforeTheFocusedControl) {
    ProbeForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.edit->setFocus();
    QTest::keyClick(form.edit, Qt::Key_F1);
    EXPECT_EQ(form.log.count("F1"), 1) << "once, not once per parent";
    QTest::keyClick(form.edit, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(form.log.contains("ctrl+w")) << "no key preview: the control has the key";
    form.KeyPreview = true;
    QTest::keyClick(form.edit, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(form.log.contains("ctrl+w"));
    QTest::keyClicks(form.edit, "ab");
    EXPECT_EQ(form.edit->text(), "ab") << "other keys reach the control";
}
