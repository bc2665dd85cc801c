#include "exercises/sentences_state.h"

#include "base/globals.h"
#include "base/text_helpers.h"
#include "course/content.h"
#include "course/course.h"
#include "platform/codepage.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The screen and the loader must agree on what fits.
static_assert(kZdMaxSentences == static_cast<int>(kPackageSentenceLimit));
static_assert(kZdMaxWords == static_cast<int>(kSentenceWordLimit));

namespace {

// The text as the Puzzle's "already in order?" test reads it.
std::string Folded(const std::string& text) {
    return LowerCaseBytes(Trim(text), ForeignCodePage(G.Edition));
}

std::string JoinedWords(const std::vector<std::string>& words, size_t count) {
    std::string joined;
    for (size_t i = 1; i <= count; ++i) {
        if (i > 1) joined.push_back(' ');
        joined += words[i];
    }
    return joined;
}

// Whether every order of the words reads the same (trimmed, lower-cased): the non-empty words
// are all alike, and either there is no empty word to move a blank around or at most one
// non-empty word for it to stand between. Shuffling such words could never end.
bool ReadsTheSameInEveryOrder(const std::vector<std::string>& words, size_t count) {
    std::string first;
    size_t filled = 0;
    for (size_t i = 1; i <= count; ++i) {
        if (words[i].empty()) continue;
        const std::string word = Folded(words[i]);
        if (filled == 0)
            first = word;
        else if (word != first)
            return false;
        ++filled;
    }
    return filled == count || filled <= 1;
}

} // namespace

TZdMode TZdaniaState::ModeOfTabCode(char code) {
    switch (code) {
    case '2':
        return TZdMode::Puzzle;
    case '3':
        return TZdMode::Dictation;
    case '4':
        return TZdMode::Translation;
    default:
        return TZdMode::None;
    }
}

char TZdaniaState::TabCodeOf(TZdMode mode) {
    switch (mode) {
    case TZdMode::Puzzle:
        return '2';
    case TZdMode::Dictation:
        return '3';
    case TZdMode::Translation:
        return '4';
    case TZdMode::None:
        break;
    }
    return '0';
}

int TZdaniaState::TabNumberOf(TZdMode mode) {
    return TabCodeOf(mode) - '1';
}

void TZdaniaState::Load(std::vector<TZdSentence> sentences) {
    if (sentences.size() > static_cast<size_t>(kZdMaxSentences))
        sentences.resize(static_cast<size_t>(kZdMaxSentences));
    m_sentences = std::move(sentences);
    m_mode = TZdMode::None;
    m_order.assign(1, 0);
    for (int k = 1; k <= SentenceCount(); ++k)
        m_order.push_back(k);
    m_solved.assign(m_sentences.size() + 1, false);
    m_position = 1;
    m_slots.assign(1, std::string());
    m_picked = 0;
    m_answered = false;
    m_touched = false;
    m_completed = false;
    m_right = 0;
    m_wrong = 0;
    m_wrongAnswer.clear();
}

int TZdaniaState::SentenceCount() const {
    return static_cast<int>(m_sentences.size());
}

void TZdaniaState::StartTab(TZdMode mode) {
    const int n = SentenceCount();
    m_mode = mode;
    m_order.assign(1, 0);
    for (int k = 1; k <= n; ++k)
        m_order.push_back(k);
    // With one place there are no two different places to swap and the draw would never end.
    if (n >= 2) {
        for (int round = 0; round < n; ++round) {
            int i = 0, j = 0;
            do {
                i = Random(n) + 1;
                j = Random(n) + 1;
            } while (i == j);
            std::swap(m_order[static_cast<size_t>(i)], m_order[static_cast<size_t>(j)]);
        }
    }
    m_solved.assign(static_cast<size_t>(n) + 1, false);
    m_right = 0;
    m_wrong = 0;
    m_completed = false;
    m_touched = false;
    m_position = 1;
    setUp();
}

TZdMode TZdaniaState::Mode() const {
    return m_mode;
}

const std::vector<int>& TZdaniaState::Order() const {
    return m_order;
}

int TZdaniaState::Position() const {
    return m_position;
}

bool TZdaniaState::Solved(int position) const {
    return position >= 1 && position <= SentenceCount() && m_solved[static_cast<size_t>(position)];
}

const TZdSentence& TZdaniaState::Current() const {
    static const TZdSentence kNone;
    if (m_position < 1 || m_position >= static_cast<int>(m_order.size())) return kNone;
    const int slot = m_order[static_cast<size_t>(m_position)];
    if (slot < 1 || slot > SentenceCount()) return kNone;
    return m_sentences[static_cast<size_t>(slot - 1)];
}

void TZdaniaState::NextSentence() {
    const int n = SentenceCount();
    // The current position comes last: it is asked again only when nothing else is left.
    for (int step = 1; step <= n; ++step) {
        const int next = (m_position - 1 + step) % n + 1;
        if (!m_solved[static_cast<size_t>(next)]) {
            m_position = next;
            setUp();
            return;
        }
    }
    // Every sentence is solved: the drill is over.
    if (n > 0) m_completed = true;
}

void TZdaniaState::setUp() {
    m_answered = false;
    m_wrongAnswer.clear();
    m_picked = 0;
    m_slots.assign(1, std::string());
    if (m_mode != TZdMode::Puzzle || SentenceCount() == 0) return;
    std::vector<std::string> words = PuzzleWords(Current().Text);
    if (words.size() > static_cast<size_t>(kZdMaxWords))
        words.resize(static_cast<size_t>(kZdMaxWords));
    m_slots.insert(m_slots.end(), std::make_move_iterator(words.begin()),
                   std::make_move_iterator(words.end()));
    shufflePuzzle();
    m_slots.push_back(kZdTrailingSlot);
}

void TZdaniaState::shufflePuzzle() {
    // Called before the trailing slot is appended: every slot past index 0 is a word.
    const size_t count = m_slots.size() - 1;
    if (count < 2 || ReadsTheSameInEveryOrder(m_slots, count)) return;
    const int n = static_cast<int>(count);
    // Two words have one other order; an even number of swaps of them would restore this one.
    const int swaps = n == 2 ? 1 : n;
    const std::string model = Folded(Current().Text);
    do {
        for (int round = 0; round < swaps; ++round) {
            int i = 0, j = 0;
            do {
                i = Random(n) + 1;
                j = Random(n) + 1;
            } while (i == j);
            std::swap(m_slots[static_cast<size_t>(i)], m_slots[static_cast<size_t>(j)]);
        }
    } while (Folded(JoinedWords(m_slots, count)) == model);
}

const std::vector<std::string>& TZdaniaState::Slots() const {
    return m_slots;
}

int TZdaniaState::WordCount() const {
    // Slots hold index 0 unused, the words, then the trailing slot once set up.
    return std::max(0, static_cast<int>(m_slots.size()) - 2);
}

int TZdaniaState::SlotCount() const {
    return m_slots.size() > 1 ? WordCount() + 1 : 0;
}

int TZdaniaState::Picked() const {
    return m_picked;
}

void TZdaniaState::Pick(int p) {
    if (p >= 1 && p <= WordCount()) m_picked = p;
}

void TZdaniaState::CancelPick() {
    m_picked = 0;
}

void TZdaniaState::DropOn(int t) {
    const int p = m_picked;
    m_picked = 0;
    if (p < 1 || t < 1 || t > SlotCount()) return;
    const auto at = [this](int k) { return m_slots.begin() + k; };
    if (t < p) {
        // Words t..p-1 shift one right; the picked word takes place t.
        std::rotate(at(t), at(p), at(p + 1));
    } else if (t > p + 1) {
        // Words p+1..t-1 shift one left; the picked word takes place t-1.
        std::rotate(at(p), at(p + 1), at(t));
    }
}

std::string TZdaniaState::BuiltSentence() const {
    std::string built;
    for (size_t i = 1; i < m_slots.size(); ++i) {
        built += m_slots[i];
        built.push_back(' ');
    }
    return Trim(built);
}

bool TZdaniaState::CheckPuzzle() {
    m_touched = true;
    const std::string built = BuiltSentence();
    const bool right = built == Trim(Current().Text);
    count(right);
    if (!right) m_wrongAnswer = built;
    m_answered = true;
    return right;
}

bool TZdaniaState::CheckDictation(const std::string& typed) {
    m_touched = true;
    const TZdSentence& sentence = Current();
    const int forms = std::clamp(sentence.FormCount, 1, static_cast<int>(sentence.Forms.size()));
    const bool right = Judge(
        typed, std::vector<std::string>(sentence.Forms.begin(), sentence.Forms.begin() + forms));
    count(right);
    if (!right) m_wrongAnswer = typed;
    m_answered = true;
    return right;
}

void TZdaniaState::JudgeTranslation(bool knewIt) {
    m_touched = true;
    count(knewIt);
}

void TZdaniaState::count(bool right) {
    const int n = SentenceCount();
    if (n == 0) return;
    if (right) {
        m_solved[static_cast<size_t>(m_position)] = true;
        ++m_right;
        m_wrongAnswer.clear();
    } else {
        m_solved[static_cast<size_t>(m_position)] = false;
        ++m_wrong;
    }
    m_completed = m_right == n;
}

bool TZdaniaState::Answered() const {
    return m_answered;
}

bool TZdaniaState::Touched() const {
    return m_touched;
}

void TZdaniaState::Touch() {
    m_touched = true;
}

int TZdaniaState::Right() const {
    return m_right;
}

int TZdaniaState::Wrong() const {
    return m_wrong;
}

bool TZdaniaState::Completed() const {
    return m_completed;
}

double TZdaniaState::Percentage() const {
    const int asked = SentenceCount() + m_wrong;
    return asked > 0 ? m_right * 100.0 / asked : 0.0;
}

int TZdaniaState::ShownPercent() const {
    return static_cast<int>(Percentage());
}

int TZdaniaState::Score() const {
    // Under the default rounding mode nearbyint takes a half to the even neighbour.
    return static_cast<int>(std::nearbyint(Percentage()));
}

int TZdaniaState::StillToSolve() const {
    return SentenceCount() - m_right;
}

const std::string& TZdaniaState::WrongAnswer() const {
    return m_wrongAnswer;
}
