#pragma once
// The teacher's command line of the classroom server ("vandorel-server admin ..."): learners
// and classes, lessons built from the course's results table, assignments, the server's own
// open exercises, and the results and open answers as tables or UTF-8 CSV files. Every command
// opens the server's database itself (--database, the SQLite file "vandorel-server.sqlite" in
// the current folder by default) and changes it in one transaction.

#include <QString>
#include <QStringList>

class QTextStream;

// Runs one command: the arguments are what follows "admin" on the command line. What the
// command made (and a newly generated password, shown this once) goes to out; a refusal or a
// usage error to err. Gives the exit code: 0 done, 1 refused (err says why), 2 a usage error
// (err shows the usage).
int RunAdmin(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The commands and their options, as "admin help" shows them.
QString AdminUsage();
