/*
 * Converts foreign-language text between course bytes and QString, reading G.Edition at each call
 * to pick the code page.
 */
#include "base/foreign_text.h"

#include "base/globals.h"
#include "platform/codepage.h"

QString ForeignText(std::string_view bytes) {
    return ForeignTextFromBytes(G.Edition, bytes);
}

std::string ForeignBytes(const QString& text) {
    return ForeignTextToBytes(G.Edition, text);
}

int ForeignTextCodePage() {
    return ForeignCodePage(G.Edition);
}
