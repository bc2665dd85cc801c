#include "controls/special_letter_field.h"

#include "base/globals.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

struct TStroke {
    int key;
    bool shift;
    bool ctrl;
    bool alt;
};

TStroke strokeOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    // AltGr may come as Ctrl+Alt or as the group switch; either way the keyboard's own letter
    // is meant.
    return {event.key(), mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier),
            mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::GroupSwitchModifier)};
}

} // namespace

TSpecialLetterField::TSpecialLetterField(QWidget* field, EditionSource edition)
    : QObject(field), m_edition(std::move(edition)) {
    if (!m_edition) m_edition = [] { return G.Edition; };
}

TSpecialLetterField* TSpecialLetterField::Install(QWidget* field, EditionSource edition) {
    auto* translator = new TSpecialLetterField(field, std::move(edition));
    field->installEventFilter(translator);
    return translator;
}

bool TSpecialLetterField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // A stroke that types a letter belongs to the field, not to a window's shortcut
        // (Ctrl+W would otherwise close it). Nothing is pending yet: the key press follows.
        auto* key = static_cast<QKeyEvent*>(event);
        const TStroke s = strokeOf(*key);
        if (SpecialLetterOf(s.key, s.shift, s.ctrl, s.alt, m_edition()) != 0) {
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const int edition = m_edition();
    const TStroke s = strokeOf(*key);
    m_letters.KeyDown(s.key, s.shift, s.ctrl, s.alt, edition);
    if (m_letters.PendingLetter == 0) return false;

    const QString produced = key->text();
    const std::string typed = ForeignTextToBytes(edition, produced.left(1));
    const char letter = m_letters.KeyPress(typed.empty() ? '\0' : typed.front());
    const QString text = ForeignTextFromBytes(edition, std::string_view(&letter, 1));
    // Latin-1 letters have key codes of their own capital (Qt::Key_Adiaeresis and kin).
    const int letterKey = text.at(0).toUpper().unicode();
    QKeyEvent typedLetter(QEvent::KeyPress, letterKey, Qt::NoModifier, text, key->isAutoRepeat());
    QCoreApplication::sendEvent(watched, &typedLetter);
    key->accept();
    return true;
}
