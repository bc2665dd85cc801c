#pragma once
// TClassroom, what the program knows of the classroom server and of the learner logged in
// to it: the server's address from dd.t, the user name and password of the login (in
// memory only, never written anywhere), the permissions of the login answer, the user record,
// and the teacher's lessons and assignments. One instance, Classroom; ReadServerAddress and
// the network login fill it.

#include "base/navigation.h"
#include "users/classroom_records.h"

#include <string>
#include <vector>

struct TClassroom {
    std::string ServerHost;    // line 1 of dd.t, as it stands
    bool LocalAllowed = false; // line 2 of dd.t is "1": the learner may choose local work

    std::string UserName;     // trimmed, as typed at the network login
    std::string UserPassword; // trimmed; sent with every command
    int WholeCourseMode = 0;
    int LoginField4 = 0; // kept; nothing uses it
    int DictionaryAllowed = 1;
    std::string UserRecord; // the 292 bytes of GUI:, as they came

    std::vector<TLessonRecord> ServerLessons;   // lesson k (from 1) is ServerLessons[k - 1]
    std::vector<TAssignmentRecord> Assignments; // in the server's order
};

extern TClassroom Classroom;

// The address file in the course folder.
std::string ServerAddressFilePath();
// Reads dd.t into ServerHost and LocalAllowed: 1 when the file exists, -1 when it does not.
int ReadServerAddress();

// The learners' common folder in network mode: ProgramDir + "0_tmp\".
std::string NetworkLearnerDir();

// The assignments available now, with their lessons, and the login's whole-course choice.
TClassroomChoice ClassroomChoiceNow();
