/*
 * Builds one HTML string from top to bottom: the head with the style sheet, the title, a block for
 * each dialogue line, and the footer. Stored bytes are decoded to Unicode first and escaped
 * afterwards, so the escaping works on characters and not on code page bytes. Nothing is printed
 * here; the caller gets the finished page.
 */
#include "exercises/dialogue_printout.h"

#include "platform/codepage.h"

#include <algorithm>

namespace {

// The spoken text after its speaker label: what follows the first colon and the blank after it.
std::string spokenText(const std::string& text) {
    // "A: Hello" gives "Hello", and a text without a colon is returned whole. The length test is
    // needed because substr throws when its start lies past the end: "A:" has size 2 and would
    // start at 3, so it gives an empty text.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return text;
    return colon + 2 <= text.size() ? text.substr(colon + 2) : std::string();
}

QString decoded(const std::string& bytes, int codePage) {
    return codePage == 1252 ? FromCp1252(bytes) : FromCp1250(bytes);
}

} // namespace

QString DialoguePrintPage(const TDialog& dialogue, const QString& title,
                          const std::string& programDir, const std::string& styleSheet,
                          int foreignCodePage, const QDate& printedOn) {
    QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\" "
                                  "type=\"text/css\"></head><body>")
                       .arg(FromCp1250(styleSheet).toHtmlEscaped());
    html +=
        QString::fromUtf8("<BR><B>Vandorel Wexel 5.5 Rozumienie ze słuchu i Konwersacje</b><BR>");
    html += QStringLiteral("<B>") + title.toHtmlEscaped() + QStringLiteral("</B><BR><BR>");
    // The clamp keeps the loop within kDialogueLineCapacity whatever LineCount holds; a negative
    // count prints no lines.
    const int lines = std::clamp(dialogue.LineCount, 0, static_cast<int>(kDialogueLineCapacity));
    for (int i = 0; i < lines; ++i) {
        const int speaker = dialogue.Speaker[static_cast<size_t>(i)];
        // A speaker outside 1 to 5 gets no picture, but the line's text is still printed. Speaker
        // 2 gives dialogB.bmp.
        if (speaker >= 1 && speaker <= 5) {
            const std::string picture =
                programDir + "gfx_r\\dialog" + static_cast<char>('A' + speaker - 1) + ".bmp";
            html += QStringLiteral("<img src=\"%1\" border=\"0\">&nbsp;&nbsp;")
                        .arg(FromCp1250(picture).toHtmlEscaped());
        }
        // Course text is plain text, never markup: "<" in it is printed as it stands.
        html += decoded(spokenText(dialogue.Text[static_cast<size_t>(i)]), foreignCodePage)
                    .toHtmlEscaped();
        html += QStringLiteral("<BR><I>") +
                FromCp1250(dialogue.Translation[static_cast<size_t>(i)]).toHtmlEscaped() +
                QStringLiteral("</I><BR><BR>");
    }
    html += QStringLiteral("<BR><BR>");
    html += QString::fromUtf8("<small>Wydrukowano programem Vandorel, %1.</small>")
                .arg(printedOn.toString(Qt::ISODate));
    html += QStringLiteral("</body></html>");
    return html;
}
