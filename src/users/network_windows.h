#pragma once
// The windows of network mode: TNetLoginForm logs the learner in to the classroom server,
// TZmienPassForm changes the learner's password there, and TNetKoniecForm asks a network
// learner closing the main menu whether to end the program or log out. The passwords typed
// stay in the edits only while the window is open.

#include "controls/form.h"

class QComboBox;
class QLineEdit;
class TImage;
class TTransparentButton;

// The network login (380x200). ShowModal gives mrOk after a successful login; otherwise
// mrCancel, with LocalChosen when the learner chose local work and EndProgram when the
// program is to end.
class TNetLoginForm : public TForm {
    Q_OBJECT
public:
    explicit TNetLoginForm(QWidget* parent = nullptr);
    ~TNetLoginForm() override;

    TImage* Image1;
    QLineEdit* edit_user;
    QLineEdit* edit_password;
    TTransparentButton* btn_ok;
    TTransparentButton* btn_anuluj;
    TImage* img_pomoc;
    TImage* img_zmienhaslo;
    TImage* img_lokalna;

    bool LoggedIn = false;
    bool EndProgram = false;
    bool LocalChosen = false;

    void btn_okClick();
    void btn_anulujClick();
    void img_pomocClick();
    void img_zmienhasloClick();
    void img_lokalnaClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;

private:
    void edit_Change();
};

// The password change (380x250), shown from the login window.
class TZmienPassForm : public TForm {
    Q_OBJECT
public:
    explicit TZmienPassForm(QWidget* parent = nullptr);
    ~TZmienPassForm() override;

    TImage* Image1;
    QLineEdit* edit_user;
    QLineEdit* edit_password;
    QLineEdit* edit_new_password1;
    QLineEdit* edit_new_password2;
    TTransparentButton* button1;
    TTransparentButton* button2;

    void button1Click();

protected:
    void FormShow() override;
    void FormClose() override;
};

// The log-out question (380x140) of the main menu's close in network mode. Tag tells the
// choice: 0 back to the program, 1 end the program, 2 log out.
class TNetKoniecForm : public TForm {
    Q_OBJECT
public:
    explicit TNetKoniecForm(QWidget* parent = nullptr);
    ~TNetKoniecForm() override;

    TImage* Image1;
    QComboBox* ComboBox1;
    TTransparentButton* B_OK;
    TTransparentButton* B_Zamknij;

    int Tag = 0;

    void B_OKClick();
    void B_ZamknijClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormShortCut(QKeyEvent* key) override;
};
