#pragma once
// The content of the exercises: text exercises (St_*.txt), sentences (zd*_rozum.txt),
// picture-comprehension items (rozum_pig.txt) and open exercises (otwarte.txt).
//
// Their tables belong to the course object (course.h), filled once at start-up; record k
// (from 1) is at index k - 1. Text is Windows-1250 bytes as read. Loaders parse the whole file
// before replacing their table; faults are FileErrors naming the file and the line.

#include "course/course_parsing.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// ---- Text exercises: ProgramDir + "St_" + EditionLetter + ".txt" ------------------------------

constexpr size_t kTextExerciseCapacity = 300;
constexpr size_t kTextExercisesPerText = 8;
constexpr size_t kParameterCount = 10;

struct TCwiczenie {
    // The three lines of the record, trimmed.
    std::string Header;
    std::string Body;
    std::string Parameters;

    // Header fields, counted from 0 (field 0 is the text before the first "#").
    std::string TextField;     // field 1: the text's number, also the name of its film
    std::string Picture;       // field 2: background picture
    std::string Instruction2;  // field 3: instruction for the language of folder 2
    std::string Instruction0;  // field 4: for folder 0
    std::string Instruction1;  // field 5: for folder 1
    bool HasFilmMarks = false; // the header has at least five "#"
    std::array<int, 3> FilmMarks = {-1, -1, -1}; // fields 7 to 9 in seconds; -1 when blank

    std::string Code; // the body up to its first "#": "MC", "TF", "DD", "HH", "WP", "DF", "DV"
    int Line = 0;     // the header's line in the file, from 1 (for what the learner is told)
    // P1 to P10 of the parameter line; -1 for a field that is missing or blank.
    std::array<int, kParameterCount> P = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The text number of header field 1, when it reads as an integer.
std::optional<int> TextNumberOf(const TCwiczenie& exercise);

std::string TextExercisesFileName();
// Where a record may start, a line whose first character is "/" is a comment and a blank one
// is skipped; any other line starts a record of three lines (header, body, parameters).
// Lines missing at the end of the file read as empty.
std::vector<TCwiczenie> ParseTextExercises(const std::vector<std::string>& lines,
                                           const std::string& file);

// ---- Sentences: ProgramDir + "zd" + EditionLetter + "_rozum.txt" ------------------------------

constexpr size_t kSentenceCapacity = 2600;

extern const char* const kNoTranslation; // "Brak tlumaczenia!!!"

struct TZdanie {
    int Level = 0;        // character 1, one digit
    std::string Code;     // characters 2 and 3
    int Group = 0;        // characters 4 and 5, two digits
    std::string Variant1; // field 1, the sentence
    std::string Variant2; // fields 2 to 4: accepted variants or empty; not trimmed
    std::string Variant3;
    std::string Variant4;
    int VariantCount = 1;    // the highest of fields 2 to 4 that is not blank, else 1
    std::string Recording;   // field 5, trimmed: a file under MediaDir + "bsgram\"
    std::string Translation; // field 7, or kNoTranslation when it is empty
};

// Sentence k (line k of the file) is Course._zdania[k - 1].

// A package holds at most this many sentences, and a sentence at most this many words: the
// sentences screen has room for no more, so the loader refuses a file that goes beyond.
constexpr size_t kPackageSentenceLimit = 20;
constexpr size_t kSentenceWordLimit = 199;

// The words of a sentence as the Puzzle lays them out: the text up to the first blank is a
// word, and it and that one blank are removed, until nothing is left. Two blanks in a row
// thus give an empty word; a final blank gives none.
std::vector<std::string> PuzzleWords(const std::string& text);

std::string SentencesFileName();
// Every line is a sentence; no comments. Fields start after character 16. A sentence of more
// than kSentenceWordLimit words (field 1, cut as PuzzleWords cuts it) is refused.
std::vector<TZdanie> ParseSentences(const std::vector<std::string>& lines, const std::string& file);

// The sentences a package has no room for: for each package (one level, code and group, as
// PackagesOf gathers them) of more than kPackageSentenceLimit sentences, the fault naming the
// line of its first sentence too many, earliest line first. The loader refuses the file with
// the first; the course checker reports them all.
std::vector<CourseFileError> OversizePackages(const std::vector<TZdanie>& sentences,
                                              const std::string& file);

// ---- Picture-comprehension items: ProgramDir + "rozum_pig.txt" --------------------------------

constexpr size_t kPictureItemCapacity = 600;

struct TRozumienieZdanie {
    std::string Key;           // field 1, as listed in a picture-comprehension exercise
    std::string Recording;     // field 2: ProgramDir + "rozumienia_wav_r\" + this + ".wav"
    std::string PolishText;    // field 3
    std::string ForeignText;   // field 4, in the course language
    std::string RightPicture;  // field 5
    std::string WrongPicture1; // field 6
    std::string WrongPicture2; // field 7
};

std::string PictureItemsFileName();
// A line beginning with "//" is a comment; every other line is an item of seven trimmed
// "=" terminated fields.
std::vector<TRozumienieZdanie> ParsePictureItems(const std::vector<std::string>& lines,
                                                 const std::string& file);

// ---- Open exercises: ProgramDir + "otwarte.txt" (optional) ------------------------------------

constexpr size_t kOpenExerciseCapacity = 250;

struct TOtwarte {
    int Identifier = 0;  // field 1: sent to the class server with the answer
    int Group = 0;       // field 2
    int Level = 0;       // field 3
    std::string Picture; // field 4, empty when the exercise has none
    std::string Task;    // field 5
};

// Open exercise k (results key "otw_" + k) is Course._otwarte[k - 1].

// The longest name an open exercise shows under.
constexpr size_t kOpenExerciseTitleLength = 40;

// The name an open exercise shows under in the lists: the first words of its task without
// the task's markup ("<BR>", "<B>"), at most 40 characters, cut at a word; a cut name ends
// with an ellipsis. Empty when the task is.
std::string OpenExerciseTitle(const std::string& task);

std::string OpenExercisesFileName();
// A line whose first character is "/" is a comment; every other line is an exercise of five
// trimmed "=" terminated fields.
std::vector<TOtwarte> ParseOpenExercises(const std::vector<std::string>& lines,
                                         const std::string& file);
