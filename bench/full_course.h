#pragma once
// A course with every table filled to its capacity, written to a temporary folder, for the
// benchmarks of loading and of the screens that read it.

#include <QString>
#include <QTemporaryDir>
#include <string>

// A course with every table full: 30 groups, 10000 names, 70 equivalences, 200 texts, 2600
// sentences in 450 packages, 100 picture exercises of 20 items, 600 items, 300 text
// exercises, 250 open exercises and 70 dialogues of 25 lines.
class FullCourse {
public:
    FullCourse();
    std::string dir() const { return m_dir.path().toStdString() + "/"; }

private:
    QTemporaryDir m_dir;
};

// Writes the full course's files into a folder (over an edition "a" installation's own, such
// as the English demo course's, to make a full course the program starts on).
void WriteFullCourseInto(const std::string& folder);

// Copies every file of a folder, with its subfolders, into another; false when one fails.
bool CopyFolder(const QString& from, const QString& to);

// Points the program's folders at the course.
void UseCourse(const FullCourse& course);

// Reads every course file, in the start-up order.
void LoadEverything();
