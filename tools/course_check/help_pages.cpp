/*
 * Collects anchors and references from a page with regular expressions instead of an HTML parser.
 * An outer pass finds the opening tags, an inner one the attributes of each, and offsets into the
 * Latin-1 text serve directly as byte offsets for the line numbers.
 */
#include "help_pages.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

int lineAt(const std::string& bytes, qsizetype offset) {
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

// The value of an attribute match: double-quoted, single-quoted or bare.
std::string valueOf(const QRegularExpressionMatch& match) {
    // Group 1 is the attribute's name; of groups 2 to 4 only the one for the quoting style in use
    // has a start.
    for (int group = 2; group <= 4; ++group)
        if (match.capturedStart(group) >= 0) return match.captured(group).toLatin1().toStdString();
    return {};
}

} // namespace

HtmlPage ReadHtmlPage(const std::string& bytes) {
    // Latin-1 keeps every byte at its offset, whatever the page's code page.
    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    static const QString kValue =
        QStringLiteral(R"re(\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re");
    static const QRegularExpression kTag(
        QStringLiteral(R"re(<([a-zA-Z][a-zA-Z0-9]*)\b([^>]*)>)re"));
    // The name must follow white space or the beginning, so "data-href" is not taken for "href".
    static const QRegularExpression kAttribute(QStringLiteral(R"re((?:^|\s)(name|id|href|src))re") +
                                                   kValue,
                                               QRegularExpression::CaseInsensitiveOption);
    HtmlPage page;
    for (auto tags = kTag.globalMatch(text); tags.hasNext();) {
        const auto tag = tags.next();
        const bool anchorTag =
            tag.captured(1).compare(QStringLiteral("a"), Qt::CaseInsensitive) == 0;
        const QString attributes = tag.captured(2);
        for (auto found = kAttribute.globalMatch(attributes); found.hasNext();) {
            const auto attribute = found.next();
            const QString name = attribute.captured(1).toLower();
            const std::string value = valueOf(attribute);
            // On other tags, such as form fields, "name" makes no anchor.
            if (name == QStringLiteral("id") || (name == QStringLiteral("name") && anchorTag)) {
                page.anchors.insert(value);
            } else if (name == QStringLiteral("href") || name == QStringLiteral("src")) {
                // The attribute's offset counts from the tag's attribute text, so the start of
                // that text is added.
                page.references.push_back(
                    {lineAt(bytes, tag.capturedStart(2) + attribute.capturedStart(0)), value});
            }
        }
    }
    return page;
}

bool IsExternalTarget(const std::string& target) {
    // "mailto:x" matches; "h_comp.html#mc" has no colon and does not.
    static const QRegularExpression kScheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
    return kScheme.match(QString::fromLatin1(target.data(), static_cast<qsizetype>(target.size())))
        .hasMatch();
}
