/*
 * Keeps, for each control, what its window tells of it for the screen reader, and builds the
 * wording in the interface language. The setters fill one table keyed by widget address, and the
 * accessibility interfaces read it through AccessibleDetailsOf. Most entries are functions, asked
 * at the time of the question, so they follow language and state.
 */
#include "controls/accessible_names.h"

#include "base/globals.h"
#include "base/interface_texts.h"
#include "platform/codepage.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QWidget>

namespace {

QHash<const QWidget*, TAccessibleDetails>& details() {
    static QHash<const QWidget*, TAccessibleDetails> table;
    return table;
}

// Creates the entry on first use and ties its removal to the control's destruction, connected once
// per entry; a later widget at the same address would otherwise inherit the marks. Use the
// reference at once, as another insertion may move entries.
TAccessibleDetails& detailsOf(QWidget* control) {
    auto& table = details();
    if (!table.contains(control))
        QObject::connect(control, &QObject::destroyed, [control] { details().remove(control); });
    return table[control];
}

} // namespace

const TAccessibleDetails* AccessibleDetailsOf(const QWidget* control) {
    const auto& table = details();
    const auto found = table.constFind(control);
    // Null when nothing was registered. The pointer leads into the table, so it must not be kept
    // across a change of it.
    return found == table.constEnd() ? nullptr : &found.value();
}

void SetSpokenName(QWidget* control, std::function<QString()> name) {
    detailsOf(control).Name = std::move(name);
}

void SetSpokenName(QWidget* control, int interfaceText) {
    SetSpokenName(control, [interfaceText] { return FromCp1250(InterfaceText(interfaceText)); });
}

void SetSpokenName(QWidget* control, const char* polish, const char* english) {
    // Captures the pointers, not the text, so both strings must outlive the control, as literals
    // do.
    SetSpokenName(control, [polish, english] { return InInterfaceLanguage(polish, english); });
}

void SetScrollArrowNames(QWidget* up, QWidget* down) {
    SetSpokenName(up, "Przewiń w górę", "Scroll up");
    SetSpokenName(down, "Przewiń w dół", "Scroll down");
}

QString InInterfaceLanguage(const char* polish, const char* english) {
    // English for language 1's folder, Polish for every other language.
    return QString::fromUtf8(G.LangDir == LangDirOf(1) ? english : polish);
}

QString WithoutTags(const QString& text) {
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    // A space replaces each tag so that words do not join: "one<br>two" becomes "one two".
    return QString(text).replace(tag, QStringLiteral(" ")).simplified();
}

void MarkAsTab(QWidget* tab, std::function<bool()> open) {
    detailsOf(tab).OpenTab = std::move(open);
}

void MarkAsButton(QWidget* control, std::function<void()> press) {
    TAccessibleDetails& found = detailsOf(control);
    found.Button = true;
    found.Press = std::move(press);
}

void MarkAsProgress(QWidget* bar, std::function<int()> percent) {
    detailsOf(bar).Percent = std::move(percent);
}

void SetSpokenRole(QWidget* control, QAccessible::Role role) {
    detailsOf(control).Role = role;
}

void MarkAsChoice(QWidget* box, std::function<bool()> marked) {
    detailsOf(box).Marked = std::move(marked);
}

QString MistakeName(const QString& what) {
    const QString trimmed = what.trimmed();
    // A lone "-" stands for an empty answer and is put into words: "Błąd: puste miejsce".
    const QString said = trimmed == QLatin1String("-")
                             ? InInterfaceLanguage("puste miejsce", "empty place")
                             : trimmed;
    return InInterfaceLanguage("Błąd", "Mistake") + QStringLiteral(": ") + said;
}

void MarkAsMistake(QWidget* mark) {
    detailsOf(mark).Mistake = true;
}
