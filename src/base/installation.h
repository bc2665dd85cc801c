#pragma once
// The installation files read at start: vr55.ini (present), vand_r.txt (caption and
// edition) and MediaDir + "p.txt" (edition letter and code).

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

// A fault that ends the program at start-up. The message starts with the text the learner
// is used to and goes on to name the file (and line) a course author has to mend.
class StartupFailure : public std::runtime_error {
public:
    explicit StartupFailure(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Sets ProgramDir (a local folder, given with or without its trailing "/") and makes it the
// current directory; when that fails, warn() gets "Cannot find directory" and start-up
// goes on. Then checks vr55.ini, sets MediaDir, reads p.txt and vand_r.txt, and fixes the
// number and date conventions. Throws StartupFailure.
void FindFolders(const std::string& programDir, const std::function<void(const QString&)>& warn);

// Where the program writes (DataDir): the course folder when this user may write there;
// otherwise $XDG_DATA_HOME/vandorel/ plus the course folder's name (made when missing), with
// the same layout, so that an installed course serves every user of the computer. Throws
// StartupFailure naming the folder when it cannot be made.
void ChooseDataDir();
void ChooseDataDir(bool courseFolderWritable);
// Whether this user may write into ProgramDir.
bool CourseFolderWritable();

// Dates as "yyyy-mm-dd", times as "hh-nn-ss", "." as the decimal separator, whatever the
// machine's locale says.
void SetConventions();

// The edition of vand_r.txt's second line: empty or 0 gives 1.
int EditionOfText(const std::string& line);

// Sets EditionLetter and EditionCode from the first line of p.txt; false for an unknown
// letter.
bool SetEditionCodeFromLetterLine(const std::string& line);

// True when a screen of this size can show the program's 800x600 windows.
bool ScreenIsLargeEnough(int width, int height);

// Messages of the start-up sequence, exactly as the learner sees them.
namespace StartupMessages {
extern const char* const NoSystemFilesReinstall; // vr55.ini missing at the first look
extern const char* const NoSystemFiles;          // vr55.ini missing at the second look
extern const char* const NoProgramSystemFiles;   // vand_r.txt missing
extern const char* const CannotFindDirectory;
extern const char* const ScreenTooSmall;
} // namespace StartupMessages

// The documented text followed by a line naming the file (and line) at fault.
QString MessageNamingFile(const char* documented, const std::string& file, int line = 0,
                          const QString& detail = {});
