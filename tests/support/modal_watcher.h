#pragma once
// Watches for message boxes and the program's message window while the code under test runs,
// records their text and closes them, as a learner pressing OK would. The program's message window
// counts with the text of its label.

#include <QObject>
#include <QStringList>
#include <QTimer>

class ModalWatcher : public QObject {
public:
    ModalWatcher();
    QStringList texts; // the text of every modal window seen, in order

private:
    void poll();
    QTimer m_timer;
};
