#include "results/exercise_types.h"

#include "base/interface_texts.h"
#include "base/text_helpers.h"
#include "platform/codepage.h"

namespace {

// Names written in UTF-8 here and turned into Windows-1250 bytes like all text.
std::string text(const char* utf8) {
    return ToCp1250(QString::fromUtf8(utf8));
}

} // namespace

std::string TypeName(int type) {
    switch (type) {
    case 1:
        return text("Rozpoznawanie ze słuchu");
    case 2:
        return text("Rozumienie tekstu");
    case 3:
        return text("Rozumienie ze słuchu");
    case 4:
        return text("Wybór tłumaczenia");
    case 5:
        return text("Dyktando");
    case 6:
        return text("Wpisywanie tlumaczenia");
    case 7:
        return text("Wybór rodzajnika");
    case 8:
        return text("Wpisywanie l.mnogiej");
    case 9:
        return text("Ćwiczenie wymowy");
    case 10:
        return text("Zdania - wybór");
    case 11:
        return text("Zdania - rozumienie");
    case 12:
        return text("Zdania - wpisywanie");
    case 13:
        return text("Zdania - tłumaczenie (") + EditionLetter() + "->p)";
    case 14:
        return text("Zdania - tłumaczenie (p->") + EditionLetter() + ")";
    case 15:
        return text("Zdania - układanka");
    case 30:
        return text("Tabela - uzupełnianie");
    case 31:
        return text("Tekst - uzupełnianie");
    case 32:
        return text("Kojarzenie w pary");
    case 34:
        return text("Prawda czy fałsz");
    default:
        break;
    }
    // The course's own types are named by the interface texts.
    if (type >= 40 && type <= 46) return InterfaceText(type - 40 + 29);
    if (type >= 50 && type <= 52) return InterfaceText(type - 50 + 36);
    if (type == 54) return InterfaceText(39);
    if (type >= 70 && type <= 74) return InterfaceText(type - 70 + 40);
    // Open exercises have no interface text of their own; a number would mean nothing to
    // the learner.
    if (type == 90) return text("Ćwiczenie otwarte");
    return "CW numer" + std::to_string(type);
}

int TypeOfCode(const std::string& code) {
    static const char* const codes[] = {"MC", "TF", "DD", "HH", "WP", "DF", "DV"};
    for (int i = 0; i < 7; ++i)
        if (code == codes[i]) return 40 + i;
    return -1;
}
