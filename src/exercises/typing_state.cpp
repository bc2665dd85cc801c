/*
 * Holds one typing exercise in parallel vectors and takes it through loading, typing and a single
 * check. Load numbers words and gaps from 1. Check walks the words and counts gaps as it goes,
 * because answers are stored by gap number and the other vectors by word number. Once checked,
 * entries are refused until the next Load, and HintOver reads what the check recorded.
 */
#include "exercises/typing_state.h"

#include "base/text_helpers.h"
#include "platform/codepage.h"

namespace {

// Fixed length, independent of GapWidth, so the paper does not follow the width set for the
// screen.
const std::string kBlankGapPrint(10, '_');

} // namespace

TTypingState::TTypingState() {
    // Loading empty content sizes every vector, so the accessors can be indexed before a real
    // exercise arrives.
    Load(TTypingContent());
}

void TTypingState::Load(const TTypingContent& content) {
    const size_t size = static_cast<size_t>(kSize);
    m_words.assign(size, std::string());
    m_isGap.assign(size, false);
    m_hints.assign(size, std::string());
    m_layouts.assign(size, TTypingLayout::None);
    m_gapAnswers.assign(size, std::string());
    m_gapAlternatives.assign(size, std::string());
    m_gapRight.assign(size, false);
    m_wrongEntries.assign(size, std::string());
    m_checked = false;
    m_good = 0;
    m_bad = 0;

    m_gapWidth = content.GapWidth;
    m_glossaryText = content.GlossaryText;
    m_blankGaps = content.BlankGaps;

    m_wordCount = 0;
    m_gapCount = 0;
    for (const TTypingWord& word : content.Words) {
        // Further words are dropped. The test comes before the increment, so k never passes
        // kTypingMaxWords, the last index of the vectors.
        if (m_wordCount == kTypingMaxWords) break;
        const size_t k = static_cast<size_t>(++m_wordCount);
        m_hints[k] = word.Hint;
        m_layouts[k] = word.Layout;
        if (!word.IsGap) {
            m_words[k] = word.Text;
            continue;
        }
        m_isGap[k] = true;
        m_words[k] = m_blankGaps ? std::string() : word.Hint;
        // With gaps at words 2 and 4, their answers land at g = 1 and g = 2.
        const size_t g = static_cast<size_t>(++m_gapCount);
        m_gapAnswers[g] = word.Answer;
        m_gapAlternatives[g] = word.Alternative;
    }
}

bool TTypingState::SetGapText(int k, const std::string& text) {
    if (m_checked || !isGapWord(k)) return false;
    m_words[static_cast<size_t>(k)] = text;
    return true;
}

int TTypingState::NextGap(int k) const {
    if (m_gapCount == 0) return 0;
    const int from = isWord(k) ? k : 0;
    // With 5 words and k = 4 this tries 5, 1, 2, 3 and then 4. An invalid k starts the search at
    // word 1.
    for (int step = 1; step <= m_wordCount; ++step) {
        // The words after k, then from the first word on, k itself last.
        const int next = (from + step - 1) % m_wordCount + 1;
        if (isGapWord(next)) return next;
    }
    return 0;
}

void TTypingState::Check(bool matchCase, int codePage) {
    if (m_checked) return;
    m_checked = true;
    const auto compared = [matchCase, codePage](const std::string& text) {
        return matchCase ? Trim(text) : LowerCaseBytes(Trim(text), codePage);
    };
    int g = 0;
    for (int k = 1; k <= m_wordCount; ++k) {
        if (!m_isGap[static_cast<size_t>(k)]) continue;
        ++g;
        std::string& text = m_words[static_cast<size_t>(k)];
        const std::string& alternative = m_gapAlternatives[static_cast<size_t>(g)];
        const std::string entry = compared(text);
        // A blank alternative is left out, since otherwise an empty gap would match it and count
        // as right.
        const bool right = entry == compared(m_gapAnswers[static_cast<size_t>(g)]) ||
                           (!Trim(alternative).empty() && entry == compared(alternative));
        if (right) {
            m_gapRight[static_cast<size_t>(k)] = true;
            ++m_good;
        } else {
            // The entry is saved untrimmed before the gap is emptied. The emptied text cannot
            // equal a non-blank alternative, so the second pass puts the answer in.
            m_wrongEntries[static_cast<size_t>(k)] = text;
            text.clear();
        }
    }
    m_bad = m_gapCount - m_good;
    if (m_good == m_gapCount) return;

    // The solution: right gaps keep an entry written exactly as the answer or the alternative,
    // every other gap shows the answer.
    g = 0;
    for (int k = 1; k <= m_wordCount; ++k) {
        if (!m_isGap[static_cast<size_t>(k)]) continue;
        ++g;
        std::string& text = m_words[static_cast<size_t>(k)];
        const std::string& alternative = m_gapAlternatives[static_cast<size_t>(g)];
        // This comparison is exact, unlike the one above: a right entry typed with a leading blank
        // is replaced by the plain answer.
        if (!Trim(alternative).empty() && text == alternative) continue;
        text = m_gapAnswers[static_cast<size_t>(g)];
    }
}

std::string TTypingState::HintOver(int k) const {
    if (!m_checked || !isGapWord(k) || m_gapRight[static_cast<size_t>(k)]) return {};
    const std::string& entry = m_wrongEntries[static_cast<size_t>(k)];
    return Trim(entry).empty() ? std::string("-") : entry;
}

std::string TTypingState::SeparatorAfter(int k) const {
    // k = 0 asks about the first word. The last word has no successor and gets a blank.
    if (k >= 0 && k < m_wordCount && IsTypingPunctuation(m_words[static_cast<size_t>(k) + 1]))
        return {};
    return " ";
}

std::string TTypingState::PrintedBody() const {
    std::string body;
    for (int k = 1; k <= m_wordCount; ++k) {
        const size_t i = static_cast<size_t>(k);
        if (!m_isGap[i] &&
            (m_layouts[i] == TTypingLayout::Join || m_layouts[i] == TTypingLayout::Raise)) {
            if (!body.empty() && body.back() == ' ') body.pop_back();
            continue;
        }
        const std::string& text = m_words[i];
        body += m_isGap[i] && Trim(text).empty() ? kBlankGapPrint : text;
        body += SeparatorAfter(k);
    }
    return body;
}
