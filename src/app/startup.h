#pragma once
// The start-up sequence: creates the windows, finds the folders and reads the installation
// files, fixes the conventions, loads the interface and the course, checks the screen,
// decides between local and network mode and lets a learner log in.

#include <QString>
#include <QStringList>

class QApplication;

// The course folder: "--course DIR" on the command line, else the environment variable
// VANDOREL_COURSE, else the program's own folder.
QString CourseFolder(const QStringList& arguments);

// Runs the start-up sequence on the course in courseDir and then the event loop; returns
// the program's exit code. A fault that ends the program is shown to the learner first.
int RunProgram(QApplication& app, const QString& courseDir);

// With the environment variable VANDOREL_STARTUP_LOG set, tells on standard error how many
// milliseconds after the process began this phase of the start-up was reached, and the
// resident memory then.
void StartupPhase(const char* phase);

// Loads, from the current language folder and in this order: the main menu's pictures, the
// interface texts and the button pictures. Throws FileError or ImageListError naming the
// file; the program cannot go on without them.
void ReloadInterface();
