/*
 * Passes a finished unit's result to the results table and the repetition store, and writes both
 * to disk, turning failures into messages for the learner.
 */
#include "exercises/unit_results.h"

#include "media/media_messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "repetitions/repetition_store.h"
#include "results/results_store.h"

#include <QString>

void StoreUnitResult(int score, const std::string& key, int type, int position, int slot,
                     bool done) {
    // The result is stored first, so it is kept even when the repetition list has no room.
    StoreResult(score, key, type, slot, done);
    if (!RecordRepetition(score, key, type, position, slot, done))
        TellLearner(
            QString::fromUtf8("Lista powtórek jest pełna (%1 pozycji): tego ćwiczenia nie dopisano "
                              "do powtórek.")
                .arg(kRepetitionCapacity));
}

void SaveLearnerFiles() {
    try {
        SaveResults();
    } catch (const FileError& error) {
        TellLearner(QString::fromUtf8("Nie można zapisać pliku wyników %1: %2")
                        .arg(ResolvePath(error.file()), QString::fromLocal8Bit(error.what())));
    }
    // A separate try block, so that a results file that cannot be written does not stop the
    // repetitions from being saved.
    try {
        SaveRepetitions();
    } catch (const FileError& error) {
        TellLearner(QString::fromUtf8("Nie można zapisać pliku powtórek %1: %2")
                        .arg(ResolvePath(error.file()), QString::fromLocal8Bit(error.what())));
    }
}
