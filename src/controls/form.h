#pragma once
// TForm, the base of every window: a frameless, fixed-size window that is created once for the
// whole run and only shown and hidden. Screens override the lifecycle hooks they need and
// place their controls at fixed pixel positions (no layouts).

#include <QWidget>

class QEventLoop;
class QKeyEvent;

// Modal results, as the windows set them.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Whether the key is Enter, on the main keyboard or the keypad.
bool IsEnterKey(const QKeyEvent* key);

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(int clientWidth, int clientHeight, QWidget* parent = nullptr);

    // Shows the window and waits in a local event loop until it closes; returns its
    // modal result.
    int ShowModal();
    // Closes the window (as the learner closing it would); a modal window then returns.
    void Close();
    int ModalResult = mrNone;
    // Sets the modal result and closes the window.
    void SetModalResultAndClose(int result);

    // Key preview: the window sees keys before the focused control.
    bool KeyPreview = false;

    // Centres the window on the primary screen.
    void CenterOnScreen();
    // Centres the window and shows it in front, active (how a screen opens over the menu).
    void ShowScreen();

protected:
    // Lifecycle hooks.
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormActivate() {}
    // Gets every key pressed while the window is active, before the focused control (with
    // key preview or not: short-cuts come first). Returns true when the key is handled.
    virtual bool FormShortCut(QKeyEvent*) { return false; }
    // With key preview on, gets the keys the short-cut step left; true when handled.
    virtual bool FormKeyDown(QKeyEvent*) { return false; }
    // Whether the window may close now (the main menu asks the learner).
    virtual bool FormCloseQuery() { return true; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEventLoop* m_modalLoop = nullptr;
};
