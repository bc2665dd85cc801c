#pragma once
// Watches for modal windows (message boxes) while the code under test runs, records their
// text and closes them, as a learner pressing OK would.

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
