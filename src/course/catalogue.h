#pragma once
// The course catalogue: which units of work exist, how they are grouped and named. Groups
// (gr*.txt), texts of the text module (rozumienie_*.txt), picture-comprehension exercises
// (kurs_cwicz.zlm), display names (nazwy_r.txt), and the sentence packages built from the
// sentence records (content.h).
//
// Every table is a global of fixed capacity, filled at start-up (groups and names again
// when the interface language changes). Record k (from 1) is at index k - 1. Text is
// Windows-1250 bytes as read. A loader reads its file through the path resolver, parses it
// whole and only then replaces its table; any fault is a FileError naming the file and the
// line (CourseFileError for faults in the content).

#include <cstddef>
#include <string>
#include <vector>

struct TZdanie;

// ---- Groups: LangDir + "gr" + EditionLetter + ".txt" --------------------------------------

constexpr size_t kGroupCapacity = 30;

// One line of the groups file: "=" terminated fields, 1 and 2 skipped.
struct TGrupa {
    std::string Title; // field 3
    std::string Code;  // field 4; also the key of a "DZIAL=" name
};

// Group g (its line number in the file) is Course._grupy[g - 1].

std::string GroupsFileName();
// Every line is a group; no comments, blank lines count.
std::vector<TGrupa> ParseGroups(const std::vector<std::string>& lines, const std::string& file);

// ---- Texts of the text module: ProgramDir + "rozumienie_" + EditionLetter + ".txt" -----------

constexpr size_t kTextCapacity = 200;

struct TTekst {
    int Number = 0;       // field 1; results key "tek_" + Number
    int Level = 0;        // field 2, 1 to 4
    int Group = 0;        // field 3, a line of the groups file
    std::string TextName; // field 4, ending at the fourth "="; not trimmed
    int Line = 0;         // its line in the file, from 1 (for what the learner is told)
};

std::string TextsFileName();
// A line whose first character is "/" is a comment; every other line is a text.
std::vector<TTekst> ParseTexts(const std::vector<std::string>& lines, const std::string& file);

// ---- Picture-comprehension exercises: ProgramDir + "kurs_cwicz.zlm" --------------------------

constexpr size_t kPictureExerciseCapacity = 100;
constexpr size_t kPictureExerciseItemCapacity = 20;

// The message the learner knows for an exercise with more than 20 items.
extern const char* const kTooManyItemsMessage;

struct TKursCwicz {
    std::string Code;              // field 1
    std::string Text2;             // field 2, kept
    std::string Text3;             // field 3, kept
    std::string KeyList;           // field 4: item keys of rozum_pig.txt, each ended by "="
    std::vector<std::string> Keys; // the keys of KeyList in order, at most 20
    std::string Name;              // "P" + characters 1 to 4 of the code
    int Level = 0;                 // characters 7 and 8 of the code
    int Group = 0;                 // characters 9 and 10 of the code
};

// Exercise n (its place in the file, results key "rpg_" + n) is Course._kurs_cwicz[n - 1].

std::string PictureCatalogueFileName();
// Where a record may start, a line beginning with "*" is a comment and a blank one is
// skipped; any other line starts a record of five lines (four trimmed fields and an
// ignored separator). Lines missing at the end of the file read as empty.
std::vector<TKursCwicz> ParsePictureCatalogue(const std::vector<std::string>& lines,
                                              const std::string& file);

// ---- Display names: LangDir + "nazwy_r.txt" ------------------------------------------------

constexpr size_t kNameCapacity = 10000;

struct TNazwa {
    std::string Key;   // the text before the first "="
    std::string Value; // everything after it
};

std::string NamesFileName();
// Every line is an entry; a line without "=" has an empty key and the whole line as value.
std::vector<TNazwa> ParseNames(const std::vector<std::string>& lines, const std::string& file);

// ---- Sentence packages, built from the sentence records --------------------------------------

constexpr size_t kPackageCapacity = 450;
constexpr size_t kPackageSentenceCapacity = 500;

struct TPaczka {
    int Group = 0;                    // shared by the package's sentences
    int Level = 0;                    // the one-digit level they share
    std::string Code;                 // the two-character code they share
    int Count = 0;                    // number of sentences, the size of SentenceNumbers
    std::vector<int> SentenceNumbers; // record numbers (from 1) in file order
};

// Package n (results key "zda_" + n) is Course._paczki[n - 1], in order of first appearance.

// The packages of the sentences: one per distinct (Level, Code, Group). Sentence k is line
// k of file, which the capacity messages name.
std::vector<TPaczka> PackagesOf(const std::vector<TZdanie>& sentences, const std::string& file);
