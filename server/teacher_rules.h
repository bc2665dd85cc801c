#pragma once
// What a teacher may store, whether it comes from the command line or from the web page: the
// checks on names, titles, passwords and pictures that the program can take, the server's own
// open exercises, the import of a list of learners, and the results and answers as tables for
// the exports (UTF-8 CSV). A refusal is a TRefused whose message says what and where.

#include "server/server_storage.h"
#include "users/classroom_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// The longest learner or class name: the learner's drafts are named after it in hexadecimal,
// and a list still reads well.
constexpr int kNameLimit = 64;
constexpr qint64 kOpenTextLimit = kOpenTextDownloadLimit;
constexpr qint64 kPictureLimit = kMediumDownloadLimit;

// A request the data does not allow; the message says why.
struct TRefused {
    QString message;
};

// The protocol carries text as Windows-1250 bytes; a character it lacks would arrive as "?".
bool FitsCp1250(const QString& text);
bool HasControlCharacter(const QString& text);
// A text that goes to the program in a "#"-separated line or a record: one line, in the
// code page, without "#", and within a length in bytes.
void CheckProtocolText(const QString& text, const QString& what, int byteLimit);
// A learner's, teacher's or class's name, trimmed and checked.
QString CheckedName(const QString& name, const char* what);
// A picture's name is written as it stands into every learner's folder: a bare name of
// letters, digits, ".", "-" and "_" that the program accepts in every edition.
void CheckPictureName(const QString& name);
// The lines of a text, "\r\n" or "\n" apart, without the final line end's empty line.
QStringList LinesOf(const QString& text);
// A password as the program sends it: the Windows-1250 bytes of what the learner types.
std::string PasswordBytes(const QString& password, const QString& where);

// ---- CSV
// A CSV field: one that a spreadsheet would take for a formula gets a leading "'", and one
// with a separator, a quote, a line end or edge blanks is quoted.
QString CsvField(QString field);
// The rows (the first the heading) as UTF-8 CSV, CR LF after each.
QByteArray CsvBytes(const std::vector<QStringList>& rows);
// Comma-separated fields; a field in double quotes may hold commas, line ends and doubled
// quotes. Each record comes with the line it starts on; blank lines are left out.
struct TCsvRecord {
    int line = 0;
    QStringList fields;
};
std::vector<TCsvRecord> ParseCsv(const QString& text);

// ---- The server's open exercises
// The title: the first line of the text after the number.
std::string ServerOpenExerciseTitle(const std::string& text);
// The exercise as GO1: and GO2: send it: the number, the title, the picture's name and the
// task's lines, in the program's code page. The picture may be empty (none).
TServerOpenExercise MakeOpenExercise(int number, const QString& title, const QStringList& task,
                                     const QString& pictureName, const QByteArray& picture);

// ---- Importing learners
struct TImportedLearner {
    TServerLearner Learner; // name and class; the hash is left to the caller
    std::string Password;   // Windows-1250
    bool Generated = false; // made here, to be shown once
};
// A UTF-8 CSV text with the heading name,class or name,class,password: every line, or a
// refusal that names the line. Names already taken and unknown classes are refused.
std::vector<TImportedLearner> ParseLearnerImport(const QString& csvText, TServerStorage& storage);

// ---- Exports
QString ExportTypeName(int type); // without the course's interface texts
QString LocalTimeOfUtc(const QString& iso);
QString DayCountText(double days);
// One row per result (the first the heading), with the learner's name and class.
std::vector<QStringList> ResultsTable(TServerStorage& storage,
                                      const std::vector<TServerResult>& results);
std::vector<QStringList> AnswersTable(TServerStorage& storage,
                                      const std::vector<TServerOpenAnswer>& answers);
