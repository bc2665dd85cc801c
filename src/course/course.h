#pragma once
// TCourse: the one course object, holding every table read from the course's files, and the
// loaders that fill it. Start-up loads it once; nothing else writes it. The tables keep the
// course files' own names.

#include "course/catalogue.h"
#include "course/content.h"
#include "course/dialogues.h"
#include "course/sentence_judging.h"

#include <string>
#include <vector>

struct TCourse {
    std::vector<TGrupa> _grupy;          // groups of texts
    std::vector<TTekst> _teksty;         // texts
    std::vector<TKursCwicz> _kurs_cwicz; // picture-comprehension exercises
    std::vector<TNazwa> _nazwy_cw;       // display names
    std::vector<TPaczka> _paczki;        // sentence packages, built from the sentences
    std::vector<TCwiczenie> _cwiczenia;  // text exercises
    std::vector<TZdanie> _zdania;        // sentences
    std::vector<TRozumienieZdanie> _RozumieniaKurs_zdania; // picture-comprehension items
    std::vector<TOtwarte> _otwarte;                        // open exercises
    std::vector<TDialog> _Dialogi;                         // dialogues
    std::vector<TOdpowiednik> _odpowiedniki;               // equivalent forms for judging sentences
};

extern TCourse Course;

// Each loader reads its file whole and only then replaces its table; a fault is a FileError
// naming the file and the line, and leaves the table as it was.
void LoadGroups();
void LoadTexts();
// False when the file is missing: the catalogue is then empty and the caller tells the
// learner "Nie znaleziono pliku " + the file name.
bool LoadPictureCatalogue();
void LoadNames();
void LoadTextExercises();
// Reads the sentences and builds the packages from them.
void LoadSentences();
void LoadPictureItems();
// False when the file is missing: there are no open exercises then.
bool LoadOpenExercises();
void LoadDialogues();
// Reads folder + "ss_r.t"; false when it is missing, and the table is then empty.
bool LoadEquivalences(const std::string& folder);

// Rebuilds Course._paczki from Course._zdania.
void BuildPackages();

// The shown name of a catalogue name: for "DZIAL=" + code + "=" + suffix the title of the
// first group with that code, a space and the suffix; otherwise the value of the first
// names entry whose key is the whole name. Empty when nothing matches.
std::string DisplayName(const std::string& name);

// Record numbers (from 1) of the text exercises of text n, in file order.
std::vector<int> ExercisesOfText(int n);

// The forms of a model sentence that are judged right, with the course's equivalences.
std::vector<std::string> MakeAlternatives(const std::string& model);
// Whether the typed text matches one of the accepted forms, with the course's equivalences.
bool Judge(const std::string& typed, const std::vector<std::string>& forms);
