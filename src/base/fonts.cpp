/*
 * Maps the fonts the screens ask for to Liberation families and builds fonts with a fixed pixel
 * size.
 */
#include "base/fonts.h"

#include <QStringList>

void InstallFontSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               QStringList{QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial CE"),
                               QStringList{QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               QStringList{QStringLiteral("Liberation Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               QStringList{QStringLiteral("Liberation Serif")});
}

// Adding 36, half the divisor, makes the integer division round to nearest: 8 points give 804 / 72
// = 11 pixels, not 10.
QFont FontOf(const QString& family, int points) {
    QFont font(family);
    // Points to pixels at 96 DPI, rounded as the screens' layouts assume.
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}
