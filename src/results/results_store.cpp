/*
 * Keeps the learner's results table in memory and moves it between three forms: the record
 * structure, the fixed-size bytes of the learner's file, and the text line for the class server.
 * Loading replaces the table and saving rewrites the file from it, while storing a result changes
 * one record in memory and may send it. Each pair of writer and reader shares a layout, so a
 * change to one side has to be made to the other as well.
 */
#include "results/results_store.h"

#include "base/globals.h"
#include "base/navigation.h"
#include "base/text_helpers.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/files.h"

#include <QDateTime>
#include <charconv>
#include <cmath>

TResultsStore ResultsStore;

std::string EncodeCW_Info(const TCW_Info& r) {
    // Starting from zeros gives the bytes between fields (355, 365 to 367 and 547) a fixed value.
    std::string bytes(kCW_InfoSize, '\0');
    // A text takes one byte more than its maximum, for its length: the key fills 0 to 100, so the
    // name starts at 101.
    PutShortString(bytes, 0, 100, r.Key);
    PutShortString(bytes, 101, 250, r.StoredName);
    // The one-byte fields keep the low eight bits only, so type, slot, level, score, done flag and
    // mode must lie within 0 to 255.
    PutU8(bytes, 352, static_cast<std::uint8_t>(r.Type));
    PutU8(bytes, 353, static_cast<std::uint8_t>(r.Slot));
    PutU8(bytes, 354, static_cast<std::uint8_t>(r.Level));
    PutDouble(bytes, 356, r.LastMoment);
    PutU8(bytes, 364, static_cast<std::uint8_t>(r.Score));
    PutI32(bytes, 368, r.Attempts);
    PutU8(bytes, 372, static_cast<std::uint8_t>(r.Done));
    PutShortString(bytes, 373, 12, r.GroupCode);
    PutShortString(bytes, 386, 61, r.Reserved);
    PutI32(bytes, 448, r.ReservedInt1);
    PutI32(bytes, 452, r.ReservedInt2);
    PutDouble(bytes, 456, r.LastTime);
    PutShortString(bytes, 464, 50, r.ChosenTitle);
    PutU8(bytes, 515, static_cast<std::uint8_t>(r.ChosenMode));
    PutShortString(bytes, 516, 30, r.ChosenCode);
    return bytes;
}

// Offsets and widths must mirror EncodeCW_Info. Values are taken as they are, so a score may come
// back as high as 255; FitResultsToCourse drops those above 100.
TCW_Info DecodeCW_Info(const std::string& bytes) {
    TCW_Info r;
    r.Key = GetShortString(bytes, 0, 100);
    r.StoredName = GetShortString(bytes, 101, 250);
    r.Type = GetU8(bytes, 352);
    r.Slot = GetU8(bytes, 353);
    r.Level = GetU8(bytes, 354);
    r.LastMoment = GetDouble(bytes, 356);
    r.Score = GetU8(bytes, 364);
    r.Attempts = GetI32(bytes, 368);
    r.Done = GetU8(bytes, 372);
    r.GroupCode = GetShortString(bytes, 373, 12);
    r.Reserved = GetShortString(bytes, 386, 61);
    r.ReservedInt1 = GetI32(bytes, 448);
    r.ReservedInt2 = GetI32(bytes, 452);
    r.LastTime = GetDouble(bytes, 456);
    r.ChosenTitle = GetShortString(bytes, 464, 50);
    r.ChosenMode = GetU8(bytes, 515);
    r.ChosenCode = GetShortString(bytes, 516, 30);
    return r;
}

// The two parts are joined as they stand, so each edition has its own file for a learner and both
// globals must be set before a load or save.
std::string ResultsFilePath() {
    return G.LearnerDir + G.EditionCode;
}

ResultsLoad LoadResults() {
    // Clearing first keeps the records of a previously loaded learner from staying when the file
    // is missing.
    ResultsStore.Results.clear();
    const RecordFile file = ReadRecordFile(ResultsFilePath(), kCW_InfoSize);
    for (const std::string& bytes : file.records)
        ResultsStore.Results.push_back(DecodeCW_Info(bytes));
    return {file.damaged, file.damagedCopy};
}

void SaveResults() {
    // The whole table is encoded before the file is touched.
    std::string bytes;
    bytes.reserve(ResultsStore.Results.size() * kCW_InfoSize);
    for (const TCW_Info& record : ResultsStore.Results)
        bytes += EncodeCW_Info(record);
    WriteFileAtomic(ResultsFilePath(), bytes);
}

int StoreResult(int score, const std::string& key, int type, int slot, bool done) {
    const std::string wanted = LowerAZ(key);
    int found = -1;
    // The loop runs on after a match so that the last one wins; FitResultsToCourse relies on this
    // when it keeps the later of surplus records.
    for (size_t i = 0; i < ResultsStore.Results.size(); ++i)
        if (ResultsStore.Results[i].Key == wanted && ResultsStore.Results[i].Type == type &&
            ResultsStore.Results[i].Slot == slot)
            found = static_cast<int>(i);
    if (found < 0) return -1;

    TCW_Info& record = ResultsStore.Results[static_cast<size_t>(found)];
    const double now = Now();
    record.LastMoment = now;
    record.LastTime = now - std::floor(now);
    record.ChosenMode = ResultsStore.ChooserMode;
    // A score of 104 is stored as 100 and a negative one as 0.
    record.Score = std::clamp(score, 0, 100);
    record.Done = done ? 1 : 0;
    // Unfinished attempts count too.
    record.Attempts += 1;
    // In any other mode the title and code from the earlier result stay in the record.
    if (ResultsStore.ChooserMode == 1 || ResultsStore.ChooserMode == 2) {
        record.ChosenTitle = ResultsStore.SelectedGroupTitle.substr(0, 50);
        record.ChosenCode = ResultsStore.SelectedGroupCode.substr(0, 30);
    }
    // Sending comes after all fields are set, because the line is made from the updated record.
    // The handler may be unset, so it is tested first.
    if (G.RunMode == kNetworkMode && Navigation.SendResult)
        Navigation.SendResult(ResultText(record));
    return found;
}

std::string ResultText(const TCW_Info& r) {
    // Key and name with their separators fit in 255 characters; the name is shortened so
    // that its separator survives and the fields after it stay where the server reads them.
    std::string head = r.Key + "#" + r.StoredName;
    // 254 characters and the "#" added next make 255. A key has at most 100 characters in the
    // file, so the cut falls in the name.
    if (head.size() > 254) head.resize(254);
    head += "#";
    // ParseResultText picks these fields by position, from type as 0 to chosen code as 14, so
    // their order and number are fixed.
    return head + std::to_string(r.Type) + "#" + std::to_string(r.Slot) + "#" +
           std::to_string(r.Level) + "#" + DateText(r.LastMoment) + "#" + std::to_string(r.Score) +
           "#" + std::to_string(r.Attempts) + "#" + std::to_string(r.Done) + "#" + r.GroupCode +
           "#" + r.Reserved + "#" + std::to_string(r.ReservedInt1) + "#" +
           std::to_string(r.ReservedInt2) + "#" + TimeText(r.LastTime) + "#" + r.ChosenTitle + "#" +
           std::to_string(r.ChosenMode) + "#" + r.ChosenCode + "#";
}

namespace {

// A whole decimal number, or nothing.
std::optional<int> wholeNumber(const std::string& text) {
    // The text must be used up completely: an empty text, "12x", " 12", "+12" and a number too
    // large for an int all give nothing.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

std::optional<TCW_Info> ParseResultText(const std::string& line) {
    // Key, name, then fifteen fields, each ended by "#".
    constexpr size_t kFieldsAfterName = 15;
    if (line.empty() || line.back() != '#') return std::nullopt;
    std::vector<std::string> tail;
    size_t end = line.size() - 1; // the "#" that ends the last field
    // Fields are taken from the right, since a "#" inside the name would make counting from the
    // left unreliable.
    while (tail.size() < kFieldsAfterName) {
        const size_t start = line.rfind('#', end - 1);
        // With end at 0 the subtraction above wraps around and the search covers the whole line,
        // so that case is rejected here.
        if (start == std::string::npos || end == 0) return std::nullopt;
        // Inserting at the front leaves tail in the order of the line, with the type at index 0.
        tail.insert(tail.begin(), line.substr(start + 1, end - start - 1));
        end = start;
    }
    const size_t keyEnd = line.find('#');
    // Here end is the "#" that closes the name, so the key's own "#" must lie before it. A line
    // starting "tek_1#A#B#40#" gives the key "tek_1" and the name "A#B".
    if (keyEnd == std::string::npos || keyEnd >= end) return std::nullopt;
    TCW_Info record;
    record.Key = line.substr(0, keyEnd);
    record.StoredName = line.substr(keyEnd + 1, end - keyEnd - 1);
    const auto number = [&](size_t field) { return wholeNumber(tail[field]); };
    const QDate date =
        QDate::fromString(QString::fromStdString(tail[3]), QStringLiteral("yyyy-MM-dd"));
    const QTime time =
        QTime::fromString(QString::fromStdString(tail[11]), QStringLiteral("hh-mm-ss"));
    const auto type = number(0), slot = number(1), level = number(2), score = number(4),
               attempts = number(5), done = number(6), reserved1 = number(9),
               reserved2 = number(10), chosenMode = number(13);
    // Numbers are checked for being whole, not for their range. One bad field rejects the entire
    // line.
    if (record.Key.empty() || !type || !slot || !level || !score || !attempts || !done ||
        !reserved1 || !reserved2 || !chosenMode || !date.isValid() || !time.isValid())
        return std::nullopt;
    record.Type = *type;
    record.Slot = *slot;
    record.Level = *level;
    record.LastMoment = DayCountOf(TDateAndTime{date, time});
    record.Score = *score;
    record.Attempts = *attempts;
    record.Done = *done;
    record.GroupCode = tail[7];
    record.Reserved = tail[8];
    record.ReservedInt1 = *reserved1;
    record.ReservedInt2 = *reserved2;
    // Taken from the day count, as StoreResult does, so the two fields agree.
    record.LastTime = record.LastMoment - std::floor(record.LastMoment);
    record.ChosenTitle = tail[12];
    record.ChosenMode = *chosenMode;
    record.ChosenCode = tail[14];
    return record;
}
