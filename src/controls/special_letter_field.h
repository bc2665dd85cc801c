#pragma once
// TSpecialLetterField: the special-letter translator installed on an answer field (a QLineEdit,
// QPlainTextEdit or QTextEdit) as an event filter. Ctrl and a mapped letter key type the
// edition's foreign letter in place of the control character: the stroke is swallowed and the
// letter is sent on to the field as a plain typed character, so the field's own rules (maximum
// length, overwrite mode, undo) and the screen's filters treat it as typed. Ctrl+Alt (AltGr)
// and unmapped keys reach the field unchanged.

#include "base/special_letters.h"

#include <QObject>
#include <functional>

class QWidget;

class TSpecialLetterField : public QObject {
    Q_OBJECT
public:
    using EditionSource = std::function<int()>;

    // Installs the translator on field; it belongs to the field and goes with it. edition is
    // asked at every stroke; without one, the course's edition (G.Edition) is read.
    static TSpecialLetterField* Install(QWidget* field, EditionSource edition = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSpecialLetterField(QWidget* field, EditionSource edition);

    TSpecialLetters m_letters;
    EditionSource m_edition;
};
