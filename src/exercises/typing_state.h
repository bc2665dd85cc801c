#pragma once
// TTypingState: the words of a typing exercise as the screen shows them, what the learner typed
// into each gap, and the check that compares every gap with its answer, marks the wrong ones
// and fills in the solution.
//
// Words count from 1 as the screen does (index 0 unused): word k of WordCount. Gaps are
// numbered g in text order for their answers (GapAnswers()[g]); everything else is by word.
// Text stays Windows-1250 bytes. The screen keeps the pixels and the edit field; it writes the
// field's text into the gap it was on with SetGapText.

#include "exercises/typing_content.h"

#include <string>
#include <vector>

class TTypingState {
public:
    static constexpr int kSize = kTypingMaxWords + 1;

    TTypingState();

    // Starts afresh from the content: nothing of an earlier exercise survives, nothing is
    // checked, and each gap's text is empty in blank-gaps style and its hint otherwise.
    void Load(const TTypingContent& content);

    // The learner's text for gap word k, kept as given. Refused (false) after the check and
    // for a word that is not a gap.
    bool SetGapText(int k, const std::string& text);

    // The gap Tab and Enter move to from word k: the next gap after it, continuing from the
    // first word after the last; k itself when it is the only gap. 0 when there is no gap.
    int NextGap(int k) const;

    // The check, made once (a second call changes nothing). Each gap's text and its answers
    // are compared trimmed, and lower-cased unless matchCase: the gap is right when its text
    // equals the answer, or the alternative when that is not blank. A wrong gap keeps its text
    // in WrongEntries and is emptied. Unless every gap is right, the solution is then filled
    // in: every gap whose text is neither exactly its answer nor exactly its (non-blank)
    // alternative gets its answer. Small and capital letters are told apart in the code page
    // of the exercise's text (1250, or 1252 in the French edition), so that "Über" and
    // "über" or "À" and "à" compare equal when case does not count.
    void Check(bool matchCase, int codePage = 1250);

    // What hovering the mark of word k shows after the check: the wrong gap's entry, or "-"
    // when the learner left it blank. Empty (no hint) for a right gap, for any other word and
    // before the check.
    std::string HintOver(int k) const;

    // What follows word k when painted or printed: a blank, or nothing when the next word is
    // a punctuation mark.
    std::string SeparatorAfter(int k) const;

    // The body of the printed page: every word followed by its separator, a gap as its text or,
    // when that is blank, as ten underscores. "<BR>", "<B>" and "</B>" are printed as they
    // stand (they are markup there too); "$%^" and ">>" print nothing and take back the
    // separator before them, so that the next word joins the previous one as on the screen.
    std::string PrintedBody() const;

    int WordCount() const { return m_wordCount; }
    // Word k as shown; for a gap, what the learner typed (or its starting text).
    const std::vector<std::string>& Words() const { return m_words; }
    const std::vector<bool>& IsGap() const { return m_isGap; }
    const std::vector<std::string>& Hints() const { return m_hints; }
    const std::vector<TTypingLayout>& Layouts() const { return m_layouts; }
    int GapCount() const { return m_gapCount; }
    // Gap g's answer and alternative (g from 1, in text order).
    const std::vector<std::string>& GapAnswers() const { return m_gapAnswers; }
    const std::vector<std::string>& GapAlternatives() const { return m_gapAlternatives; }
    // After the check, by word: gap k was right; what the learner had typed in wrong gap k.
    const std::vector<bool>& GapRight() const { return m_gapRight; }
    const std::vector<std::string>& WrongEntries() const { return m_wrongEntries; }

    int GapWidth() const { return m_gapWidth; }
    const std::string& GlossaryText() const { return m_glossaryText; }
    bool BlankGaps() const { return m_blankGaps; }

    bool Checked() const { return m_checked; }
    int GoodCount() const { return m_good; }
    int BadCount() const { return m_bad; }

private:
    bool isWord(int k) const { return k >= 1 && k <= m_wordCount; }
    bool isGapWord(int k) const { return isWord(k) && m_isGap[static_cast<size_t>(k)]; }

    int m_wordCount = 0;
    std::vector<std::string> m_words;
    std::vector<bool> m_isGap;
    std::vector<std::string> m_hints;
    std::vector<TTypingLayout> m_layouts;
    int m_gapCount = 0;
    std::vector<std::string> m_gapAnswers;
    std::vector<std::string> m_gapAlternatives;
    std::vector<bool> m_gapRight;
    std::vector<std::string> m_wrongEntries;

    int m_gapWidth = 0;
    std::string m_glossaryText;
    bool m_blankGaps = false;

    bool m_checked = false;
    int m_good = 0;
    int m_bad = 0;
};
