/*
 * Keeps the table of interface texts for the current language and looks texts up by number.
 * LoadInterfaceTexts fills it from the file under G.LangDir, so it must run again after the
 * language changes.
 */
#include "base/interface_texts.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace {
// Empty until the first load; until then every lookup finds nothing.
std::vector<std::string> g_texts;
}

std::vector<std::string> ParseInterfaceTexts(const std::vector<std::string>& lines,
                                             const std::string& fileName) {
    if (lines.size() > static_cast<size_t>(kInterfaceTextCapacity))
        throw FileError(fileName, kInterfaceTextCapacity + 1,
                        "more than " + std::to_string(kInterfaceTextCapacity) + " interface texts");
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string rest = lines[i];
        // Positions count from 1, and 0 means not found. For "7=x=Open=rest" the "=" is at 2, so
        // "7" is checked; dropping two fields leaves "Open=rest", whose "=" at 5 gives "Open".
        const int numberEnd = PosFrom(1, rest, "=");
        try {
            IntOfText(numberEnd > 0 ? rest.substr(0, static_cast<size_t>(numberEnd - 1)) : rest);
        } catch (const ConversionError& e) {
            throw FileError(fileName, static_cast<int>(i) + 1, e.what());
        }
        // Drop the number and the skipped field, each with its "=".
        for (int field = 0; field < 2; ++field) {
            const int end = PosFrom(1, rest, "=");
            rest = end > 0 ? rest.substr(static_cast<size_t>(end)) : std::string();
        }
        const int textEnd = PosFrom(1, rest, "=");
        // A line without a complete text still adds an empty entry, since leaving it out would
        // shift the numbers of all later texts.
        texts.push_back(textEnd > 0 ? rest.substr(0, static_cast<size_t>(textEnd - 1))
                                    : std::string());
    }
    return texts;
}

void LoadInterfaceTexts() {
    const std::string path = G.ProgramDir + G.LangDir + "infa_r.txt";
    // The table is replaced only after reading and parsing succeed; a FileError leaves the earlier
    // texts in place.
    g_texts = ParseInterfaceTexts(ReadTextLines(path), path);
}

void InterfaceText(int n, std::string& destination) {
    if (n <= 0 || n > static_cast<int>(g_texts.size())) return;
    destination = g_texts[static_cast<size_t>(n - 1)];
}

std::string InterfaceText(int n) {
    std::string text;
    InterfaceText(n, text);
    return text;
}

std::vector<LanguageChoice> AvailableLanguages() {
    std::vector<LanguageChoice> languages;
    if (FolderExists(G.ProgramDir + "Lang_r\\0")) languages.push_back({"polski", 0});
    if (FolderExists(G.ProgramDir + "Lang_r\\1")) languages.push_back({"english", 1});
    return languages;
}

const std::vector<std::string>& InterfaceTexts() {
    return g_texts;
}
