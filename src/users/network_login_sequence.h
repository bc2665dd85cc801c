#pragma once
// The network login's sequence, without its window: checks the typed texts, logs in to the
// classroom server, brings the learner's results into ProgramDir + "0_tmp\" (downloaded, or
// built and uploaded for a learner the server has none for), fetches the user record, the
// lessons and the assignments, registers the lessons' open exercises as results records and
// saves the table. The window shows each message through the callback, in order, and stays
// open when the sequence stops.

#include <QString>
#include <functional>
#include <string>

struct TNetLoginMessage {
    bool InMessageWindow = false; // the message window TForm20; otherwise a plain box
    QString Text;                 // "\r" breaks a line
};

using TNetLoginShow = std::function<void(const TNetLoginMessage&)>;

extern const char* const kNoUserName;
extern const char* const kNoPassword;
extern const char* const kLoginRefused;
extern const char* const kNoAccess;
extern const char* const kNothingToWorkOn;

// True when the learner is logged in (RunMode is then network); false when the sequence
// stopped. The texts are as typed; they are trimmed here.
bool RunNetworkLogin(const std::string& typedUser, const std::string& typedPassword,
                     const TNetLoginShow& show);
