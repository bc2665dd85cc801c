#pragma once
// The small course the teacher builds lessons from in the server's tests: one group, three
// texts with their exercises and one dialogue.

#include "support/fixture_course.h"

#include <string>
#include <vector>

// The lines of the results table the fixture course builds, by record number:
//   1 tek_1:40  2 tek_1:41  3 tek_2:44  4 tek_3:42  5-9 dia_1:70..74
inline void WriteClassroomCourse(FixtureCourse& course) {
    course.writeInstallation("Fixture course", "1", "h");
    course.write("Lang_r/0/gra.txt", {"1=1=City=CITY="});
    course.write("Lang_r/0/nazwy_r.txt", {"DIA_STATION=A talk at the station"});
    std::vector<std::string> interface;
    for (int n = 1; n <= 44; ++n) {
        std::string text = "Text " + std::to_string(n);
        if (n == 29) text = "Choice";
        if (n == 30) text = "True or false";
        if (n == 31) text = "Sorting";
        if (n == 33) text = "Gaps";
        if (n == 42) text = "Dialogue - translation";
        interface.push_back(std::to_string(n) + "=t=" + text + "=");
    }
    course.write("Lang_r/0/infa_r.txt", interface);
    course.write("rozumienie_a.txt",
                 {"1=1=1=At the Station=", "2=1=1=In the Kitchen=", "3=2=1=At the Station="});
    course.write("St_a.txt", {"ST#1#tlo#", "MC#x", "1=", "ST#1#tlo#", "TF#x", "1=", "ST#2#tlo#",
                              "WP#x", "1=", "ST#3#tlo#", "DD#x", "1="});
    course.write("dialogi.txt",
                 {"d=DIA_STATION=x=y=1=1=TTTTT=0=", "r=1=A: Hi.=Cze\x9C\xE6.=", "*"});
}
