#pragma once
// The course data names files the Windows way: backslashes, and a letter case that differs
// between the data and the disk ("Gfx_r\" and "gfx_r\", "tmp1.Wav" and "tmp1.wav").
// Every file access goes through this resolver. It splits a path on "\" and "/", takes
// each name exactly when it exists and otherwise its case-insensitive match from a cached
// listing of the folder. A name with no match is kept as written, so a new file takes the
// name the data gives it, unless a case variant of it already exists, which it then reuses.
//
// Path text is bytes: Windows-1250 for the names the course data gives, UTF-8 for the local
// folders the course is installed in (FindFolders stores the installation folder's UTF-8
// name); each name is read the way that matches a file, see readingsOf().

#include <QString>
#include <string>

// The local path of a file or folder named by a (Windows-style) path. Relative paths are
// taken from the current directory. Folders keep no trailing separator.
QString ResolvePath(const std::string& path);

// True when the resolved file or folder exists.
bool PathExists(const std::string& path);

// True when the resolved path is an existing folder.
bool FolderExists(const std::string& path);

// Creates the folder (and missing parents) named by the path; true when it exists after.
bool MakeFolder(const std::string& path);

// Forgets the cached listing of the folder that holds this local path; called after we
// create, rename or delete something there.
void InvalidateFolderOf(const QString& localPath);

// Forgets every cached listing.
void ClearPathCache();

// How many folder listings were read from disk since the start (for tests and benchmarks).
long long FolderListingsRead();
