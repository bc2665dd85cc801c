/*
 * Defines the program's shared state, its reset and two small folder lookups.
 */
#include "base/globals.h"

TGlobals G;

std::string LangDirOf(int langNumber) {
    return "Lang_r\\" + std::to_string(langNumber) + "\\";
}

void ResetGlobals() {
    G = TGlobals{};
}

const std::string& WritableDir() {
    return G.DataDir.empty() ? G.ProgramDir : G.DataDir;
}
