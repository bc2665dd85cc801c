#pragma once
// TPodkladForm, TForm20 and TForm24, the shell windows used everywhere: the black background behind
// all windows, the message window through which the screens tell the learner something, and the
// exit confirmation.

#include "controls/form.h"

#include <string>

class QLabel;
class TImage;
class TTransparentButton;

// Black, borderless and disabled, over the whole screen, behind every other window.
class TPodkladForm : public QWidget {
    Q_OBJECT
public:
    explicit TPodkladForm(QWidget* parent = nullptr);
    ~TPodkladForm() override;
    void ShowBehindAll();
    // Under X the X server fills the window black itself, so the program keeps no picture of
    // a whole screen of black (5 MB at 1280x1024); elsewhere Qt paints it.
    bool BlackFromXServer() const { return m_blackFromX; }

protected:
    QPaintEngine* paintEngine() const override;

private:
    bool m_blackFromX = false;
};

// The modal message window.
class TForm20 : public TForm {
    Q_OBJECT
public:
    explicit TForm20(QWidget* parent = nullptr);
    ~TForm20() override;
    TImage* Image1;
    QLabel* Label1;
    TTransparentButton* B_OK;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
};

// The exit confirmation: yes (B_OK, Enter) or no (B_Zamknij, Esc). Its language picture
// carries the title and the question.
class TForm24 : public TForm {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);
    ~TForm24() override;
    TImage* Image1;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;
    bool ExitAnswer = false;

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
};

// Shows the text (Windows-1250 bytes) in the message window and returns when it closes.
void ShowMessage(const std::string& text);

// A plain message box with the program's title, for what goes wrong before the windows
// exist; also printed on stderr for whoever started the program from a terminal.
void ShowPlainMessage(const QString& text);
// The same as a warning.
void ShowPlainWarning(const QString& text);

constexpr const char* kApplicationTitle = "Vandorel 5.5 - Rozumienie ze słuchu";
