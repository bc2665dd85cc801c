/*
 * Shows the network login window modally and turns the flags it leaves into one outcome, dropping
 * to local mode unless a learner logged in.
 */
#include "app/network_mode.h"

#include "base/globals.h"
#include "base/windows.h"
#include "users/classroom.h"
#include "users/classroom_client.h"
#include "users/network_windows.h"

TNetworkLoginEnd RunNetworkLoginWindow() {
    TNetLoginForm& login = *Windows.NetLoginForm;
    // The window object is reused, so an answer left from an earlier showing would otherwise count
    // as this one.
    login.LoggedIn = false;
    login.EndProgram = false;
    login.LocalChosen = false;
    login.ShowModal();
    if (login.LoggedIn) return TNetworkLoginEnd::LoggedIn;
    ClassroomClient.Disconnect();
    G.RunMode = kLocalMode;
    G.TypingAllowed = true;
    // Nobody is logged in until the local login says who.
    G.LearnerDir.clear();
    Classroom.UserName.clear();
    Classroom.UserPassword.clear();
    // Without a login, anything but EndProgram counts as local work; LocalChosen is not consulted.
    return login.EndProgram ? TNetworkLoginEnd::EndProgram : TNetworkLoginEnd::LocalWork;
}
