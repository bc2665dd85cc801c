#pragma once
// Entering and leaving network mode: the network login window at start-up and after a
// log-out, and what the program does with its answer.

enum class TNetworkLoginEnd {
    LoggedIn,  // network mode, a learner logged in to the classroom server
    LocalWork, // local mode: the local login comes next
    EndProgram,
};

// Shows the network login window. Anything but a login leaves network mode, with nobody
// logged in, and forgets the user name and password.
TNetworkLoginEnd RunNetworkLoginWindow();
