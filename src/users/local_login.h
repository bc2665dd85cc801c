#pragma once
// The local login: TForm9 lists the learners of usr.t and logs one in; TForm10 creates a
// new learner with the interface language of their choice.

#include "controls/form.h"
#include "users/learners.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TImage;
class TTransparentButton;

class TForm9 : public TForm {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    TImage* Image1;
    QListWidget* ComboBox1;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;
    TTransparentButton* L_powtorki;
    TTransparentButton* btn_help;

    // Set when the learner chose to end the program instead of logging in.
    bool EndProgram = false;
    // Learners of usr.t left out for want of room when the window was created.
    int LearnersLeftOut = 0;

    void B_OKClick();
    void B_ZamknijClick();
    void L_powtorkiClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    void fillList();
    void selectLast();
    void showOkForSelection();
};

class TForm10 : public TForm {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);
    ~TForm10() override;

    TImage* Image1;
    QLineEdit* Edit1;
    QComboBox* cb_lang;
    QLabel* Label24;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;
    TTransparentButton* btn_help;

    void B_OKClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    std::vector<int> m_languageFolders; // the folder of each language list entry
};

// Tells the learner each problem the login found (damaged files kept aside).
void ShowLoginProblems(const std::vector<std::string>& problems);

// Runs a login from a window's handler and tells the learner what it found. A folder or
// file that cannot be made or written is told here too, so that no exception reaches the
// event loop; returns false then, and nobody is logged in.
bool RunLogin(const std::function<LoginReport()>& logIn);
